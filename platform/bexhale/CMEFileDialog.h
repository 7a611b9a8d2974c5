#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

#include <functional>

class CWnd;

// The host's file dialog. What showing it means is a hook: the host (or a
// window front end) installs a handler that asks the user; tests and tools
// install one that answers. Without a handler the dialog is cancelled, so
// that a headless run never blocks.
class CMEFileDialog {
public:
    enum : DWORD {
        OFN_READONLY = 0x1,
        OFN_OVERWRITEPROMPT = 0x2,
        OFN_HIDEREADONLY = 0x4,
        OFN_NOCHANGEDIR = 0x8,
    };

    // filter: pairs of "description|pattern|" as the host writes them.
    CMEFileDialog(bool open, const CString& defaultExtension, const CString& fileName, DWORD flags,
                  const CString& filter, CWnd* parent = nullptr, DWORD size = 0, bool newStyle = true);

    // IDOK with the chosen path, or IDCANCEL.
    int DoModal();
    CString GetPathName() const { return m_pathName; }

    bool IsOpen() const { return m_open; }
    const CString& GetDefaultExtension() const { return m_defaultExtension; }
    const CString& GetFileName() const { return m_fileName; }
    DWORD GetFlags() const { return m_flags; }
    const CString& GetFilter() const { return m_filter; }

    // The handler gets the dialog and returns the chosen path, or an empty
    // text for a cancel. Returns the previous handler; an empty one
    // restores the default.
    using Handler = std::function<CString(const CMEFileDialog& dialog)>;
    static Handler SetHandler(Handler handler);

private:
    bool m_open;
    CString m_defaultExtension;
    CString m_fileName;
    DWORD m_flags;
    CString m_filter;
    CString m_pathName;
};
