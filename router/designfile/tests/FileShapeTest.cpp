/*
 * Checks how the shapes of a design file are read, turned into board shapes and written back. A
 * scanner feeds the reader, and the tables compare the shape as text, the message, and the place
 * where the reader stopped, which has to be right after the entry even when the shape was refused.
 * A coordinate map then scales and shifts file shapes into board shapes; in an area the first
 * shape is the border and the others are its holes. The last tests go the other way, from file
 * shapes to text that is read again and from board shapes to file shapes.
 */
#include "router/designfile/FileCircle.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/FilePolygon.h"
#include "router/designfile/FileRectangle.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/tests/DesignTestSupport.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/Circle.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/ScopedTextWriter.h"
#include "router/geometry/SimplePolygonShape.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::designfile {
namespace {

using geometry::DiagnosticsCapture;

// Two signal layers, Top as board layer 0 and Bottom as board layer 1.
FileLayerStructure twoLayers() {
    return FileLayerStructure({std::make_shared<const FileLayer>(FileLayer{"Top", {}, 0, true}),
                               std::make_shared<const FileLayer>(FileLayer{"Bottom", {}, 1, true})});
}

// The shape's values as text: layer, then every number.
std::string describe(const FileShapePtr& shape) {
    // A refused shape becomes a word of its own, so the tables can expect it like any other
    // result.
    if (!shape) return "none";
    std::string text = shape->layer().name;
    const auto add = [&](double v) {
        // Whole numbers get a decimal part, so 2e1 in the input shows as 20.0.
        text += ' ';
        text += NumberText::real(v).view();
    };
    if (const auto* r = dynamic_cast<const FileRectangle*>(shape.get())) {
        text = "rect " + text;
        for (double v : r->coordinates()) add(v);
    } else if (const auto* c = dynamic_cast<const FileCircle*>(shape.get())) {
        text = "circle " + text;
        for (double v : c->coordinates()) add(v);
    } else if (const auto* p = dynamic_cast<const FilePolygon*>(shape.get())) {
        // The coordinates of a polygon do not include its aperture width, so the 7 in "(polygon
        // Top 7 0 0 10 0 10 10)" does not appear in the text.
        text = "polygon " + text;
        for (double v : p->coordinates()) add(v);
    } else if (const auto* path = dynamic_cast<const FilePathBase*>(shape.get())) {
        // Both kinds of path share a base class, so a second cast tells them apart. Unlike the
        // polygon, a path shows its width, in front of the corners.
        text = (dynamic_cast<const FilePath*>(shape.get()) ? "path " : "polygon path ") + text;
        add(path->width());
        for (double v : path->coordinates()) add(v);
    }
    return text;
}

struct ShapeCase {
    const char* name;
    const char* input;
    // The text describe gives for the shape, or "none" when the entry is refused.
    const char* shape;
    const char* message; // empty: none
};

// Each input is followed by "(next)": the reader must stop right before it.
void runCases(std::initializer_list<ShapeCase> cases, const FileLayerStructure* layers) {
    for (const ShapeCase& c : cases) {
        const std::string input = std::string(c.input) + " (next)";
        DesignScanner scanner(input, "shape.dsn");
        DiagnosticsCapture capture;
        // The shape has to be read before the check below, which goes on with the scanner from
        // where the reader left it.
        EXPECT_EQ(describe(FileShape::readShape(layers, scanner)), c.shape) << c.name;
        testing::expectEntryRead(scanner, capture, c.message, c.name);
    }
}

// A refused entry must still be consumed up to its own closing bracket. "(rect Top 0 0 10 10 10)"
// is refused at the fifth number with the bracket still to come, while "(rect Top 0 0 10)" is
// refused at the bracket itself, and skipping on from there would swallow the next entry.
TEST(FileShapeTest, ReadingEachKind) {
    const FileLayerStructure layers = twoLayers();
    runCases(
        {
            {"rectangle", "(rect Top 0 -1.5 10 2e1)", "rect Top 0.0 -1.5 10.0 20.0", ""},
            {"rectangle on all layers", "(rect pcb 1 2 3 4)", "rect pcb 1.0 2.0 3.0 4.0", ""},
            {"rectangle on the signal layers", "(rect signal 1 2 3 4)", "rect signal 1.0 2.0 3.0 4.0", ""},
            {"rectangle short", "(rect Top 0 0 10)", "none",
             "shape.dsn:1: four numbers expected in a rectangle, found ')'"},
            {"rectangle long", "(rect Top 0 0 10 10 10)", "none",
             "shape.dsn:1: closing bracket expected after the four numbers of a rectangle, found integer 10"},
            {"rectangle on an unknown layer", "(rect Foo 0 0 1 1)", "none",
             "shape.dsn:1: layer 'Foo' of a rectangle not found: a layer of the structure expected"},
            {"rectangle of names", "(rect Top a b c d)", "none",
             "shape.dsn:1: four numbers expected in a rectangle, found name 'a'"},
            {"circle", "(circle Top 100 5 -5)", "circle Top 100.0 5.0 -5.0", ""},
            {"circle without centre", "(circle Bottom 100)", "circle Bottom 100.0 0.0 0.0", ""},
            {"circle with four numbers", "(circle Top 1 2 3 4)", "none",
             "shape.dsn:1: closing bracket expected after the diameter and centre of a circle, found integer 4"},
            {"circle without diameter", "(circle Top)", "none",
             "shape.dsn:1: diameter expected in a circle, found ')'"},
            {"polygon", "(polygon Top 7 0 0 10 0 10 10)", "polygon Top 0.0 0.0 10.0 0.0 10.0 10.0", ""},
            {"polygon alias", "(poly Top 0 1 2 3 4 5 6)", "polygon Top 1.0 2.0 3.0 4.0 5.0 6.0", ""},
            {"polygon with a nested entry", "(polygon Top 0 0 0 (aperture round) 10 0 10 10)",
             "polygon Top 0.0 0.0 10.0 0.0 10.0 10.0", ""},
            {"polygon with an odd count", "(polygon Top 0 0 0 10)", "none",
             "shape.dsn:1: pairs of x and y expected in a polygon, found an odd number of values"},
            {"polygon without corners", "(polygon Top)", "none",
             "shape.dsn:1: aperture width and corners expected in a polygon, found ')'"},
            {"path", "(path Top 5 0 0 10 0)", "path Top 5.0 0.0 0.0 10.0 0.0", ""},
            {"path of one point", "(path Top 5 0 0)", "none",
             "shape.dsn:1: width and at least two points expected in a path, found 3 values"},
            {"path with a name", "(path Top 5 0 0 x 0)", "none", "shape.dsn:1: number expected in a path, found name 'x'"},
            {"path with a missing coordinate", "(path Top 5 0 0 10 0 7)", "none",
             "shape.dsn:1: pairs of x and y expected after the width of a path, found an odd number of values"},
            {"polygon path is no shape here", "(polyline_path Top 1 0 0 1 1)", "none",
             "shape.dsn:1: shape expected (rect, circle, polygon or path), found keyword 'polyline_path'"},
            {"unknown entry", "(qarc Top 1 2 3)", "none",
             "shape.dsn:1: shape expected (rect, circle, polygon or path), found name 'qarc'"},
            {"layer word that is no layer", "(rect (x) 1 2 3 4)", "none",
             "shape.dsn:1: layer name expected after 'rectangle', found '('"},
        },
        &layers);
}

// Before any layer is declared a layer name is kept for the board build to
// look up; the layer words need no table.
TEST(FileShapeTest, WithoutLayerTableNamesWaitForTheBoard) {
    runCases(
        {
            {"rectangle", "(rect Anything 0 0 1 1)", "rect Anything 0.0 0.0 1.0 1.0", ""},
            {"circle", "(circle Anything 4)", "circle Anything 4.0 0.0 0.0", ""},
            {"layer words need no table", "(path pcb 0 0 0 1 1)", "path pcb 0.0 0.0 0.0 1.0 1.0", ""},
        },
        nullptr);
    // Reads one more shape without a table, to look at the layer itself, since its name alone does
    // not tell whether it was resolved.
    DesignScanner scanner("(rect Anything 0 0 1 1)", "shape.dsn");
    const FileShapePtr shape = FileShape::readShape(nullptr, scanner);
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(shape->layer().isUnresolved());
    // An unresolved name must not be mistaken for the word signal, which stands for several
    // layers.
    EXPECT_FALSE(shape->layer().isSignalLayers());
    const FileLayerStructure layers = twoLayers();
    // An unresolved layer is looked up by its name: Bottom is found at 1 and an unknown name gives
    // -1. The word signal gives -1 as well, because it is not one single layer.
    EXPECT_EQ(layers.boardLayerOf(*FileLayer::unresolved("Bottom")), 1);
    EXPECT_EQ(layers.boardLayerOf(*FileLayer::unresolved("Anything")), -1);
    EXPECT_EQ(layers.boardLayerOf(*FileLayer::signalLayers()), -1);
    EXPECT_EQ(layers.boardLayerOf(*layers.layer(0)), 0);
}

TEST(FileShapeTest, EndOfFileInsideAShape) {
    const FileLayerStructure layers = twoLayers();
    // The cuts fall after too few numbers, before a closing bracket and inside a nested entry, so
    // each kind of shape meets the end while it still expects more.
    for (const char* input : {"(rect Top 0 0", "(circle Top 1", "(polygon Top 0 0 0 (a", "(path Top 1 0 0 1 1"}) {
        DesignScanner scanner(input, "cut.dsn");
        DiagnosticsCapture capture;
        EXPECT_EQ(FileShape::readShape(&layers, scanner), nullptr) << input;
        // At least one message is asked for and not an exact number, which may differ with the
        // place of the cut.
        EXPECT_GE(capture.count(), 1u) << input;
        // The reader has already met the end, and the scanner must give it again when asked once
        // more.
        EXPECT_TRUE(scanner.nextToken().isEnd()) << input;
    }
}

TEST(FileShapeTest, BoardShapes) {
    const FileCoordinateMap map(10.0, 0.0, 0.0);
    // The structure is a temporary and gone after this line; the shared pointer keeps the layer
    // itself alive.
    const FileLayerPtr top = twoLayers().layer(0);

    // Corners in either order give the same box.
    const auto box = FileRectangle(top, {10, 20, -5, 0}).toBoardShape(map);
    // With scale 10, x 10 and -5 become 100 and -50 and y 20 and 0 become 200 and 0. The smaller
    // value of each pair has to end up in the lower left corner.
    EXPECT_EQ(testing::boxText(box->boundingBox()), "-50 0 100 200");
    EXPECT_NE(dynamic_cast<const geometry::AxisBox*>(box.get()), nullptr);

    const auto circle = std::dynamic_pointer_cast<const geometry::Circle>(FileCircle(top, {3, 0, 0}).toBoardShape(map));
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->centre(), geometry::IntegerPoint(0, 0));
    // The file gives the diameter: 3 halved and scaled by 10 is 15.
    EXPECT_EQ(circle->radius(), 15);

    // Two points: the octagon around the segment, grown by half the width.
    const auto octagon = std::dynamic_pointer_cast<const geometry::OctagonBox>(
        FilePath(top, 2, {0, 0, 10, 10}).toBoardShape(map));
    ASSERT_NE(octagon, nullptr);
    // In board units the segment runs from (0,0) to (100,100). So x and y lie between 0 and 100, x
    // - y is 0 all along, and x + y goes from 0 to 200, which are the last four bounds. The growth
    // is half of width 2 times the scale, 10.
    EXPECT_EQ(*octagon, geometry::OctagonBox(0, 0, 100, 100, 0, 0, 0, 200).enlarged(10.0));
    // Three points or more: the polygon through them.
    const auto polygon = FilePath(top, 2, {0, 0, 10, 0, 10, 10}).toBoardShape(map);
    EXPECT_NE(dynamic_cast<const geometry::SimplePolygonShape*>(polygon.get()), nullptr);
    // The width is not added with three points or more: the box ends at the corners themselves, 0
    // and 100.
    EXPECT_EQ(testing::boxText(polygon->boundingBox()), "0 0 100 100");

    // Relative shapes take no offsets.
    const FileCoordinateMap shifted(1.0, 100.0, 100.0);
    // The map subtracts its offsets, so 0 becomes -100 and 1 becomes -99.
    EXPECT_EQ(testing::boxText(FileRectangle(top, {0, 0, 1, 1}).toBoardShape(shifted)->boundingBox()),
              "-100 -100 -99 -99");
    EXPECT_EQ(testing::boxText(FileRectangle(top, {0, 0, 1, 1}).toBoardShapeRelative(shifted)->boundingBox()),
              "0 0 1 1");

    // A polygon path has no board shape and gives null, so callers have to check for it.
    EXPECT_EQ(FilePolygonPath(top, 1, {0, 0, 1, 1}).toBoardShape(map), nullptr);
    // Beyond the coordinate range the values saturate instead of wrapping
    // (the point warns).
    DiagnosticsCapture capture;
    const auto huge = FileRectangle(top, {0, 0, 1e300, -1e300}).toBoardShape(map);
    // 1e300 is far outside the range of a 32-bit coordinate and ends at its largest value.
    EXPECT_EQ(huge->boundingBox().upperRight().x, 2147483647);
    // The smallest 32-bit value is written as a subtraction because 2147483648 by itself does not
    // fit a 32-bit int.
    EXPECT_EQ(huge->boundingBox().lowerLeft().y, -2147483647 - 1);
}

TEST(FileShapeTest, AreaEntries) {
    const FileLayerStructure layers = twoLayers();
    const struct {
        const char* name;
        // The text begins after the opening bracket and keyword of the area, which the caller has
        // already taken. That is why it has one closing bracket more than opening ones.
        const char* input;
        const char* areaName; // "-": no name; "none": no area
        // The border and its holes together, so an area with one window has 2. A hole that cannot
        // be read is left out and the area is kept with 1.
        std::size_t shapes;
        const char* clearanceClass;
        const char* message;
    } cases[] = {
        {"named with a hole and a class", "k1 (rect Top 0 0 10 10) (window (rect Top 2 2 3 3)) (clearance_class c))",
         "k1", 2, "c", ""},
        {"shape first: no name", "(polygon Top 0 0 0 5 0 5 5))", "-", 1, "", ""},
        {"empty name", "\"\" (rect Top 0 0 1 1))", "-", 1, "", ""},
        {"other entries skipped", "(rect Top 0 0 1 1) (sequence x (y)) 42)", "-", 1, "", ""},
        {"polygon path", "(polyline_path Top 1 0 0 1 1))", "none", 0, "",
         "area.dsn:1: a polygon path cannot be the shape of an area: rect, circle, polygon or path expected"},
        {"no shape", "name (clearance_class c))", "none", 0, "",
         "area.dsn:1: area without a shape: rect, circle, polygon or path expected"},
        {"bad hole left out", "(rect Top 0 0 9 9) (window (rect Nowhere 1 1 2 2)))", "-", 1, "",
         "area.dsn:1: layer 'Nowhere' of a rectangle not found: a layer of the structure expected"},
    };
    for (const auto& c : cases) {
        const std::string input = std::string(c.input) + " (next)";
        DesignScanner scanner(input, "area.dsn");
        DiagnosticsCapture capture;
        const std::optional<NamedShape> area = FileShape::readAreaShape(false, &layers, scanner);
        if (std::string(c.areaName) == "none") {
            EXPECT_FALSE(area) << c.name;
        } else {
            ASSERT_TRUE(area) << c.name;
            // An empty quoted name has to come back as no name at all. Had it been kept as an
            // empty string, the result would differ from "-".
            EXPECT_EQ(area->name.value_or("-"), c.areaName) << c.name;
            EXPECT_EQ(area->shapes.size(), c.shapes) << c.name;
            EXPECT_EQ(area->clearanceClass.value_or(""), c.clearanceClass) << c.name;
        }
        if (*c.message) {
            // Stops the case before lines()[0] is used on an empty list, and makes sure that the
            // fault is reported once.
            ASSERT_EQ(capture.count(), 1u) << c.name;
            EXPECT_EQ(capture.lines()[0], c.message) << c.name;
        } else {
            EXPECT_EQ(capture.count(), 0u) << c.name;
        }
        // The area's own closing bracket must be consumed as well, so the next token opens the
        // entry that follows.
        EXPECT_TRUE(scanner.nextToken().isOpen()) << c.name;
        EXPECT_EQ(scanner.nextToken().nameView(), "next") << c.name;
    }

    // Holes suppressed: windows are skipped.
    DesignScanner scanner("(rect Top 0 0 10 10) (window (rect Top 2 2 3 3)))", "area.dsn");
    // The flag leaves the windows out of the result but not the area: one shape instead of two.
    const std::optional<NamedShape> area = FileShape::readAreaShape(true, &layers, scanner);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->shapes.size(), 1u);
}

TEST(FileShapeTest, BoardAreas) {
    const FileCoordinateMap map(1.0, 0.0, 0.0);
    const FileLayerPtr top = twoLayers().layer(0);
    const std::vector<FileShapePtr> withHole = {std::make_shared<const FileRectangle>(top, std::array<double, 4>{0, 0, 10, 10}),
                                                std::make_shared<const FileRectangle>(top, std::array<double, 4>{2, 2, 4, 4})};
    const auto area = FileShape::toBoardArea(map, withHole);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->holes().size(), 1u);
    // The border alone still gives an area, one without holes, and not null.
    EXPECT_EQ(FileShape::toBoardArea(map, std::span(withHole).first(1))->holes().size(), 0u);

    // A circle is a border (a mounting hole's keepout); a hole that does not convert is counted.
    const std::vector<FileShapePtr> circleBorder = {std::make_shared<const FileCircle>(top, std::array<double, 3>{4, 0, 0})};
    const auto circle = FileShape::toBoardArea(map, circleBorder);
    ASSERT_NE(circle, nullptr);
    // Diameter 4 gives radius 2 around the origin. The point (1,1) lies about 1.41 from the centre
    // and is inside, while (3,0) is outside.
    EXPECT_TRUE(circle->contains(geometry::Point(geometry::IntegerPoint(1, 1))));
    EXPECT_FALSE(circle->contains(geometry::Point(geometry::IntegerPoint(3, 0))));
    const std::vector<FileShapePtr> badHole = {withHole[0],
                                               std::make_shared<const FilePolygonPath>(top, 1, std::vector<double>{0, 0, 1, 1})};
    int dropped = 0;
    // The polygon path has no board shape, so it cannot be a hole. It is left out and counted in
    // dropped, and the area is still made from the border.
    const auto kept = FileShape::toBoardArea(map, badHole, &dropped);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(kept->holes().size(), 0u);
}

// Every kind written, with reals and with integers, and read back.
TEST(FileShapeTest, WrittenShapesReadBack) {
    // The layer name contains a blank, so it reads back only if the writer puts it in quotes.
    const FileLayerStructure layers = FileLayerStructure(
        {std::make_shared<const FileLayer>(FileLayer{"Top side", {}, 0, true})});
    const FileLayerPtr top = layers.layer(0);
    const std::vector<FileShapePtr> shapes = {
        std::make_shared<const FileRectangle>(top, std::array<double, 4>{0.1, -2, 1e6, 3.25}),
        std::make_shared<const FileRectangle>(FileLayer::allLayers(), std::array<double, 4>{0, 0, 1, 1}),
        std::make_shared<const FileCircle>(FileLayer::signalLayers(), std::array<double, 3>{0.3, 1.5, -7}),
        std::make_shared<const FilePolygon>(top, std::vector<double>{0, 0, 10.5, 0, 10, 10}),
        std::make_shared<const FilePath>(top, 0.25, std::vector<double>{0, 0, 1, 1, 2, 0.5}),
    };
    const geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), "\"");
    // One pass writes reals and the other integers, both from the same list of shapes.
    for (bool integers : {false, true}) {
        std::ostringstream out;
        geometry::ScopedTextWriter writer(out);
        for (const FileShapePtr& shape : shapes) {
            if (integers) shape->writeIntegers(identifiers, writer);
            else shape->write(identifiers, writer);
        }
        // The writer is closed before its text is taken from the stream, and its result is checked
        // first, since reading a failed text would only blur the cause.
        ASSERT_TRUE(writer.close());
        const std::string text = out.str();
        DesignScanner scanner(text, "written.dsn");
        for (const FileShapePtr& shape : shapes) {
            // The shapes stand one after another in a single text, so each read has to stop
            // exactly where the next shape begins.
            const FileShapePtr read = FileShape::readShape(&layers, scanner);
            if (!integers) {
                EXPECT_EQ(describe(read), describe(shape)) << text;
            } else {
                // Integers lose the fractions, so the numbers cannot be compared with those of the
                // original shape; that a shape was read and its layer kept is what can be checked.
                ASSERT_NE(read, nullptr) << text;
                EXPECT_EQ(read->layer().name, shape->layer().name);
            }
        }
        EXPECT_TRUE(scanner.nextToken().isEnd()) << text;
        if (integers) {
            // 0.1 is written as 0 and 3.25 as 3, and 1e6 is written out in full, without an
            // exponent.
            EXPECT_NE(text.find("(rect \"Top side\" 0 -2 1000000 3)"), std::string::npos) << text;
        }
    }

    std::ostringstream out;
    geometry::ScopedTextWriter writer(out);
    shapes[1]->write(identifiers, writer);
    shapes[3]->writeAsWindow(identifiers, writer);
    ASSERT_TRUE(writer.close());
    // Fixes the layout exactly: a line end before each scope, two blanks per level and one corner
    // per line. The window wraps the polygon, and the aperture width is a plain 0 while the
    // corners are reals.
    EXPECT_EQ(out.str(), "\n(rect pcb 0.0 0.0 1.0 1.0)\n(window\n  (polygon \"Top side\" 0\n    0.0 0.0\n    10.5 0.0\n"
                         "    10.0 10.0\n  )\n)");
}

TEST(FileShapeTest, BoardShapesBackToFileShapes) {
    const FileCoordinateMap map(10.0, 0.0, 0.0);
    const FileLayerPtr top = twoLayers().layer(0);
    // The way back divides by the scale, so 10 board units are 1.0 in the file.
    EXPECT_EQ(describe(FileCoordinates::toFileShape(map, geometry::AxisBox(0, 10, 20, 30), top)),
              "rect Top 0.0 1.0 2.0 3.0");
    // Radius 5 becomes diameter 10 in board units and 1.0 in the file, written before the centre.
    EXPECT_EQ(describe(FileCoordinates::toFileShape(map, geometry::Circle(geometry::IntegerPoint(10, 20), 5), top)),
              "circle Top 1.0 1.0 2.0");
    const auto triangle = geometry::SimplePolygonShape::fromPolygon(
        std::vector<geometry::IntegerPoint>{{0, 0}, {100, 0}, {0, 100}});
    // The corners come back in the order they were given, starting with the same one.
    EXPECT_EQ(describe(FileCoordinates::toFileShape(map, *triangle, top)), "polygon Top 0.0 0.0 10.0 0.0 0.0 10.0");
}

} // namespace
} // namespace marrowick::designfile
