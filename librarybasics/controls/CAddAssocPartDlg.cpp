/*
 * Runs the dialog that picks a part by library, pin count and name. Control notifications arrive
 * in OnControlNotify and go to one handler each; changes of library, pin count or buddy state
 * refill the list through FillPartNameCombo, which ends in OnChangePart to bring the name edit and
 * the description into line with the selected line. The edit and the list update each other, and
 * m_busy stops that from recursing. An empty m_chosenLibrary stands for all libraries. The results
 * stay in members, which OnOK checks before it closes the dialog.
 */
#include "librarybasics/controls/CAddAssocPartDlg.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "librarybasics/controls/PartDescriptions.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/DataExchange.h"
#include "platform/wistram/CAppCommands.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CHelpContext.h"
#include "platform/wistram/DialogHelpers.h"

IMPLEMENT_DYNAMIC(CAddAssocPartDlg, CMEResizeDialog)

namespace {
// The filter of the list: the pin count, every criterion required.
constexpr int kPinCountFilter = 0x10 | 0x4 | 0x1;
// Upper end of both spin ranges. UDM_SETRANGE carries each bound in 16 bits and allows at most
// 32767, so a larger limit would need UDM_SETRANGE32.
constexpr int kMaximum = 9999;

// A changed value of the pin count edit or a changed library choice.
bool IsValueChange(UINT code) { return code == CFormatEdit::kValueChanging || code == CFormatEdit::kValueChanged; }
} // namespace

// A quantity of zero or less becomes 1, so 0 and -3 both open as 1. A nonzero pin count also
// changes the layout: OnInitDialog then hides the quantity controls.
CAddAssocPartDlg::CAddAssocPartDlg(const CString& partName, int quantity, int pins, CWnd* parent)
    : CMEResizeDialog(IDD_SELECT_PART, parent), m_quantity(quantity <= 0 ? 1 : quantity), m_partName(partName),
      m_pins(pins) {
    SetSizeRegistryKey("AddAssocPart");
}

CAddAssocPartDlg::~CAddAssocPartDlg() = default;

void CAddAssocPartDlg::DoDataExchange(CDataExchange* exchange) {
    CMEResizeDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PART_LIBRARY, m_libCombo);
    DDX_Control(exchange, IDC_PART_LIST, m_partList);
    DDX_Control(exchange, IDC_PART_NAME, m_partEdit);
    DDX_Control(exchange, IDC_PIN_COUNT, m_pinEdit);
    DDX_Text(exchange, IDC_QUANTITY, m_quantity);
}

// Returns true just for the notifications acted on; other codes and controls give false.
bool CAddAssocPartDlg::OnControlNotify(int id, UINT code) {
    switch (id) {
    case IDC_PART_LIBRARY:
        if (code != CBN_EDITCHANGE && code != CBN_SELENDOK) return false;
        OnChangeLibraryName();
        return true;
    case IDC_PART_LIST:
        if (code == LBN_SELCHANGE) OnChangePart();
        else if (code == LBN_DBLCLK) OnDoubleClick();
        else return false;
        return true;
    case IDC_PART_NAME:
        if (code != EN_CHANGE) return false;
        OnEditPart();
        return true;
    case IDC_BUDDY:
        if (code != BN_CLICKED) return false;
        OnIsBuddy();
        return true;
    case IDC_PIN_COUNT:
        if (!IsValueChange(code)) return false;
        OnPins();
        return true;
    default:
        return false;
    }
}

BOOL CAddAssocPartDlg::OnInitDialog() {
    CMEResizeDialog::OnInitDialog();
    m_busy = false;
    CHelpContext::Push(kAssocPartHelpContext);

    // With a pin count given, the quantity controls are hidden but still exchanged, so m_quantity
    // keeps the constructor's value. Without one, the caption is the name of the add command when
    // no part name came in and of the replace command otherwise; an empty command name leaves the
    // existing caption.
    if (m_pins != 0) {
        for (int id : {IDC_QUANTITY_LABEL, IDC_QUANTITY, IDC_QUANTITY_SPIN}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    } else {
        const CString caption =
            CAppCommands::GetName(m_partName.IsEmpty() ? kAddAssocPartCommand : kReplaceAssocPartCommand);
        if (!caption.IsEmpty()) SetWindowTextA(caption);
    }
    // The low word is the upper bound and the high word the lower: quantity runs from 1 to 9999,
    // pins from 0 to 9999.
    GetDlgItem(IDC_QUANTITY_SPIN)->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(kMaximum, 1));
    GetDlgItem(IDC_PIN_SPIN)->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(kMaximum, 0));

    m_partLibraryList = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartDesign));
    m_libCombo.SetSqueeze(45);
    m_libCombo.Fill(m_partLibraryList, true, false, false, false);
    // The library chosen last is selected again if the combo still lists it; otherwise the first
    // entry is taken and the choice goes back to all libraries.
    if (!m_chosenLibrary.IsEmpty()) m_libCombo.SelectString(-1, m_chosenLibrary.GetString());
    if (m_libCombo.GetCurSel() < 0) {
        m_libCombo.SetSelected(0);
        m_chosenLibrary.Empty();
    }

    // Has to precede OnIsBuddy, whose refill reads the name back from this edit to find the line
    // to select.
    m_partEdit.SetWindowText(m_partName);
    CheckDlgButton(IDC_BUDDY, m_buddy ? BST_CHECKED : BST_UNCHECKED);
    OnIsBuddy();
    UpdateData(TRUE);
    return TRUE;
}

// Where buddies are allowed, the check box decides: ticked opens the pin count for editing,
// unticked resets it to 0. Where they are not, the box is hidden and the constructor's pin count
// stays as a fixed filter, so 8 keeps filtering by 8 pins. Both ways end in a refill, since the
// filter may have changed.
void CAddAssocPartDlg::OnIsBuddy() {
    if (m_allowBuddy) {
        m_buddy = IsDlgButtonChecked(IDC_BUDDY) != 0;
        if (!m_buddy) m_pins = 0;
        m_pinEdit.SetReadOnly(m_buddy ? FALSE : TRUE);
        GetDlgItem(IDC_PIN_SPIN)->ShowWindow(m_buddy ? SW_SHOW : SW_HIDE);
    } else {
        GetDlgItem(IDC_BUDDY)->ShowWindow(SW_HIDE);
        GetDlgItem(IDC_PIN_SPIN)->ShowWindow(SW_HIDE);
        m_pinEdit.SetReadOnly(TRUE);
    }
    m_pinEdit.SetIntValue(m_pins);
    FillPartNameCombo();
}

void CAddAssocPartDlg::OnPins() {
    m_pins = static_cast<int>(m_pinEdit.GetValue());
    FillPartNameCombo();
}

// The criteria are written into the list box's own match object, so they must be set before Fill.
void CAddAssocPartDlg::FillPartNameCombo() {
    CBusyCursor busy;
    CPartMatchInfo* match = m_partList.GetMatch();
    match->m_flags = kPinCountFilter;
    match->m_numPins = m_pins;
    m_partList.Fill(m_partLibraryList, m_chosenLibrary, m_chosenLibrary.IsEmpty());
    m_partName = m_partEdit.GetWindowTextValue();
    if (m_partName.IsEmpty()) {
        m_partList.SendMessage(LB_SETCURSEL, 0);
    } else {
        // LB_FINDSTRING matches by prefix, ignoring case, and -1 starts at the top: "bc1" can
        // select "BC107", whose full name OnChangePart then puts in the edit.
        const int index = static_cast<int>(m_partList.SendMessage(LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                                  reinterpret_cast<LPARAM>(m_partName.GetString())));
        if (index >= 0) m_partList.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
    }
    OnChangePart();
}

void CAddAssocPartDlg::OnChangeLibraryName() {
    const int selection = m_libCombo.GetCurSel();
    if (selection < 0) return;
    if (m_libCombo.GetItemData(selection) != CLibNameClosedCombo::eAllLibraries) {
        CString library;
        m_libCombo.GetLBText(selection, library);
        // A name differing just in case is stored but does not cost a refill.
        const bool changed = library.CompareNoCase(m_chosenLibrary.str()) != 0;
        m_chosenLibrary = library;
        if (changed) FillPartNameCombo();
    } else if (!m_chosenLibrary.IsEmpty()) {
        m_chosenLibrary.Empty();
        FillPartNameCombo();
    }
}

// Setting the edit's text raises EN_CHANGE, which leads to OnEditPart; m_busy makes that nested
// call return at once. With no line selected, the description is cleared and the typed name is
// left alone.
void CAddAssocPartDlg::OnChangePart() {
    if (m_busy) return;
    m_busy = true;
    CString description;
    const int selection = m_partList.GetCurSel();
    if (selection >= 0) {
        m_partList.GetItemName(selection, m_partName);
        m_partEdit.SetWindowText(m_partName);
        description = ReadDescription(m_partName, m_partList.GetLibraryName(selection, false));
    }
    SetDlgItemText(IDC_DESCRIPTION, description);
    m_busy = false;
}

CString CAddAssocPartDlg::ReadDescription(const CString& name, const CString& itemLibrary) {
    // With all libraries listed, a name can stand in several: the line the
    // user picked names its own library.
    bool found = false;
    // The found flag, not the text, decides: a part found with an empty description ends the
    // search.
    const CString own = ReadPartDescription(itemLibrary, name, found);
    return found ? own : FindPartDescription(m_partLibraryList, name);
}

void CAddAssocPartDlg::OnEditPart() {
    if (m_busy) return;
    m_busy = true;
    m_partName = m_partEdit.GetWindowTextValue();
    const int index = m_partList.Find(CString(), m_partName, false, false, -1);
    // An index of -1 clears the selection, so a name not in the list stays as typed.
    m_partList.SendMessage(LB_SETCURSEL, static_cast<WPARAM>(index));
    // Cleared before the call below, because OnChangePart does nothing while it is set.
    m_busy = false;
    OnChangePart();
}

void CAddAssocPartDlg::OnDoubleClick() {
    // Puts the clicked line's name in the edit first, as OnOK takes the name from there.
    OnChangePart();
    OnOK();
}

// A failed exchange, an empty name or a quantity below 1 keeps the dialog open. The name need not
// be in the list.
void CAddAssocPartDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_buddy = IsDlgButtonChecked(IDC_BUDDY) != 0;
    m_partName = m_partEdit.GetWindowTextValue();
    if (m_partName.IsEmpty()) {
        CAppError::ReportError(IDS_NO_PART_NAME);
        ReselectControl(this, IDC_PART_NAME);
        return;
    }
    if (m_quantity <= 0) {
        CAppError::ReportError(IDS_QUANTITY_BELOW_MINIMUM);
        ReselectControl(this, IDC_QUANTITY);
        return;
    }
    EndDialog(IDOK);
}

void CAddAssocPartDlg::OnDestroy() {
    // Balances the Push in OnInitDialog.
    CHelpContext::Pop();
    CMEResizeDialog::OnDestroy();
}
