#pragma once

#include "platform/pellan/CPoint.h"

#include <climits>

// An axis-aligned box with y growing upwards. The default box is empty
// (right < left): including a point makes it that point.
class CBox {
public:
    CBox() = default;
    CBox(int l, int b, int r, int t) : left(l), bottom(b), right(r), top(t) {}
    CBox(const CPoint& a, const CPoint& b);

    bool IsEmpty() const { return right < left || top < bottom; }
    long long Width() const { return static_cast<long long>(right) - left; }
    long long Height() const { return static_cast<long long>(top) - bottom; }
    CPoint BottomLeft() const { return CPoint(left, bottom); }
    CPoint TopRight() const { return CPoint(right, top); }

    void Include(const CPoint& p);
    void Include(const CBox& other);
    // Grows each side outwards by its amount; an empty box stays empty.
    void Inflate(int l, int b, int r, int t);
    bool Contains(const CPoint& p) const;

    // 0: the boxes do not meet; 1: they overlap without either holding the
    // other; 2: this box holds the other; 3: the other holds this one (and
    // they differ). Touching edges meet; an empty box meets nothing.
    int Covers(const CBox& other) const;

    bool operator==(const CBox&) const = default;

    int left = INT_MAX;
    int bottom = INT_MAX;
    int right = INT_MIN;
    int top = INT_MIN;

    // Turns the box by the angle about the point (CBox_rotate.cpp): the box
    // of the two turned corners, exact for quarter turns. An empty box stays
    // empty.
    void Rotate(int angle, const CPoint& about);

    // A box that encloses no area: empty, or no wider or no taller than 0.
    bool IsZeroSize() const { return IsEmpty() || Width() == 0 || Height() == 0; }
};
