// "Did you mean ...?": names close to what a player typed.
#pragma once

#include <string>
#include <vector>

namespace checker {

// Edits (a letter added, dropped, changed, or two neighbours swapped)
// between two names, without regard to the case of ASCII letters.
std::size_t editDistance(const std::string& a, const std::string& b);

// The candidates closest to `typed`, if within reach: two edits, or one for
// names of up to four letters.
std::vector<std::string> nearNames(const std::string& typed,
                                   const std::vector<std::string>& candidates);

}  // namespace checker
