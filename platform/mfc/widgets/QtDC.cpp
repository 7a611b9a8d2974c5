/*
 * Carries out the drawing calls on a QPainter, converting colours and rectangles on the way. Text
 * colour, background colour and background mode are also kept in members, since each setter has to
 * return the previous value.
 */
#include "platform/mfc/widgets/QtDC.h"

#include <QPainter>

namespace {
QColor ToQColor(COLORREF colour) { return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }
QRect ToQRect(const CRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }
} // namespace

void QtDC::FillSolidRect(const CRect& rect, COLORREF colour) { m_painter.fillRect(ToQRect(rect), ToQColor(colour)); }

COLORREF QtDC::SetTextColor(COLORREF colour) {
    const COLORREF previous = m_textColour;
    m_textColour = colour;
    m_painter.setPen(ToQColor(colour));
    return previous;
}

int QtDC::SetBkMode(int mode) {
    const int previous = m_bkMode;
    m_bkMode = mode;
    // Any mode other than TRANSPARENT is drawn as opaque.
    m_painter.setBackgroundMode(mode == TRANSPARENT ? Qt::TransparentMode : Qt::OpaqueMode);
    return previous;
}

// Returns the height of the text in both cases; with DT_CALCRECT it measures and draws nothing.
// Text is left-aligned, and at the top unless DT_VCENTER is given.
int QtDC::DrawText(const CString& text, const CRect& rect, UINT format) {
    int flags = Qt::AlignLeft;
    flags |= (format & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    if (format & DT_SINGLELINE) flags |= Qt::TextSingleLine;
    // Without DT_NOPREFIX an '&' would mark a mnemonic; Qt's drawText never
    // does, so both forms draw the text as it is.
    QRect bounds;
    if (format & DT_CALCRECT) return m_painter.boundingRect(ToQRect(rect), flags, QString::fromStdString(text.str())).height();
    m_painter.drawText(ToQRect(rect), flags, QString::fromStdString(text.str()), &bounds);
    return bounds.height();
}

COLORREF QtDC::SetBkColor(COLORREF colour) {
    const COLORREF previous = m_bkColour;
    m_bkColour = colour;
    m_painter.setBackground(ToQColor(colour));
    return previous;
}
