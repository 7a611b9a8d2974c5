#include "platform/dovecrest/widgets/QtImportDialogRunner.h"

#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"
#include "platform/dovecrest/CCreateAlienPartsDialog.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

int RunImportDialogModal(CImportDialog& dialog, QWidget* parent) {
    dialog.LoadSettings();
    QDialog window(parent);
    window.setObjectName(QStringLiteral("ImportDialog"));
    window.setModal(true);
    window.setWindowTitle(QString::fromStdString(LoadStringResource(dialog.GetTitleId()).str()));
    auto* layout = new QVBoxLayout(&window);
    // The create-design dialogs of library imports: the design's name, and
    // the file it comes from.
    auto* footprints = dynamic_cast<CCreateAlienFootprintsDialog*>(&dialog);
    auto* parts = dynamic_cast<CCreateAlienPartsDialog*>(&dialog);
    QLineEdit* name = nullptr;
    if (footprints || parts) {
        auto* form = new QFormLayout;
        name = new QLineEdit(QString::fromStdString((footprints ? footprints->GetDesignName() : parts->GetDesignName()).str()));
        name->setObjectName(QStringLiteral("DesignName"));
        form->addRow(QObject::tr("&Design:"), name);
        if (footprints) form->addRow(QObject::tr("File:"), new QLabel(QString::fromStdString(footprints->GetPath().str())));
        layout->addLayout(form);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    if (window.exec() != QDialog::Accepted) return IDCANCEL;
    if (name) {
        const CString text(name->text().toStdString());
        if (footprints) footprints->SetDesignName(text);
        else parts->SetDesignName(text);
    }
    dialog.SaveSettings();
    return IDOK;
}

void InstallQtImportDialogRunner(QWidget* parent) {
    QPointer<QWidget> owner(parent);
    CImportDialog::SetRunner([owner](CImportDialog& dialog) { return RunImportDialogModal(dialog, owner.data()); });
}
