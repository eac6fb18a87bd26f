#include "testhost/plugin_session.h"

#include <bit>
#include <cstdio>

namespace testhost {
namespace {

using AttachFunction = void (*)(HostBackend*);

HMODULE hostModule = nullptr;
AttachFunction attachBackend = nullptr;
void* threadFiber = nullptr;

}  // namespace

std::string executableFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

int runInFreshFolder(const std::string& arguments,
                     const std::vector<std::pair<std::string, std::string>>& extraFiles) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    char unique[MAX_PATH];
    GetTempFileNameA(temp, "fc", 0, unique);
    DeleteFileA(unique);
    const std::string fresh = std::string(unique) + ".d\\";
    CreateDirectoryA(fresh.c_str(), nullptr);

    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string selfPath = self;
    const std::string selfName = selfPath.substr(selfPath.find_last_of('\\') + 1);
    std::vector<std::pair<std::string, std::string>> copies = {
        {selfPath, selfName},
        {executableFolder() + "ScriptHookRDR2.dll", "ScriptHookRDR2.dll"},
        {executableFolder() + "flintcache.asi", "flintcache.asi"},
    };
    copies.insert(copies.end(), extraFiles.begin(), extraFiles.end());

    int code = 2;
    bool copied = true;
    for (const auto& [source, name] : copies) {
        if (!CopyFileA(source.c_str(), (fresh + name).c_str(), FALSE)) {
            std::fprintf(stderr, "cannot copy %s into %s\n", source.c_str(), fresh.c_str());
            copied = false;
        }
    }
    if (copied) {
        std::string command = "\"" + fresh + selfName + "\" " + arguments;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                           fresh.c_str(), &startup, &process)) {
            WaitForSingleObject(process.hProcess, INFINITE);
            DWORD exitCode = 2;
            GetExitCodeProcess(process.hProcess, &exitCode);
            code = static_cast<int>(exitCode);
            CloseHandle(process.hProcess);
            CloseHandle(process.hThread);
        } else {
            std::fprintf(stderr, "cannot start %s in %s\n", selfName.c_str(), fresh.c_str());
        }
    }
    // Everything the run left behind, the settings file included.
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((fresh + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileA((fresh + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(fresh.c_str());
    return code;
}

PluginSession::PluginSession(HostBackend& backend) : backend_(backend) {}

PluginSession::~PluginSession() {
    if (plugin_ != nullptr) {
        unload();
    }
}

bool PluginSession::load(std::string& error) {
    const std::string folder = executableFolder();
    if (hostModule == nullptr) {
        hostModule = LoadLibraryA((folder + "ScriptHookRDR2.dll").c_str());
        if (hostModule == nullptr) {
            error = "cannot load ScriptHookRDR2.dll from " + folder;
            return false;
        }
        attachBackend = std::bit_cast<AttachFunction>(GetProcAddress(hostModule, "testhostAttach"));
        if (attachBackend == nullptr) {
            error = "ScriptHookRDR2.dll is not the substitute host";
            return false;
        }
    }
    attachBackend(&backend_);
    if (threadFiber == nullptr) {
        threadFiber = ConvertThreadToFiber(nullptr);
    }
    driverFiber_ = threadFiber;
    plugin_ = LoadLibraryA((folder + "flintcache.asi").c_str());
    if (plugin_ == nullptr) {
        error = "cannot load flintcache.asi from " + folder;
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
    if (scriptFiber_ == nullptr) {
        scriptFiber_ = CreateFiber(1 << 20, &PluginSession::fiberMain, this);
    }
    SwitchToFiber(scriptFiber_);
}

void PluginSession::yieldToDriver() {
    SwitchToFiber(driverFiber_);
}

void PluginSession::unload() {
    FreeLibrary(plugin_);
    plugin_ = nullptr;
    // The script fiber is suspended inside code that is gone now: release its
    // stack without ever running it again.
    if (scriptFiber_ != nullptr) {
        DeleteFiber(scriptFiber_);
        scriptFiber_ = nullptr;
    }
    attachBackend(nullptr);
}

}  // namespace testhost
