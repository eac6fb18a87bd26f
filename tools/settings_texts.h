// The parts of the texts that the tables decide, as Markdown:
// scripts/texts.sh puts them where the texts mark them.
#pragma once

#include <string>

namespace texts {

// A list item of Markdown, folded at 76 columns.
std::string bullet(const std::string& text);

// A paragraph of Markdown, folded as a list item is.
std::string paragraph(const std::string& text);

// The settings, one item each: key, section, built-in value and meaning.
std::string settingsTable();

// The settings lines the default file begins with, every line but blank
// ones before its list of key codes, as a block of code.
std::string defaultSettingsLines();

// What each setting takes with no file, with a file that gives it no number
// and with a file flintcache cannot read: a table, and what gives no number.
std::string valuesInEachCase();

// What flintcache uses as written, though the checker notes it.
std::string noChecks();

// The listed weapons by their game names, under a heading that counts them.
std::string listedWeapons();

// The release zip's files as a table, in the zip's order.
std::string zipFiles();

}  // namespace texts
