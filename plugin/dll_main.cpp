/*
 * Hands the loader's calls to dllEntry and returns its answer.
 */
#include <windows.h>

#include "plugin/entry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID /*reserved*/) {
    return dllEntry(module, reason);
}
