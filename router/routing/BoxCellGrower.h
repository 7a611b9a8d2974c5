#pragma once

#include "router/routing/CellGrower.h"
#include "router/geometry/AxisBox.h"

#include <array>
#include <optional>
#include <vector>

namespace marrowick::routing {

class BoxCellGrower;
class GrowingCell;

// One touching or overlapping object of the tree, as a piece of the cell's
// box: where the piece begins and ends when the border of the box is walked
// counter-clockwise from the lower-left corner (sides 0 bottom, 1 right,
// 2 top, 3 left; -1 when no side fits).
class BoxGrowthCandidate {
public:
    // Computes the sides; marks the sides of the record that the piece
    // touches (not only in a corner).
    BoxGrowthCandidate(BoxCellGrower& record, const geometry::AxisBox& obstacleShape, const geometry::AxisBox& piece);

    const geometry::AxisBox& obstacleShape() const { return obstacleShape_; }
    const geometry::AxisBox& piece() const { return piece_; }
    int startSide() const { return startSide_; }
    int endSide() const { return endSide_; }

    // Counter-clockwise order around the box: start side, start position,
    // the number of corners wrapped, end position. The difference, not just
    // its sign.
    std::int64_t compareTo(const BoxGrowthCandidate& other) const;

private:
    geometry::AxisBox obstacleShape_;
    geometry::AxisBox piece_;
    int startSide_ = -1;
    int endSide_ = -1;
};

// The cell grower of orthogonal search trees: cells are axis boxes. An
// instance is the growth record of one completion.
class BoxCellGrower : public CellGrower {
public:
    // Completes a growing cell into a new completed cell, or gives an
    // obstacle cell its portals (the result is then the obstacle cell);
    // null (diagnostic line) when the cell cannot be wired.
    static RouteCell* complete(RouteCell& cell, CellHost& host);

    // The steps of complete, in their order of use.
    // The record of the cell's box with everything the tree finds touching
    // it: links, doors and candidates. None (diagnostic line) for a shape
    // that is no box or a cell of another kind.
    static std::optional<BoxCellGrower> buildCell(RouteCell& cell, CellHost& host, int id);
    // Tries once to enlarge a growing source over its first free side;
    // true when the source cell took a larger shape.
    bool tryEnlarge(CellHost& host);
    void addCandidate(const geometry::AxisBox& obstacleShape, const geometry::AxisBox& piece);
    // Growing cells beyond the free stretches of the border.
    void addGrowingNeighbours(CellHost& host);
    void addGapCell(CellHost& host, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Four growing cells around an obstacle cell that nothing touches.
    static void growAroundIsolatedObstacle(ObstacleCell& cell, CellHost& host);
    // The box with the side moved out to the coordinate limit.
    static geometry::AxisBox extendSide(const geometry::AxisBox& box, int side);

    BoxCellGrower(RouteCell& sourceCell, RouteCell& newCell);

    const geometry::AxisBox& box() const { return box_; }
    RouteCell& newCell() const { return *newCell_; }
    RouteCell& sourceCell() const { return *sourceCell_; }
    // In the candidates' order.
    const std::vector<BoxGrowthCandidate>& candidates() const { return candidates_; }
    const std::array<bool, 4>& sideTouched() const { return sideTouched_; }
    bool fromObstacle() const { return fromObstacle_; }

private:
    friend class BoxGrowthCandidate;

    // The one region of a gap on one side, or the corner region(s) of a gap
    // that wraps the corner that begins c's start side.
    void addSideGap(CellHost& host, const BoxGrowthCandidate& prev, const BoxGrowthCandidate& c);
    void addCornerGap(CellHost& host, const BoxGrowthCandidate& prev, const BoxGrowthCandidate& c);
    // The regions beyond the whole border but the one piece.
    void addRingGap(CellHost& host, const BoxGrowthCandidate& c);

    geometry::AxisBox box_;
    RouteCell* newCell_;
    std::vector<BoxGrowthCandidate> candidates_;
    RouteCell* sourceCell_;
    std::array<bool, 4> sideTouched_{};
    bool fromObstacle_;
};

} // namespace marrowick::routing
