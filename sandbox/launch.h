// Getting to where the plug-in runs: on Linux, unless --native, the Windows
// build of this program under wine; on Windows, a copy of this program in a
// fresh folder, where the settings file lives beside the executable.
#pragma once

#include "sandbox/options.h"

namespace sandbox {

bool needsLaunch(const Options& options);
int launch(const Options& options);

}  // namespace sandbox
