/*
 * Puts findings into the text a player reads and derives the exit code from the same counts.
 * printed writes the sections and their findings in the report's order, then a closing paragraph
 * worded by how many lines carry each mark. exitCode counts two of those marks again, so that text
 * and code agree.
 */
#include "checker/report.h"

namespace checker {

namespace {

const char* markOf(Level level) {
    switch (level) {
        case Level::Ok:
            return "ok  ";
        case Level::Note:
            return "note";
        case Level::Fix:
            return "FIX ";
        case Level::CouldNotLook:
            break;
    }
    return "??  ";
}

}  // namespace

std::string printed(const Report& report) {
    std::string out = "flintcache-check " FLINTCACHE_VERSION
                      ": looks at a game folder for flintcache and changes nothing.\n";
    for (const Section& section : report.sections) {
        out += "\n" + section.heading + "\n";
        for (const Finding& finding : section.findings) {
            out += std::string("  ") + markOf(finding.level) + "  " + finding.text + "\n";
        }
    }
    const int fixes = report.count(Level::Fix);
    const int unseen = report.count(Level::CouldNotLook);
    const int notes = report.count(Level::Note);
    const auto lines = [](int count, const char* mark) {
        return std::to_string(count) + (count == 1 ? " line is" : " lines are") + " marked " + mark;
    };
    out += "\n";
    if (fixes == 0 && unseen == 0) {
        out +=
            "Nothing needs your attention: as far as this checker can tell, flintcache will run as "
            "set here.";
    }
    if (fixes > 0) {
        out += lines(fixes, "FIX") + ": flintcache will not run as set here until you do what " +
               (fixes == 1 ? "it says." : "they say.");
    }
    // What the checker could not see may hold more to do, or nothing.
    if (unseen > 0) {
        out += std::string(fixes > 0 ? " " : "") + lines(unseen, "??") +
               ": the checker could not look there, so it cannot tell everything" +
               (fixes > 0 ? "." : ", nor whether flintcache will run as set here.");
    }
    if (notes > 0) {
        out += " " + lines(notes, "note") + ": " +
               (notes == 1 ? "it does not keep" : "they do not keep") +
               " flintcache from running as set here; act on " + (notes == 1 ? "it" : "them") +
               " if you want to.";
    }
    return out + "\n";
}

int exitCode(const Report& report) {
    return report.count(Level::Fix) + report.count(Level::CouldNotLook) == 0 ? 0 : 1;
}

}  // namespace checker
