// What the checker found, item by item, before it is printed.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace checker {

enum class Level {
    Ok,    // fine
    Note,  // flintcache will do what is written, but it may not be what the player meant
    Fix,   // what is written is not what flintcache will do, or the install will not load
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
