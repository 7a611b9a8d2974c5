/*
 * Points the class library's dialog, file dialog and folder chooser hooks at Qt.
 * InstallQtTransferPickers sets the file and folder hooks with no regard to what they held, while
 * QtTransferWindows fills only the hooks it finds empty and clears those same ones when it is
 * destroyed. The hooks lie outside the object, so they are shared by whatever else uses these
 * dialogs.
 */
#include "padstranslator/widgets/QtTransferPickers.h"

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/widgets/QtDialogView.h"
#include "platform/mfc/widgets/QtFileDialogRunner.h"
#include "platform/wistram/SelectDirectory.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>

namespace {

void InstallQtFolderChooser(QWidget* parent) {
    // The chooser can outlive the parent; the QPointer then reads as null and the dialog opens
    // without one.
    QPointer<QWidget> owner(parent);
    SetDirectoryChooser([owner](const CString& start, CString& chosen, const CString& title) {
        const QString folder = QFileDialog::getExistingDirectory(owner.data(), QString::fromStdString(title.str()),
                                                                 QString::fromStdString(start.str()));
        // A cancelled dialog gives an empty string; chosen then keeps its value.
        if (folder.isEmpty()) return false;
        chosen = CString(folder.toStdString());
        return true;
    });
}

// Whether a runner is installed, leaving it in place.
template <typename Runner, typename Set>
bool Installed(Set set) {
    // Setting a runner hands back the one before, so the test swaps in an empty one and then
    // restores it.
    Runner previous = set(Runner());
    const bool installed = static_cast<bool>(previous);
    set(std::move(previous));
    return installed;
}

} // namespace

void InstallQtTransferPickers(QWidget* parent) {
    InstallQtFileDialogRunner(parent);
    InstallQtFolderChooser(parent);
}

QtTransferWindows::QtTransferWindows() {
    // The cast also gives null for a console QCoreApplication, which cannot show windows.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    if (!Installed<CDialog::Runner>(&CDialog::SetRunner)) {
        InstallQtDialogRunner();
        m_dialogs = true;
    }
    if (!Installed<CFileDialog::Runner>(&CFileDialog::SetRunner)) {
        InstallQtFileDialogRunner();
        m_files = true;
    }
    if (!Installed<DirectoryChooser>(&SetDirectoryChooser)) {
        InstallQtFolderChooser(nullptr);
        m_folders = true;
    }
}

QtTransferWindows::~QtTransferWindows() {
    // Each flagged hook was empty at construction, so null restores its earlier state.
    if (m_dialogs) CDialog::SetRunner(nullptr);
    if (m_files) CFileDialog::SetRunner(nullptr);
    if (m_folders) SetDirectoryChooser(nullptr);
}
