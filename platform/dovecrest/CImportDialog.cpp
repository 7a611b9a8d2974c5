/*
 * Shows a dialog through one replaceable runner shared by the whole process, or loads its settings
 * and accepts it when none is installed.
 */
#include "platform/dovecrest/CImportDialog.h"

#include "platform/mfc/MessageBox.h"

#include <utility>

IMPLEMENT_DYNAMIC(CImportDialog, CWnd)

namespace {

CImportDialog::Runner& InstalledRunner() {
    static CImportDialog::Runner runner;
    return runner;
}

} // namespace

CImportDialog::Runner CImportDialog::SetRunner(Runner runner) {
    return std::exchange(InstalledRunner(), std::move(runner));
}

int CImportDialog::DoModal() {
    if (InstalledRunner()) return InstalledRunner()(*this);
    LoadSettings();
    return IDOK;
}
