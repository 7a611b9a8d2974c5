/*
 * Builds, grows and compares boxes whose sides count as inside, so boxes that share just an edge
 * still meet.
 */
#include "platform/pellan/CBox.h"

#include <algorithm>

CBox::CBox(const CPoint& a, const CPoint& b)
    : left(std::min(a.x, b.x)), bottom(std::min(a.y, b.y)), right(std::max(a.x, b.x)), top(std::max(a.y, b.y)) {}

void CBox::Include(const CPoint& p) {
    left = std::min(left, p.x);
    bottom = std::min(bottom, p.y);
    right = std::max(right, p.x);
    top = std::max(top, p.y);
}

void CBox::Include(const CBox& other) {
    // The corners of a default empty box are the int limits; including them would stretch this box
    // to the full range.
    if (other.IsEmpty()) return;
    Include(other.BottomLeft());
    Include(other.TopRight());
}

void CBox::Inflate(int l, int b, int r, int t) {
    // Without this, a box whose right lies just below its left could grow into a non-empty one.
    if (IsEmpty()) return;
    left -= l;
    bottom -= b;
    right += r;
    top += t;
}

bool CBox::Contains(const CPoint& p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
}

int CBox::Covers(const CBox& other) const {
    if (IsEmpty() || other.IsEmpty()) return 0;
    if (other.right < left || other.left > right || other.top < bottom || other.bottom > top) return 0;
    // Tested before the reverse case, so equal boxes answer 2.
    if (other.left >= left && other.right <= right && other.bottom >= bottom && other.top <= top) return 2;
    if (left >= other.left && right <= other.right && bottom >= other.bottom && top <= other.top) return 3;
    return 1;
}
