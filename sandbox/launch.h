// Getting to where the plug-in runs: on Linux, unless --native, the Windows
// build of this program under wine; on Windows, a copy of this program in a
// fresh folder, where the settings file lives beside the executable.
#pragma once

#include <string>

#include "sandbox/options.h"

namespace sandbox {

bool needsLaunch(const Options& options);
// What must hold before anything is read or written: on Linux, the Windows
// build to run; on Windows, the fresh folder an in-place run needs. False
// with one line otherwise.
bool checkLaunch(const Options& options, std::string& error);
// Runs the checked options there; the exit code.
int launch(const Options& options);

}  // namespace sandbox
