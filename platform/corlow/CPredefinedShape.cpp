/*
 * Turns a kind and a few sizes into a closed outline about the origin. Set clears the shape,
 * halves the sizes and picks a helper, and the helpers send their corner points through a Builder,
 * which writes into the shape. The outlines are laid out anticlockwise, so their direction is
 * settled once, by a Reverse at the end of Set.
 */
#include "platform/corlow/CPredefinedShape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Integer halving drops the odd unit: a size of 101 gives 50, so the outline comes out 100 wide.
int Half(long v) {
    return static_cast<int>(v / 2);
}

// A polygon or a chain of lines and arcs given anticlockwise, as segments.
struct Builder {
    CShape& shape;
    bool started = false;
    void To(int x, int y, int sweep = 0) {
        if (!started) {
            shape.Start(CPoint(x, y));
            started = true;
            return;
        }
        if (sweep) shape.ArcTo(CPoint(x, y), sweep);
        else shape.LineTo(CPoint(x, y));
    }
};

void Rectangle(Builder& b, int hx, int hy) {
    b.To(-hx, -hy);
    b.To(hx, -hy);
    b.To(hx, hy);
    b.To(-hx, hy);
}

void RoundedRectangle(Builder& b, int hx, int hy, int r) {
    // With the radius held to the shorter half side, neighbouring arcs can meet but not overlap.
    // At r == hx the horizontal sides have no length, and the tests below leave them out.
    r = std::clamp(r, 0, std::min(hx, hy));
    if (r == 0) return Rectangle(b, hx, hy);
    const int q = CAngle::kQuarterTurn;
    b.To(-hx + r, -hy);
    if (hx > r) b.To(hx - r, -hy);
    b.To(hx, -hy + r, q);
    if (hy > r) b.To(hx, hy - r);
    b.To(hx - r, hy, q);
    if (hx > r) b.To(-hx + r, hy);
    b.To(-hx, hy - r, q);
    if (hy > r) b.To(-hx, -hy + r);
    b.To(-hx + r, -hy, q);
}

void Chamfered(Builder& b, int hx, int hy, int c) {
    c = std::clamp(c, 0, std::min(hx, hy));
    if (c == 0) return Rectangle(b, hx, hy);
    const int pts[8][2] = {{-hx + c, -hy}, {hx - c, -hy}, {hx, -hy + c}, {hx, hy - c},
                           {hx - c, hy},   {-hx + c, hy}, {-hx, hy - c}, {-hx, -hy + c}};
    // A leg as long as half a side makes two neighbouring points equal, as with hx = c = 20, where
    // the first two are both (0, -hy); the repeat is skipped.
    for (int i = 0; i < 8; ++i)
        if (i == 0 || pts[i][0] != pts[i - 1][0] || pts[i][1] != pts[i - 1][1]) b.To(pts[i][0], pts[i][1]);
}

void Oblong(Builder& b, int hx, int hy) {
    const int h = CAngle::kHalfTurn;
    if (hx == hy) {
        b.To(hx, 0);
        b.To(-hx, 0, h);
        b.To(hx, 0, h);
    } else if (hx > hy) {
        const int r = hy;
        b.To(-hx + r, -hy);
        b.To(hx - r, -hy);
        b.To(hx - r, hy, h);
        b.To(-hx + r, hy);
        b.To(-hx + r, -hy, h);
    } else {
        const int r = hx;
        b.To(hx, -hy + r);
        b.To(hx, hy - r);
        b.To(-hx, hy - r, h);
        b.To(-hx, -hy + r);
        b.To(hx, -hy + r, h);
    }
}

void Ellipse(Builder& b, int hx, int hy) {
    constexpr int kChords = 64;
    // Only 63 lines are drawn here; Close in Set adds the 64th, back to (hx, 0).
    for (int i = 0; i < kChords; ++i) {
        const double a = 2.0 * std::numbers::pi * i / kChords;
        b.To(static_cast<int>(std::lround(hx * std::cos(a))), static_cast<int>(std::lround(hy * std::sin(a))));
    }
}

void Cross(Builder& b, int hx, int hy, int arm) {
    // Without an arm the width is a third of the smaller full size: halves of 150 give 100, so w
    // is 50.
    const int w = Half(arm > 0 ? arm : std::min(hx, hy) * 2 / 3);
    const int ax = std::min(w, hx), ay = std::min(w, hy);
    const int pts[12][2] = {{-ax, -hy}, {ax, -hy}, {ax, -ay}, {hx, -ay}, {hx, ay},   {ax, ay},
                            {ax, hy},   {-ax, hy}, {-ax, ay}, {-hx, ay}, {-hx, -ay}, {-ax, -ay}};
    for (const auto& p : pts) b.To(p[0], p[1]);
}

} // namespace

void CPredefinedShape::Set(EPredefinedShape kind, long first, long second, long corner, bool anticlockwise) {
    DeleteAll();
    DeleteCutouts();
    m_kind = kind;
    // DeleteAll also clears the closed flag, so it is set again here, before the returns that
    // leave the outline empty.
    SetClosed(true);
    if (kind == kFreeOutline || first < 1 || second < 1) return;
    const int hx = Half(second), hy = Half(first);
    const int half = CAngle::kHalfTurn;
    Builder b{*this};
    switch (kind) {
    case kCircle:
    case kRing:
        b.To(hx, 0);
        b.To(-hx, 0, half);
        b.To(hx, 0, half);
        if (kind == kRing && corner > 0 && Half(corner) < hx) {
            CShape hole = CShape::Circle(CPoint(), Half(corner));
            if (anticlockwise) hole.Reverse(); // holes run against their outline
            AddCutout(hole);
        }
        break;
    case kSquare: Rectangle(b, hx, hx); break;
    case kRectangle: Rectangle(b, hx, hy); break;
    case kRoundedRectangle: RoundedRectangle(b, hx, hy, static_cast<int>(corner)); break;
    case kChamferedRectangle: Chamfered(b, hx, hy, static_cast<int>(corner)); break;
    case kOblong: Oblong(b, hx, hy); break;
    case kEllipse: Ellipse(b, hx, hy); break;
    case kDiamond:
        b.To(0, -hy);
        b.To(hx, 0);
        b.To(0, hy);
        b.To(-hx, 0);
        break;
    case kOctagon: {
        // The leg that makes the eight sides equal when hx == hy: for 100 it is 59, leaving
        // straight sides of 82 beside slanted ones of about 83.
        const int c = static_cast<int>(std::lround(std::min(hx, hy) * 2 / (2.0 + std::numbers::sqrt2)));
        Chamfered(b, hx, hy, c);
        break;
    }
    case kCross: Cross(b, hx, hy, static_cast<int>(corner)); break;
    default: return;
    }
    Close();
    if (!anticlockwise) Reverse();
}
