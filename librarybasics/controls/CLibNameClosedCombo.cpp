/*
 * Fills a drop-down list with library files or folders and keeps the selection off the folder
 * header lines. Fill creates one CLibNameEntry per line through AddEntry or AddTreeEntry;
 * m_records owns it and the combo's item data points to it, so searching, drawing and reading the
 * text all go through GetLibNameComboItemData. Because of those pointers, item data is cleared
 * before the records are freed. Arrow keys, wheel, closing and macro messages each correct a
 * selection that would land on a header. The derived combos choose the file list and can add a
 * "[None]" entry that has no record.
 */
#include "librarybasics/controls/CLibNameClosedCombo.h"

#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/bexhale/MacroMessages.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/TextUtilities.h"

IMPLEMENT_DYNAMIC(CLibNameClosedCombo, CClosedSmartComboBox)

namespace {
// The height of an entry: that of the dialog font.
constexpr int kEntryHeight = 16;

CString LoadText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}
} // namespace

CLibNameClosedCombo::CLibNameClosedCombo() { OnOptionsChanged(); }

CLibNameClosedCombo::~CLibNameClosedCombo() = default;

// Returns true only when the setting differs from the layout in use. The entries stay as they are,
// so the new layout shows only after another Fill.
bool CLibNameClosedCombo::OnOptionsChanged() {
    bool folderAfterFile = false;
    CAppRegistry("Folders").GetValue("ShowFolderAfterFile", folderAfterFile);
    if (folderAfterFile == m_folderAfterFile) return false;
    m_folderAfterFile = folderAfterFile;
    return true;
}

void CLibNameClosedCombo::Fill(CLibraryList* list, bool all, bool currentDesign, bool folders, bool newLibrary) {
    OnOptionsChanged();
    SetSorting(m_wantSorted);
    ResetContent();
    if (m_squeeze <= 0) m_squeeze = 1;
    if (!m_wantSorted) ModifyStyle(CBS_SORT, 0);
    if (!list) return;
    // The flag belongs to the caller's list, so its value is kept and put back after the
    // enumeration; a return added in between would leave it changed.
    const BYTE enumeration = list->m_bCheckExists;
    list->m_bCheckExists = 1;
    if (newLibrary) AddEntry(LoadText(IDS_NEW_LIBRARY_ENTRY), eNewLibrary);
    if (all && !list->First().IsEmpty())
        AddEntry(LoadText(folders ? IDS_ALL_FOLDERS_ENTRY : IDS_ALL_LIBRARIES_ENTRY), eAllLibraries);
    if (currentDesign) AddEntry(LoadText(IDS_CURRENT_DESIGN_ENTRY), eCurrentDesign);
    if (folders) {
        int pos = 0;
        for (CString folder = list->FirstEnabledDir(pos); !folder.IsEmpty(); folder = list->NextEnabledDir(pos))
            AddEntry(folder, eLibraryFolder);
    } else {
        // Carries the previous file's folder from call to call. Files a\x, a\y, b\z give header a,
        // x, y, header b, z; a folder that comes up again after another gets a second header.
        CString lastFolder;
        for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
            if (!CLibraryInfo::IsFileEnabled(file)) continue;
            if (m_folderAfterFile) AddEntry(file, eLibraryFile);
            else AddTreeEntry(file, eLibraryFile, lastFolder);
        }
    }
    list->m_bCheckExists = enumeration;
}

void CLibNameClosedCombo::AddEntry(const CString& name, long kind) {
    // Only the display text may be shortened below; searches and GetLBText depend on fullName
    // staying as given.
    auto record = std::make_unique<CLibNameEntry>(CLibNameEntry{name, name, kind});
    if ((kind == eLibraryFile || kind == eLibraryFolder) && m_squeeze > 0)
        record->display = CFilePath::Squeeze(record->display, m_squeeze, this);
    // Taken before the move empties record. The address stays valid when m_records grows, because
    // the vector moves the pointers and not the entries.
    CLibNameEntry* entry = record.get();
    m_records.push_back(std::move(record));
    AddComboEntry(entry->display, reinterpret_cast<DWORD_PTR>(entry));
}

void CLibNameClosedCombo::AddTreeEntry(const CString& file, long kind, CString& lastFolder) {
    const CFilePath path(file);
    const CString folder = path.GetDirectory();
    if (folder.CompareNoCase(lastFolder.str()) != 0) {
        AddEntry(folder, eFolderHeader);
        lastFolder = folder;
    }
    auto record = std::make_unique<CLibNameEntry>(CLibNameEntry{path.GetFileName(), file, kind});
    // A path without a file name would show as a blank line, so the whole path is shown.
    if (record->display.IsEmpty())
        record->display = m_squeeze > 0 ? CFilePath::Squeeze(file, m_squeeze, this) : file;
    CLibNameEntry* entry = record.get();
    m_records.push_back(std::move(record));
    AddComboEntry(entry->display, reinterpret_cast<DWORD_PTR>(entry));
}

void CLibNameClosedCombo::DeleteRecords() {
    // Until the entries themselves are removed, a draw or lookup now finds no record instead of a
    // freed one.
    for (int i = 0; i < CComboBox::GetCount(); ++i) CComboBox::SetItemData(i, 0);
    m_records.clear();
}

void CLibNameClosedCombo::ResetContent() {
    DeleteRecords();
    SetSorting(m_wantSorted);
    CSmartComboBox::ResetContent();
}

void CLibNameClosedCombo::OnDestroy() {
    DeleteRecords();
    CTTComboBox::OnDestroy();
}

// Null both for an entry without a record (data 0) and for an index the combo rejects (CB_ERR).
// Callers rely on this when they pass -1 or an index past the end.
CLibNameEntry* CLibNameClosedCombo::GetLibNameComboItemData(int index) const {
    const DWORD_PTR data = CComboBox::GetItemData(index);
    if (data == 0 || data == static_cast<DWORD_PTR>(CB_ERR)) return nullptr;
    return reinterpret_cast<CLibNameEntry*>(data);
}

bool CLibNameClosedCombo::IsHeader(int index) const {
    const CLibNameEntry* entry = GetLibNameComboItemData(index);
    return entry && entry->kind == eFolderHeader;
}

bool CLibNameClosedCombo::SetSelected(int index) {
    // One step is enough, since AddTreeEntry adds a file straight after its header.
    if (IsHeader(index)) ++index;
    return CSmartComboBox::SetSelected(index);
}

// The entry at start is itself examined, unlike with CB_FINDSTRINGEXACT, so a search continues
// from the last hit plus 1. Entries without a record, such as "[None]", are not found.
int CLibNameClosedCombo::FindStringExact(int start, const CString& text) const {
    const int count = CComboBox::GetCount();
    for (int i = start < 0 ? 0 : start; i < count; ++i) {
        const CLibNameEntry* entry = GetLibNameComboItemData(i);
        if (!entry || entry->kind == eFolderHeader) continue;
        if (entry->fullName.CompareNoCase(text.str()) == 0) return i;
        if (ExpandVariables(entry->fullName).CompareNoCase(text.str()) == 0) return i;
    }
    return -1;
}

int CLibNameClosedCombo::SelectString(int start, const char* text) {
    const int index = FindStringExact(start, CString(text));
    CSmartComboBox::SetSelected(index);
    return index;
}

int CLibNameClosedCombo::FindComboEntry(int kind) {
    for (int i = 0; i < CComboBox::GetCount(); ++i)
        if (GetItemData(i) == kind) return i;
    return -1;
}

// Gives the full name and not the squeezed display text, so GetWindowTextA and the macro messages
// deal in complete paths.
void CLibNameClosedCombo::GetLBText(int index, CString& text) const {
    const CLibNameEntry* entry = GetLibNameComboItemData(index);
    text = (entry && entry->kind != eFolderHeader) ? entry->fullName : CString();
}

long CLibNameClosedCombo::GetItemData(int index) const {
    const CLibNameEntry* entry = GetLibNameComboItemData(index);
    return (entry && entry->kind != eFolderHeader) ? entry->kind : 0;
}

BOOL CLibNameClosedCombo::OnCloseUp() {
    const int selection = GetCurSel();
    if (IsHeader(selection)) SetCurSel(selection + 1);
    return FALSE;
}

BOOL CLibNameClosedCombo::OnSelendok() {
    const int selection = GetCurSel();
    // Corrected before the base class handles the choice, so that it meets the file and not the
    // header.
    if (IsHeader(selection)) SetCurSel(selection + 1);
    return CSmartComboBox::OnSelendok();
}

bool CLibNameClosedCombo::OnReflectedNotify(UINT code) {
    if (code == CBN_CLOSEUP) return OnCloseUp() != FALSE;
    if (code == CBN_SELENDOK) return OnSelendok() != FALSE;
    return false;
}

bool CLibNameClosedCombo::PreTranslateMessage(UINT message, WPARAM wParam) {
    if (message == WM_KEYDOWN) {
        if (static_cast<int>(wParam) == VK_UP && OnVkUp()) return true;
        if (static_cast<int>(wParam) == VK_DOWN && OnVkDown()) return true;
    }
    return CClosedSmartComboBox::PreTranslateMessage(message, wParam);
}

// With a file at 1, a header at 2 and a file at 3, Down goes from 1 to 3. The key is consumed even
// when nothing follows the header, as the default handling would select the header.
bool CLibNameClosedCombo::OnVkDown() {
    const int selection = GetCurSel();
    if (selection < 0 || !IsHeader(selection + 1)) return false;
    if (selection + 2 < CComboBox::GetCount()) SetCurSel(selection + 2);
    return true;
}

// With "[None]" at 0, a header at 1 and a file at 2, Up goes from 2 to 0. With the header at 0 and
// the file at 1, the selection stays and the key is consumed.
bool CLibNameClosedCombo::OnVkUp() {
    const int selection = GetCurSel();
    if (selection < 0 || !IsHeader(selection - 1)) return false;
    if (selection - 1 > 0) SetCurSel(selection - 2);
    return true;
}

BOOL CLibNameClosedCombo::OnMouseWheel(UINT flags, short delta, int x, int y) {
    const int before = GetCurSel();
    const BOOL result = CTTComboBox::OnMouseWheel(flags, delta, x, y);
    const int after = GetCurSel();
    if (after < 0) return result;
    if (delta < 0) {
        if (IsHeader(after)) {
            SetCurSel(after + 1);
            return TRUE;
        }
        return result;
    }
    // If the base class moved nothing, the entry above is examined, otherwise the one reached.
    // Moving from 4 to a header at 3 selects 2; staying at 4 below that header also selects 2.
    const int looked = (after == before && after > 0) ? after - 1 : after;
    if (!IsHeader(looked)) return result;
    // A header at the top has no entry above it: the wheel leaves the
    // selection where it was, never on the header.
    if (looked > 0) SetCurSel(looked - 1);
    else if (after == looked) SetCurSel(before >= 0 && !IsHeader(before) ? before : looked + 1);
    return TRUE;
}

LRESULT CLibNameClosedCombo::OnMacroItemGetValue(WPARAM wParam) {
    if (wParam) GetWindowTextA(*reinterpret_cast<CString*>(wParam));
    return 1;
}

LRESULT CLibNameClosedCombo::OnMacroItemSetValue(WPARAM wParam) {
    const CString value = wParam ? *reinterpret_cast<const CString*>(wParam) : CString();
    const int index = FindStringExact(-1, value);
    // A value not in the list selects entry 0 (in a tree, the file under
    // its first header); the parent hears of real changes only.
    int entry = index >= 0 ? index : 0;
    if (IsHeader(entry)) ++entry;
    // The bounds test also covers an empty combo, which has no entry 0.
    if (entry != GetCurSel() && entry < CComboBox::GetCount()) {
        SetCurSel(entry);
        // Setting the selection from code sends no notification, so the owner is told here, with
        // the control id in the low word and the code in the high word.
        if (CWnd* owner = GetParentOwner())
            owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(CBN_SELENDOK)),
                               reinterpret_cast<LPARAM>(this));
    }
    return 1;
}

void CLibNameClosedCombo::PreSubclassWindow() {
    // Index 0 sets the height of the list's entries; -1 would mean the selection field.
    SendMessage(CB_SETITEMHEIGHT, 0, kEntryHeight);
    CClosedSmartComboBox::PreSubclassWindow();
}

LRESULT CLibNameClosedCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // These message numbers come from function calls, so they cannot be case labels in the switch.
    if (message == QorMacroItemGetValue()) return OnMacroItemGetValue(wParam);
    if (message == QorMacroItemSetValue()) return OnMacroItemSetValue(wParam);
    switch (message) {
    case WM_DESTROY:
        OnDestroy();
        return 0;
    case WM_MOUSEWHEEL:
        // The cast to short keeps the sign: a high word of 0xFF88 becomes -120, which OnMouseWheel
        // takes as downward.
        return OnMouseWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), 0, 0);
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    default:
        return CClosedSmartComboBox::WindowProc(message, wParam, lParam);
    }
}

void CLibNameClosedCombo::DrawItem(DRAWITEMSTRUCT* draw) {
    if (!draw) return;
    if (m_folderAfterFile) {
        CTTComboBox::DrawItem(draw);
        return;
    }
    const int index = static_cast<int>(draw->itemID);
    if (index < 0 || draw->itemID == static_cast<UINT>(-1)) return;
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT | ODA_FOCUS)) || !IsWindowEnabled()) return;
    const bool selected = (draw->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
    // While the list is closed only the field can be drawn, so that counts as the edit field even
    // without ODS_COMBOBOXEDIT.
    const bool editField = (draw->itemState & ODS_COMBOBOXEDIT) != 0 || !SendMessage(CB_GETDROPPEDSTATE);
    DrawThisItem(draw->hDC, draw->rcItem, index, selected, editField);
}

void CLibNameClosedCombo::DrawThisItem(CDC* dc, CRect rect, int index, bool selected, bool editField) {
    if (!dc) return;
    dc->FillSolidRect(rect, GetSysColor(COLOR_WINDOW));
    CString text;
    bool header = false, indented = false;
    if (const CLibNameEntry* entry = GetLibNameComboItemData(index)) {
        header = entry->kind == eFolderHeader;
        text = (header && editField) ? CString() : entry->display;
        indented = entry->kind == eLibraryFile && !editField;
    } else {
        // The base version is needed, because this class's GetLBText gives an empty text when
        // there is no record.
        CComboBox::GetLBText(index, text);
    }
    CRect extent = rect;
    dc->DrawText(text, extent, DT_CALCRECT | DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
    dc->SetBkColor(GetSysColor(selected && !header ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    // Headers keep the highlight colour for their text on the plain window background, selected or
    // not, so they do not look chosen.
    dc->SetTextColor(GetSysColor(header ? COLOR_HIGHLIGHT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(OPAQUE);
    if (indented) rect.left += kIndent;
    dc->DrawText(text, rect, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
}

void CLibNameClosedCombo::FillFixedList(CLibraryList* list, bool none, bool sort) {
    CLibNameClosedCombo::Fill(list, false, false, false, false);
    // Sorted before "[None]" goes in, which stays at the top whatever the
    // files' names begin with.
    if (sort) Sort();
    if (none) InsertString(0, LoadText(IDS_NONE_ENTRY));
}

void CLibNameClosedCombo::SelectFixedEntry(const CString& select, bool none) {
    // A select that is not in the list does not fall back to "[None]"; only an empty one does.
    if (!select.IsEmpty()) SelectString(-1, select.GetString());
    else if (none) SetCurSel(0);
}

IMPLEMENT_DYNAMIC(CTechFileComboBox, CLibNameClosedCombo)

void CTechFileComboBox::Fill(CDesign* design, ETechFileType type, const CString& select, bool none) {
    Fill(type != eTechnologyFile ? CLibraryInfo::GetProfileList(design) : CLibraryInfo::GetTechnologyList(design), select,
         none);
}

void CTechFileComboBox::Fill(CRuntimeClass* designClass, ETechFileType type, const CString& select, bool none) {
    Fill(type != eTechnologyFile ? CLibraryInfo::GetProfileList(designClass) : CLibraryInfo::GetTechnologyList(designClass),
         select, none);
}

void CTechFileComboBox::Fill(CLibraryList* list, const CString& select, bool none) {
    // Sorting suits the flat layout only: in the tree it would part the files from their headers.
    SetWantSorted(GetFolderAfterFileName());
    FillFixedList(list, none, GetFolderAfterFileName());
    SelectFixedEntry(select, none);
}

// The text is the record's full name, so a path shortened on screen still comes back complete; no
// selection gives an empty string.
CString CTechFileComboBox::GetString(bool expand) const {
    CString text;
    GetWindowTextA(text);
    if (text == LoadText(IDS_NONE_ENTRY)) return CString();
    return expand ? ExpandVariables(text) : text;
}

IMPLEMENT_DYNAMIC(CFormatFileComboBox, CLibNameClosedCombo)

void CFormatFileComboBox::Fill(int type, const CString& select, bool none) {
    FillFixedList(CLibraryInfo::GetFormatFileList(type), none, false);
    // An empty select becomes the type's default file, so "[None]" is preselected only when that
    // is empty too.
    SelectFixedEntry(select.IsEmpty() ? CLibraryInfo::GetDefaultFormatFile(type) : select, none);
}

CString CFormatFileComboBox::GetString() const {
    CString text;
    GetWindowTextA(text);
    return text == LoadText(IDS_NONE_ENTRY) ? CString() : text;
}
