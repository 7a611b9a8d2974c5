#include "platform/dovecrest/widgets/QtImportDialogRunner.h"

#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPointer>
#include <QVBoxLayout>

int RunImportDialogModal(CImportDialog& dialog, QWidget* parent) {
    dialog.LoadSettings();
    QDialog window(parent);
    window.setObjectName(QStringLiteral("ImportDialog"));
    window.setModal(true);
    window.setWindowTitle(QString::fromStdString(LoadStringResource(dialog.GetTitleId()).str()));
    auto* layout = new QVBoxLayout(&window);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    if (window.exec() != QDialog::Accepted) return IDCANCEL;
    dialog.SaveSettings();
    return IDOK;
}

void InstallQtImportDialogRunner(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    CImportDialog::SetRunner([owner](CImportDialog& dialog) { return RunImportDialogModal(dialog, owner.data()); });
}
