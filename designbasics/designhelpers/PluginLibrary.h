#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Win32.h"
#include "platform/mfc/WinTypes.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/LoadFunction.h"

// The suite's placement and routing plug-ins are known to the host by their
// Windows file names ("Dunsmere.dll"). Here each is the library the project
// builds under its own name (libdunsmere.so), looked for beside this library
// first and then on the loader's search path. Internal to the library.
namespace plugin_library {

// The file to load for a plug-in's Windows file name.
CString FileName(const char* windowsName);

// The entry of a plug-in into function, loading the plug-in into module
// when that is null. Leaves "file: reason" as the last error when the
// plug-in or the entry is missing.
template <typename Function>
bool LoadEntry(const char* windowsName, HINSTANCE& module, const char* entry, Function& function) {
    void (*raw)(void) = nullptr;
    if (!LoadFunction(FileName(windowsName), module, entry, raw)) return false;
    function = reinterpret_cast<Function>(raw);
    return true;
}

// An entry kept with the plug-in loaded for good: module and function are
// the bridge's statics; once found the entry is not looked up again. A
// failed load is tried again on the next call.
template <typename Function>
bool KeptEntry(const char* windowsName, HINSTANCE& module, const char* entry, Function& function) {
    return function || LoadEntry(windowsName, module, entry, function);
}

// KeptEntry, with the reason shown (CAppError::ReportLastError) when it
// fails.
template <typename Function>
bool KeptEntryOrReport(const char* windowsName, HINSTANCE& module, const char* entry, Function& function) {
    if (KeptEntry(windowsName, module, entry, function)) return true;
    CAppError::ReportLastError();
    return false;
}

// A plug-in loaded for one call and freed when this goes.
class OneCall {
public:
    OneCall() = default;
    ~OneCall() {
        if (m_module) FreeLibrary(m_module);
    }
    OneCall(const OneCall&) = delete;
    OneCall& operator=(const OneCall&) = delete;

    template <typename Function>
    bool Load(const char* windowsName, const char* entry, Function& function) {
        return LoadEntry(windowsName, m_module, entry, function);
    }

private:
    HINSTANCE m_module = nullptr;
};

} // namespace plugin_library
