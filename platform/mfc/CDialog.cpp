/*
 * Builds a dialog's controls from its template and keeps the dialog's state while a runner drives
 * it. Open creates the controls and calls OnInitDialog, OnCommand turns clicks into OnOK or
 * OnCancel, EndDialog records the result, and Close destroys the windows. Each slot pairs a
 * template item with the window that stands for it: a control made here, or one of the derived
 * class that Bind put in its place. Lookups and radio groups go through the slots in template
 * order, so that order matters.
 */
#include "platform/mfc/CDialog.h"

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CUserException.h"
#include "platform/mfc/DataExchange.h"
#include "platform/mfc/MessageBox.h"

#include <utility>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

CDialog::Runner& InstalledRunner() {
    static CDialog::Runner runner;
    return runner;
}

std::unique_ptr<CWnd> MakeControl(const DialogItemTemplate& item) {
    switch (item.kind) {
    case DialogItemKind::kButton:
    case DialogItemKind::kDefaultButton:
    case DialogItemKind::kCheckBox:
    case DialogItemKind::kGroupBox:
    case DialogItemKind::kRadioButton:
        return std::make_unique<CButton>();
    case DialogItemKind::kEdit:
        return std::make_unique<CEdit>();
    case DialogItemKind::kComboBox:
        return std::make_unique<CComboBox>();
    case DialogItemKind::kListBox:
        return std::make_unique<CListBox>();
    case DialogItemKind::kUpDown:
        return std::make_unique<CSpinButtonCtrl>();
    case DialogItemKind::kLabel:
        break;
    }
    return std::make_unique<CStatic>();
}

// The button kinds share the class CButton, which tells them apart by these style bits; the
// remaining kinds add nothing.
DWORD KindStyle(DialogItemKind kind) {
    switch (kind) {
    case DialogItemKind::kDefaultButton: return BS_DEFPUSHBUTTON;
    case DialogItemKind::kCheckBox: return BS_AUTOCHECKBOX;
    case DialogItemKind::kGroupBox: return BS_GROUPBOX;
    case DialogItemKind::kRadioButton: return BS_AUTORADIOBUTTON;
    default: return 0;
    }
}

} // namespace

CDialog::CDialog(UINT templateId, CWnd* parent) : m_templateId(templateId), m_parent(parent) {
    SetParentWnd(parent);
    SetPopup(true);
}

// Bound member controls are already destroyed at this point, so the loop only compares and clears
// their pointers and does not follow them.
CDialog::~CDialog() {
    // Controls the dialog made go with it; member controls go with the
    // derived class, before this runs.
    for (Slot& slot : m_slots)
        if (slot.window != slot.made.get()) slot.window = nullptr;
}

const DialogTemplate* CDialog::GetTemplate() const { return DialogTemplate::Find(m_templateId); }

// Returns the runner it replaces, so a caller can restore it. The runner is shared by all dialogs.
CDialog::Runner CDialog::SetRunner(Runner runner) { return std::exchange(InstalledRunner(), std::move(runner)); }

INT_PTR CDialog::DoModal() {
    // A runner takes over the whole run: nothing below is reached, so opening, ending and closing
    // the dialog are left to it.
    if (InstalledRunner()) return InstalledRunner()(*this);
    if (!Open()) return -1;
    // Without a runner no user input arrives, so a dialog that did not end itself while opening
    // counts as cancelled.
    if (!IsEnded()) EndDialog(IDCANCEL);
    Close();
    return GetResult();
}

bool CDialog::Open() {
    const DialogTemplate* dialogTemplate = GetTemplate();
    if (!dialogTemplate) return false;
    // Reset before OnInitDialog, which may itself call EndDialog; this also lets the same object
    // be opened again.
    m_ended = false;
    m_result = IDCANCEL;
    CreateControls(*dialogTemplate);
    m_open = true;
    // A FALSE from OnInitDialog leaves the focus as it is, and a focus already set through
    // GotoDlgCtrl is kept too.
    if (OnInitDialog() && !m_focus) {
        // The focus goes to the first control that can take it.
        for (Slot& slot : m_slots)
            if (slot.item.kind != DialogItemKind::kLabel && slot.item.kind != DialogItemKind::kGroupBox &&
                slot.window->IsWindowVisible() && slot.window->IsWindowEnabled()) {
                m_focus = slot.window;
                break;
            }
    }
    return true;
}

void CDialog::Close() {
    if (!m_open) return;
    // Cleared before the windows go, so a Close called again during the teardown returns at once.
    // The slots themselves stay until the next Open.
    m_open = false;
    DestroyWindow();
    for (Slot& slot : m_slots)
        if (slot.window) slot.window->DestroyWindow();
}

void CDialog::CreateControls(const DialogTemplate& dialogTemplate) {
    // Frees the controls made by an earlier Open. The focus may point at one of them, so it is
    // reset along with them, and member controls have to be bound again.
    m_slots.clear();
    m_focus = nullptr;
    SetWindowTextA(dialogTemplate.caption);
    m_width = DialogTemplate::PixelsX(dialogTemplate.width);
    m_height = DialogTemplate::PixelsY(dialogTemplate.height);
    CWnd* previous = nullptr;
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        Slot slot;
        slot.item = item;
        slot.made = MakeControl(item);
        slot.window = slot.made.get();
        slot.window->SetDlgCtrlID(item.id);
        slot.window->SetParentWnd(this);
        slot.window->ModifyStyle(0, item.style | KindStyle(item.kind));
        slot.window->SetWindowText(item.text);
        if (item.hidden) slot.window->ShowWindow(SW_HIDE);
        // An up-down control works on the item just before it in the template, so moving items
        // there changes which one it is tied to.
        if (item.kind == DialogItemKind::kUpDown)
            static_cast<CSpinButtonCtrl*>(slot.window)->SetBuddy(previous);
        previous = slot.window;
        m_slots.push_back(std::move(slot));
    }
}

CDialog::Slot* CDialog::FindSlot(int id) {
    for (Slot& slot : m_slots)
        if (slot.item.id == id) return &slot;
    return nullptr;
}

// Puts a control of the derived class in the place of the one made from the template. Id, parent,
// style and the hidden or greyed state are carried over first, because the made control is
// destroyed at the end. An unknown id, or a control already bound to this id, changes nothing. The
// dialog does not own the bound control.
void CDialog::Bind(int id, CWnd& control) {
    Slot* slot = FindSlot(id);
    if (!slot || slot->window == &control) return;
    CWnd* made = slot->window;
    control.SetDlgCtrlID(id);
    control.SetParentWnd(this);
    control.ModifyStyle(0, made->GetStyle());
    if (!made->IsWindowVisible()) control.ShowWindow(SW_HIDE);
    if (!made->IsWindowEnabled()) control.EnableWindow(FALSE);
    // A list or combo box is told that it takes a window over; any other control receives the text
    // of the made one.
    if (auto* list = dynamic_cast<CListBox*>(&control)) list->SubclassWindow(made->GetStyle());
    else if (auto* combo = dynamic_cast<CComboBox*>(&control)) combo->PreSubclassWindow();
    else control.SetWindowText(made->GetWindowTextValue());
    // Up-down controls and the focus may still point at the made control, so they are moved to the
    // new one before it is freed.
    for (Slot& other : m_slots)
        if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(other.window); spin && spin->GetBuddy() == made)
            spin->SetBuddy(&control);
    if (m_focus == made) m_focus = &control;
    slot->window = &control;
    slot->made.reset();
}

// When several items share an id, the first in template order is found.
CWnd* CDialog::GetDlgItem(int id) const {
    for (const Slot& slot : m_slots)
        if (slot.item.id == id) return slot.window;
    return nullptr;
}

// The window pointers are borrowed: Bind or the next Open can destroy the controls behind them.
std::vector<CDialog::Item> CDialog::GetItems() const {
    std::vector<Item> items;
    for (const Slot& slot : m_slots) items.push_back(Item{slot.item, slot.window});
    return items;
}

void CDialog::SetDlgItemText(int id, const CString& text) {
    CWnd* control = GetDlgItem(id);
    if (auto* edit = dynamic_cast<CEdit*>(control)) edit->SetWindowText(text);
    else if (control) control->SetWindowText(text);
}

CString CDialog::GetDlgItemText(int id) const {
    CWnd* control = GetDlgItem(id);
    return control ? control->GetWindowTextValue() : CString();
}

void CDialog::CheckDlgButton(int id, int check) {
    if (CWnd* control = GetDlgItem(id)) control->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

int CDialog::IsDlgButtonChecked(int id) const {
    CWnd* control = GetDlgItem(id);
    return control ? static_cast<int>(control->SendMessage(BM_GETCHECK)) : 0;
}

void CDialog::GotoDlgCtrl(CWnd* control) { m_focus = control; }

// DoDataExchange stops a failed exchange by throwing a CUserException pointer, which is released
// here and becomes FALSE. Values exchanged before the throw are not rolled back, and other
// exceptions pass through.
BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (CUserException* failure) {
        failure->Delete();
        return FALSE;
    }
    return TRUE;
}

// Only records the answer; the controls live on until Close. A later call replaces the earlier
// result.
void CDialog::EndDialog(INT_PTR result) {
    m_result = result;
    m_ended = true;
}

void CDialog::SetWindowSize(int width, int height) {
    // An unchanged size sends no WM_SIZE, so an OnSize handler that sets the same size again does
    // not loop. The new size is stored before the message for the same reason.
    if (width == m_width && height == m_height) return;
    m_width = width;
    m_height = height;
    SendMessage(WM_SIZE, 0, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // A failed exchange leaves the dialog open and its result untouched, so the user can correct
    // the input.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // The cast to short restores the sign: a control with id -1 arrives as 0xFFFF and is looked up
    // as -1, not 65535.
    const int id = static_cast<int>(static_cast<short>(LOWORD(wParam)));
    const UINT code = HIWORD(wParam);
    // An auto radio button clicked clears the others of its group.
    if (code == BN_CLICKED && IsDlgButtonChecked(id) == BST_CHECKED)
        for (int other : GetRadioGroup(id))
            if (other != id) CheckDlgButton(other, BST_UNCHECKED);
    // Asked after the radio group is settled, so a handler sees the final checks. Returning true
    // also holds back the default handling of OK and Cancel.
    if (OnControlNotify(id, code)) return;
    if (code != BN_CLICKED) return;
    if (id == IDOK) OnOK();
    else if (id == IDCANCEL) OnCancel();
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_SIZE:
        // Takes width and height from the low and high halves of lParam, as SetWindowSize packed
        // them.
        OnSize(static_cast<UINT>(wParam), LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}

// A group is the unbroken run of radio buttons around the id in template order. With radio buttons
// 10 and 11, a label, then radio button 12, the id 11 gives 10 and 11. An unknown id or another
// kind gives an empty list, so a click on a check box clears nothing else.
std::vector<int> CDialog::GetRadioGroup(int id) const {
    std::size_t at = 0;
    while (at < m_slots.size() && m_slots[at].item.id != id) ++at;
    if (at == m_slots.size() || m_slots[at].item.kind != DialogItemKind::kRadioButton) return {};
    std::size_t first = at, last = at;
    while (first > 0 && m_slots[first - 1].item.kind == DialogItemKind::kRadioButton) --first;
    while (last + 1 < m_slots.size() && m_slots[last + 1].item.kind == DialogItemKind::kRadioButton) ++last;
    std::vector<int> group;
    for (std::size_t i = first; i <= last; ++i) group.push_back(m_slots[i].item.id);
    return group;
}
