#pragma once

#include "platform/corlow/CShape.h"

#include <functional>

// Outlines carried through a rigid motion of the plane: every end point
// goes through the map; mirrored says that the map turns the plane over,
// so arcs change direction.
void TransformShape(CShape& shape, const std::function<CPoint(const CPoint&)>& map, bool mirrored);
void ShiftShape(CShape& shape, const CPoint& offset);
