/*
 * Measures the longest text only when UpdateHorizontalExtent is called, so call it again after the
 * texts change.
 */
#include "platform/wistram/CListBoxEx.h"

IMPLEMENT_DYNAMIC(CListBoxEx, CListBox)

void CListBoxEx::UpdateHorizontalExtent() {
    int widest = 0;
    if (!IsNoData()) {
        CString text;
        for (int i = 0; i < GetCount(); ++i)
            if (GetText(i, text) > widest) widest = text.GetLength();
    }
    m_horizontalExtent = widest;
}
