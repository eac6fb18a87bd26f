// The six functions that ScriptHookRDR2.dll exports, as the plug-in uses them.
//
// They are declared with C linkage under plain names. The Windows build maps
// those names onto the host's MSVC-decorated exports through an import
// library made from ScriptHookRDR2.def; every other build links whatever host
// it is given (a recording host in the tests, a simulated world in the
// sandbox, a null host in the benchmarks).
#pragma once

#include <cstdint>

struct HINSTANCE__;
using ModuleHandle = HINSTANCE__*;
using ScriptEntry = void (*)();

extern "C" {
void scriptRegister(ModuleHandle module, ScriptEntry entry);
void scriptUnregister(ModuleHandle module);
void scriptWait(std::uint32_t waitMs);
void nativeInit(std::uint64_t hash);
void nativePush64(std::uint64_t word);
std::uint64_t* nativeCall();
}
