#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/controls/ControlItems.h"
#include "platform/wistram/CLibraryIndex.h"
#include "platform/wistram/CSmartComboBox.h"
#include "platform/wistram/CWildcard.h"

#include <vector>

class CDesign;
class CLibraryList;

// The drop-down list from which the user picks one library item by name.
// Typed combos hand (name, library) pairs to AddName from their listing
// operations; Fill then offers each stored pair to the window through the
// name filter. With background fill on, items from the chunk size on wait
// in a pending list that timer 1 empties chunk by chunk, so that large
// libraries do not freeze a dialog; the preselection settles at the last
// tick. User-interface thread only.
//
// The behaviour is one template over the combo window it is made of: the
// dialog combo (CLibItemCombo) and the grid-cell combo (CLibItemComboOG,
// whose Reset answers the grid's reset) are its two forms, each with its own
// chunk size.
template <class Window>
class CADDLESTONE_API TLibItemCombo : public Window {
public:
    TLibItemCombo();
    ~TLibItemCombo() override;

    void Fill(CLibraryList* list, const CString& library, int pins);
    void Fill(CDesign* design);
    void SetFilter(const CString& filter);
    void SetShowLibName(bool show);
    void SetBackgroundFill(bool background) { m_backgroundFill = background; }
    void SetNoScanning() { m_scanningAllowed = false; }
    int NumOfItems() const { return m_numItems; }
    int NumOfMatchedItems() const { return m_numMatched; }
    void SetPreselectItem(const CString& name);
    // The library of the item; empty for an item without one.
    CString GetLibraryName(int index);
    // The item's text without its library part.
    void GetLBText(int index, CString& text) const;
    int Find(const CString& name) const;
    int Find(const CString& name, const CString& library) const;

    bool GetShowLibName() const { return m_showLibName; }
    int GetPendingCount() const { return m_pending.Count(); }
    const CString& GetPreselectName() const { return m_preselectName; }
    static int m_TimedChunkSize;

    // Sorting off, the window emptied, the index position and both counts
    // reset (the grid's reset of a grid-cell combo).
    void Reset();

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    virtual void ListItemsInDesign(CDesign* design) {}
    virtual void ListItemsInLibrary(const CString& library) {}
    virtual CString FormatString(const CString& name, const CString& library) const;

    int NumberPins() const { return m_numPins; }
    void IncrementNumOfItems() { ++m_numItems; }
    void AddName(const CString& name, const CString& library);
    void AddNameToList(const CString& name, const CString& library);
    void OnTimer(UINT_PTR id);

private:
    friend void ListLibraryIntoControl(CWnd* control, const CString& library, bool showNames);

    void FillFromIndex();
    void AddToWindow(const CString& name, const CString& library);
    bool PreselectItemNow();
    void PreselectOrFirst();
    void UnformatString(const CString& text, CString& name, CString& library) const;
    void Initialise();

    bool m_showLibName = false;
    PendingItems m_pending;
    bool m_scanningAllowed = true;
    bool m_backgroundFill = false;
    CLibraryIndex m_index;
    POSITION m_indexPosition = nullptr;
    CString m_filter;
    int m_timerInterval = 10;
    LibraryNames m_libraryNames;
    int m_numPins = -1;
    int m_numItems = 0;
    int m_numMatched = 0;
    CString m_preselectName;
    UINT_PTR m_timerId = 0;
    CWildcard m_pattern;
};

extern template class CADDLESTONE_API TLibItemCombo<CClosedSmartComboBox>;

class CADDLESTONE_API CLibItemCombo : public TLibItemCombo<CClosedSmartComboBox> {
    DECLARE_DYNCREATE(CLibItemCombo)
};
