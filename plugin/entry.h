#pragma once

#include <cstdint>

#include "host/host_api.h"

// The script entry, which the host runs at every script start, a restart
// too: the settings read again, then the endless loop. The ped ledger and
// the hot-key's clock are the module's and persist.
[[noreturn]] void scriptMain();

// What DllMain does for each reason, kept portable so that it can be tested
// without a Windows loader. Registers on process attach (1), unregisters on
// process detach (0), does nothing otherwise; always answers TRUE (1).
int dllEntry(ModuleHandle module, std::uint32_t reason);
