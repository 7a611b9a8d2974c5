/*
 * Turns a file dialog request into a call to one installed handler shared by all dialogs. DoModal
 * passes the dialog itself, so the handler can read the request through its getters, and the
 * returned text decides between IDOK and IDCANCEL.
 */
#include "platform/bexhale/CMEFileDialog.h"

#include "platform/mfc/MessageBox.h"

#include <utility>

namespace {

// Installed at start-up by the host or a test, on the thread that shows
// dialogs.
CMEFileDialog::Handler& CurrentHandler() {
    static CMEFileDialog::Handler handler;
    return handler;
}

} // namespace

CMEFileDialog::CMEFileDialog(bool open, const CString& defaultExtension, const CString& fileName, DWORD flags,
                             const CString& filter, CWnd*, DWORD, bool)
    : m_open(open), m_defaultExtension(defaultExtension), m_fileName(fileName), m_flags(flags), m_filter(filter) {}

int CMEFileDialog::DoModal() {
    // Cleared first so that a cancelled second run does not leave the earlier path behind.
    m_pathName.Empty();
    if (!CurrentHandler()) return IDCANCEL;
    m_pathName = CurrentHandler()(*this);
    return m_pathName.IsEmpty() ? IDCANCEL : IDOK;
}

CMEFileDialog::Handler CMEFileDialog::SetHandler(Handler handler) {
    return std::exchange(CurrentHandler(), std::move(handler));
}
