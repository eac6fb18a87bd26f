// What the checker found, item by item, before it is printed.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace checker {

// The definitions the player reads are in docs/checker.md, "The levels".
enum class Level {
    Ok,    // fine
    Note,  // flintcache runs as set all the same; act on it if you want to
    Fix,   // flintcache will not run as set while it stands
    // The checker could not look in a folder, so it cannot tell whether
    // flintcache will run as set.
    CouldNotLook,
};

struct Finding {
    Level level = Level::Ok;
    std::string text;  // one line, UTF-8
};

struct Section {
    std::string heading;
    std::vector<Finding> findings;
};

struct Report {
    std::deque<Section> sections;  // a section stays put while others are added

    // The section with this heading, added at the end when there is none.
    Section& section(const std::string& heading);
    int count(Level level) const;
};

}  // namespace checker
