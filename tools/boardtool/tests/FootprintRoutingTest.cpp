#include "tools/boardtool/BoardRoute.h"

#include "router/board/ComponentPin.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/tests/SegmentDistance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace marrowick::tools {
namespace {

using geometry::RealPoint;

// A two-layer design in micrometres (10 board units each) with the given
// placement, images, padstacks and nets.
std::string design(const std::string& placement, const std::string& images, const std::string& padstacks,
                   const std::string& network) {
    return R"((pcb fixture.dsn
  (parser (string_quote ") (space_in_quoted_tokens on))
  (resolution um 10)
  (unit um)
  (structure
    (layer F.Cu (type signal) (property (index 0)))
    (layer B.Cu (type signal) (property (index 1)))
    (boundary (path pcb 0  -30000 -20000  30000 -20000  30000 20000  -30000 20000  -30000 -20000))
    (via "Via[0-1]_800:400_um")
    (rule (width 250) (clearance 200))
  )
  (placement
)" + placement + R"(
  )
  (library
)" + images + padstacks + R"(
    (padstack "Via[0-1]_800:400_um"
      (shape (circle F.Cu 800))
      (shape (circle B.Cu 800))
      (attach off)
    )
    (padstack Round[A]Pad_1500_um
      (shape (circle F.Cu 1500))
      (shape (circle B.Cu 1500))
      (attach off)
    )
  )
  (network
)" + network + R"(
    (class kicad_default
      (circuit (use_via "Via[0-1]_800:400_um"))
      (rule (width 250) (clearance 200))
    )
  )
  (wiring
  )
))";
}

struct Loaded {
    designfile::BoardReadTarget target;
    std::string messages;
};

void load(const std::string& text, Loaded& loaded) {
    std::istringstream input(text);
    std::ostringstream messages;
    std::string error;
    ASSERT_TRUE(DesignLoad::load(input, "fixture.dsn", loaded.target, error, messages)) << error;
    loaded.messages = messages.str();
}

BoardRoute::Figures route(Loaded& loaded, board::AngleRule angle) {
    BoardRoute::Options options;
    options.angle = angle;
    double now = 0.0;
    return BoardRoute::routeBoard(*loaded.target.board(), *loaded.target.routingJobSettings(), options,
                                  [&] { return now; });
}

using testing::pointSegment;

// ---- keepouts that stand for holes

// Two pins of one net on a line, between them a component whose keepouts
// are a circle without centre (at the component's origin) and one beside it,
// on both layers: a straight trace would cross both.
const std::string HOLES_PLACEMENT = R"(
    (component pad (place P1 -12000 0 front 0) (place P2 12000 0 front 0))
    (component holes (place H1 -4000 0 front 0))
)";
const std::string HOLES_IMAGES = R"(
    (image pad (pin Round[A]Pad_1500_um 1 0 0))
    (image holes
      (keepout "" (circle F.Cu 4300))
      (keepout "" (circle B.Cu 4300))
      (keepout "" (circle F.Cu 3000 8000 0))
      (keepout "" (circle B.Cu 3000 8000 0))
    )
)";
const std::string HOLES_NETWORK = "    (net N1 (pins P1-1 P2-1))\n";

struct AngleCase {
    std::string name;
    board::AngleRule angle;
};

class CircleKeepouts : public ::testing::TestWithParam<AngleCase> {};

TEST_P(CircleKeepouts, ReadAtTheComponentAndRoutedAround) {
    Loaded loaded;
    load(design(HOLES_PLACEMENT, HOLES_IMAGES, "", HOLES_NETWORK), loaded);
    EXPECT_EQ(loaded.messages.find("has no area"), std::string::npos) << loaded.messages;
    board::RouterBoard& board = *loaded.target.board();

    struct Hole {
        RealPoint centre;
        double radius;
        int layer;
        int clearanceClass;
    };
    std::vector<Hole> holes;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (item->type() != board::ItemType::KEEPOUT) return;
        const geometry::AxisBox box = item->boundingBox();
        holes.push_back({box.centre(), box.width() / 2.0, static_cast<const board::KeepoutArea&>(*item).getLayer(),
                         item->getClearanceClass()});
    });
    ASSERT_EQ(holes.size(), 4u);
    std::vector<double> xs;
    for (const Hole& h : holes) xs.push_back(h.centre.x);
    std::sort(xs.begin(), xs.end());
    // The origin hole at the component, 43000 units across; the other 80000 units right of it.
    EXPECT_NEAR(xs.front(), -40000.0, 1.0);
    EXPECT_NEAR(xs.back(), 40000.0, 1.0);

    const BoardRoute::Figures figures = route(loaded, GetParam().angle);
    EXPECT_EQ(figures.unrouted, 0);
    EXPECT_EQ(BoardRoute::clearanceViolations(board), 0);
    int segments = 0;
    for (const auto& trace : board.allTraces()) {
        const auto* path = dynamic_cast<const board::PathTrace*>(trace.get());
        ASSERT_NE(path, nullptr);
        const geometry::LineChain& chain = *path->getPolyline();
        for (int i = 0; i + 1 < chain.cornerCount(); ++i, ++segments) {
            const RealPoint a = chain.corner(i).toFloat();
            const RealPoint b = chain.corner(i + 1).toFloat();
            for (const Hole& h : holes) {
                if (h.layer != path->getLayer()) continue;
                const double clearance =
                    board.clearanceValue(path->getClearanceClass(), h.clearanceClass, h.layer);
                EXPECT_GE(pointSegment(h.centre, a, b), h.radius + path->getHalfWidth() + clearance - 2.0)
                    << "segment " << a.x << "," << a.y << " - " << b.x << "," << b.y;
            }
        }
    }
    EXPECT_GT(segments, 1); // not the straight line
}

INSTANTIATE_TEST_SUITE_P(Angles, CircleKeepouts,
                         ::testing::Values(AngleCase{"Diagonal45", board::AngleRule::DIAGONAL_45},
                                           AngleCase{"Orthogonal90", board::AngleRule::ORTHOGONAL_90},
                                           AngleCase{"AnyAngle", board::AngleRule::ANY_ANGLE}),
                         [](const auto& info) { return info.param.name; });

// ---- pads of back-side components

// An L-shaped polygon pad on the front layer of the image: a component on
// the back has it on the back layer, mirrored at the component's vertical
// axis as the host places it (x negated before the rotation).
TEST(BackSidePads, PolygonPadIsMirroredOntoTheOtherLayer) {
    const std::string placement = R"(
    (component jumper (place JP1 5000 2000 back 0) (place JP2 5000 -8000 front 0))
)";
    const std::string images = R"(
    (image jumper (pin "Cust[T]Pad_1" 1 -1000 0) (pin "Cust[T]Pad_2" 2 1000 0))
)";
    const std::string padstacks = R"(
    (padstack "Cust[T]Pad_1"
      (shape (polygon F.Cu 0  -500 -500  300 -500  300 -100  -100 -100  -100 500  -500 500))
      (attach off)
    )
    (padstack "Cust[T]Pad_2"
      (shape (polygon F.Cu 0  -500 -500  500 -500  500 500  -500 500))
      (attach off)
    )
)";
    Loaded loaded;
    load(design(placement, images, padstacks, "    (net A (pins JP1-1 JP2-1))\n    (net B (pins JP1-2 JP2-2))\n"),
         loaded);
    board::RouterBoard& board = *loaded.target.board();
    std::vector<board::ComponentPinPtr> back, front;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isPin()) return;
        auto pin = std::static_pointer_cast<board::ComponentPin>(item);
        (pin->getCentre().y > 0 ? back : front).push_back(pin);
    });
    ASSERT_EQ(back.size(), 2u);
    ASSERT_EQ(front.size(), 2u);
    for (const auto& pin : back) {
        EXPECT_EQ(pin->firstLayer(), 1);
        EXPECT_EQ(pin->lastLayer(), 1);
    }
    // Pin 1 of the back component lies right of the component's origin
    // (60000, 20000), its L mirrored; the front one left of (50000, -80000).
    const auto byX = [](std::vector<board::ComponentPinPtr>& pins) {
        std::sort(pins.begin(), pins.end(),
                  [](const auto& a, const auto& b) { return a->getCentre().x < b->getCentre().x; });
    };
    byX(back);
    byX(front);
    const auto backOne = back.back();
    const auto frontOne = front.front();
    const auto inside = [](const board::ComponentPinPtr& pin, int x, int y) {
        return pin->shapeOnLayer(0)->contains(geometry::Point(geometry::IntegerPoint(x, y)));
    };
    // The L's upright bar (x -500..-100 around the pin) is at the left of
    // the front pad and at the right of the back pad.
    EXPECT_TRUE(inside(frontOne, 40000 - 3000, -80000 + 3000));
    EXPECT_FALSE(inside(frontOne, 40000 + 2000, -80000 + 3000));
    EXPECT_TRUE(inside(backOne, 60000 + 3000, 20000 + 3000));
    EXPECT_FALSE(inside(backOne, 60000 - 2000, 20000 + 3000));
    const geometry::AxisBox backBox = backOne->shapeOnLayer(0)->boundingBox();
    const geometry::AxisBox frontBox = frontOne->shapeOnLayer(0)->boundingBox();
    EXPECT_EQ(backBox.lowerLeft().x - 60000, 40000 - frontBox.upperRight().x);
    EXPECT_EQ(backBox.width(), frontBox.width());
    EXPECT_EQ(backBox.height(), frontBox.height());
}


} // namespace
} // namespace marrowick::tools
