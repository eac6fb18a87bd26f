// The parts of the texts that the settings table decides, as Markdown:
// scripts/texts.sh puts them where the texts mark them.
#pragma once

#include <string>

namespace texts {

// A list item of Markdown, folded at 76 columns.
std::string bullet(const std::string& text);

// The settings, one item each: key, section, built-in value and meaning.
std::string settingsTable();

// What a setting takes when the file gives it no number.
std::string withoutANumber();

// What flintcache uses as written, though the checker notes it.
std::string noChecks();

}  // namespace texts
