#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <functional>
#include <vector>

class CWnd;

// Options of a file dialog (OFN_).
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

// The common dialog that picks files to open or a file to save. The filter
// is the class library's text: description and pattern pairs, each ended by
// "|", the whole ended by "||". DoModal runs the installed runner (a window
// front end shows a file dialog, a test or tool plays a script); without one
// the dialog is cancelled, so that a headless host never blocks. A selection
// holds any number of paths. User-interface thread only.
class CFileDialog {
public:
    CFileDialog(BOOL openFileDialog, const char* defaultExt = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_OVERWRITEPROMPT, const char* filter = nullptr, CWnd* parent = nullptr,
                DWORD size = 0, BOOL vistaStyle = TRUE);
    virtual ~CFileDialog() = default;
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK when the user chose, IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    // What the dialog was made with, for runners.
    bool IsOpenDialog() const { return m_open; }
    DWORD GetFlags() const { return m_flags; }
    const CString& GetFilter() const { return m_filter; }
    const CString& GetDefaultExt() const { return m_defaultExt; }
    const CString& GetInitialName() const { return m_initialName; }
    CWnd* GetParent() const { return m_parent; }
    // The filter's pairs of description and pattern, in order.
    struct FilterEntry {
        CString description;
        CString pattern;
    };
    std::vector<FilterEntry> GetFilterEntries() const;

    // The runner's answer: the chosen paths and the filter taken (from 1).
    void SetSelection(std::vector<CString> paths, int filterIndex);

    // The first chosen path; its extension without the point.
    CString GetPathName() const;
    CString GetFileExt() const;
    // Walks every chosen path; the position is null after the last.
    POSITION GetStartPosition() const;
    CString GetNextPathName(POSITION& position) const;
    int GetFilterIndex() const { return m_filterIndex; }

    using Runner = std::function<INT_PTR(CFileDialog& dialog)>;
    // Installs a runner and returns the previous one; an empty one restores
    // the headless default.
    static Runner SetRunner(Runner runner);

private:
    bool m_open;
    CString m_defaultExt;
    CString m_initialName;
    DWORD m_flags;
    CString m_filter;
    CWnd* m_parent;
    std::vector<CString> m_paths;
    int m_filterIndex = 1;
};
