/*
 * Shows an import dialog object as a modal Qt window and carries its values both ways. Settings
 * are loaded before the widgets are built from them, and only acceptance copies the widgets'
 * values back into the dialog and saves them. The dialog's dynamic type decides which rows appear:
 * a name edit for the create-design dialogs, radio buttons for an import with choice labels.
 * Installing the runner makes the framework's dialogs come through the same function.
 */
#include "platform/dovecrest/widgets/QtImportDialogRunner.h"

#include "platform/dovecrest/CCreateAlienFootprintsDialog.h"
#include "platform/dovecrest/CCreateAlienPartsDialog.h"
#include "platform/dovecrest/CImportDesignDataDialog.h"
#include "platform/dovecrest/CImportDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

int RunImportDialogModal(CImportDialog& dialog, QWidget* parent) {
    dialog.LoadSettings();
    // Lives on the stack and owns its widgets, so they all go when the function returns; their
    // values must be read before that.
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
        // name is set only when one of the two casts succeeded; the copy back below relies on
        // this.
        name = new QLineEdit(QString::fromStdString((footprints ? footprints->GetDesignName() : parts->GetDesignName()).str()));
        name->setObjectName(QStringLiteral("DesignName"));
        form->addRow(QObject::tr("&Design:"), name);
        if (footprints) form->addRow(QObject::tr("File:"), new QLabel(QString::fromStdString(footprints->GetPath().str())));
        layout->addLayout(form);
    }
    // An import's exclusive choices as radio buttons.
    auto* data = dynamic_cast<CImportDesignDataDialog*>(&dialog);
    std::vector<QRadioButton*> choices;
    if (data && !data->GetChoiceLabels().empty()) {
        auto* group = new QGroupBox(QString::fromStdString(data->GetChoiceGroupTitle().str()), &window);
        auto* column = new QVBoxLayout(group);
        for (const CString& label : data->GetChoiceLabels()) {
            auto* choice = new QRadioButton(QString::fromStdString(label.str()), group);
            choice->setObjectName(QStringLiteral("Choice%1").arg(choices.size()));
            column->addWidget(choice);
            // A button's place in this list is its choice number, which SetChoice is given later.
            choices.push_back(choice);
        }
        const int chosen = data->GetChoice();
        // A choice outside the list, such as -1, leaves all buttons unchecked; SetChoice is then
        // called only if the user picks one.
        if (chosen >= 0 && chosen < static_cast<int>(choices.size())) choices[static_cast<std::size_t>(chosen)]->setChecked(true);
        layout->addWidget(group);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    // Leaves before any setter runs, so cancelling keeps the values the dialog had after loading.
    if (window.exec() != QDialog::Accepted) return IDCANCEL;
    if (name) {
        const CString text(name->text().toStdString());
        if (footprints) footprints->SetDesignName(text);
        else parts->SetDesignName(text);
    }
    // choices is filled only when data is not null, so data can be used inside the loop without a
    // check.
    for (std::size_t i = 0; i < choices.size(); ++i)
        if (choices[i]->isChecked()) data->SetChoice(static_cast<int>(i));
    // Must follow the setters, or the old values would be saved.
    dialog.SaveSettings();
    return IDOK;
}

void InstallQtImportDialogRunner(QWidget* parent) {
    // Becomes null when the widget is destroyed, so a dialog shown after that has no parent
    // instead of a dangling one.
    QPointer<QWidget> owner(parent);
    CImportDialog::SetRunner([owner](CImportDialog& dialog) { return RunImportDialogModal(dialog, owner.data()); });
}
