// Windows only: loads the substitute ScriptHookRDR2.dll and the shipped
// flintcache.asi into this process, as the game would, and runs the
// plug-in's script entry in a fiber, one frame per resume.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "testhost/host_backend.h"

namespace testhost {

class PluginSession {
  public:
    // The backend answers every host call of the plug-in.
    explicit PluginSession(HostBackend& backend);
    ~PluginSession();
    PluginSession(const PluginSession&) = delete;
    PluginSession& operator=(const PluginSession&) = delete;

    // Loads the host (once per process) and then the plug-in from the
    // folder of this executable; false with a reason when either fails.
    bool load(std::string& error);
    // Runs the script until its next scriptWait.
    void frame();
    // FreeLibrary on the plug-in; its script fiber is never resumed.
    void unload();
    // A script restart: the script is dropped where it waits, never
    // resumed, and the next frame runs the entry from its start.
    void restart();

    HMODULE pluginModule() const { return plugin_; }
    // The entry the plug-in registered, as the backend reported it.
    void setEntry(ScriptEntry entry) { entry_ = entry; }
    // To be called from the backend's onWait: hands control back.
    void yieldToDriver();

  private:
    static void CALLBACK fiberMain(void* self);

    HostBackend& backend_;
    HMODULE plugin_ = nullptr;
    ScriptEntry entry_ = nullptr;
    void* driverFiber_ = nullptr;
    void* scriptFiber_ = nullptr;
};

// Paths are wide throughout, so that a folder named in any script works
// whatever the system's code page.

// The folder of this executable, with a trailing backslash.
std::wstring executableFolder();

// Whether this executable runs in a folder of that name.
bool runningInFolderNamed(const std::wstring& name);

// Whether this executable runs in a fresh folder that runInFreshFolder made.
bool runningInFreshFolder();

// Copies this executable, ScriptHookRDR2.dll and flintcache.asi from this
// executable's folder, and each (source, name) pair of `extraFiles`, into
// `folder` (which exists; with a trailing backslash) and runs the copy there
// with `arguments`. Returns the copy's exit code, 2 when it could not be
// copied or started (with one line on standard error).
int runCopyIn(const std::wstring& folder, const std::wstring& arguments,
              const std::vector<std::pair<std::wstring, std::wstring>>& extraFiles = {});

// Ends the copy that runCopyIn waits for, with the code of a program ended
// by Ctrl+C, so that the wait ends and the copy's folder can be removed: for
// a console control handler. Does nothing while no copy runs.
void stopRunningCopy();

// Copies this executable, ScriptHookRDR2.dll and flintcache.asi from this
// executable's folder into a fresh temporary one (a subfolder `folderName`
// of it when one is given), copies each (source, name) pair of `extraFiles`
// there too, runs the copy with `arguments` and removes everything again.
// Returns the copy's exit code, 2 when it could not be started (with one
// line on standard error).
int runInFreshFolder(const std::wstring& arguments,
                     const std::vector<std::pair<std::wstring, std::wstring>>& extraFiles = {},
                     const std::wstring& folderName = L"");

// Text in the process's ANSI code page, as narrow command lines carry it.
std::wstring widen(const std::string& text);

}  // namespace testhost
