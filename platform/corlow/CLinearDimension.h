#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/pellan/CPoint.h"

class CLayer;
class CTextStyle;

// A linear dimension of a board between two points: its line widths (the
// dimension line and the extension lines), its text style, its layer and
// the host's kind numbers of its direction and arrows.
class CLinearDimension : public CDesignItem {
public:
    CPoint from;
    CPoint to;
    int lineWidth = 0;
    int extensionWidth = 0;
    const CTextStyle* textStyle = nullptr;
    CLayer* layer = nullptr;
    int direction = 0;
    int arrows = 0;
};
