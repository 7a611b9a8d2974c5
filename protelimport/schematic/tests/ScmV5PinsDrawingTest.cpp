// The record schematic reader: pins and the drawing records.
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/corlow/DesignBitmaps.h"

#include <cmath>
#include <fstream>

namespace {

using ScmV5Pins = ScmV5Read;
using ScmV5Drawing = ScmV5Read;

// Needs a shape with at least one segment, as the start position is used without a test for null.
const CSegment& FirstSegmentOf(const CShape& shape) {
    POSITION pos = shape.FirstPosn();
    return shape.GetSegment(pos);
}

// Follows the order of the pads and leaves out those without a text of the given kind, so the
// result can be shorter than the pad list. The tests here pass 6 for a pin's number and 7 for its
// name.
std::vector<CScmText*> PadTexts(CScmItems& items, const CSymbol* symbol, int kind) {
    std::vector<CScmText*> found;
    for (CPad* pad : symbol->Pads())
        if (CScmText* t = items.FindItemText(pad, kind)) found.push_back(t);
    return found;
}

// PARTCOUNT is one more than the number of gates, so 3 gives gates 0 and 1. The GND pins of no
// length and the NC pin go to the body, the latter although its record names part 2, and only pin
// 1 reaches a gate. The GND record comes twice and still makes one body pin.
TEST_F(ScmV5Pins, HiddenAndUnconnectedPinsBelongToTheBody) {
    ASSERT_EQ(Read({Comp("X", 0, 0, "|PARTCOUNT=3"),
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=-1|NAME=GND|DESIGNATOR=7|PINLENGTH=0",
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=-1|NAME=GND|DESIGNATOR=7|PINLENGTH=0",
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=2|NAME=NC|DESIGNATOR=8|PINLENGTH=10",
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=1|NAME=A|DESIGNATOR=1|PINLENGTH=10|ELECTRICAL=9",
                    Designator(0, "U1")}),
              MerrowbyComplete);
    const CPartBody* body = Part("X")->GetBody();
    // The order counts as well as the content. The highest number is 8; 1 sits in the gate and 7
    // and 8 are drawn, which leaves 2 to 6 to be made up.
    std::vector<std::string> bodyPins;
    for (const auto& pin : body->Pins()) bodyPins.push_back(pin->GetName().str());
    // The numbers up to the highest that no pin has are made up as body
    // pins after the drawn ones.
    EXPECT_EQ(bodyPins, (std::vector<std::string>{"7", "8", "2", "3", "4", "5", "6"}));
    // The pin's own name is its DESIGNATOR, "7"; the NAME field ends up as the logic name.
    EXPECT_EQ(body->Pins()[0]->GetLogicName(), "GND");
    ASSERT_EQ(body->GetGate(0)->Pins().size(), 1u);
    // An electrical type outside 0 to 7 is passive.
    EXPECT_EQ(body->GetGate(0)->Pins()[0].GetPinType(), m_reader->PinTypeFromElectrical(3));
    // Pin 8 was the one record owned by part 2, and as an NC pin it went to the body instead.
    EXPECT_TRUE(body->GetGate(1)->Pins().empty());
}

// The pin starts at the component's own location, so the pad's place in the symbol is just the
// pin's length in its direction: conglomerate 3 gives (100 - 100, 90 - 100), which is 10 units
// straight down.
TEST_F(ScmV5Pins, ConglomerateTurnsAndShowsThePin) {
    struct Case {
        // The low two bits turn the pin: 0 right, 1 up, 2 left, 3 down. Bit 8 shows the name and
        // bit 16 the number, so 25 = 16 + 8 + 1 points up with both texts.
        int conglomerate;
        CPoint pad;       // file units
        int texts;        // number and name texts drawn
        int numberAngle;  // degrees
        CPoint nameAt;    // file units, when a name is shown
    };
    // The name stands 6 file units from the pin's end at the body: at x 94 for the upward pin and
    // x 106 for the one pointing left.
    const int logic = 6, number = 15;
    (void)number;
    const Case cases[] = {
        {3, {100, 90}, 0, 90, {}},
        {25, {100, 110}, 2, 90, {100 - logic, 100}},
        {26, {90, 100}, 2, 0, {100 + logic, 100}},
        {16, {110, 100}, 1, 0, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({Comp("X", 100, 100, "|CURRENTPARTID=1"), Pin(0, "1", 100, 100, 10, c.conglomerate)}),
                  MerrowbyComplete);
        CSymbol* symbol = Symbol("X");
        ASSERT_EQ(symbol->GetPadCount(), 1) << c.conglomerate;
        // The symbol is drawn relative to the component.
        EXPECT_EQ(symbol->Pads()[0]->GetPosition(), CPoint((c.pad.x - 100) * kScmUnit, (c.pad.y - 100) * kScmUnit))
            << c.conglomerate;
        const auto numbers = PadTexts(Items(), symbol, 6);
        const auto names = PadTexts(Items(), symbol, 7);
        // The number is kept either way; shown when the pin shows it.
        ASSERT_EQ(numbers.size(), 1u) << c.conglomerate;
        EXPECT_EQ(numbers[0]->displayed, (c.conglomerate & 16) != 0) << c.conglomerate;
        // A hidden number still exists and has to be counted by its flag, while a name is only
        // made when shown and counts by being there. Conglomerate 16 gives 1 + 0, conglomerate 25
        // gives 1 + 1.
        EXPECT_EQ(static_cast<int>(numbers[0]->displayed + names.size()), c.texts) << c.conglomerate;
        // Angles are kept in hundred-thousandths of a degree, so 90 becomes 9000000.
        EXPECT_EQ(numbers[0]->angle, c.numberAngle * 100000) << c.conglomerate;
        // Conglomerates 3 and 16 show no name, and their nameAt is left at its default.
        if (!names.empty()) {
            EXPECT_EQ(names[0]->position, CPoint((c.nameAt.x - 100) * kScmUnit, (c.nameAt.y - 100) * kScmUnit))
                << c.conglomerate;
            EXPECT_EQ(names[0]->angle, c.numberAngle * 100000) << c.conglomerate;
        }
    }
}

// The flag has to survive the step from symbol to instance: pin 1 has conglomerate 0 and pin 2 has
// 16, which asks for the number. The designator is needed because the instance is looked up by it.
TEST_F(ScmV5Pins, HiddenNumberStaysHiddenOnThePlacedInstance) {
    ASSERT_EQ(Read({Comp("X", 100, 100, "|CURRENTPARTID=1"), Pin(0, "1", 100, 100, 10, 0),
                    Pin(0, "2", 100, 120, 10, 16), Designator(0, "X1")}),
              MerrowbyComplete);
    CSymbolInstance* instance = Instance("X1");
    ASSERT_NE(instance, nullptr);
    std::vector<bool> shown;
    // Pads without a number text add nothing, so a lost text also fails the comparison below, by
    // its length.
    for (const CPad* pad : instance->Pads())
        if (const CScmText* number = Items().FindItemText(pad, 6)) shown.push_back(number->displayed);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
}

// The designators 9 and 3 are neither in order nor without gaps, so the pad names 1 and 2 can only
// come from the order of the records.
TEST_F(ScmV5Pins, DotShortensTheLineAndPadsAreNumberedInDrawingOrder) {
    ASSERT_EQ(Read({Comp("X", 0, 0, "|CURRENTPARTID=1"), Pin(0, "9", 0, 0, 20, 0, "|SYMBOL_OUTEREDGE=1"),
                    Pin(0, "3", 0, 50, 20, 0, "|SYMBOL_INNEREDGE=3")}),
              MerrowbyComplete);
    CSymbol* symbol = Symbol("X");
    ASSERT_EQ(symbol->GetPadCount(), 2);
    EXPECT_EQ(symbol->Pads()[0]->GetName(), "1");
    EXPECT_EQ(symbol->Pads()[1]->GetName(), "2");
    const auto shapes = Shapes(symbol);
    ASSERT_EQ(shapes.size(), 4u); // line and dot, line and clock
    // The pin is 20 long and starts at 0; its line begins at 5 to leave room for the dot, which is
    // 5 units wide.
    EXPECT_EQ(FirstSegmentOf(*shapes[0]).Start(), CPoint(5 * kScmUnit, 0));
    EXPECT_TRUE(shapes[1]->IsCircle());
    EXPECT_EQ(shapes[1]->Box().Width(), 5 * kScmUnit);
    const auto& pins = Part("X")->GetBody()->GetGate(0)->Pins();
    ASSERT_EQ(pins.size(), 2u);
    // The part pin carries both numbers: GetGate returns the name of the matching pad, GetName the
    // designator from the record.
    EXPECT_EQ(pins[0].GetGate(), "1");
    EXPECT_EQ(pins[0].GetName(), "9");
}

// Pin 14 is drawn once for part 2 and once with OWNERPARTID=-1. The second gate has it already, so
// the record without a part adds it to the first gate only, giving pins 1 and 14 there and 14
// alone in the second.
TEST_F(ScmV5Pins, PinWithoutGateGoesIntoEveryGateLackingIt) {
    ASSERT_EQ(Read({Comp("X", 0, 0, "|PARTCOUNT=3"), Pin(0, "1", 0, 0),
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=2|NAME=VCC|DESIGNATOR=14|PINLENGTH=10|LOCATION.Y=10",
                    "|RECORD=2|OWNERINDEX=0|OWNERPARTID=-1|NAME=VCC|DESIGNATOR=14|PINLENGTH=10|LOCATION.X=0|LOCATION.Y=20"}),
              MerrowbyComplete);
    const CPartBody* body = Part("X")->GetBody();
    ASSERT_EQ(body->GetGateCount(), 2);
    EXPECT_EQ(body->GetGate(0)->Pins().size(), 2u);
    EXPECT_EQ(body->GetGate(1)->Pins().size(), 1u);
    // The symbol follows the same rule as the gate: the second drawing of pin 14 adds no second
    // pad.
    EXPECT_EQ(Symbol("X_2_n")->GetPadCount(), 1);
}

// Three records without an owner must give exactly three shapes, in the order of the records,
// which the indexes below rely on.
TEST_F(ScmV5Drawing, FreeRecordsAreDrawnOnceOnThePage) {
    ASSERT_EQ(Read({"|RECORD=6|LOCATIONCOUNT=2|X1=0|Y1=0|X2=10|Y2=0",
                    "|RECORD=7|LOCATIONCOUNT=3|X1=0|Y1=0|X2=10|Y2=0|X3=10|Y3=10|ISSOLID=T",
                    "|RECORD=14|LOCATION.X=0|LOCATION.Y=0|CORNER.X=10|CORNER.Y=5|ISSOLID=T|AREACOLOR=255"}),
              MerrowbyComplete);
    const auto shapes = PageShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_FALSE(shapes[0]->filled);
    EXPECT_TRUE(shapes[1]->filled);
    EXPECT_TRUE(shapes[1]->IsClosed());
    // The polygon is solid but names no AREACOLOR, so it counts as filled without its fill being
    // visible.
    EXPECT_FALSE(shapes[1]->fillVisible);
    EXPECT_TRUE(shapes[2]->filled);
    EXPECT_EQ(shapes[2]->fillColour, 255u);
}

// Every pass expects a single shape on the page, so each Read has to start from an empty design.
TEST_F(ScmV5Drawing, ArcsCirclesAndEllipses) {
    struct Case {
        std::string record;
        bool closed;
        bool circle;
    };
    // Record 12 closes at a sweep of 360 and stays open at 359. For record 11 a 0 at either angle
    // gives the whole ellipse, as with 45 to 0 and 0 to 90, while 30 to 120 stays an arc. A closed
    // shape is a circle only when both radii are equal.
    const Case cases[] = {
        {"|RECORD=12|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|STARTANGLE=0|ENDANGLE=360", true, true},
        {"|RECORD=12|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|STARTANGLE=0|ENDANGLE=359", false, false},
        {"|RECORD=11|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|SECONDARYRADIUS=10|STARTANGLE=45|ENDANGLE=0", true, true},
        {"|RECORD=11|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|SECONDARYRADIUS=5|STARTANGLE=0|ENDANGLE=90", true, false},
        {"|RECORD=11|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|SECONDARYRADIUS=5|STARTANGLE=30|ENDANGLE=120", false, false},
        {"|RECORD=8|LOCATION.X=50|LOCATION.Y=50|RADIUS=10|SECONDARYRADIUS=5", true, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({c.record}), MerrowbyComplete) << c.record;
        const auto shapes = PageShapes();
        ASSERT_EQ(shapes.size(), 1u) << c.record;
        EXPECT_EQ(shapes[0]->IsClosed(), c.closed) << c.record;
        EXPECT_EQ(shapes[0]->IsCircle(), c.circle) << c.record;
    }
}

// A zero radius of an elliptical arc puts its ends on an axis.
TEST_F(ScmV5Drawing, EllipticalArcWithZeroRadiusStaysOnTheAxis) {
    struct Case {
        const char* radii;
        int startAngle;
    };
    // The starts 30 and 100 lie on either side of 90, so both quadrants are covered, and each
    // radius is zero in turn. No angle is 0, which would draw the whole ellipse, as in the test
    // above.
    const Case cases[] = {{"|RADIUS=10|SECONDARYRADIUS=0", 30}, {"|RADIUS=0|SECONDARYRADIUS=10", 30},
                          {"|RADIUS=10|SECONDARYRADIUS=0", 100}};
    for (const Case& c : cases) {
        ASSERT_EQ(Read({std::string("|RECORD=11|LOCATION.X=50|LOCATION.Y=50") + c.radii + "|STARTANGLE=" +
                        std::to_string(c.startAngle) + "|ENDANGLE=120"}),
                  MerrowbyComplete)
            << c.radii;
        const auto shapes = PageShapes();
        ASSERT_EQ(shapes.size(), 1u);
        const CSegment& s = FirstSegmentOf(*shapes[0]);
        for (const CPoint& p : {s.Start(), s.End()}) {
            // The centre is (50, 50), so a point on an axis shares at least one coordinate with
            // it. The two checks below keep it within 10 units, the radius that isn't zero.
            EXPECT_TRUE(p.x == 50 * kScmUnit || p.y == 50 * kScmUnit) << c.radii << " " << p.x << "," << p.y;
            EXPECT_LE(std::abs(p.x - 50 * kScmUnit), 10 * kScmUnit);
            EXPECT_LE(std::abs(p.y - 50 * kScmUnit), 10 * kScmUnit);
        }
    }
}

// Eight segments are four sides and four corner arcs, four are a plain outline whose radius has
// reached zero, and two are the halves of a circle.
TEST_F(ScmV5Drawing, RoundRectangleRadiusShrinksToFitAndStopsAtZero) {
    struct Case {
        const char* name;
        std::string size;
        int segments;
        bool circle;
        int firstLength; // database units; -1 not checked
    };
    // A width of 10 can't hold two radii of 8, so they shrink until a short side of 5080 is left.
    // A width of 10 with radius 5 leaves no side and becomes a circle. In the last case the corner
    // lies left of and below the location, and the side is 20 - 2 * 2 = 16 units.
    const Case cases[] = {
        {"radius too large", "|CORNER.X=10|CORNER.Y=40|CORNERXRADIUS=8|CORNERYRADIUS=4", 8, false, 5080},
        {"zero width", "|CORNER.X=0|CORNER.Y=40|CORNERXRADIUS=8|CORNERYRADIUS=4", 4, false, -1},
        {"twice the radius", "|CORNER.X=10|CORNER.Y=10|CORNERXRADIUS=5|CORNERYRADIUS=5", 2, true, -1},
        {"corner to the left", "|CORNER.X=-20|CORNER.Y=-20|CORNERXRADIUS=2|CORNERYRADIUS=2", 8, false, 16 * kScmUnit},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Read({"|RECORD=10|LOCATION.X=0|LOCATION.Y=0" + c.size}), MerrowbyComplete) << c.name;
        const auto shapes = PageShapes();
        ASSERT_EQ(shapes.size(), 1u) << c.name;
        EXPECT_TRUE(shapes[0]->IsClosed()) << c.name;
        EXPECT_EQ(shapes[0]->CountSegments(), c.segments) << c.name;
        EXPECT_EQ(shapes[0]->IsCircle(), c.circle) << c.name;
        // The tolerance of one database unit allows for rounding.
        if (c.firstLength >= 0) { EXPECT_NEAR(FirstSegmentOf(*shapes[0]).Length(), c.firstLength, 1) << c.name; }
        const CBox box = shapes[0]->Box();
        // No case reaches further than x = -20, so an arc that bulges out of its rectangle is
        // caught here.
        EXPECT_LE(std::max(std::abs(box.left), std::abs(box.right)), 20 * kScmUnit) << c.name;
    }
}

// Four records make three shapes, as symbol 5 draws nothing. The quarter turn of the second
// triangle swaps its sides, so the length measured as width in the first is the height in the
// second.
TEST_F(ScmV5Drawing, IeeeTriangleScalesAndTurns) {
    ASSERT_EQ(Read({"|RECORD=3|SYMBOL=11|SCALEFACTOR=2|LOCATION.X=10|LOCATION.Y=10",
                    "|RECORD=3|SYMBOL=11|SCALEFACTOR=2|ORIENTATION=1|LOCATION.X=10|LOCATION.Y=10",
                    "|RECORD=3|SYMBOL=1|LOCATION.X=10|LOCATION.Y=10", "|RECORD=3|SYMBOL=5"}),
              MerrowbyComplete);
    const auto shapes = PageShapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0]->Box().Width(), 16 * 2540);
    EXPECT_EQ(shapes[1]->Box().Height(), 16 * 2540);
    // Once turned, the triangle lies to the left of its location at x = 10.
    EXPECT_EQ(shapes[1]->Box().right, 10 * kScmUnit);
    EXPECT_TRUE(shapes[2]->IsCircle());
}

TEST_F(ScmV5Drawing, BitmapsAreLoadedOnceAndMissingOnesWarn) {
    // A 2 x 1 24-bit bitmap file.
    const std::string bmp = m_folder / "logo.bmp";
    {
        const unsigned char bytes[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                       1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0b, 0, 0, 0x13, 0x0b, 0, 0, 0, 0, 0, 0,
                                       0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0};
        // Binary mode writes the bytes unchanged, and the enclosing block closes the stream, so
        // the file is complete before the reader opens it.
        std::ofstream out(bmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // This file can be opened but not decoded, which is a different failure from a file that isn't
    // there.
    const std::string junk = m_folder / "junk.bmp";
    ScratchFolder::WriteFile(junk, "not an image");
    // The first two records share a file and differ in place and size. The other three add neither
    // a bitmap nor an instance, and reading still completes.
    ASSERT_EQ(Read({"|RECORD=30|FILENAME=" + bmp + "|LOCATION.X=0|LOCATION.Y=0|CORNER.X=20|CORNER.Y=10",
                    "|RECORD=30|FILENAME=" + bmp + "|LOCATION.X=50|LOCATION.Y=0|CORNER.X=60|CORNER.Y=10",
                    "|RECORD=30|FILENAME=" + (m_folder / "missing.bmp"), "|RECORD=30|FILENAME=" + junk,
                    "|RECORD=30|FILENAME="}),
              MerrowbyComplete);
    const CDesignBitmaps& bitmaps = m_design->Bitmaps();
    ASSERT_EQ(bitmaps.Dibs().size(), 1u);
    ASSERT_NE(bitmaps.Dibs()[0]->GetBitmap(), nullptr);
    EXPECT_EQ(bitmaps.Dibs()[0]->GetBitmap()->width, 2);
    ASSERT_EQ(bitmaps.Instances().size(), 2u);
    // The size comes from the record's corners, 20 - 0, and not from the 2 pixels of the image.
    EXPECT_EQ(bitmaps.Instances()[0]->GetWidth(), 20 * kScmUnit);
    EXPECT_EQ(bitmaps.Instances()[1]->GetPosition(), CPoint(50 * kScmUnit, 0));
    EXPECT_EQ(MessagesOf(21668).size(), 1u);
    EXPECT_EQ(MessagesOf(21669).size(), 1u);
}

} // namespace
