// The checker's report as the player reads it, and its exit code.
#pragma once

#include <string>

#include "checker/findings.h"

namespace checker {

// Every finding on a line of its own, marked ok, note, FIX or ??, and a
// closing line that counts the lines marked FIX, ?? and note.
std::string printed(const Report& report);

// 1 exactly when a line is marked FIX or ??, 0 otherwise.
int exitCode(const Report& report);

}  // namespace checker
