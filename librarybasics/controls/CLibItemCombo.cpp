#include "librarybasics/controls/CLibItemCombo.h"

#include "librarybasics/controls/ControlSettings.h"
#include "librarybasics/controls/LibraryScan.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/TextUtilities.h"

IMPLEMENT_DYNCREATE(CLibItemCombo, CClosedSmartComboBox)

int CLibItemCombo::m_TimedChunkSize = -1;

namespace {
constexpr UINT_PTR kFillTimer = 1;

// The text before the last '{', less the blank that separates it.
CString NamePart(const CString& text, int brace) {
    CString name = text.Left(brace);
    if (!name.IsEmpty() && name[name.GetLength() - 1] == ' ') name = name.Left(name.GetLength() - 1);
    return name;
}
} // namespace

CLibItemCombo::CLibItemCombo() { Initialise(); }

CLibItemCombo::~CLibItemCombo() = default;

void CLibItemCombo::Initialise() {
    m_numItems = 0;
    m_numMatched = 0;
    m_numPins = -1;
    m_index.AddAttribute("LibraryPath");
    m_scanningAllowed = true;
    m_backgroundFill = false;
    m_preselectName.Empty();
    m_timerId = 0;
    m_timerInterval = 10;
    if (m_TimedChunkSize < 0) m_TimedChunkSize = ControlSettings::ReadTimedChunkSize();
}

void CLibItemCombo::Reset() {
    if (m_timerId) KillTimer(kFillTimer);
    m_timerId = 0;
    SetSorting(false);
    ResetContent();
    m_libraryNames.Clear();
    m_indexPosition = nullptr;
    m_numItems = 0;
    m_numMatched = 0;
}

void CLibItemCombo::Fill(CLibraryList* list, const CString& library, int pins) {
    m_numPins = pins;
    Reset();
    ScanLibraries(this, list, library, false, m_scanningAllowed);
    FillFromIndex();
}

void CLibItemCombo::Fill(CDesign* design) {
    Reset();
    ListItemsInDesign(design);
    FillFromIndex();
}

void CLibItemCombo::SetFilter(const CString& filter) {
    m_filter = filter;
    m_pattern.SetPattern(filter);
}

void CLibItemCombo::SetShowLibName(bool show) {
    m_showLibName = show;
    m_indexPosition = nullptr;
}

void CLibItemCombo::AddName(const CString& name, const CString& library) {
    if (CLibraryItem* item = m_index.Add(m_indexPosition, name)) item->SetAttribute(0, library);
}

void CLibItemCombo::FillFromIndex() {
    m_pending.Clear();
    CLibraryIterator it(m_index);
    for (CLibraryItem* item = it.FirstItem(); item; item = it.NextItem())
        AddNameToList(item->GetName(), item->GetAttribute(0));
    m_index.ClearList();
    m_indexPosition = nullptr;
    if (GetPendingCount() > 0 && m_TimedChunkSize > 0) m_timerId = SetTimer(kFillTimer, static_cast<UINT>(m_timerInterval));
}

void CLibItemCombo::AddNameToList(const CString& name, const CString& library) {
    ++m_numItems;
    if (!m_filter.IsEmpty() && !m_pattern.Match(name)) return;
    ++m_numMatched;
    if (DeferMatchedItem(m_backgroundFill, m_TimedChunkSize, m_numMatched)) {
        m_pending.Push(name, library);
        return;
    }
    AddToWindow(name, library);
}

void CLibItemCombo::AddToWindow(const CString& name, const CString& library) {
    const int index = COwnComboBox::AddString(FormatString(name, library));
    if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(m_libraryNames.Add(library)));
}

CString CLibItemCombo::FormatString(const CString& name, const CString& library) const {
    if (m_showLibName) {
        const CString file = CFilePath(library).GetFileName();
        if (!file.IsEmpty()) return CString::Formatted("%s {%s}", name, file);
    }
    return name;
}

void CLibItemCombo::OnTimer(UINT_PTR id) {
    if (id != kFillTimer) return;
    KillTimer(kFillTimer);
    m_timerId = 0;
    int added = 0;
    while (GetPendingCount() > 0 && added < m_TimedChunkSize) {
        AddToWindow(m_pending.Name(), m_pending.Library());
        m_pending.Pop();
        ++added;
    }
    if (GetPendingCount() > 0) {
        if (!m_preselectName.IsEmpty()) SetWindowTextA(m_preselectName);
        m_timerId = SetTimer(kFillTimer, static_cast<UINT>(m_timerInterval));
        return;
    }
    PreselectOrFirst();
}

void CLibItemCombo::PreselectOrFirst() {
    if (PreselectItemNow() || GetCount() == 0) return;
    CString first;
    CComboBox::GetLBText(0, first);
    m_preselectName = first;
    PreselectItemNow();
}

void CLibItemCombo::SetPreselectItem(const CString& name) {
    m_preselectName = name;
    if (name.IsEmpty()) return;
    if (GetCount() == 0 || GetPendingCount() > 0) {
        SetWindowTextA(name);
        return;
    }
    PreselectOrFirst();
}

bool CLibItemCombo::PreselectItemNow() {
    if (m_preselectName.IsEmpty()) return false;
    const int index = Find(m_preselectName);
    if (index < 0) return false;
    m_preselectName.Empty();
    SetCurSel(index);
    SendMessage(CB_SETTOPINDEX, static_cast<WPARAM>(index));
    NotifyParent(CBN_SELENDOK);
    return true;
}

int CLibItemCombo::Find(const CString& name, const CString& library) const {
    return FindStringExact(-1, FormatString(name, library));
}

int CLibItemCombo::Find(const CString& name) const {
    if (!m_showLibName) return FindStringExact(-1, name);
    int hit = FindString(-1, name);
    while (hit >= 0) {
        CString text, itemName, library;
        CComboBox::GetLBText(hit, text);
        UnformatString(text, itemName, library);
        if (itemName.CompareNoCase(name.str()) == 0) return hit;
        const int next = FindString(hit, name);
        if (next <= hit) return -1; // failed, or wrapped round
        hit = next;
    }
    return -1;
}

void CLibItemCombo::GetLBText(int index, CString& text) const {
    CComboBox::GetLBText(index, text);
    if (!m_showLibName) return;
    const int brace = text.ReverseFind('{');
    if (brace >= 0) text = NamePart(text, brace);
}

void CLibItemCombo::UnformatString(const CString& text, CString& name, CString& library) const {
    const int brace = text.ReverseFind('{');
    if (brace < 0) {
        name = text;
        library.Empty();
        return;
    }
    name = NamePart(text, brace);
    const int close = text.Find('}', brace + 1);
    library = close < 0 ? text.Mid(brace + 1) : text.Mid(brace + 1, close - brace - 1);
}

CString CLibItemCombo::GetLibraryName(int index) {
    const CString library = m_libraryNames.Get(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index)));
    return library.IsEmpty() ? library : ExpandVariables(library);
}

LRESULT CLibItemCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_DESTROY:
        CTTComboBox::OnDestroy();
        return 0;
    default:
        return CClosedSmartComboBox::WindowProc(message, wParam, lParam);
    }
}
