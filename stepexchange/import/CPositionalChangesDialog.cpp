/*
 * Shows the number of changed positions and lets the user apply them, cancel or look at a report.
 * The layout is registered when the program's static objects are built, the count is put into the
 * message as the dialog opens, and the report itself is left to the caller's function.
 */
#include "stepexchange/import/CPositionalChangesDialog.h"

#include "stepexchange/TovebrandStrings.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/DialogTemplate.h"
#include "platform/wistram/CHelpContext.h"

IMPLEMENT_DYNAMIC(CPositionalChangesDialog, CMEDialog)

namespace {

using ChangesItem = DialogItemKind;
using PC = CPositionalChangesDialog;

const DialogTemplate kPositionalChangesTemplate{
    IDD_POSITIONAL_CHANGES, "STEP Positional Changes", 220, 70, "MS Shell Dlg", 8, false,
    {
        {PC::kMessage, ChangesItem::kLabel, "XXXX Positional Changes have been found", 0, 10, 12, 200, 10},
        {1, ChangesItem::kDefaultButton, "Apply Changes", 0, 10, 45, 60, 14},
        {PC::kViewReport, ChangesItem::kButton, "View Report", 0, 80, 45, 60, 14},
        {2, ChangesItem::kButton, "Cancel", 0, 150, 45, 60, 14},
    }};

const DialogTemplateRegistration kPositionalChangesRegistration(kPositionalChangesTemplate);

} // namespace

CPositionalChangesDialog::CPositionalChangesDialog(int changeCount, std::function<void()> viewReport, CWnd* parent)
    : CMEDialog(IDD_POSITIONAL_CHANGES, parent), m_count(changeCount), m_viewReport(std::move(viewReport)) {
    RegisterTovebrandStrings();
}

BOOL CPositionalChangesDialog::OnInitDialog() {
    CMEDialog::OnInitDialog();
    // The template's text is just a placeholder. The message must be formatted before
    // UpdateData(FALSE), which copies it into the label through DoDataExchange.
    m_message = FormatTovebrandString(IDS_POSITIONAL_CHANGES_FOUND, {CString::Formatted("%d", m_count)});
    UpdateData(FALSE);
    // Paired with the Pop in OnDestroy; without it the help context would stay on the stack after
    // the dialog closes.
    CHelpContext::Push(968);
    return TRUE;
}

void CPositionalChangesDialog::DoDataExchange(CDataExchange* exchange) {
    DDX_Text(exchange, kMessage, m_message);
}

bool CPositionalChangesDialog::OnControlNotify(int id, UINT) {
    // Other controls are reported as not handled. The report button counts as handled even when no
    // function was given.
    if (id != kViewReport) return false;
    if (m_viewReport) m_viewReport();
    return true;
}

void CPositionalChangesDialog::OnDestroy() {
    CHelpContext::Pop();
}
