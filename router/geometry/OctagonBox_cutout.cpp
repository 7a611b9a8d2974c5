#include "router/geometry/OctagonBox.h"

#include "router/geometry/AxisBox.h"
#include "router/geometry/LineBoundedShape.h"

#include <algorithm>

namespace marrowick::geometry {

namespace {

using M = IntegerMath;

// Bounds in constructor order: minX, minY, maxX, maxY, minDiff, maxDiff,
// minSum, maxSum.
using Bounds = std::array<std::int32_t, 8>;

OctagonBox octagonOf(const Bounds& b) { return OctagonBox(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]); }

// The quarter turn (x, y) -> (-y, x): piece k of a cut-out becomes piece k + 2.
Bounds turn(const Bounds& b) {
    return {M::wrapNeg(b[3]), b[0], M::wrapNeg(b[1]), b[2], M::wrapNeg(b[7]), M::wrapNeg(b[6]), b[4], b[5]};
}

// The mirror (x, y) -> (-y, -x): piece k of a cut-out becomes piece 6 - k.
Bounds mirror(const Bounds& b) {
    return {M::wrapNeg(b[3]), M::wrapNeg(b[2]), M::wrapNeg(b[1]), M::wrapNeg(b[0]),
            b[4], b[5], M::wrapNeg(b[7]), M::wrapNeg(b[6])};
}

Bounds apply(Bounds b, int turns, bool mirrored) {
    for (int k = 0; k < turns; ++k) b = turn(b);
    if (mirrored) b = mirror(b);
    return b;
}

Bounds undo(Bounds b, int turns, bool mirrored) {
    if (mirrored) b = mirror(b);
    for (int k = 0; k < (4 - turns) % 4; ++k) b = turn(b);
    return b;
}

// The corner region shared by the left strip `strip` and the upper-left
// diagonal piece `diagonal` moves to the strip when the diagonal piece is
// thinner across the corner than the strip.
void settleCanonicalCorner(Bounds& strip, Bounds& diagonal) {
    OctagonBox a = octagonOf(strip);
    OctagonBox b = octagonOf(diagonal);
    std::int64_t width = static_cast<std::int64_t>(a.maxX()) - a.leftXAt(a.maxY());
    std::int64_t height = static_cast<std::int64_t>(b.topYAt(a.maxX())) - b.minY();
    if (height >= width) return;
    strip = OctagonBox(std::min(a.minX(), b.minX()), a.minY(), a.maxX(), b.maxY(), b.minDiff(), a.maxDiff(),
                       a.minSum(), b.maxSum())
                .normalize()
                .bounds();
    diagonal = OctagonBox(a.maxX(), b.minY(), b.maxX(), b.maxY(), b.minDiff(), b.maxDiff(), b.minSum(), b.maxSum())
                   .normalize()
                   .bounds();
}

} // namespace

// Eight pieces of shape beyond the border lines of the common octagon I,
// the strips beyond the diagonal lines bounded by axis-parallel lines through
// the ends of that line; then every corner region of I goes to the thicker
// of its two pieces.
std::array<OctagonBox, 8> OctagonBox::cutoutPieces(const OctagonBox& shape) const {
    const OctagonBox& s = shape;
    OctagonBox in = intersection(s);
    using W = IntegerMath;
    const std::int32_t c0x = W::wrapSub(in.minSum_, in.minY_), c7y = W::wrapSub(in.minSum_, in.minX_);
    const std::int32_t c1x = W::wrapAdd(in.maxDiff_, in.minY_), c2y = W::wrapSub(in.maxX_, in.maxDiff_);
    const std::int32_t c3y = W::wrapSub(in.maxSum_, in.maxX_), c4x = W::wrapSub(in.maxSum_, in.maxY_);
    const std::int32_t c5x = W::wrapAdd(in.minDiff_, in.maxY_), c6y = W::wrapSub(in.minX_, in.minDiff_);
    Bounds base = s.bounds();
    std::array<Bounds, 8> pieces;
    pieces.fill(base);
    auto set = [&](int k, std::initializer_list<std::pair<int, std::int32_t>> values) {
        for (auto [index, value] : values) pieces[static_cast<std::size_t>(k)][static_cast<std::size_t>(index)] = value;
    };
    enum { MIN_X, MIN_Y, MAX_X, MAX_Y, MIN_DIFF, MAX_DIFF, MIN_SUM, MAX_SUM };
    set(0, {{MIN_X, s.minX_}, {MIN_Y, c7y}, {MAX_X, in.minX_}, {MAX_Y, c6y}});
    set(1, {{MAX_X, c0x}, {MAX_Y, c7y}, {MAX_SUM, in.minSum_}});
    set(2, {{MIN_X, c0x}, {MAX_X, c1x}, {MAX_Y, in.minY_}});
    set(3, {{MIN_X, c1x}, {MAX_Y, c2y}, {MIN_DIFF, in.maxDiff_}});
    set(4, {{MIN_X, in.maxX_}, {MIN_Y, c2y}, {MAX_Y, c3y}});
    set(5, {{MIN_X, c4x}, {MIN_Y, c3y}, {MIN_SUM, in.maxSum_}});
    set(6, {{MIN_X, c5x}, {MIN_Y, in.maxY_}, {MAX_X, c4x}});
    set(7, {{MAX_X, c5x}, {MIN_Y, c6y}, {MAX_DIFF, in.minDiff_}});
    for (Bounds& piece : pieces) piece = octagonOf(piece).normalize().bounds();

    // The corners in the order of the piece pairs (0, 7), (7, 6), ..., (1, 0).
    // Each pair is turned (and mirrored when the diagonal piece comes first)
    // onto the pair of the left strip and the upper-left diagonal piece.
    const Bounds empty = EMPTY.bounds();
    for (int first = 0; first < 8; ++first) {
        int a = (8 - first) % 8;
        int b = (a + 7) % 8;
        if (pieces[static_cast<std::size_t>(a)] == empty || pieces[static_cast<std::size_t>(b)] == empty) continue;
        bool stripFirst = a % 2 == 0;
        int strip = stripFirst ? a : b;
        int diagonal = stripFirst ? b : a;
        // Turns that bring the strip to the left (piece 0), or, mirrored, the
        // diagonal piece to the upper left (piece 7).
        int turns = stripFirst ? ((8 - strip) / 2) % 4 : ((7 - diagonal) / 2) % 4;
        bool mirrored = !stripFirst;
        Bounds s1 = apply(pieces[static_cast<std::size_t>(strip)], turns, mirrored);
        Bounds d1 = apply(pieces[static_cast<std::size_t>(diagonal)], turns, mirrored);
        settleCanonicalCorner(s1, d1);
        pieces[static_cast<std::size_t>(strip)] = s1 == empty ? empty : undo(s1, turns, mirrored);
        pieces[static_cast<std::size_t>(diagonal)] = d1 == empty ? empty : undo(d1, turns, mirrored);
    }

    std::array<OctagonBox, 8> result;
    for (std::size_t k = 0; k < 8; ++k) result[k] = octagonOf(pieces[k]);
    return result;
}

std::vector<ConvexPolygonShapePtr> OctagonBox::cutout(const ConvexPolygonShape& cutter) const {
    return cutter.cutoutOctagon(*this);
}

std::vector<ConvexPolygonShapePtr> OctagonBox::cutoutBox(const AxisBox& shape) const {
    return cutoutOctagon(shape.toOctagon());
}

std::vector<ConvexPolygonShapePtr> OctagonBox::cutoutOctagon(const OctagonBox& shape) const {
    OctagonBox in = intersection(shape);
    if (isEmpty() || in.dimension() < dimension()) return {shape.sharedConvex()};
    std::vector<ConvexPolygonShapePtr> result;
    result.reserve(8);
    for (const OctagonBox& piece : cutoutPieces(shape)) result.push_back(std::make_shared<const OctagonBox>(piece));
    return result;
}

std::vector<ConvexPolygonShapePtr> OctagonBox::cutoutLineBounded(const LineBoundedShape& shape) const {
    return toLineBoundedShape()->cutoutPieces(shape);
}

} // namespace marrowick::geometry
