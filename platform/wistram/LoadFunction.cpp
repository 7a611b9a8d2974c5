/*
 * Finds a function by name in a shared library and records the reason when that fails. The caller
 * keeps module between calls, so the library is loaded once and later calls go straight to the
 * lookup. The loader's message is fetched right after the failing call, before another loader call
 * can replace it.
 */
#include "platform/wistram/LoadFunction.h"

#include "platform/mfc/Win32.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/WistramStrings.h"

namespace {

// The loader's reason without the file name (or the file's full path) that
// it often starts with.
CString Reason(const CString& file) {
    CString reason = GetLoadError();
    const int colon = reason.Find(": ");
    if (colon < 0) return reason;
    CString base = file;
    const int slash = base.ReverseFind('/');
    if (slash >= 0) base = base.Mid(slash + 1);
    const CString named = reason.Left(colon);
    // The prefix goes only when it ends in the library's file name: for "/opt/libx.so" both
    // "libx.so: not found" and "/opt/libx.so: not found" leave "not found".
    if (named.Right(base.GetLength()) == base) reason = reason.Mid(colon + 2);
    return reason;
}

} // namespace

bool LoadFunction(const CString& library, HINSTANCE& module, const CString& entry, void (*&function)(void)) {
    // Cleared first, so that function is null after each failure.
    function = nullptr;
    if (!module) {
        module = LoadLibrary(library);
        if (!module) {
            CAppError::SetLastError(IDS_WISTRAM_LOAD_FAILED, library, Reason(library));
            return false;
        }
    }
    void* address = GetProcAddress(module, entry.GetString());
    if (!address) {
        CAppError::SetLastError(IDS_WISTRAM_LOAD_FAILED, library, Reason(library));
        return false;
    }
    function = reinterpret_cast<void (*)(void)>(address);
    return true;
}
