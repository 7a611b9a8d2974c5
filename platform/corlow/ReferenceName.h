#pragma once

#include "platform/mfc/CString.h"

class CDesignItem;

// The name by which manufacturing output and models refer to an item: a
// component's pad "<component>-<pad>", a free pad "Pad <name>", a via, track
// or copper by its kind and net ("Track GND"), a placed footprint or its
// drawing by the component's name, a drawing "Shape", a text "Text", a
// mounting hole "Hole"; an item of another kind by nothing.
CString GetReferenceName(const CDesignItem* item);
