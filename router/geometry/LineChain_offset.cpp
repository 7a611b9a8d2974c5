#include "router/geometry/LineChain.h"

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <string>

namespace marrowick::geometry {

namespace {

IntegerVector vectorOf(const Line& l) { return l.b().differenceBy(l.a()); }

// The line moved by w to its right (outward for a border that keeps the
// segment on its left).
Line outward(const Line& l, int w) { return l.translate(-static_cast<double>(w)); }

Line orientedOutward(const Line& l, LineSide turn, int w) {
    return turn == LineSide::LEFT ? outward(l, w) : outward(l.opposite(), w);
}

} // namespace

// The segment on carrier line i (from corner i - 1 to corner i) widened by w
// on both sides and cut off w beyond its ends, across the neighbouring lines.
ConvexPolygonShapePtr LineChain::segmentOffsetShape(int w, int i) const {
    const Line& before = lines_[static_cast<std::size_t>(i - 1)];
    const Line& carrier = lines_[static_cast<std::size_t>(i)];
    const Line& after = lines_[static_cast<std::size_t>(i + 1)];
    const LineSide endTurn = vectorOf(after).sideOf(vectorOf(carrier));
    const LineSide startTurn = vectorOf(carrier).sideOf(vectorOf(before));

    const Line right = outward(carrier, w);
    const Line left = outward(carrier.opposite(), w);
    const Line endCut = orientedOutward(after, endTurn, w);
    const Line startCut = orientedOutward(before, startTurn, w);
    std::vector<Line> border{right, endCut, left, startCut};

    // At sharp bends the end cut reaches far beyond the corner; a following
    // line turning the same way within reach cuts it back.
    const double reach = 2.0 * static_cast<double>(w) * static_cast<double>(w);
    const int n = lineCount();
    // The exact corners of the whole chain are worked out on first use, and
    // most segments have no cutting line to test them against.
    auto addIfCutting = [&](const Line& cut, const RealPoint& tip) {
        if (cut.sideOf(tip) != LineSide::LEFT) return;
        const std::vector<Point>& exact = corners();
        if (cut.sideOf(exact[static_cast<std::size_t>(i - 1)]) == LineSide::RIGHT &&
            cut.sideOf(exact[static_cast<std::size_t>(i)]) == LineSide::RIGHT)
            border.push_back(cut);
    };
    const RealPoint endTip = endCut.intersectionApprox(endTurn == LineSide::LEFT ? left : right);
    for (int j = i + 2; j < n - 1; ++j) {
        if (floatCorners_[static_cast<std::size_t>(j - 1)].distanceSquare(floatCorners_[static_cast<std::size_t>(i)]) >
            reach)
            break;
        const Line& lj = lines_[static_cast<std::size_t>(j)];
        LineSide turn = vectorOf(lj).sideOf(vectorOf(lines_[static_cast<std::size_t>(j - 1)]));
        if (turn != endTurn) break;
        addIfCutting(orientedOutward(lj, turn, w), endTip);
    }
    const RealPoint startTip = startCut.intersectionApprox(startTurn == LineSide::LEFT ? left : right);
    for (int j = i - 2; j > 0; --j) {
        if (floatCorners_[static_cast<std::size_t>(j)].distanceSquare(floatCorners_[static_cast<std::size_t>(i - 1)]) >
            reach)
            break;
        const Line& lj = lines_[static_cast<std::size_t>(j)];
        LineSide turn = vectorOf(lines_[static_cast<std::size_t>(j + 1)]).sideOf(vectorOf(lj));
        if (turn != startTurn) break;
        addIfCutting(orientedOutward(lj, turn, w), startTip);
    }

    // Clip to the segment's own extent plus w. Octilinear shapes meet the
    // octagon bound by bound; others take its lines into one normalisation.
    const OctagonBox extent = boundingOctagon(i - 1, i).enlarged(w);
    ConvexPolygonShapePtr result;
    if (std::all_of(border.begin(), border.end(), [](const Line& l) { return l.isOctilinear(); }) ||
        extent.isEmpty()) {
        result = extent.intersectionSimplified(*ConvexPolygonShape::fromBorderLinesSimplified(std::move(border)));
    } else {
        for (int k = 0; k < extent.borderLineCount(); ++k) border.push_back(extent.borderLine(k));
        result = ConvexPolygonShape::fromBorderLinesSimplified(std::move(border));
    }
    if (result->isEmpty())
        Diagnostics::line("geometry: line chain offset shape of segment " + std::to_string(i - 1) + " is empty");
    return result;
}

} // namespace marrowick::geometry
