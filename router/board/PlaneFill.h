#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace marrowick::geometry {
class Shape;
}

namespace marrowick::board {

class BoardItem;
class CopperArea;
class DrilledItem;

// The copper that a copper area really holds once the host pours it: its
// outline, within the board's outline clear of the edge, minus every item of another net on its layer grown by the pour
// clearance, minus the keepouts and the areas of other nets poured before
// it (grown the same), and minus a ring of the thermal gap round
// each pin of its own net, without necks narrower than the minimum copper
// width. The pour falls apart where foreign traces cut it;
// items of the area's net join only where they touch the same piece, a pin
// through the spokes across its ring: every piece a spoke reaches, so a pin
// between two pieces joins them.
//
// The pour is computed tile by tile over a fixed grid of the area's box,
// each tile a little larger than its cell so that neighbours overlap; the
// pieces are the groups of tile polygons that overlap, numbered as a pour in
// one go numbers them (by the lower left corner of their box). A tile's
// polygons depend only on the items near it, taken in id order, so after a
// change (the search trees' change record) only the tiles near it are
// poured again, and the fill is the one a new fill computes. A tile poured
// from the same copper before, by this fill or by the fill of a copy of the
// board, is taken from the memo the fills share instead of poured again.
//
// Queried from const board code on several reader threads: every use holds
// the mutex. The memo is shared with the fills of copies on other threads
// and has a mutex of its own.
class PlaneFill {
public:
    // The host pours a plane with a clearance and thermal gap of its own,
    // which the design file does not carry; both are commonly about twice
    // the board's clearance rule or more. The pour is computed on the safe
    // side: a pin on a piece that may be cut off is routed.
    static constexpr double POUR_CLEARANCE_FACTOR = 2.0;
    static constexpr double THERMAL_GAP_FACTOR = 2.5;
    // The host also drops every neck of the pour narrower than its minimum
    // copper width (about the clearance rule, up to 1.2 times it): copper
    // between two rows of pins of another net often goes so. The pour is
    // computed shrunk by half that width, which parts the pieces where such
    // a neck joined them, and items are tested grown by the same.
    static constexpr double MIN_WIDTH_FACTOR = 1.2;

    // Tiles per side of the area's box: small tiles make a change cheap to
    // pour again, many tiles make joining them dearer.
    static constexpr int TILES_PER_SIDE = 12;

    // One tile per side pours the area in one go.
    explicit PlaneFill(int tilesPerSide = TILES_PER_SIDE);
    PlaneFill(const PlaneFill&) = delete;
    PlaneFill& operator=(const PlaneFill&) = delete;
    ~PlaneFill();

    // The pieces of the pour the item's copper on the area's layer touches,
    // ascending.
    std::vector<int> piecesTouching(const CopperArea& area, const BoardItem& item);
    // The pieces a disc of the radius at the point touches.
    std::vector<int> piecesTouchingDisc(const CopperArea& area, const geometry::Point& point, double radius);
    int pieceCount(const CopperArea& area);
    // A point of the convex region on one of the pieces (ascending; all when
    // empty), inside the copper the pour keeps there: the centre of the
    // largest overlap, or a point on it where that centre falls outside.
    std::optional<geometry::RealPoint> pointOnPieces(const CopperArea& area, const geometry::Shape& region,
                                                     const std::vector<int>& pieces);

    // The fill as it stands now (computed first if stale), for an equal area
    // on a copy of the board, which then need not pour it again.
    struct Pieces;
    class TileMemo;
    struct Poured {
        std::shared_ptr<const Pieces> pieces;
        // The tiles poured so far, which the copy's fill goes on sharing.
        std::shared_ptr<TileMemo> memo;
        geometry::AxisBox box = geometry::AxisBox::EMPTY;
        // How far the pieces are shrunk, whether the area drops narrow
        // necks and counts trace ends on its pour only: the copy's area
        // takes them over with the pieces.
        double margin = 0.0;
        double growth = 0.0;
        bool dropsNarrowNecks = false;
        bool endsOnPourOnly = false;
        // Whether copper of another net in the box may have changed this
        // pour: its grown copper reaches one of the pieces. Copper that
        // reaches none, put in or taken out, leaves every piece and every
        // item's touch as they are, or only joins pieces.
        bool reaches(const geometry::AxisBox& box) const;
    };
    Poured poured(const CopperArea& area);
    // Takes the fill of an equal area (same outline, net and board
    // contents) as this area's fill now.
    void adopt(const CopperArea& area, const Poured& poured);

    // How many tiles this fill has poured since it was made (not those it
    // took from the memo).
    std::uint64_t tilesPoured() const { return tilesPoured_; }
    // How many answers of piecesTouching it has computed rather than kept.
    std::uint64_t touchesComputed() const { return touchesComputed_; }

private:
    struct Tile;
    // What a tile's pour depends on besides the items near it.
    struct TileInput;
    class HullCache;
    class UnionCache;

    void refresh(const CopperArea& area);
    std::shared_ptr<const Tile> pourTile(const TileInput& input, const geometry::AxisBox& reach);
    // Groups the tile polygons that overlap into pieces.
    static void joinTiles(Pieces& pieces);
    // A pin of the net joins the pour through spokes across its ring: the
    // polygons that hold a spoke's far end (indices into the pieces'
    // polygons); the boxes of the spoke ends go to ends.
    std::vector<std::size_t> polygonsAtSpokeEnds(const DrilledItem& pin, int layer, double gap,
                                                 std::vector<std::array<double, 4>>& ends) const;

    std::mutex mutex_;
    // The grown copper of items and the unions of tiles' copper, kept
    // across pours: a copy's fill computes its own.
    std::unique_ptr<HullCache> hulls_;
    std::unique_ptr<UnionCache> unions_;
    // Never changed once computed: board copies share it.
    std::shared_ptr<const Pieces> pieces_;
    // Made on the first pour, or taken over with a copy's fill.
    std::shared_ptr<TileMemo> memo_;
    std::uint64_t serial_ = 0;
    geometry::AxisBox areaBox_ = geometry::AxisBox::EMPTY;
    // How far the pour is shrunk (half the minimum copper width).
    double margin_ = 0.0;
    // How far a foreign item's grown copper reaches beyond its box: a change
    // makes the tiles within that of it stale.
    double growth_ = 0.0;
    int tilesPerSide_;
    std::uint64_t tilesPoured_ = 0;
    std::uint64_t touchesComputed_ = 0;
    // By item on the board: the pieces it touched when last asked, and the
    // item's id, which tells a new item at the address. Kept across changes
    // that leave the pieces as they are, but for the changed items. A pour
    // of some tiles again keeps the answers of items whose copper meets no
    // polygon of those tiles, old or new: they touch the same polygons of
    // the tiles kept, numbered anew (otherwise every via through a plane
    // has each pin of the net asked again).
    struct Touching {
        int id;
        std::vector<int> pieces;
        // The boxes of the copper asked about, and the polygons it touched
        // by tile and index in the tile.
        std::vector<std::array<double, 4>> copperBoxes;
        std::vector<std::pair<std::size_t, std::size_t>> polygons;
    };
    // Walked only to drop or renumber every answer: its order is free.
    std::unordered_map<const BoardItem*, Touching> touching_;
    // The pieces of the answer's polygons, ascending, by the pieces' numbers.
    static void numberPieces(Touching& touching, const Pieces& pieces);
};

} // namespace marrowick::board
