#pragma once

#include "router/routing/CellGrower.h"
#include "router/geometry/OctagonBox.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::routing {

class GrowingCell;
class OctagonCellGrower;

// One touching or overlapping object of the tree, as a piece of the cell's
// octagon, with the sides 0..7 of the octagon on which it begins and ends
// counter-clockwise (-1 when none fits).
class OctagonGrowthCandidate {
public:
    // Computes the sides; marks the sides of the record that the piece
    // touches beyond a corner.
    OctagonGrowthCandidate(OctagonCellGrower& record, const geometry::OctagonBox& piece);

    const geometry::OctagonBox& piece() const { return piece_; }
    int startSide() const { return startSide_; }
    int endSide() const { return endSide_; }

    // Counter-clockwise order around the octagon, as for boxes with eight
    // sides; the difference, not just its sign.
    std::int64_t compareTo(const OctagonGrowthCandidate& other) const;

private:
    geometry::OctagonBox piece_;
    int startSide_ = -1;
    int endSide_ = -1;
};

// The cell grower of diagonal search trees: cells are octagons with
// horizontal, vertical and diagonal sides (0 bottom, 1 lower right, 2 right,
// 3 upper right, 4 top, 5 upper left, 6 left, 7 lower left). An instance is
// the growth record of one completion.
class OctagonCellGrower : public CellGrower {
public:
    // As BoxCellGrower::complete, with octagons.
    static RouteCell* complete(RouteCell& cell, CellHost& host);

    void addCandidate(const geometry::OctagonBox& piece);
    void addGrowingNeighbours(CellHost& host);
    // The region of the eight bounds (in octagon order), normalised, when
    // it has area.
    void addGapCell(CellHost& host, const std::array<std::int32_t, 8>& bounds);
    // A growing cell beyond each side from..to (counter-clockwise, both
    // included) that is longer than a point.
    void growAroundIsolatedObstacle(CellHost& host, int fromSide, int toSide);
    // The octagon with the bound of every side not touched moved out to the
    // coordinate limit, normalised.
    static geometry::OctagonBox extendFreeSides(const std::array<bool, 8>& sideTouched,
                                                const geometry::OctagonBox& octagon);

    OctagonCellGrower(RouteCell& sourceCell, RouteCell& newCell);

    const geometry::OctagonBox& octagon() const { return octagon_; }
    RouteCell& newCell() const { return *newCell_; }
    RouteCell& sourceCell() const { return *sourceCell_; }
    const std::vector<OctagonGrowthCandidate>& candidates() const { return candidates_; }
    const std::array<bool, 8>& sideTouched() const { return sideTouched_; }

private:
    friend class OctagonGrowthCandidate;

    // The gap regions between the end of prev and the start of c of an
    // obstacle cell (or around a single piece), and the whole free sides
    // between them.
    void addObstacleGap(CellHost& host, const OctagonGrowthCandidate& prev, const OctagonGrowthCandidate& c);
    // growAroundIsolatedObstacle for any source cell.
    void growBeyondSides(CellHost& host, int fromSide, int toSide);
    // What the build does with a hit of the tree: a door into an item of
    // the net, an overlap of an obstacle cell, a link to what touches the
    // cell along more than a point; and the piece of the octagon.
    struct ScannedHit {
        enum class Kind : unsigned char { NONE, DOOR, OVERLAP, LINK };
        Kind kind = Kind::NONE;
        geometry::OctagonBox piece;
    };
    // The first half of the build: the pieces, the candidates and the sides
    // touched. False (with a diagnostic line) when a tree object has no
    // shape.
    bool scanHits(CellHost& host, std::span<const geometry::TreeSearchHit> hits, std::vector<ScannedHit>& scanned);
    // The second half, once the new cell is made: its doors and links.
    void joinHits(CellHost& host, std::span<const geometry::TreeSearchHit> hits,
                  const std::vector<ScannedHit>& scanned);
    // Whether the growing source cell grows over its free sides (it may
    // keep overlapping the completed cell it overlaps most), before the new
    // cell is made.
    bool tryEnlarge(CellHost& host, std::span<const geometry::TreeSearchHit> hits,
                    const std::vector<ScannedHit>& scanned);
    // Whether there is a gap between prev and c.
    bool hasGap(const OctagonGrowthCandidate& prev, const OctagonGrowthCandidate& c) const;
    // The one gap region of a completed growing cell between prev and c.
    std::array<std::int32_t, 8> gapRegion(const OctagonGrowthCandidate& prev, const OctagonGrowthCandidate& c) const;
    // The board's box as an octagon.
    std::array<std::int32_t, 8> boardBounds(CellHost& host) const;

    geometry::OctagonBox octagon_;
    RouteCell* newCell_;
    std::vector<OctagonGrowthCandidate> candidates_;
    RouteCell* sourceCell_;
    std::array<bool, 8> sideTouched_{};
};

} // namespace marrowick::routing
