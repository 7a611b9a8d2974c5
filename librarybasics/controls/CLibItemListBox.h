#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/controls/ControlItems.h"
#include "platform/wistram/CLibraryIndex.h"
#include "platform/wistram/CListBoxEx.h"
#include "platform/wistram/CWildcard.h"

#include <vector>

class CDC;
class CDesign;
class CLibraryList;
struct CRect;
struct DRAWITEMSTRUCT;

// The list in which the user browses and selects library items, with a name
// filter, a pin-count filter and an optional library part in each text.
//
// String mode puts the texts into the list (large fills in timed chunks,
// as the combo does). Virtual mode, chosen by the no-data style when the
// window is subclassed, keeps the items in the item index: a fill costs one
// LB_SETCOUNT whatever its size, and the list asks for each text it shows
// through LB_GETTEXT, which this class answers. User-interface thread only.
class CADDLESTONE_API CLibItemListBox : public CListBoxEx {
    DECLARE_DYNCREATE(CLibItemListBox)
public:
    CLibItemListBox();
    ~CLibItemListBox() override;

    void PreSubclassWindow() override;
    // A message on its way to the window (WM_CHAR types a letter).
    bool PreTranslateMessage(UINT message, WPARAM wParam) override;
    void DrawItem(DRAWITEMSTRUCT* draw);
    void DrawItem(CDC* dc, const CRect& rect, int index, bool selected);
    void MeasureItem() {}
    int CompareItem(int first, int second) const;

    virtual void GetDisplayedText(int index, CString& text) const;
    virtual void Fill(CLibraryList* list, const CString& library, bool showLibraryNames);
    void Fill(CDesign* design);

    void SetFilter(const CString& filter);
    void SetNumOfPinsFilter(int pins);
    const CString& NumPinsFilter() const { return m_pinFilter; }
    void SetShowLibName(bool show);
    void SetBackgroundFill(bool background) { m_backgroundFill = background; }
    void SetPreselectItem(const CString& name);
    int NumOfItems() const { return m_numItems; }
    int NumOfMatchedItems() const { return m_numMatched; }
    bool IsVirtualMode() const { return m_virtualMode; }
    int GetPendingCount() const { return m_pending.Count(); }

    void AddNameToList(const CString& name, const CString& library, const CString& pins);
    void GetItemName(int index, CString& name) const;
    CString GetLibraryName(int index, bool expand) const;
    int Find(const CString& library, const CString& name, bool fromSelection, bool prefix, int start);
    int Find(const CString& text, bool fromSelection, bool prefix, int start);
    void Deselect(const CString& library, const CString& name);
    void RenameItemInList(int index, const CString& newName);
    bool FillNextChunk();

    static int m_TimedChunkSize;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void ListItemsInDesign(CDesign* design) {}
    virtual void ListItemsInLibrary(const CString& library) {}

    void AddName(const CString& name, const CString& library, const CString& pins);
    void DoSetSel(int index, bool scroll);
    bool GotoItem(const CString& text);
    void PreselectItemNow();
    void Fill();
    void FillIndexArray();
    void Reset();
    void IncrementNumOfItems() { ++m_numItems; }

private:
    friend void ListLibraryIntoControl(CWnd* control, const CString& library, bool showNames);

    void AddToList(const CString& name, const CString& library);
    void OnTimer(UINT_PTR id);
    void OnVScroll(UINT code);
    const CLibraryItem& MatchedItem(int index) const;
    CString ItemText(const CString& name, const CString& library) const;
    LRESULT VirtualMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

    PendingItems m_pending;
    bool m_backgroundFill = false;
    CString m_filter;
    CLibraryIndex m_index;
    POSITION m_indexPosition = nullptr;
    int m_timerInterval = 10;
    LibraryNames m_libraryNames;
    int m_numItems = 0;
    int m_numMatched = 0;
    CString m_pinFilter;
    CString m_preselectName;
    bool m_showLibName = false;
    UINT_PTR m_timerId = 0;
    CWildcard m_pattern;
    bool m_virtualMode = false;
    std::vector<CLibraryItem*> m_matchedItems;
};
