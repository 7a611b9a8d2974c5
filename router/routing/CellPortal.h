#pragma once

#include "router/routing/Portal.h"
#include "router/routing/RouteCell.h"
#include "router/geometry/RealLine.h"

#include <boost/container/small_vector.hpp>

#include <optional>
#include <vector>

namespace marrowick::routing {

// The connection between two cells: a shared edge (dimension 1) or an
// overlap (dimension 2). Its sections, made on demand by sectionLines, are
// the pieces of the passage through which a trace may run.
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
    boost::container::small_vector<SectionSearchState, 2> sectionStates_;
    RouteCell* cellA_;
    RouteCell* cellB_;
    int dimension_;
};

} // namespace marrowick::routing
