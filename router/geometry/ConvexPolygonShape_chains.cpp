/*
 * Cuts a line chain at the border of a convex shape and keeps what runs outside. borderCrossings
 * lists the crossings in chain order, and piecesOutside joins neighbouring crossings into pieces,
 * so it depends on that order.
 */
#include "router/geometry/ConvexPolygonShape.h"

#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"

namespace marrowick::geometry {

std::vector<std::array<int, 2>> ConvexPolygonShape::borderCrossings(const LineChain& chain) const {
    std::vector<std::array<int, 2>> crossings;
    std::span<const Line> lines(chain.lines());
    // Segment k lies on line k between its neighbours, so the first and last line, which only
    // bound the chain, have no segment of their own.
    for (int k = 1; k + 1 < chain.lineCount(); ++k) {
        std::optional<LinePiece> segment = LinePiece::fromPolyline(lines, k);
        if (!segment) continue;
        for (int border : segment->borderIntersections(*this)) {
            std::array<int, 2> pair{k, border};
            if (crossings.empty() || crossings.back() != pair) crossings.push_back(pair);
        }
    }
    return crossings;
}

std::optional<std::vector<LineChainPtr>> ConvexPolygonShape::piecesOutside(const LineChain& chain) const {
    std::vector<LineChainPtr> pieces;
    if (chain.isEmpty()) return pieces;
    std::vector<std::array<int, 2>> crossings = borderCrossings(chain);
    if (crossings.empty()) {
        // Without a crossing the first corner decides for the whole chain; a corner on the border
        // does not count as inside.
        if (!containsInside(chain.firstCorner())) {
            // lock gives null for a chain that no shared_ptr owns, and then a copy is returned.
            LineChainPtr whole = chain.weak_from_this().lock();
            pieces.push_back(whole ? whole : std::make_shared<const LineChain>(chain));
        }
        return pieces;
    }
    const std::vector<Line>& lines = chain.lines();
    // A piece runs from a crossing (or the start) to the next crossing (or
    // the end); the crossed border lines cut it off.
    auto addPiece = [&](std::optional<Line> start, int from, int to, std::optional<Line> end) {
        std::vector<Line> pieceLines;
        if (start) pieceLines.push_back(*start);
        for (int k = from; k <= to; ++k) pieceLines.push_back(lines[static_cast<std::size_t>(k)]);
        if (end) pieceLines.push_back(*end);
        auto piece = LineChain::create(std::move(pieceLines));
        if (piece->isEmpty()) return;
        // Pieces that start inside are dropped: test the middle of the
        // piece's first segment.
        RealPoint middle = piece->floatCorner(0).midpoint(piece->floatCorner(1));
        if (containsInside(middle)) return;
        pieces.push_back(std::move(piece));
    };
    addPiece(std::nullopt, 0, crossings.front()[0], borderLine(crossings.front()[1]));
    for (std::size_t c = 1; c < crossings.size(); ++c)
        addPiece(borderLine(crossings[c - 1][1]), crossings[c - 1][0], crossings[c][0], borderLine(crossings[c][1]));
    addPiece(borderLine(crossings.back()[1]), crossings.back()[0], chain.lineCount() - 1, std::nullopt);
    return pieces;
}

} // namespace marrowick::geometry
