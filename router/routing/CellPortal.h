#pragma once

#include "router/routing/Portal.h"
#include "router/routing/RouteCell.h"
#include "router/geometry/RealLine.h"

#include <boost/container/small_vector.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace marrowick::routing {

// The connection between two cells: a shared edge (dimension 1) or an
// overlap (dimension 2). Its sections, made on demand by sectionLines, are
// the pieces of the passage through which a trace may run.
// Threads: the router's worker only (the passage is kept on first asking).
class CellPortal final : public Portal {
public:
    // The dimension of the intersection of the two shapes.
    CellPortal(RouteCell& cellA, RouteCell& cellB);
    CellPortal(RouteCell& cellA, RouteCell& cellB, int dimension);

    RouteCell& cellA() const { return *cellA_; }
    RouteCell& cellB() const { return *cellB_; }

    // n fresh states, unless there are n already.
    void ensureSections(int n);
    // The passages for a trace of the half width, one per section, the
    // section states made to match (see the body for the rules). Empty for
    // an empty portal or a passage that is too short.
    std::vector<geometry::RealLine> sectionLines(double halfWidth);
    void sectionLines(double halfWidth, std::vector<geometry::RealLine>& result);
    // The other side when it is a completed or obstacle cell, else null.
    RouteCell* otherFixedCell(const RouteCell& cell) const;
    // The longest border piece of the overlap that lies on the border of
    // only one of the two cells; none (diagnostic line) when there is none.
    std::optional<geometry::RealLine> commonBorder() const;

    // Portal
    int dimension() const override { return dimension_; }
    int sectionCount() const override { return static_cast<int>(sectionStates_.size()); }
    SectionSearchState& sectionState(int section) override;
    // cellA's shape intersected with cellB's.
    geometry::ConvexPolygonShapePtr shape() const override;
    RouteCell* otherCell(const RouteCell& cell) const override;
    void resetSearchStates() override;

private:
    // The passage before the half width is applied; null for an empty
    // portal or one without a passage.
    const geometry::RealLine* passage();
    // commonBorder of the overlap, without the diagnostic line; lacking
    // tells that it had none to give.
    std::optional<geometry::RealLine> commonBorderOf(const geometry::ConvexPolygonShape& overlap,
                                                     bool& lacking) const;

    boost::container::small_vector<SectionSearchState, 2> sectionStates_;
    RouteCell* cellA_;
    RouteCell* cellB_;
    int dimension_;
    // The passage as worked out for the two cells' shape versions kept
    // beside it: a search comes to a portal from both cells, and its shove
    // checks and the path tracer ask again. Versions, not the shapes: a
    // later shape at the same address is not taken for the old one, a shape
    // the cell replaced is not kept alive, and the portal stays small (an
    // arena holds its portals by the hundred thousand).
    bool passageKnown_ = false;
    bool hasPassage_ = false;
    bool passageLacksBorder_ = false;
    std::uint32_t passageVersionA_ = 0;
    std::uint32_t passageVersionB_ = 0;
    geometry::RealLine passage_;
};

} // namespace marrowick::routing
