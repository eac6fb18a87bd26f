#include "checker/report.h"

namespace checker {

std::string printed(const Report& report) {
    std::string out = "flintcache-check " FLINTCACHE_VERSION
                      ": looks at a game folder for flintcache and changes nothing.\n";
    for (const Section& section : report.sections) {
        out += "\n" + section.heading + "\n";
        for (const Finding& finding : section.findings) {
            const char* mark = finding.level == Level::Ok     ? "ok  "
                               : finding.level == Level::Note ? "note"
                                                              : "FIX ";
            out += std::string("  ") + mark + "  " + finding.text + "\n";
        }
    }
    const int fixes = report.fixes();
    if (fixes == 0) {
        out += "\nNothing needs your attention: flintcache will run as set here.\n";
    } else {
        out += "\n" + std::to_string(fixes) + (fixes == 1 ? " thing needs" : " things need") +
               " your attention: the lines marked FIX.\n";
    }
    return out;
}

int exitCode(const Report& report) {
    return report.fixes() == 0 ? 0 : 1;
}

}  // namespace checker
