#pragma once

#include "platform/corlow/CShape.h"

class CLayer;

// An outline on a layer (none for outlines that belong to no layer), drawn
// open or filled: coppers, drawing, board outline pieces and areas.
class CLayerShape : public CShape {
public:
    CLayer* layer = nullptr;
    bool filled = false;
};
