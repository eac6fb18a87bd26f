#include "testhost/plugin_session.h"

#include <bit>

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

void PluginSession::yieldToDriver() { SwitchToFiber(driverFiber_); }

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
