#pragma once

#include <cstdint>

#include "host/host_api.h"

// The script entry that the host runs once: settings, then the endless loop.
[[noreturn]] void scriptMain();

// What DllMain does for each reason, kept portable so that it can be tested
// without a Windows loader. Registers on process attach (1), unregisters on
// process detach (0), does nothing otherwise; always answers TRUE (1).
int dllEntry(ModuleHandle module, std::uint32_t reason);
