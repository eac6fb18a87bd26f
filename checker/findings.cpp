/*
 * Collects findings under headings and counts them by level, walking the sections in order each
 * time.
 */
#include "checker/findings.h"

namespace checker {

// Headings must match exactly; a repeated one returns the section already there.
Section& Report::section(const std::string& heading) {
    for (Section& existing : sections) {
        if (existing.heading == heading) {
            return existing;
        }
    }
    sections.push_back({heading, {}});
    return sections.back();
}

int Report::count(Level level) const {
    int count = 0;
    for (const Section& section : sections) {
        for (const Finding& finding : section.findings) {
            count += finding.level == level ? 1 : 0;
        }
    }
    return count;
}

}  // namespace checker
