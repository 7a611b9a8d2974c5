// Boards built from the records of whole design files, through a headless
// read target.

#include "router/board/ClearanceTable.h"
#include "router/board/DesignContext.h"
#include "router/board/Net.h"
#include "router/board/RuleBook.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/tests/DesignTestSupport.h"
#include "router/geometry/PolygonalShape.h"

#include <gtest/gtest.h>

namespace marrowick::designfile {
namespace {

using testing::boxText;
using testing::designText;
using testing::ReadDesign;
using testing::THREE_LAYERS;

// At ten board units per file unit this outline measures 10000 by 5000. The newline at the end
// counts in the line numbers that the expected messages name, so text after it starts one line
// further down.
constexpr std::string_view BOUNDARY = "(boundary (rect pcb 0 0 1000 500))\n";

TEST(BoardCreationTest, TheBoardOfAStructure) {
    ReadDesign design;
    testing::readDesign(design, designText(std::string(THREE_LAYERS) + std::string(BOUNDARY) +
                                           "(rule (width 7.5) (clearance 20))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    // The message is streamed only when the check fails, that is when the list has an entry, so
    // front() is not reached on an empty list.
    EXPECT_TRUE(design.messages.empty()) << design.messages.front();
    const BoardCreation& board = design.board();
    EXPECT_EQ(design.target.boardCreations(), 1);

    ASSERT_EQ(board.layers->layerCount(), 3);
    EXPECT_EQ(board.layers->layer(1).name, "Inner");
    EXPECT_FALSE(board.layers->layer(1).isSignal);
    // Micrometres at resolution 10: ten board units per micrometre.
    EXPECT_EQ(board.designContext->coordinateMap(), FileCoordinateMap(10.0, 0.0, 0.0));
    EXPECT_EQ(board.designContext->unit(), board::LengthUnit::MICROMETER);
    EXPECT_EQ(board.designContext->resolution(), 10);
    ASSERT_TRUE(board.designContext->sourceInfo());
    EXPECT_EQ(board.designContext->sourceInfo()->sourceText, "\"");
    EXPECT_TRUE(board.designContext->sourceInfo()->sourceFlag);
    // The board box is the outline, 0 0 10000 5000, widened by a margin of 1000 board units on
    // each side.
    EXPECT_EQ(boxText(board.boardBox), "-1000 -1000 11000 6000");
    ASSERT_EQ(board.outlineShapes.size(), 1u);
    EXPECT_EQ(boxText(board.outlineShapes[0]->boundingBox()), "0 0 10000 5000");
    // The boundary names no clearance class, so the field stays without a value.
    EXPECT_FALSE(board.outlineClearanceClass);

    // 7.5 file units at scale 10: half width 37.5, rounded up.
    for (int layer = 0; layer < 3; ++layer) {
        EXPECT_EQ(design.rules().defaultHalfWidth(layer), 38);
        // A clearance of 20 file units at scale 10 gives 200 between items of class 1, the default
        // class.
        EXPECT_EQ(design.clearances().getValue(1, 1, layer), 200);
    }
    // The text has no snap_angle entry; this is the rule that then applies.
    EXPECT_EQ(design.rules().angleRule(), board::AngleRule::DIAGONAL_45);

    // The power layer with a net gets a plane over the whole board box.
    ASSERT_EQ(design.target.copperAreas().size(), 1u);
    const auto& plane = design.target.copperAreas()[0];
    EXPECT_EQ(plane.layer, 1);
    EXPECT_EQ(boxText(plane.area->boundingBox()), "-1000 -1000 11000 6000");
    EXPECT_EQ(plane.lock, ItemLockLevel::SYSTEM_LOCKED);
    ASSERT_EQ(plane.nets.size(), 1u);
    const board::Net* gnd = design.rules().netTable().getNet(plane.nets[0]);
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(gnd->name(), "GND");
    // The plane lies on a power layer, which turns on alternate costs for its net; the test of
    // planes below shows a net on signal layers that does not get them.
    EXPECT_TRUE(gnd->alternateCosts());

    EXPECT_EQ(design.target.manualWidthCalls(), 1);
    // Without router settings in the file the board's own defaults stay.
    ASSERT_NE(design.target.routingJobSettings(), nullptr);
    // The expected settings are built from the same box and layers that the target received, so a
    // change of the defaults does not break this check.
    EXPECT_EQ(*design.target.routingJobSettings(), board::RoutingJobSettings(board.boardBox, *board.layers));
    // The flag is set by a flip_style of rotate_first, which this text lacks.
    EXPECT_FALSE(design.target.placementFlag());
}

TEST(BoardCreationTest, ScaleKeepsTheBoardInRange) {
    // The scale starts as the resolution and is divided by ten until five times the largest
    // absolute coordinate stays below 2^25, which is 33554432. For 67108 at 100 this gives
    // 33554000 and fits; for 67109 it gives 33554500 and the scale drops to 10. For 173.355 at
    // 1000000 it takes two divisions, for 4 at 1000000000 three. The third case shows that a
    // negative coordinate counts by its size.
    const struct {
        const char* resolution;
        const char* boundary;
        double scale;
    } cases[] = {
        {"(resolution mil 100)", "(rect pcb 0 0 67108 1)", 100.0},
        // Five times the extent reaches 2^25: ten times fewer board units.
        {"(resolution mil 100)", "(rect pcb 0 0 67109 1)", 10.0},
        {"(resolution mil 100)", "(rect pcb -67109 0 0 1)", 10.0},
        {"(resolution mm 1000000)", "(rect pcb 0.0 0.0 173.355 136.525)", 10000.0},
        {"(resolution inch 1000000000)", "(rect pcb 0 0 4 3)", 1000000.0},
        // A resolution of 0 (or below) counts as 1.
        {"(resolution um 0)", "(rect pcb -5 -5 5 5)", 1.0},
        {"(resolution um -7)", "(rect pcb -5 -5 5 5)", 1.0},
    };
    for (const auto& c : cases) {
        ReadDesign design;
        testing::readDesign(design, designText("(layer Top)" + std::string("(boundary ") + c.boundary + ")", "",
                                               c.resolution));
        ASSERT_EQ(design.result, DesignReadResult::READ_OK) << c.resolution << " " << c.boundary;
        // These scales are whole numbers that a double holds exactly, so an exact comparison is
        // sound.
        EXPECT_EQ(design.board().designContext->coordinateMap().scale, c.scale) << c.resolution << " " << c.boundary;
    }
}

TEST(BoardCreationTest, BoardsThatCannotBeMade) {
    // The result tells a missing or empty outline apart from the other failures, so a caller can
    // react to it. The limit of 6710886 in the message for the large board is 33554432 divided by
    // 5, rounded down; at resolution 1 the scale has no room left to shrink. Where the structure
    // scope is missing, the message has no line number, because there is no place to point to.
    const struct {
        const char* name;
        std::string text;
        DesignReadResult result;
        const char* message;
    } cases[] = {
        {"no boundary", designText("(layer Top)"), DesignReadResult::READ_NO_BOARD_OUTLINE,
         "test.dsn:3: the structure scope has no boundary: a board outline expected"},
        {"outline of no size", designText("(layer Top) (boundary (rect pcb 0 0 0 0))"),
         DesignReadResult::READ_NO_BOARD_OUTLINE,
         "test.dsn:3: the board outline has no size: a boundary around the board expected"},
        {"no layers", designText("(boundary (rect pcb 0 0 1 1))"), DesignReadResult::READ_ERROR,
         "test.dsn:3: the structure scope declares no layers: at least one layer entry expected"},
        {"no structure", "(pcb x (resolution um 10))", DesignReadResult::READ_ERROR,
         "test.dsn: the design has no structure scope: the layers and the outline of the board expected"},
        {"too large", designText("(layer Top) (boundary (rect pcb 0 0 10000000 1))", "", "(resolution um 1)"),
         DesignReadResult::READ_ERROR,
         "test.dsn:3: the board is too large: its outline must stay within 6710886 file units of the origin"},
        {"truncated", designText("(layer Top) (boundary (rect pcb 0 0 1 1))").substr(0, 60),
         DesignReadResult::READ_ERROR,
         "test.dsn:4: unexpected end of file inside the 'structure' scope: closing bracket expected"},
        {"scanning error", "(pcb x\n(structure (layer \"Top))\n", DesignReadResult::READ_ERROR,
         "test.dsn:2: quoted string starting here is not closed before the end of the file"},
        // A step after the board was made fails: the board goes again.
        {"library fails", designText("(layer Top) (boundary (rect pcb 0 0 1 1))",
                                     "(library (image P (pin missing 1 0 0)))\n"),
         DesignReadResult::READ_ERROR, "test.dsn:6: pin '1' of package 'P' names padstack 'missing', which the library lacks"},
    };
    for (const auto& c : cases) {
        ReadDesign design;
        testing::readDesign(design, c.text);
        EXPECT_EQ(design.result, c.result) << c.name;
        // This holds as well for the library case, where the board had been made before the
        // failure and must be taken back.
        EXPECT_FALSE(design.target.hasBoard()) << c.name;
        ASSERT_FALSE(design.messages.empty()) << c.name;
        // The error that ended the read is the last message.
        EXPECT_EQ(design.messages.back(), c.message) << c.name;
    }
}

TEST(BoardCreationTest, OutlinesAndCutouts) {
    // Two outlines, one inside the other: the inner one is a hole of the
    // board, kept free on every layer.
    ReadDesign design;
    // The second path, 100 to 200 in both directions, lies inside the first one. Only the
    // enclosing path remains an outline shape; the other turns into the keepouts checked below.
    testing::readDesign(design, designText(std::string(THREE_LAYERS) +
                                           "(boundary (path signal 0 0 0 1000 0 1000 1000 0 1000 0 0))\n"
                                           "(boundary (path signal 0 100 100 200 100 200 200 100 200 100 100)"
                                           " (clearance_class edge))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    const BoardCreation& board = design.board();
    ASSERT_EQ(board.outlineShapes.size(), 1u);
    EXPECT_EQ(boxText(board.outlineShapes[0]->boundingBox()), "0 0 10000 10000");
    EXPECT_EQ(boxText(board.boardBox), "-1000 -1000 11000 11000");
    // The class was given with the inner boundary, yet it becomes the clearance class of the board
    // outline.
    EXPECT_EQ(board.outlineClearanceClass, "edge");
    const auto& keepouts = design.target.keepouts();
    // The hole yields one keepout for each of the three layers, the power layer included.
    ASSERT_EQ(keepouts.size(), 3u);
    for (int layer = 0; layer < 3; ++layer) {
        const auto& keepout = keepouts[static_cast<std::size_t>(layer)];
        EXPECT_EQ(keepout.layer, layer);
        EXPECT_EQ(keepout.kind, KeepoutKind::KEEPOUT);
        // The keepouts of a hole use class 0, the one named "none", and not the class "edge" from
        // the same boundary.
        EXPECT_EQ(keepout.clearanceClass, 0);
        EXPECT_EQ(keepout.lock, ItemLockLevel::SYSTEM_LOCKED);
        EXPECT_EQ(boxText(keepout.area->boundingBox()), "1000 1000 2000 2000");
    }

    // An outline drawn as a wide line is taken as its centre line; the
    // bounding shape serves when no outline is left.
    ReadDesign line;
    // The width of 50 has no effect on the result: the box has no height at all. An outline with
    // extent in one direction is enough for a board; just one without extent in both is refused.
    testing::readDesign(line, designText("(layer Top) (boundary (path signal 50 0 0 1000 0))"));
    ASSERT_EQ(line.result, DesignReadResult::READ_OK);
    ASSERT_EQ(line.board().outlineShapes.size(), 1u);
    EXPECT_EQ(boxText(line.board().outlineShapes[0]->boundingBox()), "0 0 10000 0");
    ReadDesign bounding;
    // The circle has a diameter of 100 about the point 50 50, so it spans 0 to 100 file units, or
    // 0 to 1000 board units.
    testing::readDesign(bounding, designText("(layer Top) (boundary (circle pcb 100 50 50))"));
    ASSERT_EQ(bounding.result, DesignReadResult::READ_OK);
    ASSERT_EQ(bounding.board().outlineShapes.size(), 1u);
    EXPECT_EQ(boxText(bounding.board().outlineShapes[0]->boundingBox()), "0 0 1000 1000");
}

TEST(BoardCreationTest, Keepouts) {
    const std::string structure = std::string(THREE_LAYERS) + std::string(BOUNDARY) +
                                  "(keepout k1 (rect signal 10 10 20 20))\n"
                                  "(keepout (rect Inner 10 10 20 20) (clearance_class narrow))\n"
                                  "(via_keepout (rect Top 1 1 2 2))\n"
                                  "(place_keepout (rect Bottom 1 1 2 2))\n"
                                  "(keepout (path Top 0 0 0 10 10))\n"
                                  "(via_keepout (circle Top 10))";
    // The same text is read at both levels, because the level changes the lock of the plain
    // keepouts while the messages must stay the same.
    for (const auto level : {board::DiagnosticsLevel::QUIET, board::DiagnosticsLevel::WARNINGS}) {
        ReadDesign design;
        testing::readDesign(design, designText(structure), "test.dsn", level);
        ASSERT_EQ(design.result, DesignReadResult::READ_OK);
        // Plain keepouts are system locked in a quiet read and user locked when warnings are on.
        // Via and placement keepouts do not follow this and have lock 3 at both levels.
        const ItemLockLevel plain =
            level == board::DiagnosticsLevel::QUIET ? ItemLockLevel::SYSTEM_LOCKED : ItemLockLevel::USER_LOCKED;
        // Turning each keepout into a line of text lets one comparison cover the fields, the
        // number of items and their order, and a mismatch prints readably.
        std::vector<std::string> made;
        for (const auto& k : design.target.keepouts()) {
            made.push_back(std::string(describe(k.kind)) + " " + k.name.value_or("-") + " layer " +
                           std::to_string(k.layer) + " class " + std::to_string(k.clearanceClass) + " lock " +
                           std::to_string(ordinal(k.lock)));
        }
        const std::string p = std::to_string(ordinal(plain));
        // The order goes by kind, not by place in the file: plain keepouts first, then via, then
        // placement keepouts, although a via keepout comes last in the text. An unnamed keepout
        // prints as "-". The unknown class "narrow" leads to class 0, whereas an entry without a
        // class gets the default class 1.
        EXPECT_EQ(made, (std::vector<std::string>{"keepout k1 layer 0 class 1 lock " + p,
                                                  "keepout k1 layer 2 class 1 lock " + p,
                                                  "keepout - layer 1 class 0 lock " + p, "via keepout - layer 0 class 1 lock 3",
                                                  "via keepout - layer 0 class 1 lock 3",
                                                  "placement keepout - layer 2 class 1 lock 3"}));
        // A circle bounds an area (a hole's keepout).
        EXPECT_EQ(design.messages,
                  (std::vector<std::string>{
                      "test.dsn:9: clearance class 'narrow' not found: a class of the rules expected; no clearance "
                      "class is used",
                      "test.dsn:12: keepout is left out: it encloses nothing: an outline around an area expected"}));
    }

    ReadDesign everywhere;
    testing::readDesign(everywhere, designText("(layer Top)" + std::string(BOUNDARY) + "(keepout (rect pcb 1 1 2 2))"));
    // The layer name pcb would mean the whole stack, which a keepout does not accept; this ends
    // the read instead of dropping the entry.
    EXPECT_EQ(everywhere.result, DesignReadResult::READ_ERROR);
    EXPECT_EQ(everywhere.messages.back(), "test.dsn:5: keepout on all layers: a layer name or 'signal' expected");
    // The items are checked before the board is made: a failed read leaves
    // the target as it was.
    EXPECT_FALSE(everywhere.target.hasBoard());
}

TEST(BoardCreationTest, Planes) {
    ReadDesign design;
    testing::readDesign(design, designText(std::string(THREE_LAYERS) + std::string(BOUNDARY) +
                                           "(plane VCC (rect Top 0 0 100 100) (clearance_class none))\n"
                                           "(plane GND (polygon Inner 0 0 0 1000 0 1000 500 0 500)"
                                           " (window (rect Inner 10 10 20 20)))\n"
                                           "(plane VCC (rect Bottom 0 0 100 100))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    EXPECT_TRUE(design.messages.empty()) << design.messages.front();
    // The copper areas follow the order of the plane entries in the file, here layers 0, 1 and 2.
    const auto& areas = design.target.copperAreas();
    // The power layer holds a plane already: no second one over the board.
    ASSERT_EQ(areas.size(), 3u);
    EXPECT_EQ(areas[0].layer, 0);
    // The entry names the class none, which is class 0.
    EXPECT_EQ(areas[0].clearanceClass, 0);
    EXPECT_EQ(areas[1].layer, 1);
    // The window of the polygon becomes a hole of the area.
    EXPECT_EQ(areas[1].area->holes().size(), 1u);
    EXPECT_EQ(areas[2].layer, 2);
    EXPECT_FALSE(areas[0].obstacle);
    // A net the net list never declares is made for its plane, once.
    EXPECT_EQ(areas[0].nets, areas[2].nets);
    const board::NetTable& nets = design.rules().netTable();
    // Three planes but two nets: the second VCC entry finds the net that the first one made.
    ASSERT_EQ(nets.count(), 2);
    EXPECT_EQ(nets.getNet(areas[0].nets[0])->name(), "VCC");
    // VCC lies on two signal layers and GND on the power layer, and that decides which net gets
    // alternate costs.
    EXPECT_FALSE(nets.getNet(areas[0].nets[0])->alternateCosts());
    EXPECT_TRUE(nets.getNet(areas[1].nets[0])->alternateCosts());

    ReadDesign everywhere;
    testing::readDesign(everywhere,
                        designText("(layer Top)" + std::string(BOUNDARY) + "(plane X (rect signal 1 1 2 2))"));
    // A plane needs exactly one layer, so "signal", which a keepout accepts, is an error here.
    EXPECT_EQ(everywhere.result, DesignReadResult::READ_ERROR);
    EXPECT_EQ(everywhere.messages.back(), "test.dsn:5: plane of net 'X' on 'signal': the name of one board layer expected");
    EXPECT_FALSE(everywhere.target.hasBoard());
}

TEST(BoardCreationTest, ClearanceRules) {
    ReadDesign design;
    // The first rule applies to the layers declared so far and the layer entry after it adds a
    // fourth layer with its own rule. A clearance type names two classes joined by an underscore,
    // and a class not known yet is made on the way, as hv and lv are.
    testing::readDesign(design, designText(std::string(THREE_LAYERS) + std::string(BOUNDARY) +
                                           "(rule (clearance 20) (clearance 40 (type default_smd))"
                                           " (clearance 10 (type smd_smd)) (clearance 5 (type wire_hv hv_lv))"
                                           " (clearance 3 (type smd_to_turn_gap)) (clearance 1 (type single)))\n"
                                           "(layer Extra (rule (clearance 7 (type hv_lv)) (width 4)))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    EXPECT_EQ(design.messages, std::vector<std::string>{"test.dsn:8: clearance type 'single' is ignored: two class "
                                                        "names joined by '_' expected"});
    const board::ClearanceTable& table = design.clearances();
    std::vector<std::string> names;
    // The index stays below the class count, so each name is there to be dereferenced.
    for (int i = 0; i < table.classCount(); ++i) names.push_back(*table.className(i));
    // The order of the names gives the class numbers used below: 1 is default, 4 is smd, 6 is hv
    // and 7 is lv. The word wire makes no class of its own, since it stands for the default class.
    EXPECT_EQ(names, (std::vector<std::string>{"none", "default", "via", "pin", "smd", "area", "hv", "lv"}));
    board::RuleBook& rules = design.rules();
    // The default class of each item type is the class that carries the matching name, so vias use
    // number 2 and surface pins number 4.
    EXPECT_EQ(rules.defaultItemClearanceClass(board::ItemTypeRule::VIA), 2);
    EXPECT_EQ(rules.defaultItemClearanceClass(board::ItemTypeRule::THROUGH_PIN), 3);
    EXPECT_EQ(rules.defaultItemClearanceClass(board::ItemTypeRule::SURFACE_PIN), 4);
    EXPECT_EQ(rules.defaultItemClearanceClass(board::ItemTypeRule::AREA), 5);
    // The type smd_to_turn_gap does not enter the table; its 3 file units become this separate
    // setting of 30 board units.
    EXPECT_EQ(rules.ruleSetting(), 30.0);
    // The loop covers the three layers of the general rule and leaves out the fourth.
    for (int layer = 0; layer < 3; ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(table.getValue(1, 1, layer), 200);
        // Via to pin has no entry of its own and keeps the general 200.
        EXPECT_EQ(table.getValue(2, 3, layer), 200);
        // The entry default_smd is written once but must hold in both directions, so 1 to 4 and 4
        // to 1 both give 400.
        EXPECT_EQ(table.getValue(1, 4, layer), 400);
        EXPECT_EQ(table.getValue(4, 1, layer), 400);
        EXPECT_EQ(table.getValue(4, 4, layer), 100);
        // This pair comes from wire_hv: 5 file units between the default class and hv.
        EXPECT_EQ(table.getValue(1, 6, layer), 50);
        EXPECT_EQ(table.getValue(6, 1, layer), 50);
    }
    // The layer entry's rules: on that layer only. The layer is the fourth.
    EXPECT_EQ(table.getValue(6, 7, 1), 50);
    // On the fourth layer hv to lv is 7 file units, hence 70; on layer 1 the general rule for the
    // pair gave 50.
    EXPECT_EQ(table.getValue(7, 6, 3), 70);
    EXPECT_EQ(table.getValue(6, 7, 3), 70);
    // The width of 4 file units is 40 board units, half of which is 20. Layer 0 has no width rule
    // and keeps the default of the rule book.
    EXPECT_EQ(rules.defaultHalfWidth(3), 20);
    EXPECT_EQ(rules.defaultHalfWidth(0), board::RuleBook::DEFAULT_NET_CLASS_HALF_WIDTH);
}

// A file may not make the board grow with the square of its size.
TEST(BoardCreationTest, LayersAndClearanceClassesAreBounded) {
    std::string layers;
    // The loop includes the limit itself, which makes 257 layers, one more than allowed.
    for (int i = 0; i <= BoardSetupScope::MAX_LAYERS; ++i) layers += "(layer L" + std::to_string(i) + ")";
    ReadDesign tooMany;
    testing::readDesign(tooMany, designText(layers + std::string(BOUNDARY)));
    EXPECT_EQ(tooMany.result, DesignReadResult::READ_ERROR);
    EXPECT_EQ(tooMany.messages.back(), "test.dsn:3: the structure scope declares 257 layers: at most 256 expected");

    std::string types;
    // Every entry brings two new class names, 600 in total, more than the table takes.
    for (int i = 0; i < 300; ++i) types += " a" + std::to_string(i) + "_b" + std::to_string(i);
    ReadDesign full;
    testing::readDesign(full, designText("(layer Top)" + std::string(BOUNDARY) + "(rule (clearance 1 (type" + types + ")))"));
    ASSERT_EQ(full.result, DesignReadResult::READ_OK);
    const int classes = full.clearances().classCount();
    // The table is filled up to its limit, and the types left over are ignored with a message each
    // time the table has no room, so the read still succeeds. Too many layers, by contrast, are an
    // error.
    EXPECT_EQ(classes, BoardSetupScope::MAX_CLEARANCE_CLASSES);
    ASSERT_FALSE(full.messages.empty());
    EXPECT_EQ(full.messages.back(), "test.dsn:5: clearance type 'a299_b299' is ignored: the clearance table is full");
}

TEST(BoardCreationTest, OptionsAndSettingsReachTheTarget) {
    ReadDesign design;
    // The settings name the layer Bottom, which has index 1 in this stack of two.
    testing::readDesign(design, designText("(layer Top) (layer Bottom)" + std::string(BOUNDARY) +
                                           "(snap_angle none) (flip_style rotate_first)\n"
                                           "(router_settings (fanout 2) (layer_rule Bottom (active off)))",
                                           "(parser (host_cad \"CAD\") (constant a b) (written_by_router))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    EXPECT_EQ(design.rules().angleRule(), board::AngleRule::ANY_ANGLE);
    EXPECT_TRUE(design.target.placementFlag());
    ASSERT_NE(design.target.routingJobSettings(), nullptr);
    EXPECT_TRUE(design.target.routingJobSettings()->isFanoutOn());
    EXPECT_FALSE(design.target.routingJobSettings()->isLayerActive(1));
    const auto& source = *design.board().designContext->sourceInfo();
    EXPECT_EQ(source.sourceName, "CAD");
    EXPECT_EQ(source.sourceRef, (std::vector<std::array<std::string, 2>>{{"a", "b"}}));
    // The flag was true in the first test of this suite; here the parser scope holds the entry
    // written_by_router.
    EXPECT_FALSE(source.sourceFlag);
}

// Four signal layers and a large copper area on the second one: the area
// is a power plane, its layer is left out of routing and the other layers
// alternate their directions.
TEST(BoardCreationTest, PowerPlanesAreDetectedWithoutRouterSettings) {
    // None of the four layers is declared as a power layer, so a plane has to be recognised from
    // its copper area alone.
    const std::string layers = "(layer L1) (layer L2) (layer L3) (layer L4) (boundary (rect pcb 0 0 1000 1000))";
    ReadDesign design;
    testing::readDesign(design, designText(layers + "(plane GND (rect L2 0 0 1000 1000))"));
    ASSERT_EQ(design.result, DesignReadResult::READ_OK);
    const board::RoutingJobSettings& settings = *design.target.routingJobSettings();
    EXPECT_TRUE(settings.isLayerActive(0));
    EXPECT_FALSE(settings.isLayerActive(1));
    EXPECT_TRUE(settings.isLayerActive(2));
    EXPECT_TRUE(settings.isLayerActive(3));
    // Directions alternate over the active layers only: layer 0 is horizontal, layer 1 is skipped,
    // layer 2 is vertical and layer 3 horizontal again.
    EXPECT_TRUE(settings.isPreferredHorizontal(0));
    EXPECT_FALSE(settings.isPreferredHorizontal(2));
    EXPECT_TRUE(settings.isPreferredHorizontal(3));
    const std::int32_t gnd = design.target.copperAreas()[0].nets[0];
    // The detected plane is treated like one on a declared power layer, so its net gets alternate
    // costs although L2 is a signal layer.
    EXPECT_TRUE(design.rules().netTable().getNet(gnd)->alternateCosts());
    EXPECT_EQ(design.target.copperAreas()[0].lock, ItemLockLevel::SYSTEM_LOCKED);

    // Each case breaks one condition of the detection: the area covers only 40 percent of the
    // board, it lies on an outer layer, the file brings its own router settings, or the stack
    // declares a power layer.
    const struct {
        const char* name;
        std::string text;
    } unchanged[] = {
        {"small area", designText(layers + "(plane GND (rect L2 0 0 400 1000))")},
        {"outer layer", designText(layers + "(plane GND (rect L1 0 0 1000 1000))")},
        {"router settings", designText(layers + "(plane GND (rect L2 0 0 1000 1000)) (router_settings (fanout off))")},
        {"a power layer", designText("(layer L1) (layer L2 (type power)) (layer L3) (layer L4)"
                                     "(boundary (rect pcb 0 0 1000 1000)) (plane GND (rect L3 0 0 1000 1000))")},
    };
    for (const auto& c : unchanged) {
        ReadDesign other;
        testing::readDesign(other, c.text);
        ASSERT_EQ(other.result, DesignReadResult::READ_OK) << c.name;
        const BoardCreation& board = other.board();
        // Built from the box and layers of the board just read, these are the settings a board has
        // when no plane was detected.
        board::RoutingJobSettings expected(board.boardBox, *board.layers);
        // The name is wrapped in a string so that the text is compared and not the address of the
        // literal.
        if (std::string(c.name) == "router settings") {
            // A router_settings scope starts from blank settings, not from the board's defaults,
            // so the expected values are set one by one: four layers, fanout off as -1, and no
            // passes for routing and optimising.
            expected = board::RoutingJobSettings();
            expected.setLayerCount(4);
            expected.setMaxFanoutPasses(-1);
            expected.setMaxRoutingPasses(0);
            expected.setMaxOptimizerPasses(0);
        }
        EXPECT_TRUE(*other.target.routingJobSettings() == expected) << c.name;
        // Net numbers start at 1, and GND is the one net of these texts.
        EXPECT_FALSE(other.rules().netTable().getNet(1)->alternateCosts()) << c.name;
    }
}

} // namespace
} // namespace marrowick::designfile
