/*
 * Fills named blanks into a text and turns a count into a word or digits. Both functions build a
 * new string from their arguments and keep nothing between calls.
 */
#include "text/wording.h"

#include <algorithm>
#include <array>

// One pass from left to right, so that a value is never filled in again.
std::string filledIn(const std::string& text,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        // With no opening brace, close becomes npos too, so one test ends the loop and the rest is
        // copied as it stands.
        const std::size_t close = open == std::string::npos ? open : text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        out.append(text, at, open - at);
        const std::string key = text.substr(open + 1, close - open - 1);
        const auto value = std::find_if(values.begin(), values.end(),
                                        [&key](const auto& pair) { return pair.first == key; });
        // Only the brace is passed over, so a blank further on still counts: in "{a{first}" the
        // key "a{first" is unknown, then "{first}" is filled in.
        if (value == values.end()) {
            out += '{';
            at = open + 1;
        } else {
            out += value->second;
            at = close + 1;
        }
    }
    out.append(text, at, std::string::npos);
    return out;
}

std::string countWord(std::size_t count) {
    static constexpr std::array<const char*, 13> kWords = {
        "no",    "one",   "two",  "three", "four",   "five",  "six",
        "seven", "eight", "nine", "ten",   "eleven", "twelve"};
    // The index is the count itself: 0 gives "no", 12 "twelve" and 13 "13".
    return count < kWords.size() ? kWords[count] : std::to_string(count);
}
