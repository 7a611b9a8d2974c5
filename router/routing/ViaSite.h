#pragma once

#include "router/routing/Portal.h"
#include "router/routing/RouteCell.h"
#include "router/board/InsertCheckResult.h"
#include "router/geometry/IntegerPoint.h"

#include <limits>
#include <optional>
#include <vector>

namespace marrowick::routing {

class CellHost;

// A place where a via may go: a free convex piece, the via's location in it
// and its layer range, with the cell that holds the site on every layer of
// the range. Sections are the layers of the range, first layer first.
class ViaSite final : public Portal {
public:
    ViaSite(geometry::ConvexPolygonShapePtr shape, geometry::IntegerPoint location, int firstLayer, int lastLayer);

    geometry::IntegerPoint location() const { return location_; }
    int firstLayer() const { return firstLayer_; }
    int lastLayer() const { return lastLayer_; }
    bool spans(int layer) const { return layer >= firstLayer_ && layer <= lastLayer_; }
    // The cell of the site on the layer; null outside the range or while it
    // is unknown.
    RouteCell* cell(int layer) const;
    void setCell(int layer, RouteCell* cell);
    // For each layer of the range, the completed cell of the router's tree
    // that holds the location (grown there when there is none yet and the
    // location is free). Whether every layer has one.
    bool computeCells(CellHost& host);

    // The smallest sort value of an arrival at the section queued in this
    // search (infinite before the first). An arrival on the section's own
    // layer takes the section when it comes off the frontier, so one queued
    // at no smaller value would find it taken.
    double queuedArrival(int section) const { return sections_[static_cast<std::size_t>(section)].queuedArrival; }
    void noteQueuedArrival(int section, double sortValue) {
        sections_[static_cast<std::size_t>(section)].queuedArrival = sortValue;
    }

    // The board's via check on the layer, kept for the rest of the search:
    // the search reaches a site once per layer it arrives on, and asks of
    // each the same layers again, on a board it does not change.
    std::optional<board::InsertCheckResult> viaCheck(int layer) const;
    void noteViaCheck(int layer, board::InsertCheckResult result);

    void draw(board::Graphics* graphics, const board::DrawingContext& context, double intensity) const;

    // Portal
    int dimension() const override { return 2; }
    int sectionCount() const override { return static_cast<int>(sectionStates_.size()); }
    SectionSearchState& sectionState(int section) override;
    geometry::ConvexPolygonShapePtr shape() const override { return shape_; }
    RouteCell* otherCell(const RouteCell&) const override { return nullptr; }
    void resetSearchStates() override;

private:
    std::vector<SectionSearchState> sectionStates_;
    // What this search noted per section: sites are made by the thousand
    // per search, so one vector holds both.
    struct Section {
        double queuedArrival = std::numeric_limits<double>::infinity();
        // The via check's result on the section's layer, none while unasked.
        std::optional<board::InsertCheckResult> viaCheck;
    };
    std::vector<Section> sections_;
    std::vector<RouteCell*> cells_;
    geometry::ConvexPolygonShapePtr shape_;
    geometry::IntegerPoint location_;
    int firstLayer_;
    int lastLayer_;
};

} // namespace marrowick::routing
