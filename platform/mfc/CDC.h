#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/Colours.h"
#include "platform/mfc/WinTypes.h"

// A rectangle of a window, in pixels; right and bottom are outside it.
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

// The drawing calls that owner-drawn controls make. A view implements it
// over its painter (the widgets target over QPainter); tests record calls.
class CDC {
public:
    virtual ~CDC() = default;
    virtual void FillSolidRect(const CRect& rect, COLORREF colour) = 0;
    virtual COLORREF SetTextColor(COLORREF colour) = 0;
    virtual int SetBkMode(int mode) = 0;
    virtual int DrawText(const CString& text, const CRect& rect, UINT format) = 0;
    // The colour behind text drawn in the opaque mode; the previous one.
    virtual COLORREF SetBkColor(COLORREF colour) { return 0; }
};

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr UINT DT_VCENTER = 0x0004;
inline constexpr UINT DT_SINGLELINE = 0x0020;
inline constexpr UINT DT_NOPREFIX = 0x0800;

inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;

// The system colours of the four elements above (white, black, a blue
// highlight with white text); others are black.
COLORREF GetSysColor(int element);

// What WM_DRAWITEM hands an owner-drawn control about one item.
struct DRAWITEMSTRUCT {
    UINT itemID = 0;      // the item; (UINT)-1 for an empty list
    UINT itemAction = 0;  // ODA_
    UINT itemState = 0;   // ODS_
    CDC* hDC = nullptr;
    CRect rcItem;
};

inline constexpr UINT DT_CALCRECT = 0x0400;
inline constexpr UINT DT_NOCLIP = 0x0100;
