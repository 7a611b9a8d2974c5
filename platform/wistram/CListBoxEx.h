#pragma once

#include "platform/mfc/CListBox.h"

// The suite's list box: a CListBox that keeps its horizontal scroll extent
// as wide as its longest text.
class CListBoxEx : public CListBox {
    DECLARE_DYNAMIC(CListBoxEx)
public:
    // The extent in characters of the longest text (no-data lists: 0, their
    // texts are not walked).
    void UpdateHorizontalExtent();
    int GetHorizontalExtent() const { return m_horizontalExtent; }

private:
    int m_horizontalExtent = 0;
};
