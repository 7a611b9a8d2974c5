/*
 * Lists library items by name, narrowed by a name pattern and a pin count. Listing code hands
 * items to AddName, which stores them in m_index, and the parameterless Fill then brings the
 * matching ones to the window. In normal mode the window holds the texts, and matches that are
 * deferred wait in m_pending until timer ticks add them in chunks. In virtual mode the window
 * knows just a row count, and m_matchedItems points into the index, which must stay intact while
 * rows are shown. Filters are applied during Fill, so they have to be set before it.
 */
#include "librarybasics/controls/CLibItemListBox.h"

#include "librarybasics/controls/ControlSettings.h"
#include "librarybasics/controls/LibraryScan.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CInvalidArgException.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/StringCompare.h"
#include "platform/wistram/TextUtilities.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CLibItemListBox, CListBoxEx)

int CLibItemListBox::m_TimedChunkSize = -1;

namespace {
constexpr UINT_PTR kListFillTimer = 1;
// Height of a row of the default font, for virtual mode's fixed rows.
constexpr int kFontHeight = 16;

bool HasFolder(const CString& path) { return path.FindOneOf("\\/") >= 0; }
} // namespace

// The order of these two calls fixes the attribute numbers used below: 0 is the library, 1 the pin
// count. The chunk size is shared by all list boxes and read while it is still negative.
CLibItemListBox::CLibItemListBox() {
    m_index.AddAttribute("LibraryPath");
    m_index.AddAttribute("NumOfPins");
    if (m_TimedChunkSize < 0) m_TimedChunkSize = ControlSettings::ReadTimedChunkSize();
}

CLibItemListBox::~CLibItemListBox() = default;

// The window style decides the mode: with LBS_NODATA the window stores no texts, so this class has
// to supply them for drawing and for text messages.
void CLibItemListBox::PreSubclassWindow() {
    m_virtualMode = (GetStyle() & LBS_NODATA) != 0;
    if (m_virtualMode) SendMessage(LB_SETITEMHEIGHT, 0, kFontHeight);
    CListBoxEx::PreSubclassWindow();
}

void CLibItemListBox::Reset() {
    // A tick left over from an earlier fill would add its waiting items to the emptied list.
    if (m_timerId) KillTimer(kListFillTimer);
    m_timerId = 0;
    if (m_virtualMode) {
        // The matched items point into the index: both go, and the list
        // forgets its count with them.
        m_matchedItems.clear();
        m_index.ClearList();
        SendMessage(LB_SETCOUNT, 0);
    } else {
        // The index needs no clearing here, since in normal mode Fill empties it when it is done.
        ResetContent();
        m_libraryNames.Clear();
    }
    m_indexPosition = nullptr;
    m_numItems = 0;
    m_numMatched = 0;
}

void CLibItemListBox::Fill(CLibraryList* list, const CString& library, bool showLibraryNames) {
    Reset();
    ScanLibraries(this, list, library, showLibraryNames, true);
    Fill();
}

void CLibItemListBox::Fill(CDesign* design) {
    Reset();
    m_showLibName = false;
    ListItemsInDesign(design);
    Fill();
}

void CLibItemListBox::SetFilter(const CString& filter) {
    m_filter = filter;
    m_pattern.SetPattern(filter);
}

void CLibItemListBox::SetNumOfPinsFilter(int pins) {
    // The count is kept as text because the index stores pins as text. An empty filter, from -1,
    // passes any count.
    m_pinFilter = pins == -1 ? CString() : CString::Formatted("%d", pins);
}

// In normal mode the setting must match the one the rows were built with, because GetItemName
// relies on it to cut the library part off.
void CLibItemListBox::SetShowLibName(bool show) {
    m_showLibName = show;
    m_indexPosition = nullptr;
}

void CLibItemListBox::AddName(const CString& name, const CString& library, const CString& pins) {
    if (CLibraryItem* item = m_index.Add(m_indexPosition, name)) {
        item->SetAttribute(0, library);
        item->SetAttribute(1, pins);
    }
}

// Counts the item before filtering and again once it passes both filters. Deferred items are
// included in m_numMatched, so that count can exceed the rows in the window until the timer has
// finished.
void CLibItemListBox::AddNameToList(const CString& name, const CString& library, const CString& pins) {
    ++m_numItems;
    if (!m_pinFilter.IsEmpty() && m_pinFilter.Compare(pins.str()) != 0) return;
    if (!m_filter.IsEmpty() && !m_pattern.Match(name)) return;
    ++m_numMatched;
    if (DeferMatchedItem(m_backgroundFill, m_TimedChunkSize, m_numMatched)) {
        m_pending.Push(name, library);
        return;
    }
    AddToList(name, library);
}

CString CLibItemListBox::ItemText(const CString& name, const CString& library) const {
    if (m_showLibName) return CString::Formatted("%s {%s}", name, CFilePath(library).GetFileName());
    return name;
}

// The item data keeps the number under which m_libraryNames holds the library, and GetLibraryName
// looks it up again. It is set at the returned index, since a sorted list may insert the row
// anywhere; a negative index means the row was not added.
void CLibItemListBox::AddToList(const CString& name, const CString& library) {
    const int index = CListBoxEx::AddString(ItemText(name, library));
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(m_libraryNames.Add(library)));
}

void CLibItemListBox::Fill() {
    // A preselection does not survive a refill, so SetPreselectItem has to be called after Fill.
    m_preselectName.Empty();
    if (m_virtualMode) {
        FillIndexArray();
    } else {
        m_pending.Clear();
        CLibraryIterator it(m_index);
        for (CLibraryItem* item = it.FirstItem(); item; item = it.NextItem())
            AddNameToList(item->GetName(), item->GetAttribute(0), item->GetAttribute(1));
        UpdateHorizontalExtent();
        m_index.ClearList();
        m_indexPosition = nullptr;
    }
    // Virtual mode has nothing pending but still needs one tick, as the last tick settles the
    // preselection and the horizontal extent. In normal mode a chunk size of 0 would add nothing
    // per tick and so never finish, hence the second test.
    if (m_virtualMode || (GetPendingCount() > 0 && m_TimedChunkSize > 0))
        m_timerId = SetTimer(kListFillTimer, static_cast<UINT>(m_timerInterval));
}

// Row n of the window is m_matchedItems[n], in index order. The count is sent last, once the array
// can answer for every row.
void CLibItemListBox::FillIndexArray() {
    // Items the listing refused are counted already; the index adds the rest.
    m_numItems += m_index.GetCount();
    m_matchedItems.clear();
    m_matchedItems.reserve(static_cast<std::size_t>(m_numItems));
    const bool pinFilter = !m_pinFilter.IsEmpty();
    const bool nameFilter = !m_filter.IsEmpty();
    POSITION pos = nullptr;
    for (CLibraryItem* item = m_index.First(pos); item; item = m_index.Next(pos)) {
        if (pinFilter && item->GetAttribute(1).Compare(m_pinFilter.str()) != 0) continue;
        if (nameFilter && !m_pattern.Match(item->GetName())) continue;
        m_matchedItems.push_back(item);
    }
    m_numMatched = static_cast<int>(m_matchedItems.size());
    SendMessage(LB_SETCOUNT, static_cast<WPARAM>(m_numMatched));
}

// Returns whether items still wait. With 250 pending and a chunk size of 100, three calls add 100,
// 100 and 50 and return true, true and false.
bool CLibItemListBox::FillNextChunk() {
    int added = 0;
    while (GetPendingCount() > 0 && added < m_TimedChunkSize) {
        AddToList(m_pending.Name(), m_pending.Library());
        m_pending.Pop();
        ++added;
    }
    return GetPendingCount() > 0;
}

// The timer is stopped before the work and set again while items remain, so the interval runs from
// the end of one chunk to the next.
void CLibItemListBox::OnTimer(UINT_PTR id) {
    if (id != kListFillTimer) return;
    KillTimer(kListFillTimer);
    m_timerId = 0;
    if (FillNextChunk()) {
        m_timerId = SetTimer(kListFillTimer, static_cast<UINT>(m_timerInterval));
        return;
    }
    PreselectItemNow();
    UpdateHorizontalExtent();
}

void CLibItemListBox::SetPreselectItem(const CString& name) {
    m_preselectName = name;
    // While items are still pending the wanted row may be missing, so the choice is left to the
    // last tick.
    if (GetCount() > 0 && GetPendingCount() == 0) PreselectItemNow();
}

void CLibItemListBox::PreselectItemNow() {
    if (m_preselectName.IsEmpty()) return;
    const int index = Find(CString(), m_preselectName, false, false, -1);
    if (index >= 0) DoSetSel(index, true);
}

// Adds the row to the selection without clearing others; LB_SETSEL is meant for multiple-selection
// lists. A list box sends no LBN_SELCHANGE for a selection made by message, so the parent is told
// here.
void CLibItemListBox::DoSetSel(int index, bool scroll) {
    SendMessage(LB_SETSEL, TRUE, index);
    if (scroll) SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(index));
    NotifyParent(LBN_SELCHANGE);
}

// Throws for an index out of range. The reference is valid until Reset clears the index.
const CLibraryItem& CLibItemListBox::MatchedItem(int index) const {
    if (index < 0 || index >= static_cast<int>(m_matchedItems.size())) AfxThrowInvalidArgException();
    return *m_matchedItems[static_cast<std::size_t>(index)];
}

void CLibItemListBox::GetItemName(int index, CString& name) const {
    if (m_virtualMode) {
        name = MatchedItem(index).GetName();
        return;
    }
    const_cast<CLibItemListBox*>(this)->GetText(index, name);
    // Undoes ItemText: "R100 {a.plb}" is cut at the last opening brace to "R100 ", then loses the
    // one space that ItemText put in. Searching from the end keeps a brace within the name itself.
    if (m_showLibName) {
        const int brace = name.ReverseFind('{');
        if (brace >= 0) {
            name = name.Left(brace);
            if (!name.IsEmpty() && name[name.GetLength() - 1] == ' ') name = name.Left(name.GetLength() - 1);
        }
    }
}

void CLibItemListBox::GetDisplayedText(int index, CString& text) const {
    if (!m_virtualMode) {
        const_cast<CLibItemListBox*>(this)->GetText(index, text);
        return;
    }
    // Unlike GetItemName, an index out of range leaves the text as it was instead of throwing,
    // which suits the drawing code.
    if (index < 0 || index >= static_cast<int>(m_matchedItems.size())) return;
    const CLibraryItem& item = *m_matchedItems[static_cast<std::size_t>(index)];
    text = ItemText(item.GetName(), item.GetAttribute(0));
}

CString CLibItemListBox::GetLibraryName(int index, bool expand) const {
    CString library;
    if (m_virtualMode) {
        library = MatchedItem(index).GetAttribute(0);
    } else {
        library = m_libraryNames.Get(static_cast<LRESULT>(GetItemData(index)));
    }
    return expand ? ExpandVariables(library) : library;
}

int CLibItemListBox::Find(const CString& library, const CString& name, bool fromSelection, bool prefix, int start) {
    const int count = GetCount();
    const int base = fromSelection ? GetCurSel() : start;
    // A base of 0 or more starts after it and wraps round to it; a negative
    // base (no selection) searches from the first item.
    const int first = base >= 0 ? base + 1 : 0;
    // With 5 rows and a base of 2, four steps visit rows 3, 4, 0 and 1, leaving out the base
    // itself; with -1, all five are visited from row 0. An empty list takes no step, so the
    // remainder by count is not reached.
    const int steps = base >= 0 && base < count ? count - 1 : count;
    // A library given without a folder is compared by file name, so "std.plb" finds
    // "C:\libs\std.plb"; one with a folder must equal the whole expanded path. Case is ignored
    // either way, and an empty library accepts the first row whose name fits.
    const bool byFileName = !HasFolder(library);
    CString itemName;
    for (int step = 0; step < steps; ++step) {
        const int index = (first + step) % count;
        GetItemName(index, itemName);
        const bool equal = prefix ? itemName.GetLength() >= name.GetLength() &&
                                        itemName.Left(name.GetLength()).CompareNoCase(name.str()) == 0
                                  : itemName.CompareNoCase(name.str()) == 0;
        if (!equal) continue;
        if (library.IsEmpty()) return index;
        const CString itemLibrary = GetLibraryName(index, true);
        const CString compared = byFileName ? CFilePath(itemLibrary).GetFileName() : itemLibrary;
        if (compared.CompareNoCase(library.str()) == 0) return index;
    }
    return -1;
}

// Splits a displayed text: in "R100 {a.plb}" the opening is at 4 and the closing brace at 11,
// giving the library "a.plb" and the name "R100". Without both marks the whole text is taken as
// the name.
int CLibItemListBox::Find(const CString& text, bool fromSelection, bool prefix, int start) {
    const int open = text.Find(" {");
    const int close = open >= 0 ? text.Find('}', open + 2) : -1;
    if (open >= 0 && close >= 0)
        return Find(text.Mid(open + 2, close - open - 2), text.Left(open), fromSelection, prefix, start);
    return Find(CString(), text, fromSelection, prefix, start);
}

void CLibItemListBox::Deselect(const CString& library, const CString& name) {
    const int index = Find(library, name, false, false, -1);
    // The test matters: LB_SETSEL with an index of -1 would deselect every row.
    if (index >= 0) SendMessage(LB_SETSEL, FALSE, index);
}

void CLibItemListBox::RenameItemInList(int index, const CString& newName) {
    if (m_virtualMode) {
        // The window holds no text in this mode, so renaming the index entry and repainting is
        // enough.
        const_cast<CLibraryItem&>(MatchedItem(index)).SetName(newName);
        RedrawWindow(RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
        return;
    }
    // A list box cannot change a row's text in place. The row is deleted and inserted again at the
    // same index, and its item data, which identifies the library, is saved first because it goes
    // with the old row.
    const DWORD_PTR data = GetItemData(index);
    if (DeleteString(index) < 0) return;
    InsertString(index, newName);
    SetItemData(index, data);
}

bool CLibItemListBox::GotoItem(const CString& text) {
    // The search starts after the current row, so typing the same letter again moves on to the
    // next match.
    const int found = Find(CString(), text, true, true, -1);
    if (found < 0) return false;
    const int current = GetCurSel();
    if (current >= 0) {
        if (!(GetKeyState(VK_SHIFT) & 0x8000)) {
            SendMessage(LB_SETSEL, FALSE, -1);
        } else if (std::abs(found - current) >= 2) {
            const int low = std::min(found, current), high = std::max(found, current);
            SendMessage(LB_SELITEMRANGEEX, static_cast<WPARAM>(low + 1), high - 1);
        }
    }
    DoSetSel(found, false);
    return false;
}

bool CLibItemListBox::PreTranslateMessage(UINT message, WPARAM wParam) {
    // Without stored texts the window cannot search by typed letter itself, so the character
    // serves as a one-letter prefix.
    if (m_virtualMode && message == WM_CHAR) GotoItem(CString(std::string(1, static_cast<char>(wParam))));
    return false;
}

void CLibItemListBox::OnVScroll(UINT code) {
    // Scroll messages carry the thumb position in 16 bits, which is too small for lists of 65536
    // rows or more. For these the full track position is read instead, and just the two thumb
    // codes need it.
    if (GetCount() < 65536 || (code != SB_THUMBPOSITION && code != SB_THUMBTRACK)) return;
    SendMessage(LB_SETTOPINDEX, static_cast<WPARAM>(GetScrollTrackPos()));
}

void CLibItemListBox::DrawItem(DRAWITEMSTRUCT* draw) {
    // An item number of -1 stands for an empty list, with no row to draw. A change of focus alone
    // redraws nothing.
    if (!draw || draw->itemID == static_cast<UINT>(-1)) return;
    if (!(draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT))) return;
    DrawItem(draw->hDC, draw->rcItem, static_cast<int>(draw->itemID), (draw->itemState & ODS_SELECTED) != 0);
}

void CLibItemListBox::DrawItem(CDC* dc, const CRect& rect, int index, bool selected) {
    if (!dc) return;
    dc->FillSolidRect(rect, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CRect textRect = rect;
    textRect.left += 2;
    CString text;
    GetDisplayedText(index, text);
    // DT_NOPREFIX shows an ampersand in a name as it is instead of underlining the next letter.
    dc->DrawText(text, textRect, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
}

int CLibItemListBox::CompareItem(int first, int second) const {
    CString a, b;
    GetItemName(first, a);
    GetItemName(second, b);
    return StringCompare(a, b, false, true, true);
}

LRESULT CLibItemListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The cast through a signed type keeps -1, which LB_FINDSTRINGEXACT uses to search from the
    // first row.
    const int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DESTROY:
        // The timer must go while the window still exists.
        if (m_timerId) KillTimer(kListFillTimer);
        m_timerId = 0;
        return CListBoxEx::WindowProc(message, wParam, lParam);
    case WM_VSCROLL:
        OnVScroll(LOWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem();
        return TRUE;
    case LB_GETTEXTLEN:
        if (!m_virtualMode) break;
        if (index < 0 || index >= static_cast<int>(m_matchedItems.size())) return LB_ERR;
        {
            CString text;
            GetDisplayedText(index, text);
            return text.GetLength();
        }
    case LB_GETTEXT:
        if (!m_virtualMode) break;
        if (index < 0 || index >= static_cast<int>(m_matchedItems.size())) return LB_ERR;
        {
            CString text;
            GetDisplayedText(index, text);
            // Copies the terminating null as well, so the caller's buffer needs room for the
            // LB_GETTEXTLEN result plus one.
            std::memcpy(reinterpret_cast<char*>(lParam), text.GetString(), static_cast<std::size_t>(text.GetLength()) + 1);
            return text.GetLength();
        }
    case LB_FINDSTRINGEXACT:
        if (!m_virtualMode) break;
        // A failed search returns -1, which equals LB_ERR, the answer senders of this message
        // expect.
        return Find(CString(reinterpret_cast<const char*>(lParam)), false, false, index);
    default:
        break;
    }
    return CListBoxEx::WindowProc(message, wParam, lParam);
}
