/*
 * Shows one associated part with its quantity, description and attributes, and hands the name and
 * quantity back after OK. When the caller gives a design, the part is looked up there; otherwise
 * the dialog creates a design of its own and fetches the part into it, and DesignInUse tells the
 * other methods which one applies. OnInitDialog sets m_listedItem, whose attributes feed both the
 * list and the hyperlink button. The list holds plain text, so a selected line is turned back into
 * an attribute through the name in front of its equals sign.
 */
#include "librarybasics/controls/CEditAssocPartDlg.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/controls/LibraryDialogTemplates.h"
#include "librarybasics/controls/PartAttributeFlags.h"
#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/mfc/DataExchange.h"
#include "platform/wistram/CAppCommands.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CHelpContext.h"
#include "platform/wistram/CSortedStringList.h"
#include "platform/wistram/DialogHelpers.h"
#include "platform/wistram/HostShell.h"
#include "platform/wistram/TextUtilities.h"

IMPLEMENT_DYNAMIC(CEditAssocPartDlg, CMEDialog)

namespace {
constexpr int kMaximumQuantity = 9999;
} // namespace

// A quantity of zero or less starts as 1. A negative minimum means there is none, and its fields
// are hidden. The design stays the caller's and may be null.
CEditAssocPartDlg::CEditAssocPartDlg(CDesign* design, const CString& partName, int quantity, int minimumQuantity,
                                     bool quantityEditable, CWnd* parent)
    : CMEDialog(IDD_EDIT_ASSOC_PART, parent), m_minQuantity(minimumQuantity), m_quantity(quantity <= 0 ? 1 : quantity),
      m_partName(partName), m_design(design), m_quantityEditable(quantityEditable) {}

// Deletes the design that OnInitDialog made, or nothing when the caller supplied one. It has to
// live until here because the listed attributes and their name flags are read from it while the
// dialog is open.
CEditAssocPartDlg::~CEditAssocPartDlg() { delete m_ownDesign; }

void CEditAssocPartDlg::DoDataExchange(CDataExchange* exchange) {
    CMEDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_PART_NAME, m_partEdit);
    DDX_Text(exchange, IDC_QUANTITY, m_quantity);
    DDX_Text(exchange, IDC_MINIMUM, m_minQuantity);
    DDX_Control(exchange, IDC_ASSOC_DESCRIPTION, m_descriptionEdit);
    DDX_Control(exchange, IDC_ATTRIBUTES, m_attributeList);
}

bool CEditAssocPartDlg::OnControlNotify(int id, UINT code) {
    if (id == IDC_PART_NAME && code == EN_CHANGE) {
        OnEditPart();
        return true;
    }
    if (id == IDC_EXECUTE_HYPERLINK && code == BN_CLICKED) {
        OnExecAttribute();
        return true;
    }
    return false;
}

// For the attribute NOTE with the value "first", a line break and "second", the result is
// "NOTE=first...".
CString CEditAssocPartDlg::FormatAttribString(const CAttribute* attribute) const {
    CString line = CString::Formatted("%s=%s", attribute->name, attribute->GetValue());
    // A value of several lines shows its first; the list has one line per
    // attribute whichever line break the value uses.
    const int lineBreak = line.FindOneOf("\r\n");
    if (lineBreak >= 0) line = line.Left(lineBreak) + "...";
    return line;
}

// Reverses FormatAttribString as far as the name goes, cutting at the first equals sign:
// "SIZE=a=b" gives "SIZE". A line without one, or with nothing before it, gives an empty name.
CString CEditAssocPartDlg::GetAttribName(const CString& line) const {
    const int equals = line.Find('=');
    return equals > 0 ? line.Left(equals) : CString();
}

// The flags belong to the design's record of the attribute name, not to the attribute. A name
// without a record yields 0, so it counts as visible and as no hyperlink.
int CEditAssocPartDlg::NameFlags(const CString& name) const {
    const CDesign* design = DesignInUse();
    const CAttributeName* record = design ? design->FindAttributeName(name) : nullptr;
    return record ? record->GetFlags() : 0;
}

// Sorted lines are collected first and added by the closing loop; unsorted ones go straight to the
// list box, in the item's own order, and leave that loop nothing to do.
void CEditAssocPartDlg::ListAttributes(bool sorted) {
    if (!m_listedItem) return;
    CSortedStringList lines;
    for (const CAttribute& attribute : m_listedItem->GetAttributes()) {
        if (NameFlags(attribute.name) & kHiddenAttribute) continue;
        if (sorted) lines.Add(FormatAttribString(&attribute));
        else m_attributeList.AddString(FormatAttribString(&attribute));
    }
    POSITION pos = nullptr;
    for (const CString* line = lines.FirstString(pos); line; line = lines.NextString(pos)) m_attributeList.AddString(*line);
}

BOOL CEditAssocPartDlg::OnInitDialog() {
    CMEDialog::OnInitDialog();
    m_busy = false;
    if (m_partName.IsEmpty()) {
        const CString caption = CAppCommands::GetName(kAddAssocPartCommand);
        if (!caption.IsEmpty()) SetWindowTextA(caption);
    } else {
        m_partEdit.SetReadOnly(TRUE);
    }
    // The range starts at 1 even without a minimum. UDM_SETRANGE takes the maximum in the low word
    // and the minimum in the high word, so both limits must fit in a signed 16-bit value.
    const int lower = m_minQuantity > 0 ? m_minQuantity : 1;
    GetDlgItem(IDC_QUANTITY_SPIN)->SendMessage(UDM_SETRANGE, 0, MAKELPARAM(kMaximumQuantity, lower));
    m_partEdit.SetWindowText(m_partName);
    if (m_minQuantity < 0)
        for (int id : {IDC_MINIMUM_LABEL, IDC_MINIMUM}) GetDlgItem(id)->ShowWindow(SW_HIDE);
    if (!m_quantityEditable) {
        static_cast<CEdit*>(GetDlgItem(IDC_QUANTITY))->SetReadOnly(TRUE);
        GetDlgItem(IDC_QUANTITY_SPIN)->ShowWindow(SW_HIDE);
    }

    if (m_design) {
        if (const CPart* part = m_design->FindPart(m_partName)) m_descriptionEdit.SetWindowText(part->GetDescription());
        else m_descriptionEdit.EnableWindow(FALSE);
        // The description came from the part, but the attributes come from the associated part of
        // the same name. If there is none, the list stays empty.
        m_listedItem = m_design->FindAssocPart(m_partName);
        ListAttributes(true);
    } else {
        m_ownDesign = new CPcbDesign;
        CPart* part = m_partName.IsEmpty() ? nullptr : GetPart(m_ownDesign, m_partName, nullptr);
        if (part) {
            // Must run before ListAttributes, which asks this design's name records which
            // attributes are hidden.
            AdoptLibraryAttributeFlags(m_ownDesign, m_partName);
            m_descriptionEdit.SetWindowText(part->GetDescription());
            m_listedItem = part;
            ListAttributes(false);
        } else {
            m_descriptionEdit.EnableWindow(FALSE);
            m_attributeList.EnableWindow(FALSE);
        }
    }

    // The button appears if at least one listed attribute is a hyperlink. Testing both bits at
    // once drops hidden ones: flags 0x80 pass, 0x81 do not.
    bool anyHyperlink = false;
    if (m_listedItem)
        for (const CAttribute& attribute : m_listedItem->GetAttributes())
            anyHyperlink = anyHyperlink ||
                           (NameFlags(attribute.name) & (kHiddenAttribute | kHyperlinkAttribute)) == kHyperlinkAttribute;
    GetDlgItem(IDC_EXECUTE_HYPERLINK)->ShowWindow(anyHyperlink ? SW_SHOW : SW_HIDE);

    UpdateData(TRUE);
    // Paired with the Pop in OnDestroy.
    CHelpContext::Push(kAssocPartHelpContext);
    return TRUE;
}

// The flags may be set even when the result is null, if the name has a record but the listed item
// lacks the attribute. Callers therefore test the pointer first.
const CAttribute* CEditAssocPartDlg::SelectedAttribute(int& flags) {
    flags = 0;
    const int selection = m_attributeList.GetCurSel();
    if (selection < 0 || !m_listedItem) return nullptr;
    CString line;
    m_attributeList.GetText(selection, line);
    const CDesign* design = DesignInUse();
    const CAttributeName* record = design ? design->FindAttributeName(GetAttribName(line)) : nullptr;
    if (!record) return nullptr;
    flags = record->GetFlags();
    return m_listedItem->FindAttribute(record->GetName());
}

// Refreshes the button on every message that passes here, so it follows the list selection without
// a handler for selection changes.
bool CEditAssocPartDlg::PreTranslateMessage(UINT message, WPARAM wParam) {
    if (CWnd* button = GetDlgItem(IDC_EXECUTE_HYPERLINK)) {
        int flags = 0;
        const CAttribute* attribute = SelectedAttribute(flags);
        button->EnableWindow(attribute && (flags & kHyperlinkAttribute) ? TRUE : FALSE);
    }
    return CMEDialog::PreTranslateMessage(message, wParam);
}

CString CEditAssocPartDlg::HyperlinkTarget(const CString& value) const {
    if (value.IsEmpty() || CWebAccess::IsOneOfURLPrefixes(value)) return value;
    if (!CFilePath(value).IsRelative()) return value;
    const CDesign* design = DesignInUse();
    const CString folder = design ? CFilePath(design->GetPathName()).GetDirectory() : CString();
    // Without a design file there is no folder to take a relative path
    // from: it is not opened.
    return folder.IsEmpty() ? CString() : folder + value;
}

void CEditAssocPartDlg::OnExecAttribute() {
    int flags = 0;
    const CAttribute* attribute = SelectedAttribute(flags);
    if (!attribute) return;
    // Variables are expanded first, because the expanded text decides whether the value is a web
    // address, an absolute path or a relative one.
    const CString target = HyperlinkTarget(ExpandVariables(attribute->GetValue()));
    // The address goes to the host's browser hook as one argument; it never
    // passes through a command line.
    if (!target.IsEmpty()) CWebAccess::StartBrowser(target, CString());
}

void CEditAssocPartDlg::OnEditPart() {
    if (!m_busy) m_partName = m_partEdit.GetWindowTextValue();
}

// A failed data exchange, an empty name or too small a quantity keeps the dialog open, the last
// two with an error and the field reselected. With a minimum of 3, a quantity of 2 is refused and
// 3 accepted; with a negative minimum, 1 is the least.
void CEditAssocPartDlg::OnOK() {
    if (!UpdateData(TRUE)) return;
    m_partName = m_partEdit.GetWindowTextValue();
    if (m_partName.IsEmpty()) {
        CAppError::ReportError(IDS_NO_PART_NAME);
        ReselectControl(this, IDC_PART_NAME);
        return;
    }
    if (m_quantity <= 0 || m_quantity < m_minQuantity) {
        CAppError::ReportError(IDS_QUANTITY_BELOW_MINIMUM);
        ReselectControl(this, IDC_QUANTITY);
        return;
    }
    EndDialog(IDOK);
}

void CEditAssocPartDlg::OnDestroy() {
    CHelpContext::Pop();
    CMEDialog::OnDestroy();
}
