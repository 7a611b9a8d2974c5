/*
 * Gathers item names in an index, then shows them in a combo box, at once or in timed chunks. A
 * Fill calls Reset, lets the listing methods collect names through AddName, and has FillFromIndex
 * pass them through the filter to the window or to m_pending. OnTimer then empties m_pending chunk
 * by chunk and turns to the preselection after the last one. Each item's data word is a place in
 * m_libraryNames, so the items and that list must be cleared together.
 */
#pragma once

// The definitions of TLibItemCombo, included only where a form of it is
// instantiated (CLibItemCombo.cpp, CLibItemComboOG.cpp).

#include "librarybasics/controls/CLibItemCombo.h"
#include "librarybasics/controls/ControlSettings.h"
#include "librarybasics/controls/LibraryScan.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/TextUtilities.h"

namespace lib_item_combo {
inline constexpr UINT_PTR kFillTimer = 1;

// The text before the last '{', less the blank that separates it.
inline CString NamePart(const CString& text, int brace) {
    // Only one blank goes: "R1 {Passive}" has its brace at 3, so "R1 " becomes "R1".
    CString name = text.Left(brace);
    if (!name.IsEmpty() && name[name.GetLength() - 1] == ' ') name = name.Left(name.GetLength() - 1);
    return name;
}
} // namespace lib_item_combo

template <class Window>
int TLibItemCombo<Window>::m_TimedChunkSize = -1;

template <class Window>
TLibItemCombo<Window>::TLibItemCombo() {
    Initialise();
}

template <class Window>
TLibItemCombo<Window>::~TLibItemCombo() = default;

template <class Window>
void TLibItemCombo<Window>::Initialise() {
    m_numItems = 0;
    m_numMatched = 0;
    m_numPins = -1;
    // Must stay the first attribute, because AddName and FillFromIndex reach the library path as
    // number 0.
    m_index.AddAttribute("LibraryPath");
    m_scanningAllowed = true;
    m_backgroundFill = false;
    m_preselectName.Empty();
    m_timerId = 0;
    m_timerInterval = 10;
    // -1 marks the size as unread; the first control reads it and later ones with the same Window
    // type share it.
    if (m_TimedChunkSize < 0) m_TimedChunkSize = ControlSettings::ReadTimedChunkSize();
}

template <class Window>
void TLibItemCombo<Window>::Reset() {
    // A tick left running would add items of the previous fill to the emptied list.
    if (m_timerId) this->KillTimer(lib_item_combo::kFillTimer);
    m_timerId = 0;
    this->SetSorting(false);
    this->ResetContent();
    m_libraryNames.Clear();
    m_indexPosition = nullptr;
    m_numItems = 0;
    m_numMatched = 0;
}

template <class Window>
void TLibItemCombo<Window>::Fill(CLibraryList* list, const CString& library, int pins) {
    m_numPins = pins;
    Reset();
    ScanLibraries(this, list, library, false, m_scanningAllowed);
    FillFromIndex();
}

template <class Window>
void TLibItemCombo<Window>::Fill(CDesign* design) {
    Reset();
    ListItemsInDesign(design);
    FillFromIndex();
}

template <class Window>
void TLibItemCombo<Window>::SetFilter(const CString& filter) {
    m_filter = filter;
    m_pattern.SetPattern(filter);
}

// Call it before filling: texts already in the window stay as they are, while Find and GetLBText
// follow the new setting at once.
template <class Window>
void TLibItemCombo<Window>::SetShowLibName(bool show) {
    m_showLibName = show;
    m_indexPosition = nullptr;
}

template <class Window>
void TLibItemCombo<Window>::AddName(const CString& name, const CString& library) {
    if (CLibraryItem* item = m_index.Add(m_indexPosition, name)) item->SetAttribute(0, library);
}

template <class Window>
void TLibItemCombo<Window>::FillFromIndex() {
    // Names still waiting from an earlier fill must not mix with the new ones.
    m_pending.Clear();
    CLibraryIterator it(m_index);
    for (CLibraryItem* item = it.FirstItem(); item; item = it.NextItem())
        AddNameToList(item->GetName(), item->GetAttribute(0));
    m_index.ClearList();
    m_indexPosition = nullptr;
    // With background filling and a chunk of 200, 450 matches put 199 in the window at once and
    // 251 in m_pending; the ticks then add 200 and 51.
    if (GetPendingCount() > 0 && m_TimedChunkSize > 0)
        m_timerId = this->SetTimer(lib_item_combo::kFillTimer, static_cast<UINT>(m_timerInterval));
}

template <class Window>
void TLibItemCombo<Window>::AddNameToList(const CString& name, const CString& library) {
    ++m_numItems;
    if (!m_filter.IsEmpty() && !m_pattern.Match(name)) return;
    ++m_numMatched;
    if (DeferMatchedItem(m_backgroundFill, m_TimedChunkSize, m_numMatched)) {
        m_pending.Push(name, library);
        return;
    }
    AddToWindow(name, library);
}

template <class Window>
void TLibItemCombo<Window>::AddToWindow(const CString& name, const CString& library) {
    const int index = Window::AddString(FormatString(name, library));
    if (index >= 0) this->SetItemData(index, static_cast<DWORD_PTR>(m_libraryNames.Add(library)));
}

template <class Window>
CString TLibItemCombo<Window>::FormatString(const CString& name, const CString& library) const {
    // Name "R1" with file name "Passive" gives "R1 {Passive}"; without a file name the bare name
    // is used.
    if (m_showLibName) {
        const CString file = CFilePath(library).GetFileName();
        if (!file.IsEmpty()) return CString::Formatted("%s {%s}", name, file);
    }
    return name;
}

template <class Window>
void TLibItemCombo<Window>::OnTimer(UINT_PTR id) {
    if (id != lib_item_combo::kFillTimer) return;
    this->KillTimer(lib_item_combo::kFillTimer);
    m_timerId = 0;
    int added = 0;
    while (GetPendingCount() > 0 && added < m_TimedChunkSize) {
        AddToWindow(m_pending.Name(), m_pending.Library());
        m_pending.Pop();
        ++added;
    }
    if (GetPendingCount() > 0) {
        // The wanted item may still be waiting, so its name is shown as text meanwhile.
        if (!m_preselectName.IsEmpty()) this->SetWindowTextA(m_preselectName);
        m_timerId = this->SetTimer(lib_item_combo::kFillTimer, static_cast<UINT>(m_timerInterval));
        return;
    }
    PreselectOrFirst();
}

template <class Window>
void TLibItemCombo<Window>::PreselectOrFirst() {
    if (PreselectItemNow() || this->GetCount() == 0) return;
    CString first;
    this->CComboBox::GetLBText(0, first);
    m_preselectName = first;
    PreselectItemNow();
}

template <class Window>
void TLibItemCombo<Window>::SetPreselectItem(const CString& name) {
    m_preselectName = name;
    if (name.IsEmpty()) return;
    // Selection has to wait for the items: the name is kept, and OnTimer looks for it once the
    // last pending item is in.
    if (this->GetCount() == 0 || GetPendingCount() > 0) {
        this->SetWindowTextA(name);
        return;
    }
    PreselectOrFirst();
}

template <class Window>
bool TLibItemCombo<Window>::PreselectItemNow() {
    if (m_preselectName.IsEmpty()) return false;
    const int index = Find(m_preselectName);
    if (index < 0) return false;
    // Cleared before the parent is told, so a handler that calls back finds no request
    // outstanding.
    m_preselectName.Empty();
    this->SetCurSel(index);
    this->SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index));
    // SetCurSel sends no notification of its own.
    this->NotifyParent(CBN_SELENDOK);
    return true;
}

// Two libraries with equal file names in different folders give the same text for a name, so the
// first such item is found.
template <class Window>
int TLibItemCombo<Window>::Find(const CString& name, const CString& library) const {
    return this->FindStringExact(-1, FormatString(name, library));
}

// FindString matches beginnings only, so for "R1" it may stop at "R10 {Passive}"; each hit is
// therefore taken apart and its name compared in full.
template <class Window>
int TLibItemCombo<Window>::Find(const CString& name) const {
    if (!m_showLibName) return this->FindStringExact(-1, name);
    int hit = this->FindString(-1, name);
    while (hit >= 0) {
        CString text, itemName, library;
        this->CComboBox::GetLBText(hit, text);
        UnformatString(text, itemName, library);
        if (itemName.CompareNoCase(name.str()) == 0) return hit;
        const int next = this->FindString(hit, name);
        if (next <= hit) return -1; // failed, or wrapped round
        hit = next;
    }
    return -1;
}

template <class Window>
void TLibItemCombo<Window>::GetLBText(int index, CString& text) const {
    this->CComboBox::GetLBText(index, text);
    if (!m_showLibName) return;
    const int brace = text.ReverseFind('{');
    if (brace >= 0) text = lib_item_combo::NamePart(text, brace);
}

template <class Window>
void TLibItemCombo<Window>::UnformatString(const CString& text, CString& name, CString& library) const {
    // The last brace is used, so a name with braces of its own survives: "A {B} {Passive}" gives
    // "A {B}" and "Passive".
    const int brace = text.ReverseFind('{');
    if (brace < 0) {
        name = text;
        library.Empty();
        return;
    }
    name = lib_item_combo::NamePart(text, brace);
    const int close = text.Find('}', brace + 1);
    library = close < 0 ? text.Mid(brace + 1) : text.Mid(brace + 1, close - brace - 1);
}

template <class Window>
CString TLibItemCombo<Window>::GetLibraryName(int index) {
    // A bad index yields CB_ERR, -1, for which Get returns an empty name.
    const CString library = m_libraryNames.Get(this->SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    return library.IsEmpty() ? library : ExpandVariables(library);
}

template <class Window>
LRESULT TLibItemCombo<Window>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DESTROY:
        this->OnDestroy();
        return 0;
    default:
        return Window::WindowProc(message, wParam, lParam);
    }
}
