/*
 * Shows the headless create-design forms as modal Qt windows. Each Run function loads the form,
 * builds widgets from its values, waits for the user, and on OK copies the widgets back into the
 * form and saves it. InstallProtelDialogViews hooks these functions into the framework with a
 * runner that picks the view by the dialog's dynamic type.
 */
#include "protelimport/entry/widgets/ProtelDialogViews.h"

#include "protelimport/entry/CCreateProtelPcbDialog.h"
#include "protelimport/entry/CCreateProtelScmDialog.h"

#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CHelpContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ToQt(const CString& text) {
    return QString::fromStdString(text.str());
}

CString FromQt(const QString& text) {
    return CString(text.toStdString());
}

// A closed combo showing the entries of a technology list, on its choice.
QComboBox* TechnologyCombo(CTechFileComboBox& list, const char* name) {
    // Made without a parent: adding it to the form layout hands it to the window, which then
    // deletes it.
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetLBText(i, text);
        combo->addItem(ToQt(text));
    }
    // The entries were added in list order, so an index means the same in both. The Run functions
    // rely on this when they pass currentIndex back to SetCurSel.
    combo->setCurrentIndex(list.GetCurSel());
    return combo;
}

// The window of a create-design dialog with its OK and Cancel buttons;
// accept runs when the user presses OK and closes the window when it
// answers true.
struct DialogWindow {
    DialogWindow(UINT titleId, QWidget* parent) : window(parent) {
        window.setObjectName(QStringLiteral("ImportDialog"));
        window.setModal(true);
        window.setWindowTitle(ToQt(LoadStringResource(titleId)));
        layout = new QVBoxLayout(&window);
        form = new QFormLayout;
        layout->addLayout(form);
    }
    QLineEdit* AddDesignName(const CString& text) {
        auto* name = new QLineEdit(ToQt(text));
        name->setObjectName(QStringLiteral("DesignName"));
        form->addRow(QObject::tr("&Design:"), name);
        return name;
    }
    QComboBox* AddCombo(const QString& label, CTechFileComboBox& list, const char* objectName) {
        QComboBox* combo = TechnologyCombo(list, objectName);
        form->addRow(label, combo);
        return combo;
    }
    // Call this last and once: the buttons go below whatever the layout holds by then. It returns
    // only after the window has closed, so an accept function may capture the caller's locals by
    // reference.
    template <typename Accept>
    int Run(Accept accept) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &window, [this, accept] {
            // A false answer leaves the window open with the user's input still in it.
            if (accept()) window.accept();
        });
        QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
        return window.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
    }

    // The window owns the layouts and the widgets in them, so the raw pointers need no delete. The
    // widgets can still be read after Run returns, as long as this object lives.
    QDialog window;
    QVBoxLayout* layout;
    QFormLayout* form;
};

// The help topic of an open dialog, taken off again when it closes.
struct HelpTopic {
    explicit HelpTopic(UINT topic) { CHelpContext::Push(topic); }
    ~HelpTopic() { CHelpContext::Pop(); }
};

} // namespace

int RunProtelPcbDialog(CCreateProtelPcbDialog& dialog, QWidget* parent) {
    dialog.LoadSettings();
    dialog.FillLists();
    // Declared before the view, so the topic is removed after the window is destroyed, also on the
    // early return for Cancel.
    HelpTopic help(921);
    DialogWindow view(dialog.GetTitleId(), parent);
    QLineEdit* name = view.AddDesignName(dialog.GetDesignName());
    QComboBox* technology = view.AddCombo(QObject::tr("&Technology:"), dialog.GetTechnologyCombo(), "Technology");
    // A reference into the dialog, so the assignments after OK change the options that the reader
    // later gets from it.
    ProtelPcbOptions& options = *dialog.Options();
    // Adds a check box to the outer layout, which places it below the form rows and above the
    // buttons.
    auto check = [&](const char* objectName, const QString& text, bool on) {
        auto* box = new QCheckBox(text);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setChecked(on);
        view.layout->addWidget(box);
        return box;
    };
    QCheckBox* mapping = check("UseLayerMapping", QObject::tr("Use Layer Mapping"), dialog.GetUseLayerMapping());
    QCheckBox* noNet =
        check("ImportNoNetAsCopper", QObject::tr("Import No Net Tracks As Copper"), options.importNoNetAsCopper);
    QCheckBox* repour = check("RepourTemplates", QObject::tr("Repour Templates"), options.repourTemplates);
    const int answer = view.Run([] { return true; });
    // Leaving here keeps the form as it was loaded and writes nothing to the settings.
    if (answer != IDOK) return IDCANCEL;
    dialog.SetDesignName(FromQt(name->text()));
    // The choice must be set before GetString is asked, or the technology file would be that of
    // the earlier selection.
    dialog.GetTechnologyCombo().SetCurSel(technology->currentIndex());
    dialog.SetTechnologyFile(dialog.GetTechnologyCombo().GetString(false));
    dialog.SetUseLayerMapping(mapping->isChecked());
    options.importNoNetAsCopper = noNet->isChecked();
    options.repourTemplates = repour->isChecked();
    dialog.SaveSettings();
    return IDOK;
}

int RunProtelScmDialog(CCreateProtelScmDialog& dialog, QWidget* parent) {
    dialog.LoadSettings();
    dialog.FillLists();
    HelpTopic help(932);
    DialogWindow view(dialog.GetTitleId(), parent);
    QLineEdit* name = view.AddDesignName(dialog.GetDesignName());
    QComboBox* technology = view.AddCombo(QObject::tr("&Technology:"), dialog.GetTechnologyCombo(), "Technology");
    QComboBox* profile = view.AddCombo(QObject::tr("&Profile File:"), dialog.GetProfileCombo(), "Profile");
    auto* offsets = new QGroupBox(QObject::tr("Name Offsets"));
    auto* offsetForm = new QFormLayout(offsets);
    auto* logic = new QLineEdit(QString::number(dialog.GetPinLogicOffset()));
    logic->setObjectName(QStringLiteral("PinLogic"));
    auto* number = new QLineEdit(QString::number(dialog.GetPinNumberOffset()));
    number->setObjectName(QStringLiteral("PinNumber"));
    offsetForm->addRow(QObject::tr("Pin Logic"), logic);
    offsetForm->addRow(QObject::tr("Pin Number"), number);
    view.layout->addWidget(offsets);
    // The form checks both texts itself and takes over the offsets when it accepts them, so they
    // are not set again below. "1x" is refused, while " 20 " gives 20.
    const int answer = view.Run([&] { return dialog.Accept(FromQt(logic->text()), FromQt(number->text())); });
    if (answer != IDOK) return IDCANCEL;
    dialog.SetDesignName(FromQt(name->text()));
    dialog.GetTechnologyCombo().SetCurSel(technology->currentIndex());
    dialog.SetTechnologyFile(dialog.GetTechnologyCombo().GetString(false));
    dialog.GetProfileCombo().SetCurSel(profile->currentIndex());
    dialog.SetProfileFile(dialog.GetProfileCombo().GetString(false));
    dialog.SaveSettings();
    return IDOK;
}

void InstallProtelDialogViews(QWidget* parent) {
    // Turns null when the parent widget is destroyed, so a later dialog opens without a parent and
    // not on a dangling pointer.
    QPointer<QWidget> owner(parent);
    // SetRunner hands back the runner it replaces. An empty one goes in first to obtain the old
    // one, which the new runner has to capture.
    CImportDialog::Runner previous = CImportDialog::SetRunner({});
    CImportDialog::SetRunner([owner, previous](CImportDialog& dialog) -> int {
        if (auto* pcb = dynamic_cast<CCreateProtelPcbDialog*>(&dialog)) return RunProtelPcbDialog(*pcb, owner.data());
        if (auto* scm = dynamic_cast<CCreateProtelScmDialog*>(&dialog)) return RunProtelScmDialog(*scm, owner.data());
        if (previous) return previous(dialog);
        // With no earlier runner, any other dialog is accepted unseen with its stored settings.
        dialog.LoadSettings();
        return IDOK;
    });
}
