// The checker's report as the player reads it, and its exit code.
#pragma once

#include <string>

#include "checker/findings.h"

namespace checker {

// Every finding on a line of its own, marked ok, note or FIX, and a closing
// line that says whether anything needs the player's attention.
std::string printed(const Report& report);

// 0 when flintcache will run as set, 1 when something needs attention.
int exitCode(const Report& report);

}  // namespace checker
