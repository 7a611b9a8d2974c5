#include "router/routing/PathTracer.h"

#include "router/routing/MaximalCell.h"
#include "router/routing/RouteParameters.h"
#include "router/routing/RouteSettings.h"
#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/tests/BoardBuilder.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexPolygonShape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using geometry::AxisBox;

// A pin of one long pad (8000 x 2400) on a 90-degree board, its component
// turned by the rotation; clearance 200, traces 400 wide.
struct LongPadPin {
    board::testing::TestBoard b =
        board::testing::BoardBuilder().angleRule(board::AngleRule::ORTHOGONAL_90).layers(1).clearance(200).nets(2).build();
    board::ComponentPinPtr pin;

    explicit LongPadPin(double rotation) {
        b->rules().defaultNetClass()->setHalfWidthAllLayers(200);
        designfile::PartLibrary& library = b->library();
        std::vector<geometry::ConvexOutlinePtr> shapes{std::make_shared<const AxisBox>(-4000, -1200, 4000, 1200)};
        const designfile::PadstackPtr longPad = library.padstacks()->add("long", std::move(shapes), false, false);
        std::vector<designfile::PackagePin> pins;
        pins.emplace_back("1", longPad->number(), geometry::IntegerVector(0, 0), 0.0);
        const auto package = std::make_shared<const designfile::Package>(
            "one", 1, std::move(pins), std::nullopt, std::vector<designfile::PackageOutline>{},
            std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{}, true,
            library.padstacks());
        const auto part =
            b->components().add("U1", geometry::IntegerPoint(0, 0), rotation, true, package, package, false);
        const int net = 1;
        pin = b->createPin(part->no(), 0, {&net, 1}, 1, board::LockLevel::NOT_LOCKED);
    }
};

// The door piece the tracer aims for: for a pad turned 45 degrees the tree's
// box reaches far past the copper, and the box in the cell may lie wholly
// off it (the trace end then joins nothing, or a stub to the centre runs over
// the pads beside). The piece must be where a trace end touches the pad and,
// where the cell has room, where the trace keeps clear of the cell's borders.
TEST(PathTracerDoorPiece, ATurnedPadIsMetOnItsCopper) {
    const struct {
        const char* what;
        double rotation;
        AxisBox cell;
        bool roomInCell; // a trace end can both touch the pad and keep off the borders
    } cases[] = {
        // The turned pad's end runs from (1980, 3677) to (3677, 1980); the
        // box in this cell lies beyond that end.
        {"a turned pad's end, the box beyond it", 45.0, AxisBox(2000, 3000, 6000, 6000), true},
        {"a turned pad's end in a narrow cell", 45.0, AxisBox(1500, 3400, 6000, 4200), false},
        {"a pad along the axes", 0.0, AxisBox(3000, 0, 6000, 6000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LongPadPin f(c.rotation);
        const board::ItemSearchTree& tree = f.b->searchTrees().defaultTree();
        const RouteParameters parameters(f.b.board(), 1, RouteSettings::forBoard(f.b.board()));
        const MaximalCell cell(std::make_shared<const AxisBox>(c.cell), 0, 1);
        const geometry::ConvexPolygonShapePtr itemShape = f.pin->treeShapeIn(tree, 0);
        ASSERT_TRUE(itemShape);
        const geometry::ConvexPolygonShapePtr piece = PathTracer::doorPiece(*f.pin, itemShape, cell, &tree, parameters);
        ASSERT_TRUE(piece && !piece->isEmpty());
        const geometry::IntegerPoint aim = piece->centreOfGravity().round();
        EXPECT_TRUE(cell.shape()->contains(geometry::Point(aim))) << aim.toString();
        EXPECT_TRUE(f.pin->touchesTraceEnd(geometry::Point(aim), 0, parameters.traceHalfWidth(0))) << aim.toString();
        const geometry::ConvexPolygonShapePtr room = cell.shape()->enlargeConvex(-parameters.compensatedHalfWidth(0));
        if (c.roomInCell) EXPECT_TRUE(room->contains(geometry::Point(aim))) << aim.toString();
    }
}

} // namespace
} // namespace marrowick::routing
