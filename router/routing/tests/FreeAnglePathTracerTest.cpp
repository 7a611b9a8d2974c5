#include "router/routing/CellPathSearch.h"
#include "router/routing/CellPortal.h"
#include "router/routing/ItemPortal.h"
#include "router/routing/MaximalCell.h"
#include "router/routing/ObstacleCell.h"
#include "router/routing/PathTracer.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/tests/PathFixture.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/AxisBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace marrowick::routing {
namespace {

using board::AngleRule;
using geometry::AxisBox;
using geometry::IntegerPoint;
using geometry::RealPoint;

// The line through a and b, directed so that `inside` lies inside a shape
// it borders.
geometry::Line roomBorderThrough(IntegerPoint a, IntegerPoint b, const RealPoint& inside) {
    const geometry::Line line(a, b);
    return line.sideOf(inside) == geometry::LineSide::RIGHT ? line : line.opposite();
}

// A cell beside the room `room` of segment from -> to: it shares the room's
// border on the side `normal` points to (a unit vector), `depth` deep, and
// reaches `reach` along the segment both ways from its middle.
geometry::ConvexPolygonShapePtr cellBesideRoom(const geometry::ConvexPolygonShape& room, const RealPoint& from,
                                               const RealPoint& to, const RealPoint& normal, double w, double depth,
                                               double reach) {
    const RealPoint middle = from.midpoint(to);
    const double length = from.distance(to);
    const RealPoint along((to.x - from.x) / length, (to.y - from.y) / length);
    const auto at = [&](double across, double shift) {
        return RealPoint(middle.x + normal.x * across + along.x * shift,
                         middle.y + normal.y * across + along.y * shift);
    };
    const RealPoint inside = at(w + 0.5 * depth, 0.0);
    std::vector<geometry::Line> lines;
    // The room's own border line on that side, turned round.
    for (int k = 0; k < room.borderLineCount(); ++k) {
        const geometry::Line border = room.borderLine(k);
        if (border.sideOf(inside) == geometry::LineSide::LEFT && border.sideOf(middle) == geometry::LineSide::RIGHT &&
            std::fabs(std::fabs(border.signedDistance(middle)) - w) < 2.0)
            lines.push_back(border.opposite());
    }
    EXPECT_EQ(lines.size(), 1u);
    const IntegerPoint far = at(w + depth, 0.0).round();
    const IntegerPoint farOn = at(w + depth, 1000.0).round();
    lines.push_back(roomBorderThrough(far, farOn, inside));
    for (const double shift : {-reach, reach}) {
        const IntegerPoint p = at(w, shift).round();
        const IntegerPoint q = at(w + depth, shift).round();
        lines.push_back(roomBorderThrough(p, q, inside));
    }
    return geometry::ConvexPolygonShape::fromBorderLines(std::move(lines));
}

// From a free-angle route on interf_u: a trace of another net and of the
// same class (half width 2000, clearance 2542), ripped up by a path that
// enters its room beside the first segment and leaves it beside the second.
// The room is exactly as wide as the new trace needs; at its bend the path
// cut the inner corner, 1000 off the old centre line, and the board refused
// it. Door cell A lies by the room's outer side along the first segment,
// door cell B by its inner side along the second.
TEST(FreeAnglePathTracer, RippedRoomOfTheSameWidthIsFollowedAlongItsCentreLine) {
    board::testing::TestBoard b = board::testing::BoardBuilder()
                                      .angleRule(AngleRule::ANY_ANGLE)
                                      .layers(2)
                                      .box(AxisBox(900000, -1400000, 1200000, -1100000))
                                      .clearance(2542)
                                      .nets(3)
                                      .build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(2000);
    const std::vector<IntegerPoint> centre{{1079554, -1282483}, {1072793, -1275722}, {1035050, -1244600}};
    const board::PathTracePtr ripped = b.trace(centre, 0, 2000, {2});
    const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
    board::ItemSearchTree& tree = b->searchTrees().treeFor(p.clearanceClass());
    const double w = p.compensatedHalfWidth(0);
    ASSERT_EQ(ripped->treeShapeCount(), 2);
    ObstacleCell n0(ripped, 0, tree);
    ObstacleCell n1(ripped, 1, tree);
    const RealPoint p0(centre[0]), p1(centre[1]), p2(centre[2]);
    const auto unitNormal = [](const RealPoint& from, const RealPoint& to, bool left) {
        const double length = from.distance(to);
        const RealPoint n(-(to.y - from.y) / length, (to.x - from.x) / length);
        return left ? n : RealPoint(-n.x, -n.y);
    };
    // Exactly the new trace's width: its centre line only.
    for (const bool left : {false, true}) {
        const RealPoint m = p0.midpoint(p1), n = unitNormal(p0, p1, left);
        const auto across = [&](double d) { return geometry::Point(RealPoint(m.x + n.x * d, m.y + n.y * d).round()); };
        ASSERT_TRUE(n0.shape()->contains(across(w - 2)));
        ASSERT_FALSE(n0.shape()->contains(across(w + 2)));
    }
    // The path turns left at the bend: the outer side is the right one.
    const RealPoint outer = unitNormal(p0, p1, false), inner = unitNormal(p1, p2, true);
    MaximalCell a(cellBesideRoom(*n0.shape(), p0, p1, outer, w, 16000, 4000), 0, 1);
    MaximalCell c(cellBesideRoom(*n1.shape(), p1, p2, inner, w, 16000, 9000), 0, 3);
    const auto pinIn = [&](const RealPoint& from, const RealPoint& to, const RealPoint& normal) {
        const RealPoint m = from.midpoint(to);
        return b.pin(RealPoint(m.x + normal.x * (w + 8000), m.y + normal.y * (w + 8000)).round(), 500, {1});
    };
    const board::ComponentPinPtr destination = pinIn(p0, p1, outer);
    const board::ComponentPinPtr start = pinIn(p1, p2, inner);
    CellPortal an0(a, n0);
    CellPortal n0n1(n0, n1, 2);
    CellPortal n1c(n1, c);
    ASSERT_EQ(an0.dimension(), 1);
    ASSERT_EQ(n1c.dimension(), 1);
    for (CellPortal* portal : {&an0, &n0n1, &n1c}) {
        portal->cellA().addPortal(*portal);
        portal->cellB().addPortal(*portal);
        ASSERT_EQ(portal->sectionLines(w).size(), 1u);
    }
    ItemPortal destinationDoor(destination, 0, &a, destination->treeShapeIn(tree, 0));
    ItemPortal startDoor(start, 0, &c, start->treeShapeIn(tree, 0));
    n1c.sectionState(0).backtrackPortal = &startDoor;
    n0n1.sectionState(0).backtrackPortal = &n1c;
    an0.sectionState(0).backtrackPortal = &n0n1;
    destinationDoor.sectionState(0).backtrackPortal = &an0;
    // The search left the room's shapes through these, ripping the trace up.
    an0.sectionState(0).ripped = true;
    n0n1.sectionState(0).ripped = true;

    board::ItemSet rippedItems;
    const SearchHit hit{&destinationDoor, 0, std::nullopt};
    const std::unique_ptr<PathTracer> tracer =
        PathTracer::trace(&hit, p, &tree, AngleRule::ANY_ANGLE, rippedItems, board::DiagnosticsLevel::BASIC);
    ASSERT_TRUE(tracer);
    ASSERT_EQ(tracer->segments().size(), 1u);
    const std::vector<IntegerPoint>& corners = tracer->segments()[0].corners;
    // It bends where the old trace bent.
    EXPECT_NE(std::find(corners.begin(), corners.end(), centre[1]), corners.end())
        << testing::describe(tracer->segments());
    // The new trace's copper stays in the cells: the room, where the old
    // trace lay, and the door cells (two units for the rounding).
    const std::vector<const geometry::ConvexPolygonShape*> cells{a.shape().get(), n0.shape().get(),
                                                                  n1.shape().get(), c.shape().get()};
    for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
        const RealPoint u(corners[i]), v(corners[i + 1]);
        for (int k = 0; k <= 200; ++k) {
            const double t = k / 200.0;
            const RealPoint q(u.x + t * (v.x - u.x), u.y + t * (v.y - u.y));
            for (int d = 0; d < 36; ++d) {
                const double angle = d * 3.14159265358979 / 18.0;
                const RealPoint edge(q.x + (w - 2.0) * std::cos(angle), q.y + (w - 2.0) * std::sin(angle));
                const bool covered = std::any_of(cells.begin(), cells.end(), [&](const auto* cell) {
                    return cell->contains(geometry::Point(edge.round()));
                });
                ASSERT_TRUE(covered) << "leg " << i << " at " << q.toString() << '\n'
                                     << testing::describe(tracer->segments());
            }
        }
    }
}

// A pad of interf_u and a trace of the power class (half width 2500,
// clearance 2541) passing below it at exactly the clearance; the path
// starts on that trace. The door cell beside the pad meets the trace's
// shape only along its border, so the path's end lay on that border at the
// piece's tip, 1750 from the pad's edge where 5039 is needed. The end must
// keep the clearance and still lie on the trace.
TEST(FreeAnglePathTracer, EndOnANarrowPieceOfTheStartTraceKeepsOffThePadBeside) {
    constexpr int HALF_WIDTH = 2500;
    constexpr int CLEARANCE = 2541;
    board::testing::TestBoard b = board::testing::BoardBuilder()
                                      .angleRule(AngleRule::ANY_ANGLE)
                                      .layers(2)
                                      .box(AxisBox(1300000, -900000, 1500000, -700000))
                                      .clearance(CLEARANCE)
                                      .nets(3)
                                      .build();
    b->rules().defaultNetClass()->setHalfWidthAllLayers(HALF_WIDTH);
    const AxisBox pad(1421750, -807100, 1435750, -793100);
    b.pin({1428750, -800100}, 7000, {2});
    const int y = pad.lowerLeft().y - CLEARANCE - HALF_WIDTH;
    const board::PathTracePtr start = b.trace({{1410000, y}, {1460000, y}}, 0, HALF_WIDTH, {1});
    const board::ComponentPinPtr destination = b.pin({1420000, -760000}, 3000, {1});
    testing::SearchTestHost host(b.board(), 1, 1);
    const RouteParameters p(b.board(), 1, RouteSettings::forBoard(b.board()));
    const std::unique_ptr<CellPathSearch> search = CellPathSearch::create({start}, {destination}, host, p);
    ASSERT_TRUE(search);
    const std::optional<SearchHit> hit = search->run();
    ASSERT_TRUE(hit);
    board::ItemSet ripped;
    const std::unique_ptr<PathTracer> tracer =
        PathTracer::trace(&*hit, p, host.tree(), AngleRule::ANY_ANGLE, ripped, board::DiagnosticsLevel::BASIC);
    ASSERT_TRUE(tracer);
    ASSERT_EQ(tracer->segments().size(), 1u);
    const std::vector<IntegerPoint>& corners = tracer->segments()[0].corners;
    ASSERT_GE(corners.size(), 2u);
    for (std::size_t i = 0; i + 1 < corners.size(); ++i)
        EXPECT_GE(testing::segmentBoxDistance(corners[i], corners[i + 1], pad), HALF_WIDTH + CLEARANCE - 2.0)
            << "leg " << i << '\n'
            << testing::describe(tracer->segments());
    // The end's copper overlaps the start trace's.
    EXPECT_LE(std::abs(corners.back().y - y), 2 * HALF_WIDTH) << testing::describe(tracer->segments());
    EXPECT_GE(corners.back().x, 1410000 - HALF_WIDTH) << testing::describe(tracer->segments());
}

} // namespace
} // namespace marrowick::routing
