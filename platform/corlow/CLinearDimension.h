#pragma once

#include "platform/corlow/CBoardItems.h"
#include "platform/pellan/CPoint.h"

class CLayer;
class CTextStyle;

// A linear dimension of a board between two points: its line widths (the
// dimension line and the extension lines), its text style, its layer and
// the host's kind numbers of its direction and arrows. Its two points are
// from and to; its kind is the dimension's (dimensionKind).
class CLinearDimension : public CDimension {
public:
    CPoint from;
    CPoint to;
    int lineWidth = 0;
    int extensionWidth = 0;
    const CTextStyle* textStyle = nullptr;
    CLayer* layer = nullptr;
    int direction = 0;
    int arrows = 0;

    CPoint GetStartPoint() const override { return from; }
    CPoint GetEndPoint() const override { return to; }
    void SetStartPoint(const CPoint& point) override { from = point; }
    void SetEndPoint(const CPoint& point) override { to = point; }
    // How far the dimension line stands off the end point across the
    // measuring direction.
    int GetArrowOffset() const { return m_arrowOffset; }
    void SetArrowOffset(int offset) { m_arrowOffset = offset; }

private:
    int m_arrowOffset = 0;
};
