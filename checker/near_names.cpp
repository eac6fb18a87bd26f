/*
 * Finds names near a typed one by counting the edits between them. nearNames runs editDistance on
 * each candidate and keeps those tied at the smallest distance within its limit.
 */
#include "checker/near_names.h"

#include <algorithm>

#include "checker/text.h"

namespace checker {

std::size_t editDistance(const std::string& first, const std::string& second) {
    const std::string a = lowerAscii(first);
    const std::string b = lowerAscii(second);
    // Optimal string alignment: three rows of the dynamic programme.
    std::vector<std::size_t> before(b.size() + 1);
    std::vector<std::size_t> previous(b.size() + 1);
    std::vector<std::size_t> current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) {
        previous[j] = j;
    }
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // The two swaps rotate the rows: previous becomes before, current becomes previous, and
        // the oldest row's storage is taken over as current, to be overwritten in the next round.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::vector<std::string> nearNames(const std::string& typed,
                                   const std::vector<std::string>& candidates) {
    std::size_t closest = typed.size() <= 4 ? 1 : 2;
    std::vector<std::string> names;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = editDistance(typed, candidate);
        if (distance == 0 || distance > closest) {
            continue;
        }
        // A nearer name lowers the limit and drops those gathered so far, so what remains is tied,
        // in the candidates' order. Distance 0 was skipped above: a name that differs in letter
        // case alone is no suggestion.
        if (distance < closest) {
            closest = distance;
            names.clear();
        }
        names.push_back(candidate);
    }
    return names;
}

}  // namespace checker
