#pragma once

#include "router/routing/Portal.h"
#include "router/geometry/AxisBox.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::board {
class BoardContainer;
class DrawingContext;
class Graphics;
} // namespace marrowick::board

namespace marrowick::routing {

class CellArena;
class CellHost;
class RouteCell;
class ViaSite;

// One tile of the via-site grid, standing for all its via sites at once
// until the search takes it from the frontier. Sections are the board's
// layers. The sites are computed on first request for the router's net and
// kept while the net and the router's cell arena stay the same.
class ViaSiteTile final : public Portal {
public:
    // states: one per layer of the board, kept by the tile's owner.
    ViaSiteTile(const geometry::AxisBox& box, board::BoardContainer& board, std::span<SectionSearchState> states);

    const geometry::AxisBox& box() const { return box_; }
    // The via sites of the tile: the convex pieces of the tile that no item
    // blocks for the router's net, each with its cells on every layer;
    // computed on first request.
    std::span<ViaSite* const> viaSites(CellHost& host, bool attachAllowed);
    // Whether the search, come to the tile in the cell on the layer, may
    // still find a site there to take: false only when the sites are known
    // for the host's net and none in that cell is left untaken. (Taken
    // sections stay taken for the rest of a search.)
    bool mayOfferSite(CellHost& host, const RouteCell& cell, int layer) const;
    // Forgets the sites; they are computed again when next asked for.
    void clearSites();
    bool hasSites() const { return sites_.has_value(); }

    // Tiles are not drawn.
    void draw(board::Graphics*, const board::DrawingContext&, double) const {}

    // Portal
    int dimension() const override { return 2; }
    int sectionCount() const override { return static_cast<int>(sectionStates_.size()); }
    SectionSearchState& sectionState(int section) override;
    // The tile's box.
    geometry::ConvexPolygonShapePtr shape() const override;
    RouteCell* otherCell(const RouteCell&) const override { return nullptr; }
    // The states of its via sites (while they live), then its own.
    void resetSearchStates() override;

private:
    // The sites are known, for the host's net and its arena as it is.
    bool sitesCurrentFor(CellHost& host) const;
    void computeSites(CellHost& host, bool attachAllowed);

    std::span<SectionSearchState> sectionStates_;
    std::optional<std::vector<ViaSite*>> sites_;
    geometry::AxisBox box_;
    board::BoardContainer* board_;
    int net_ = -1;
    // The arena and its generation the sites were made in: sites of a reset
    // arena are gone.
    const CellArena* arena_ = nullptr;
    std::uint64_t generation_ = 0;
};

} // namespace marrowick::routing
