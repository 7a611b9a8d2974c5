/*
 * Carries out a few Windows calls with the dynamic loader and the standard thread library, keeping
 * the latest load or lookup failure per thread.
 */
#include "platform/mfc/Win32.h"

#include "platform/mfc/WindowsPath.h"

#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace {

thread_local std::string t_loadError;

void KeepLoadError() {
    // dlerror clears its message when read, so the text is copied for later calls of GetLoadError.
    const char* text = ::dlerror();
    t_loadError = text ? text : "unknown error";
}

} // namespace

void Sleep(DWORD milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

HINSTANCE LoadLibrary(const CString& fileName) {
    std::string path = ResolvePathCase(fileName.str());
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookup for others.
    void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) KeepLoadError();
    return module;
}

void* GetProcAddress(HINSTANCE module, const char* name) {
    if (!module || !name) {
        t_loadError = "no library or no name";
        return nullptr;
    }
    ::dlerror();
    void* symbol = ::dlsym(module, name);
    if (!symbol) KeepLoadError();
    return symbol;
}

bool FreeLibrary(HINSTANCE module) {
    return module && ::dlclose(module) == 0;
}

CString GetLoadError() {
    return CString(t_loadError);
}
