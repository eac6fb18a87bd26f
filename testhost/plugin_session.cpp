/*
 * Drives the plug-in in two ways: inside this process with its script in a fiber, or in a child
 * process started from a copied folder. In process, load attaches the backend and loads the
 * plug-in, setEntry supplies the entry, and frame switches to the script fiber until yieldToDriver
 * switches back. For a child run, runInFreshFolder makes and removes the folder around runCopyIn,
 * which copies, starts and waits. The host module, its attach function and the thread's fiber are
 * shared by all sessions of the process.
 */
#include "testhost/plugin_session.h"

#include "testhost/windows_files.h"

#include <bit>
#include <cstdio>
#include <mutex>

namespace testhost {
namespace {

using AttachFunction = void (*)(HostBackend*);

HMODULE hostModule = nullptr;
AttachFunction attachBackend = nullptr;
// The fiber of the thread that first called load. Later sessions reuse it, so they must run on
// that same thread.
void* threadFiber = nullptr;

// The copy runCopyIn waits for, for stopRunningCopy on another thread.
std::mutex runningCopyLock;
HANDLE runningCopy = nullptr;

std::wstring executablePath() {
    std::wstring path(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    path.resize(length);
    return path;
}

std::wstring fileName(const std::wstring& path) {
    // Without a backslash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // the name.
    return path.substr(path.find_last_of(L'\\') + 1);
}

}  // namespace

std::wstring executableFolder() {
    const std::wstring path = executablePath();
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

bool runningInFolderNamed(const std::wstring& name) {
    const std::wstring folder = executableFolder();
    // C:\run\abc\test.exe gives the folder C:\run\abc\, and dropping its last character lets
    // fileName find abc. The comparison is case-sensitive.
    const std::wstring withoutSlash = folder.substr(0, folder.size() - 1);
    return fileName(withoutSlash) == name;
}

std::wstring widen(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    // The first call only measures. The explicit length means that no terminator is counted or
    // written.
    const int length =
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

bool runningInFreshFolder() {
    return inTemporaryFolderWeMade(executableFolder());
}

int runCopyIn(const std::wstring& folder, const std::wstring& arguments,
              const std::vector<std::pair<std::wstring, std::wstring>>& extraFiles) {
    const std::wstring selfPath = executablePath();
    const std::wstring selfName = fileName(selfPath);
    std::vector<std::pair<std::wstring, std::wstring>> copies = {
        {selfPath, selfName},
        {executableFolder() + L"ScriptHookRDR2.dll", L"ScriptHookRDR2.dll"},
        {executableFolder() + L"flintcache.asi", L"flintcache.asi"},
    };
    // Extra files come last and CopyFileW may overwrite here, so one named flintcache.asi replaces
    // the plug-in just copied.
    copies.insert(copies.end(), extraFiles.begin(), extraFiles.end());
    for (const auto& [source, name] : copies) {
        if (!CopyFileW(source.c_str(), (folder + name).c_str(), FALSE)) {
            // Read at once, because the calls that build the message could change the last error.
            const DWORD error = GetLastError();
            std::fprintf(stderr, "error: cannot copy %s into %s (Windows error %lu)\n",
                         utf8(source).c_str(), utf8(folder).c_str(), error);
            return 2;
        }
    }
    std::wstring command = L"\"" + folder + selfName + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    // CreateProcessW may modify the command line, so it gets the string's own writable buffer. The
    // quotes keep a folder with spaces in one argument.
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                        &startup, &process)) {
        const DWORD error = GetLastError();
        std::fprintf(stderr, "error: cannot start %s in %s (Windows error %lu)\n",
                     utf8(selfName).c_str(), utf8(folder).c_str(), error);
        return 2;
    }
    {
        const std::lock_guard<std::mutex> hold(runningCopyLock);
        runningCopy = process.hProcess;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    {
        // Cleared under the lock before the handle is closed, so stopRunningCopy cannot terminate
        // through a closed handle.
        const std::lock_guard<std::mutex> hold(runningCopyLock);
        runningCopy = nullptr;
    }
    // Stays 2, the code for a failed run, if the exit code cannot be read.
    DWORD exitCode = 2;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return static_cast<int>(exitCode);
}

void stopRunningCopy() {
    const std::lock_guard<std::mutex> hold(runningCopyLock);
    if (runningCopy != nullptr) {
        // The lock is held during the call, which keeps runCopyIn from closing the handle
        // meanwhile.
        TerminateProcess(runningCopy, STATUS_CONTROL_C_EXIT);
    }
}

int runInFreshFolder(const std::wstring& arguments,
                     const std::vector<std::pair<std::wstring, std::wstring>>& extraFiles,
                     const std::wstring& folderName) {
    const std::wstring top = makeTemporaryFolder();
    if (top.empty()) {
        std::fprintf(stderr,
                     "error: cannot make a fresh folder in the temporary folder: check "
                     "that TEMP names a folder you may write to\n");
        return 2;
    }
    std::wstring fresh = top;
    // Only the run moves into the subfolder; removal starts at top and so takes both.
    if (!folderName.empty()) {
        fresh += folderName + L"\\";
        CreateDirectoryW(fresh.c_str(), nullptr);
    }
    const int code = runCopyIn(fresh, arguments, extraFiles);
    // Everything the run left behind, the settings file included.
    removeTree(top);
    return code;
}

PluginSession::PluginSession(HostBackend& backend) : backend_(backend) {}

PluginSession::~PluginSession() {
    if (plugin_ != nullptr) {
        unload();
    }
}

bool PluginSession::load(std::string& error) {
    const std::wstring folder = executableFolder();
    if (hostModule == nullptr) {
        hostModule = LoadLibraryW((folder + L"ScriptHookRDR2.dll").c_str());
        if (hostModule == nullptr) {
            error = "cannot load ScriptHookRDR2.dll from this program's folder";
            return false;
        }
        attachBackend = std::bit_cast<AttachFunction>(GetProcAddress(hostModule, "testhostAttach"));
        if (attachBackend == nullptr) {
            error = "ScriptHookRDR2.dll is not the substitute host";
            return false;
        }
    }
    // Attached before the plug-in loads, so that host calls made during loading already reach this
    // backend.
    attachBackend(&backend_);
    // SwitchToFiber works only from a thread that is itself a fiber, and a thread is converted
    // once.
    if (threadFiber == nullptr) {
        threadFiber = ConvertThreadToFiber(nullptr);
    }
    driverFiber_ = threadFiber;
    plugin_ = LoadLibraryW((folder + L"flintcache.asi").c_str());
    if (plugin_ == nullptr) {
        error = "cannot load flintcache.asi from this program's folder";
        return false;
    }
    return true;
}

void CALLBACK PluginSession::fiberMain(void* self) {
    static_cast<PluginSession*>(self)->entry_();
    // The entry never returns; if it did, there would be nothing to go back to.
    ExitProcess(70);
}

void PluginSession::frame() {
    // The fiber is made on the first frame and again after restart. fiberMain reads entry_ when it
    // first runs, so setEntry must come before that frame.
    if (scriptFiber_ == nullptr) {
        scriptFiber_ = CreateFiber(1 << 20, &PluginSession::fiberMain, this);
    }
    SwitchToFiber(scriptFiber_);
}

void PluginSession::yieldToDriver() {
    // Returns when the next frame resumes the script, or not at all if restart deletes the fiber
    // first.
    SwitchToFiber(driverFiber_);
}

void PluginSession::restart() {
    if (scriptFiber_ != nullptr) {
        // Must run on the driver's fiber: deleting the running fiber would end the thread.
        // Destructors of objects on the script's stack do not run.
        DeleteFiber(scriptFiber_);
        scriptFiber_ = nullptr;
    }
}

void PluginSession::unload() {
    // The backend is still attached here, so calls the plug-in makes while being freed reach it;
    // it is detached last.
    FreeLibrary(plugin_);
    plugin_ = nullptr;
    // The script fiber is suspended inside code that is gone now: release its
    // stack without ever running it again.
    restart();
    attachBackend(nullptr);
}

}  // namespace testhost
