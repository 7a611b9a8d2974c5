/*
 * Lets the program's file dialogs appear as Qt ones. The install function hands CFileDialog a
 * callback; when that runs, it builds a QFileDialog from the dialog's filters, flags and initial
 * values, shows it modally, and writes the chosen paths and filter back into the same object. A
 * cancelled dialog gets no selection written.
 */
#include "platform/mfc/widgets/QtFileDialogRunner.h"

#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/MessageBox.h"

#include <QFileDialog>
#include <QPointer>
#include <QStringList>

namespace {

QString FileDialogText(const CString& text) { return QString::fromStdString(text.str()); }

// "Pcb Design (*.pcb)" with the pattern *.pcb stays as it is; a description
// without its pattern gets it in brackets. Qt separates patterns by blanks.
QString NameFilter(const CFileDialog::FilterEntry& entry) {
    // A pattern such as "*.bmp;*.png" becomes "*.bmp *.png" here, and the test below looks for
    // that blank-separated form in the description.
    QString pattern = FileDialogText(entry.pattern).replace(';', ' ');
    QString description = FileDialogText(entry.description);
    if (description.contains(QLatin1Char('(') + pattern + QLatin1Char(')'))) return description;
    return description + QStringLiteral(" (") + pattern + QLatin1Char(')');
}

INT_PTR RunQtFileDialog(CFileDialog& dialog, QWidget* parent) {
    QFileDialog view(parent);
    QStringList filters;
    for (const CFileDialog::FilterEntry& entry : dialog.GetFilterEntries()) filters << NameFilter(entry);
    view.setNameFilters(filters);
    const DWORD flags = dialog.GetFlags();
    if (dialog.IsOpenDialog()) {
        view.setAcceptMode(QFileDialog::AcceptOpen);
        view.setFileMode((flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    } else {
        view.setAcceptMode(QFileDialog::AcceptSave);
        view.setFileMode(QFileDialog::AnyFile);
        if (!(flags & OFN_OVERWRITEPROMPT)) view.setOption(QFileDialog::DontConfirmOverwrite);
        if (!dialog.GetDefaultExt().IsEmpty()) view.setDefaultSuffix(FileDialogText(dialog.GetDefaultExt()));
        if (!dialog.GetInitialName().IsEmpty()) view.selectFile(FileDialogText(dialog.GetInitialName()));
    }
    if (view.exec() != QDialog::Accepted) return IDCANCEL;
    std::vector<CString> paths;
    for (const QString& file : view.selectedFiles()) paths.emplace_back(file.toStdString());
    // The filter number counts from 1: the first entry gives 0 + 1. A filter name that is not in
    // the list gives -1 + 1 = 0.
    dialog.SetSelection(std::move(paths), static_cast<int>(filters.indexOf(view.selectedNameFilter())) + 1);
    return IDOK;
}

} // namespace

void InstallQtFileDialogRunner(QWidget* parent) {
    // The callback may outlive the parent. The QPointer turns null when the widget is destroyed,
    // so later dialogs open without a parent instead of using a dangling one.
    QPointer<QWidget> owner(parent);
    CFileDialog::SetRunner([owner](CFileDialog& dialog) { return RunQtFileDialog(dialog, owner.data()); });
}
