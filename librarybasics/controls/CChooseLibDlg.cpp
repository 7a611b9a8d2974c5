/*
 * Lets the user pick one library file: the file list of a runtime class fills the combo, a preset
 * name or the first entry is selected, and OK hands the choice back in m_Library.
 */
#include "librarybasics/controls/CChooseLibDlg.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/mfc/DataExchange.h"
#include "platform/wistram/CAppMessageBox.h"

IMPLEMENT_DYNAMIC(CChooseLibDlg, CMEDialog)

CChooseLibDlg::CChooseLibDlg(CRuntimeClass* libraryClass, CWnd* parent)
    : CMEDialog(IDD_CHOOSE_LIBRARY, parent), m_pLibraryClass(libraryClass) {}

CChooseLibDlg::~CChooseLibDlg() = default;

void CChooseLibDlg::DoDataExchange(CDataExchange* exchange) {
    CMEDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_LIBRARY, m_LibCombo);
    DDX_CBString(exchange, IDC_LIBRARY, m_Library);
}

BOOL CChooseLibDlg::OnInitDialog() {
    CMEDialog::OnInitDialog();
    m_LibCombo.SetSqueeze(1);
    m_LibCombo.Fill(CLibraryInfo::GetLibraryList(m_pLibraryClass), false, false, false, false);
    // In a tree the first entry is a folder's header: the file under it.
    if (m_Library.IsEmpty()) m_LibCombo.SetSelected(0);
    else m_LibCombo.SelectString(-1, m_Library.GetString());
    return TRUE;
}

// With no text in the combo a message appears and the dialog stays open. The text is read while
// the dialog is still up, before the base class handles OK, and is stored after that if the dialog
// really ended.
void CChooseLibDlg::OnOK() {
    CString library;
    m_LibCombo.GetWindowTextA(library);
    if (library.IsEmpty()) {
        CString text;
        text.LoadString(IDS_CHOOSE_A_LIBRARY);
        CAppMessageBox::Show(text, 0, 1);
        return;
    }
    CMEDialog::OnOK();
    // The full name, not the shortened text the combo shows.
    if (IsEnded()) m_Library = library;
}
