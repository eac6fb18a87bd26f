// The real flintcache.asi, loaded through the substitute host in this
// process and run frame by frame in a fiber.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "sandbox/report.h"
#include "sandbox/run.h"
#include "sandbox/world_host.h"
#include "testhost/plugin_session.h"
#include "testhost/windows_files.h"

namespace sandbox {

namespace {

// The replacements are plain functions without a context argument, so the world and the clock's
// base reach them through these globals. The pointer names a local of runPlan and is good only
// while that call runs.
const World* activeWorld = nullptr;
LONGLONG clockStart = 0;
LONGLONG clockFrequency = 1;

// The plug-in's clock and keyboard, redirected to the world so that a run
// gives the same result however fast the machine is.
BOOL WINAPI worldPerformanceCounter(LARGE_INTEGER* counter) {
    // Dividing by 100000 first and by 10000 last makes up the nanoseconds of a second and keeps
    // the 64-bit product small over long runs. With frames of 20,000,000 ns and a 10 MHz clock,
    // frame 3 adds 3 * 10,000,000 * 200 / 10000 = 600,000 ticks, which is 60 ms. The counter
    // stands still within a frame.
    counter->QuadPart =
        clockStart + activeWorld->frame() * clockFrequency * (World::kFrameNanos / 100000) / 10000;
    return TRUE;
}

SHORT WINAPI worldKeyState(int key) {
    // Windows reports a key held down in the top bit. The low bit, a press since the last call,
    // stays clear.
    return static_cast<SHORT>(activeWorld->keyDown(key) ? 0x8000 : 0);
}

// Points one entry of a module's import address table at `replacement`.
bool hookImport(HMODULE module, const char* dllName, const char* function,
                const void* replacement) {
    auto* base = reinterpret_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS64*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (auto* descriptor =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        if (_stricmp(reinterpret_cast<const char*>(base + descriptor->Name), dllName) != 0) {
            continue;
        }
        // The loader overwrites FirstThunk with addresses while OriginalFirstThunk keeps the
        // names. The two arrays run in parallel, so both pointers must advance together.
        const auto* names =
            reinterpret_cast<const IMAGE_THUNK_DATA64*>(base + descriptor->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA64*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal holds a number where the others hold the offset of a name, so
            // it is skipped before that offset is followed.
            if (IMAGE_SNAP_BY_ORDINAL64(names->u1.Ordinal)) {
                continue;
            }
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                DWORD old = 0;
                // The table of a loaded module can be read-only, and the write would then fault.
                // The old protection is put back afterwards.
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                               &old);
                slots->u1.Function = reinterpret_cast<ULONGLONG>(replacement);
                VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

int runPlan(const RunPlan& plan) {
    // This program runs in a fresh game folder of its own, where a settings
    // file given on the command line is already in place.
    if (plan.settingsFile.empty() && !plan.scenario.settings.empty() &&
        !testhost::writeFileBytes(testhost::executableFolder() + L"kvr.flintcache.ini",
                                  settingsFileText(plan.scenario))) {
        return refuse("cannot write the scene's settings into the temporary folder " +
                      testhost::utf8(testhost::executableFolder()) +
                      ": check that the disk has room");
    }
    std::FILE* trace = nullptr;
    if (!openTrace(plan, trace)) {
        return 2;
    }
    World world(plan.scenario, plan.seed);
    if (!plan.plotFile.empty()) {
        world.keepHistory();
    }
    activeWorld = &world;
    // Locals are destroyed in reverse order, so the session goes first, while the host and the
    // world still exist.
    WorldHost host(world);
    host.setTrace(trace);
    testhost::PluginSession session(host);
    // A wait in the plug-in's script leaves its fiber through this hook, which lets
    // session.frame() return to the loop below.
    host.onWaitHook = [&session] { session.yieldToDriver(); };

    std::string error;
    if (!session.load(error)) {
        std::cerr << "error: " << error << "\n";
        return 1;
    }
    if (host.registeredEntry == nullptr ||
        host.registeredModule != reinterpret_cast<ModuleHandle>(session.pluginModule())) {
        std::cerr << "error: flintcache.asi did not register its script\n";
        return 1;
    }
    session.setEntry(host.registeredEntry);
    LARGE_INTEGER now;
    LARGE_INTEGER frequency;
    // These readings must be stored before the first frame, because the redirected clock counts on
    // from them.
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    clockStart = now.QuadPart;
    clockFrequency = frequency.QuadPart;
    const bool hooked =
        hookImport(session.pluginModule(), "KERNEL32.dll", "QueryPerformanceCounter",
                   reinterpret_cast<const void*>(&worldPerformanceCounter)) &&
        hookImport(session.pluginModule(), "USER32.dll", "GetAsyncKeyState",
                   reinterpret_cast<const void*>(&worldKeyState));
    if (!hooked) {
        std::cerr << "error: cannot reach the plug-in's clock and keyboard imports\n";
        return 1;
    }

    {
        Progress progress(plan.frames);
        for (std::int32_t frame = 0; frame < plan.frames; ++frame) {
            world.beginFrame(frame);
            session.frame();
            world.endFrame();
            progress.frameDone(frame);
        }
    }
    // The unregistration count is judged only after unload, and the trace stays open until then
    // because the host still holds it. A count of 0 or 2 fails alike.
    session.unload();
    if (!closeTrace(plan, trace)) {
        return 2;
    }
    if (host.unregistrations != 1) {
        std::cerr << "error: flintcache.asi did not unregister its script\n";
        return 1;
    }
    return finishRun(world, plan);
}

}  // namespace sandbox
