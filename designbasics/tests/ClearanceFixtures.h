/*
 * Short builders for rectangles, discs and copper with cut-outs, so that a test can state its
 * geometry as plain integers.
 */
#pragma once

// Outlines and board items for the nearest-point tests.

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CCommonShape.h"

#include <initializer_list>

namespace clearance_fixture {

inline CShape RectShape(int l, int b, int r, int t) {
    return CShape(CBox(l, b, r, t));
}

inline CCommonShape Copper(int l, int b, int r, int t, std::initializer_list<CBox> holes = {}) {
    CCommonShape copper{CBoundaryShape(RectShape(l, b, r, t))};
    for (const CBox& h : holes) copper.AddCutout(CShape(h));
    return copper;
}

inline CBoundaryShape Disc(int x, int y, int radius) {
    return CBoundaryShape(CShape::Circle(CPoint(x, y), radius));
}

inline CBoundaryShape Rect(int l, int b, int r, int t) {
    return CBoundaryShape(RectShape(l, b, r, t));
}

// A grid of square cut-outs of the size, pitch apart, in the copper.
inline CCommonShape CopperWithHoles(int count, int size, int pitch) {
    // The row count rounds up: 45 holes give (45 + 19) / 20 = 3 rows. Hole 20 starts the second
    // row at x = pitch, y = 2 * pitch. The extra pitch in the outline leaves a margin past the
    // last hole, so size must stay below pitch to keep holes apart and inside the copper.
    const int perRow = 20;
    const int rows = (count + perRow - 1) / perRow;
    CCommonShape copper{CBoundaryShape(RectShape(0, 0, perRow * pitch + pitch, rows * pitch + pitch))};
    for (int i = 0; i < count; ++i) {
        const int x = pitch + (i % perRow) * pitch, y = pitch + (i / perRow) * pitch;
        copper.AddCutout(CShape(CBox(x, y, x + size, y + size)));
    }
    return copper;
}

} // namespace clearance_fixture
