/*
 * Shows the transfer choices in a dialog and passes its clicks on to them. The window holds no
 * choices of its own: each handler first reads the controls into m_choices, lets that object do
 * the work, and then writes the fields back to the controls. OK stays disabled until a source has
 * been chosen, and the caller reads the result through Choices().
 */
#include "padstranslator/dialog/CTransferDialog.h"

#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBox.h"

namespace {

// Template 129, 348 x 120 dialog units: the item types on the left, the
// source and target fields in a group on the right.
const DialogTemplate kTransferTemplate{
    CTransferDialog::kTemplateId, "Transfer", 348, 120, "MS Sans Serif", 8, false,
    {
        {CTransferDialog::kComponentLibraries, DialogItemKind::kRadioButton, "Component Libraries", 0, 7, 7, 90, 10},
        {CTransferDialog::kPcbSymbolLibraries, DialogItemKind::kRadioButton, "Pcb Symbol Libraries", 0, 7, 21, 90, 10},
        {CTransferDialog::kScmSymbolLibraries, DialogItemKind::kRadioButton, "Scm Symbol Libraries", 0, 7, 35, 90, 10},
        {CTransferDialog::kPcbDesigns, DialogItemKind::kRadioButton, "Pcb Designs", 0, 7, 49, 90, 10},
        {CTransferDialog::kScmDesigns, DialogItemKind::kRadioButton, "Scm Designs", 0, 7, 63, 90, 10},
        {CTransferDialog::kProjects, DialogItemKind::kRadioButton, "Projects", 0, 7, 77, 90, 10},
        {-1, DialogItemKind::kGroupBox, "", 0, 103, 3, 238, 90},
        {CTransferDialog::kSourceLabel, DialogItemKind::kLabel, "Source Libraries", 0, 110, 12, 170, 8},
        {CTransferDialog::kBrowseSource, DialogItemKind::kButton, "Browse...", 0, 285, 10, 50, 14},
        {CTransferDialog::kSourceText, DialogItemKind::kLabel, "(source files)", 0, 110, 28, 225, 8},
        {CTransferDialog::kTargetLabel, DialogItemKind::kLabel, "Target Ascii Files", 0, 110, 50, 170, 8},
        {CTransferDialog::kBrowseTarget, DialogItemKind::kButton, "Browse...", 0, 285, 48, 50, 14},
        {CTransferDialog::kTargetText, DialogItemKind::kLabel, "(target file or folder)", 0, 110, 66, 225, 8},
        {IDOK, DialogItemKind::kDefaultButton, "OK", 0, 236, 99, 50, 14},
        {IDCANCEL, DialogItemKind::kButton, "Cancel", 0, 291, 99, 50, 14},
    }};
// Registers the template during static initialization, before a dialog can ask for it by id. It
// must stay below the template, as objects in one source file are initialized in order of
// definition.
const DialogTemplateRegistration kTransferRegistration(kTransferTemplate);

} // namespace

CTransferDialog::CTransferDialog(CWnd* parent) : CDialog(kTemplateId, parent) {}

// Serves both directions: UpdateData(TRUE) copies the controls into the choices, UpdateData(FALSE)
// copies the choices into the controls.
void CTransferDialog::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, kSourceText, m_choices.sourceText);
    DDX_Text(exchange, kSourceLabel, m_choices.sourceLabel);
    DDX_Text(exchange, kTargetLabel, m_choices.targetLabel);
    DDX_Text(exchange, kTargetText, m_choices.targetText);
    // Exchanges the position of the checked button in its group, not its id. The radio buttons
    // must therefore stay in item type order in the template: Projects has id 1011 but has to give
    // 5.
    DDX_Radio(exchange, kComponentLibraries, m_choices.itemType);
}

// Open sets the initial texts, so they have to be written to the controls once more after the base
// class has run.
BOOL CTransferDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_choices.Open();
    UpdateData(FALSE);
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
    return TRUE;
}

void CTransferDialog::UpdateLabels() {
    m_choices.UpdateLabels();
    UpdateData(FALSE);
}

// The new item type must be read first, because the labels are chosen from it.
void CTransferDialog::OnTypeChanged() {
    UpdateData(TRUE);
    UpdateLabels();
}

void CTransferDialog::OnBrowseSource() {
    UpdateData(TRUE);
    // The result can be ignored: when the picker is cancelled the choices are unchanged, and the
    // steps below merely show them again.
    m_choices.BrowseSource();
    // Whether or not files were chosen, OK follows the source list.
    EnableOk();
    UpdateData(FALSE);
}

void CTransferDialog::OnBrowseTarget() {
    // Brings in the current item type, which decides between a folder and a file picker.
    UpdateData(TRUE);
    m_choices.BrowseTarget();
    UpdateData(FALSE);
}

void CTransferDialog::EnableOk() {
    if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(m_choices.CanAccept());
}

// Answers true only for the clicks handled here. False leaves the others, such as OK and Cancel,
// to the caller.
bool CTransferDialog::OnControlNotify(int id, UINT code) {
    if (code != BN_CLICKED) return false;
    switch (id) {
    case kBrowseSource: OnBrowseSource(); return true;
    case kBrowseTarget: OnBrowseTarget(); return true;
    case kComponentLibraries:
    case kPcbSymbolLibraries:
    case kScmSymbolLibraries:
    case kPcbDesigns:
    case kScmDesigns:
    case kProjects: OnTypeChanged(); return true;
    default: return false;
    }
}
