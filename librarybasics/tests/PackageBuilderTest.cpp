// The shared builders of generated package bodies: pin offsets and sides,
// the body moved off pad 1, area heights, Apply and the inputs read from the
// footprint.

#include "PackageBodyFixture.h"

#include "librarybasics/packages/CCompPackageLibrary.h"
#include "platform/corlow/CArea.h"
#include "platform/wistram/CRegistry.h"

namespace {

// A body 10 mm by 4 mm with its low corner at the origin; centre (5, 2).
const CBox kBody(0, 0, Mm(10), Mm(4));

// Positions are in millimetres against the body from (0, 0) to (10, 4). A left/right pin runs to
// the nearer side in x, so x = -1 gives dx = 1 and x = 7 gives 3, out to 10; if it lies above or
// below the body, dy brings it to the centre line, from 5 to 2. Top/bottom pins swap the axes, so
// x = 12 gets dx = -7, back to 5. Quad pins get an angle but no offset.
TEST(PackagePinOffsets, BentLeadsRunToTheBody) {
    struct Case {
        const char* name;
        double x, y;
        int side;
        int style;
        double dx, dy;
        int angle;
    };
    const int dil = CCompPackageDef::eDIL, quad = CCompPackageDef::eQuad;
    const Case cases[] = {
        {"left of the body", -1, 2, CPackageBuilder::kLeftRight, dil, 1, 0, 180},
        {"right and above", 11, 5, CPackageBuilder::kLeftRight, dil, -1, -3, 0},
        {"right and below", 11, -1, CPackageBuilder::kLeftRight, dil, -1, 3, 0},
        {"inside, right half", 7, 2, CPackageBuilder::kLeftRight, dil, 3, 0, 0},
        {"above, over the body", 2, 5, CPackageBuilder::kTopBottom, dil, 0, -1, 90},
        {"below", 2, -1, CPackageBuilder::kTopBottom, dil, 0, 1, 270},
        {"below and beyond the end", 12, -1, CPackageBuilder::kTopBottom, dil, -7, 1, 270},
        {"on the bottom edge", 2, 0, CPackageBuilder::kTopBottom, dil, 0, 4, 270},
        {"quad, right side", 12, 2, 0, quad, 0, 0, 0},
        {"quad, top side", 5, 6, 0, quad, 0, 0, 90},
        {"quad, left side", -2, 2, 0, quad, 0, 0, 180},
        {"quad, bottom side", 5, -3, 0, quad, 0, 0, 270},
        {"quad, on a corner: the first side", 10, 4, 0, quad, 0, 0, 0},
        {"quad, at the centre", 5, 2, 0, quad, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CPinOffset offset = CPackageBuilder::CalcPinOffset(Mm(c.x), Mm(c.y), kBody, c.side, c.style);
        EXPECT_EQ(offset.dx, Mm(c.dx));
        EXPECT_EQ(offset.dy, Mm(c.dy));
        EXPECT_EQ(offset.angle, c.angle);
    }
}

// Pins above or below the body give 1 and pins beside it 2. The corners (10, 4) and (0, 0) count
// as 1, yet one millimetre further out at (11, 4) it is 2, as it is at the centre.
TEST(PackagePinOffsets, PinSidesSplitAtTheCorners) {
    struct Case {
        double x, y;
        int side;
    };
    const Case cases[] = {
        {5, 6, 1}, {5, -3, 1}, {12, 2, 2}, {-3, 2, 2}, {10, 4, 1}, {0, 0, 1}, {11, 4, 2}, {5, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pin at " << c.x << ", " << c.y);
        EXPECT_EQ(CCompPackageDef::GetPinOrient(CPoint(Mm(c.x), Mm(c.y)), kBody), c.side);
    }
}

// The range runs from the first angle round to the second, so the order of the arguments matters:
// from a to b it passes through 0, from b to a it goes the other way and takes in 9000000. Equal
// ends mean that one angle, not a full turn.
TEST(PackageAngles, IsBetweenIncludesBothEndsAndWraps) {
    const CAngle a(CAngle::Normalized(-4500000)), b(4500000);
    EXPECT_TRUE(CAngle(0).IsBetween(a, b));
    EXPECT_TRUE(a.IsBetween(a, b));
    EXPECT_TRUE(b.IsBetween(a, b));
    EXPECT_FALSE(CAngle(9000000).IsBetween(a, b));
    EXPECT_TRUE(CAngle(9000000).IsBetween(b, a));
    EXPECT_TRUE(b.IsBetween(b, b));
    EXPECT_FALSE(a.IsBetween(b, b));
}

class PackageBuilders : public PackageBodies {};

// Pad 1 has a radius of 0.8 mm and the body stops 0.5 mm short of it, at 1.3. The low end thus
// moves by 2.3, from -1, and the high end moves in by the same 2.3, from 10 to 7.7, which keeps
// the centre in place. With the pad at 9 the high end must give way, to 9 - 1.3 = 7.7, and the
// result is the same.
TEST_F(PackageBuilders, BodyMovesOffPadOne) {
    //   pad 1 (1.6 mm round) at the origin or at x = 9 mm, pad 2 away
    FootprintSketch left = Footprint("LEFT").Pad("1", 0, 0, 1.6, 0.8).Pad("2", 20, 0, 1.6, 0.8);
    FootprintSketch right = Footprint("RIGHT").Pad("1", 9, 0, 1.6, 0.8);
    FootprintSketch up = Footprint("UP").Pad("1", 0, 9, 1.6, 0.8);
    FootprintSketch none = Footprint("NONE").Pad("2", 0, 0, 1.6, 0.8);
    struct Case {
        const char* name;
        const FootprintSketch* footprint;
        CBox box;
        bool horizontal;
        CBox result;
    };
    const Case cases[] = {
        {"pad 1 at the low end", &left, CBox(Mm(-1), Mm(-1), Mm(10), Mm(1)), true,
         CBox(Mm(1.3), Mm(-1), Mm(7.7), Mm(1))},
        {"pad 1 at the high end", &right, CBox(Mm(-1), Mm(-1), Mm(10), Mm(1)), true,
         CBox(Mm(1.3), Mm(-1), Mm(7.7), Mm(1))},
        {"vertical, pad 1 at the bottom", &left, CBox(Mm(-1), Mm(-1), Mm(1), Mm(10)), false,
         CBox(Mm(-1), Mm(1.3), Mm(1), Mm(7.7))},
        {"vertical, pad 1 at the top", &up, CBox(Mm(-1), Mm(-1), Mm(1), Mm(10)), false,
         CBox(Mm(-1), Mm(1.3), Mm(1), Mm(7.7))},
        {"the box does not cover the pad", &left, CBox(0, Mm(-1), Mm(10), Mm(1)), true, CBox(0, Mm(-1), Mm(10), Mm(1))},
        {"no pad 1", &none, CBox(Mm(-1), Mm(-1), Mm(10), Mm(1)), true, CBox(Mm(-1), Mm(-1), Mm(10), Mm(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CBox box = c.box;
        CCompPackageDef::AdjustBodyToAvoidPads(box, c.footprint->Symbol(), c.horizontal);
        EXPECT_EQ(box, c.result);
    }
    CBox box = kBody;
    CCompPackageDef::AdjustBodyToAvoidPads(box, nullptr, true);
    EXPECT_EQ(box, kBody);
}

// GetAreaHeight replaces bottom and top only where an attribute can be read, which is why each row
// passes in starting values. Absent attributes still count as success; unreadable ones return
// false. 40 mil is 1.016 mm or 101600 units, and 0.000005 mm is half a unit, rounded to 1 or, when
// negative, to -1. A top below the base is raised to it: 1 mm over a base of 2 gives 2 and 2.
TEST_F(PackageBuilders, AreaHeightsFromAttributes) {
    struct Case {
        const char* name;
        const char* height;
        const char* base;
        int bottom, top;         // passed in
        int wantBottom, wantTop; // given back
        bool result;
    };
    const Case cases[] = {
        {"height in millimetres", "3mm", "", 0, 100, 0, Mm(3), true},
        {"a number is millimetres", "2.5", "", 0, 0, 0, Mm(2.5), true},
        {"base height only", "", "1", 0, Mm(2), Mm(1), Mm(2), true},
        {"base above the height", "1mm", "2mm", 0, 0, Mm(2), Mm(2), true},
        {"another unit", "40 mil", "", 0, 0, 0, 101600, true},
        {"halves away from zero", "0.000005", "-0.000005", 0, 0, -1, 1, true},
        {"unreadable texts keep the values", "tall", "low", -5, -1, -5, -1, false},
        {"none at all", "", "", 7, 9, 7, 9, true},
        {"a negative height is raised to the base", "-2mm", "", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CArea area;
        if (*c.height) area.SetAttribute("Height", DesignAttributeId::kHeight, c.height);
        if (*c.base) area.SetAttribute("Base Height", DesignAttributeId::kBaseHeight, c.base);
        int bottom = c.bottom, top = c.top;
        EXPECT_EQ(CCompPackageDef::GetAreaHeight(&area, bottom, top), c.result);
        EXPECT_EQ(bottom, c.wantBottom);
        EXPECT_EQ(top, c.wantTop);
    }
}

// The first component applied binds the definition to its footprint, and a later one changes
// nothing. OTHER has one pad, so a rebuild for U2 would drop the count from 3 to 2 and be noticed.
TEST_F(PackageBuilders, ApplyBuildsOncePerDefinition) {
    FootprintSketch box = Footprint("BOX").Pad("1", 0, 0, 1.6, 0.8).Pad("2", 5, 0, 1.6, 0.8).Rect(-1, -1, 6, 1);
    FootprintSketch other = Footprint("OTHER").Pad("1", 0, 0, 1.6, 0.8).Rect(-3, -3, 3, 3);
    CCompPackageDef def("B");
    def.SetStyle(CCompPackageDef::eBox);
    def.Apply(nullptr);
    EXPECT_EQ(def.GetPrimitiveCount(), 0);
    EXPECT_TRUE(def.GetFootprintName().IsEmpty());

    def.Apply(Place("U1", box));
    EXPECT_EQ(def.GetFootprintName(), "BOX");
    const int count = def.GetPrimitiveCount();
    EXPECT_EQ(count, 3); // the body and two wire pins
    def.Apply(Place("U2", other));
    EXPECT_EQ(def.GetFootprintName(), "BOX");
    EXPECT_EQ(def.GetPrimitiveCount(), count);

    // A component without a symbol instance binds nothing.
    CCompPackageDef lone("L");
    lone.SetStyle(CCompPackageDef::eBox);
    lone.Apply(m_design.NewComponent("X1"));
    EXPECT_TRUE(lone.GetFootprintName().IsEmpty());
}

// A user style binds the footprint name but keeps its hand-made primitive. The style number 42,
// which no builder handles, leaves both the name and the primitive list empty.
TEST_F(PackageBuilders, UserAndUnknownStylesBuildNothing) {
    FootprintSketch fp = Footprint("FP").Pad("1", 0, 0, 1.6, 0.8).Rect(-1, -1, 1, 1);
    CCompPackageDef user("U");
    user.SetStyle(CCompPackageDef::eUser);
    CCompDefPrim box;
    user.AddPrimitive(&box);
    user.Apply(Place("U1", fp));
    EXPECT_EQ(user.GetFootprintName(), "FP");
    EXPECT_EQ(user.GetPrimitiveCount(), 1);

    CCompPackageDef unknown("X");
    unknown.SetStyle(42);
    unknown.Apply(Place("U2", fp));
    EXPECT_TRUE(unknown.GetFootprintName().IsEmpty());
    EXPECT_EQ(unknown.GetPrimitiveCount(), 0);
}

// The footprint has no pads, so the counts hold no pins and show whether a builder cleared the
// list first: eQuad appends to what is there, 1 + 1, whereas eBox starts afresh and ends with 1.
TEST_F(PackageBuilders, QuadAndShapeAppendWhileTheFootprintNameIsEmpty) {
    FootprintSketch fp = Footprint("Q").Rect(-2, -2, 2, 2);
    CCompPackageDef def("Q");
    def.SetStyle(CCompPackageDef::eQuad);
    CCompDefPrim old;
    def.AddPrimitive(&old);
    def.Apply(Place("U1", fp));
    EXPECT_EQ(def.GetPrimitiveCount(), 2); // the old one kept, the outline added

    CCompPackageDef box("B");
    box.SetStyle(CCompPackageDef::eBox);
    box.AddPrimitive(&old);
    box.Apply(Place("U2", fp));
    EXPECT_EQ(box.GetPrimitiveCount(), 1); // discarded, then the body
}

TEST_F(PackageBuilders, ThinDrillsGetNoPins) {
    // Pads with drills of 0.1 mm and 0 beside one of 0.8 mm.
    FootprintSketch fp = Footprint("THIN")
                             .Pad("1", 0, 0, 1.6, 0.1)
                             .Pad("2", 2.54, 0, 1.6, 0)
                             .Pad("3", 5.08, 0, 1.6, 0.8)
                             .Rect(-1, -1, 6, 1);
    // Pin style 1 makes two boxes for each of pads 2 and 3, so 5 primitives with the body; styles
    // 4 and 5 serve pad 3 only. The 0.1 mm drill gets no pin in any of the three.
    for (int pinStyle : {1, 4, 5}) {
        SCOPED_TRACE(testing::Message() << "pin style " << pinStyle);
        CCompPackageDef def("T");
        def.SetStyle(CCompPackageDef::eBox);
        def.SetPinStyle(pinStyle);
        def.Apply(Place(pinStyle == 1 ? "U1" : pinStyle == 4 ? "U2" : "U3", fp));
        // The body, then pins: the DIL pin takes the pad size without a
        // drill (two boxes each), the others none there.
        EXPECT_EQ(def.GetPrimitiveCount(), pinStyle == 1 ? 1 + 2 * 2 : 1 + 1);
    }
}

// With a mount count of 1, pad M gets no pin. Mount style 1 gives the body, one pin and two posts,
// for pad M and the hole; styles 0 and -1 leave the posts out and do not turn pad M back into a
// pin.
TEST_F(PackageBuilders, MountStylesOtherThanPostBuildNoPosts) {
    FootprintSketch fp = Footprint("M").Pad("1", 0, 0, 1.6, 0.8).Pad("M", 5, 0, 3, 2).Hole(2.5, 3, 3.2).Rect(-1, -1, 6, 1);
    struct Case {
        int mountStyle;
        int count;
    };
    const Case cases[] = {{1, 1 + 1 + 2}, {0, 1 + 1}, {-1, 1 + 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mount style " << c.mountStyle);
        CCompPackageDef def("M");
        def.SetStyle(CCompPackageDef::eBox);
        def.SetMountCount(1);
        def.SetMountStyle(c.mountStyle);
        def.Apply(Place(("U" + std::to_string(++n)).c_str(), fp));
        EXPECT_EQ(def.GetPrimitiveCount(), c.count);
    }
}

// The limit is inclusive: an open box exactly 1.5 mm wide is already hollow, while at 1.2 mm it
// stays one solid block. A coloured top makes even the 1.2 mm box hollow, with 4 walls, a floor
// and a lid. There are no pads, so each primitive belongs to the body.
TEST_F(PackageBuilders, OpenBoxesNeedOnePointFiveMillimetres) {
    struct Case {
        const char* name;
        double width;
        bool closed, coloured;
        int primitives;
    };
    const Case cases[] = {
        {"1.2 mm open: solid", 1.2, false, false, 1},
        {"1.5 mm open: four walls and a floor", 1.5, false, false, 5},
        {"coloured top: thin walls, floor and lid", 1.2, true, true, 6},
        {"closed: solid", 3, true, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FootprintSketch fp = Footprint(("B" + std::to_string(n)).c_str()).Rect(0, 0, c.width, 4);
        CCompPackageDef def("B");
        def.SetStyle(CCompPackageDef::eBox);
        def.SetTopClosed(c.closed);
        def.SetTopColoured(c.coloured);
        def.Apply(Place(("U" + std::to_string(++n)).c_str(), fp));
        EXPECT_EQ(def.GetPrimitiveCount(), c.primitives);
    }
}

// Two rectangles on layers of different classes show which drawing counts. Without a class the
// extents run from 0 to 10; with Body only the small one counts, 2 to 4 by 2 to 3, stretched to 5
// both ways by the starting point.
TEST_F(PackageBuilders, LayerClassFromTheSettingsPicksTheDrawing) {
    CLayer* body = ClassLayer("Body Top", "Body");
    CLayer* silk = ClassLayer("Silk Top", "Silk");
    FootprintSketch fp = Footprint("LC").Rect(0, 0, 10, 10, silk).Rect(2, 2, 4, 3, body);
    const CBox silkBox(0, 0, Mm(10), Mm(10)), bodyBox(Mm(2), Mm(2), Mm(4), Mm(3));
    EXPECT_EQ(CPackageBuilder::GetExtents(*fp.Symbol(), nullptr), silkBox);
    EXPECT_EQ(CPackageBuilder::GetLayerClass(&m_design), nullptr);
    CRegistry("3DView").SetValue("CompLayerClassName", CString("Body"));
    EXPECT_EQ(CCompPackageDef::GetCompLayerClassName(), "Body");
    const CLayerClass* layerClass = CPackageBuilder::GetLayerClass(&m_design);
    ASSERT_NE(layerClass, nullptr);
    // The extents grow from the centre of the basic extents (5, 5).
    EXPECT_EQ(CPackageBuilder::GetExtents(*fp.Symbol(), layerClass), CBox(Mm(2), Mm(2), Mm(5), Mm(5)));
    // The setting is looked up afresh on each call, so the change takes effect at once; a class
    // name the design lacks gives null, as no setting did.
    CRegistry("3DView").SetValue("CompLayerClassName", CString("Nothing"));
    EXPECT_EQ(CPackageBuilder::GetLayerClass(&m_design), nullptr);
}

// The board is 10000 square mm. A 95 mm square is 9025, or 90.25 %, and is too large, while 90 by
// 100 is exactly 90 % and still passes. BIG covers 97.5 squared, about 95 %, so only its pin is
// built; SMALL gets a body and a pin.
TEST_F(PackageBuilders, ComponentsCoveringTheBoardGetNoShapeBody) {
    Board(0, 0, 100, 100);
    //   a part 97.5 mm square over most of the board, one wire pin
    FootprintSketch big = Footprint("BIG").Pad("1", 0, 0, 1.6, 0.8).Rect(-48.75, -48.75, 48.75, 48.75);
    FootprintSketch small = Footprint("SMALL").Pad("1", 0, 0, 1.6, 0.8).Rect(-5, -5, 5, 5);
    CComponent* cover = Place("U1", big);
    cover->FirstSymbolInstance()->SetPosition(CPoint(Mm(50), Mm(50)));
    CComponent* part = Place("U2", small);
    part->FirstSymbolInstance()->SetPosition(CPoint(Mm(50), Mm(50)));
    EXPECT_TRUE(CPackageBuilder::TooLarge(CBox(0, 0, Mm(95), Mm(95)), &m_design));
    EXPECT_FALSE(CPackageBuilder::TooLarge(CBox(0, 0, Mm(90), Mm(100)), &m_design));
    EXPECT_FALSE(CPackageBuilder::TooLarge(CBox(0, 0, Mm(95), Mm(95)), nullptr));
    CCompPackageDef large(cover, -1);
    ASSERT_EQ(large.GetPrimitiveCount(), 1);
    CCompPackageDef normal(part, -1);
    EXPECT_EQ(normal.GetPrimitiveCount(), 2);
    POSITION pos = nullptr;
    EXPECT_EQ(large.FirstPrimitive(pos)->GetType(), CCompDefPrim::eStack);
}

// The constructor that takes a component generates at once, with no call to Apply. The circle of
// 0.3 mm radius is left out of the body, so two primitives remain.
TEST_F(PackageBuilders, GeneratedDefinitionForAComponentWithoutALibrary) {
    //   +--------+   an outline with a small circle (pin-1 mark) and a pad
    //   | o  [1] |
    //   +--------+
    FootprintSketch fp = Footprint("GEN").Pad("1", 2, 0, 1.6, 0.8).Rect(-3, -1.5, 3, 1.5).Circle(-2, 0, 0.3);
    CCompPackageDef def(Place("U1", fp), -1);
    EXPECT_EQ(def.GetStyle(), CCompPackageDef::eShape);
    EXPECT_EQ(def.GetPinStyle(), 4);
    EXPECT_EQ(def.GetStandoff(), 0);
    EXPECT_EQ(def.GetFootprintName(), "GEN");
    // A height of -1 becomes 2 mm; the pin length stays (not 0).
    EXPECT_EQ(def.GetHeight(), Mm(2));
    EXPECT_EQ(def.GetPinLength(), Mm(2));
    const Json primitives = Primitives(def);
    ASSERT_EQ(primitives.size(), 2u); // the outline without the small circle, one pin
    EXPECT_EQ(primitives[0]["type"], "Shape");
    EXPECT_EQ(primitives[0]["numbers"], Json::array({0, Mm(2)}));
    // The pin begins with the position of pad 1, (2, 0); its 0.35 mm is the drill's radius of 0.4
    // less 0.05.
    EXPECT_EQ(primitives[1]["numbers"], Json::array({Mm(2), 0, -Mm(2), Mm(0.35), Mm(2), 1}));

    // Height 0: 2 mm, and a pin length of 0 becomes standoff + 1 mm.
    CCompPackageDef zero("Z");
    zero.SetHeight(0);
    zero.SetPinLength(0);
    zero.Apply(Place("U2", fp));
    EXPECT_EQ(zero.GetHeight(), Mm(2));
    EXPECT_EQ(zero.GetPinLength(), Mm(1));
}

// An embedded footprint gets a standoff of 0.01 mm and, with height -1, a body here only from the
// area carrying the flag 0x20000. A given height of 1 mm lifts that rule: body and pin make 2.
TEST_F(PackageBuilders, EmbeddedComponentsNeedMarkedAreasForAShapeBody) {
    FootprintSketch embedded = Footprint("EMB", SymbolType::kEmbeddedComponent).Pad("1", 0, 0, 1.6, 0.8).Rect(-2, -2, 2, 2);
    CCompPackageDef bare(Place("U1", embedded), -1);
    EXPECT_EQ(bare.GetStandoff(), Mm(0.01));
    ASSERT_EQ(bare.GetPrimitiveCount(), 1); // the pin only
    POSITION pos = nullptr;
    EXPECT_EQ(bare.FirstPrimitive(pos)->GetType(), CCompDefPrim::eStack);

    // With a given height the body is made all the same.
    CCompPackageDef tall(Place("U2", embedded), Mm(1));
    EXPECT_EQ(tall.GetPrimitiveCount(), 2);

    FootprintSketch marked =
        Footprint("EMB2", SymbolType::kEmbeddedComponent).Rect(-2, -2, 2, 2).Area(-1, -1, 1, 1, 0x20000, "0.5mm");
    CCompPackageDef withArea(Place("U3", marked), -1);
    const Json primitives = Primitives(withArea);
    ASSERT_EQ(primitives.size(), 1u);
    // The area's own height: from the standoff to 0.5 mm.
    EXPECT_EQ(primitives[0]["numbers"], Json::array({Mm(0.01), Mm(0.49)}));
}

} // namespace

namespace {

// Asking the library for an uncovered component generates a definition and adds it to the
// library's list, with no source definition behind it. A second build would show as 2 primitives,
// body and pin.
TEST_F(PackageBuilders, TheLibraryGeneratesOnceForAComponentItDoesNotCover) {
    FootprintSketch embedded = Footprint("EMB", SymbolType::kEmbeddedComponent).Pad("1", 0, 0, 1.6, 0.8).Rect(-2, -2, 2, 2);
    CCompPackageLibrary library;
    CCompPackageDef* def = library.GetPackageDef(Place("U1", embedded));
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->GetSourceDef(), nullptr);
    EXPECT_EQ(def->GetFootprintName(), "EMB");
    // Built once: not applied again with the 2 mm height its first run set,
    // which would give the embedded component the body its rules leave out.
    EXPECT_EQ(def->GetPrimitiveCount(), 1);
    EXPECT_EQ(library.GetDefinitions().GetCount(), 1);
}

} // namespace

namespace {

TEST_F(PackageBuilders, ShapeBodiesShrinkByTheWallThickness) {
    //   +-+
    //   | |        an L-shaped outline, 4 mm by 3 mm, arms 1 mm wide,
    //   | +---+    shrunk by 0.2 mm: its inner corner turns round
    //   +-----+
    CShape outline;
    outline.Start(CPoint(0, 0));
    for (const CPoint& p : {CPoint(Mm(4), 0), CPoint(Mm(4), Mm(1)), CPoint(Mm(1), Mm(1)), CPoint(Mm(1), Mm(3)),
                            CPoint(0, Mm(3))})
        outline.LineTo(p);
    outline.Close();
    FootprintSketch fp = Footprint("L").Shape(outline);
    CCompPackageDef def("L");
    // No style is set, so the body comes from the default one, which follows the outline. The
    // inset moves each edge inwards by 0.2 mm, so the box of 4 by 3 becomes 3.6 by 2.6.
    def.SetInside(Mm(0.2));
    def.Apply(Place("U1", fp));
    POSITION pos = nullptr;
    const CCompDefPrim* body = def.FirstPrimitive(pos);
    ASSERT_NE(body, nullptr);
    const CShape& shrunk = body->GetShape();
    EXPECT_TRUE(shrunk.IsAntiClockwise());
    EXPECT_EQ(shrunk.Box(), CBox(Mm(0.2), Mm(0.2), Mm(3.8), Mm(2.8)));
    // 3.6 by 0.6 and 0.6 by 2, and the corner square less a quarter circle
    // of 0.2 mm about the old inner corner.
    const double mm2 = 1e10;
    // In square mm: 2.16 for the long arm, 1.2 for the rest of the upright one and 0.04 - 0.0314 =
    // 0.0086 for the rounded corner, 3.3686 in all. One mm is 100000 units, hence 1e10 to the
    // square mm.
    const double expected = (3.6 * 0.6 + 0.6 * 2 + 0.04 - 3.14159265358979 * 0.04 / 4) * mm2;
    // The tolerance of 0.0001 square mm is far below the 0.0086 of the corner, so a sharp inner
    // corner would fail.
    EXPECT_NEAR(shrunk.Area(), expected, 1e-4 * mm2);
}

} // namespace
