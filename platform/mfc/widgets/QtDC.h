/*
 * Declares a drawing context that borrows a painter, which has to outlive it, and remembers the
 * settings its setters return.
 */
#pragma once

#include "platform/mfc/CDC.h"

class QPainter;

// The drawing calls of owner-drawn controls over a QPainter.
class QtDC : public CDC {
public:
    explicit QtDC(QPainter& painter) : m_painter(painter) {}
    void FillSolidRect(const CRect& rect, COLORREF colour) override;
    COLORREF SetTextColor(COLORREF colour) override;
    int SetBkMode(int mode) override;
    int DrawText(const CString& text, const CRect& rect, UINT format) override;
    COLORREF SetBkColor(COLORREF colour) override;

private:
    QPainter& m_painter;
    // These starting values are what the first call of each setter returns; the constructor does
    // not apply them to the painter.
    COLORREF m_textColour = 0;
    int m_bkMode = OPAQUE;
    COLORREF m_bkColour = RGB(255, 255, 255);
};
