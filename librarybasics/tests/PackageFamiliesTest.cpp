// The twelve family generators over footprints drawn in code: golden
// primitive lists (data/packages/*.json; PACKAGE_GOLDEN_WRITE=1 writes them
// anew), the numbers of the edge cases checked one by one, and a check made
// without the builders that every pin stands on its pad and every primitive
// lies within the footprint grown by the pin length.

#include "PackageBodyFixture.h"

#include <algorithm>
#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// One generated body: the footprint, the definition's settings, the
// component's name and attributes.
struct BodyCase {
    const char* golden;
    std::function<FootprintSketch(PackageBodies&)> footprint;
    std::function<void(CCompPackageDef&)> settings;
    const char* component = "U1";
    std::vector<std::pair<const char*, const char*>> attributes = {};
};

// Through-hole pads 1.6 mm round with 0.8 mm drills.
constexpr double kRound = 1.6, kDrill = 0.8;

class PackageFamilies : public PackageBodies {
public:
    FootprintSketch Sketch(const char* name, int type = 0) { return Footprint(name, type); }

    // DIP-8 lying along x (rows at y = 0 and 7.62 mm), pad 1 at the left end
    // of the lower row, or (mirrored) at the right end of the upper row:
    //
    //   8 7 6 5        4 3 2 1
    //  +-------+      +-------+
    //  |       |      |       |
    //  +-------+      +-------+
    //   1 2 3 4        5 6 7 8
    FootprintSketch Dip8(const char* name, bool pinOneLowerLeft) {
        FootprintSketch fp = Sketch(name);
        for (int i = 0; i < 8; ++i) {
            const double along = 2.54 * (i < 4 ? i : 7 - i);
            const double row = i < 4 ? 0 : 7.62;
            const double x = pinOneLowerLeft ? along : 7.62 - along;
            const double y = pinOneLowerLeft ? row : 7.62 - row;
            fp.Pad(std::to_string(i + 1).c_str(), x, y, kRound, kDrill);
        }
        return fp.Rect(-1, 1, 8.62, 6.62);
    }
    // DIP-8 standing along y (columns at x = 0 and 7.62 mm), pad 1 at the
    // top of the left column.
    //
    //   1 +--+ 8
    //   2 |  | 7
    //   3 |  | 6
    //   4 +--+ 5
    FootprintSketch Dip8Upright(const char* name) {
        FootprintSketch fp = Sketch(name);
        for (int i = 0; i < 8; ++i) {
            const double along = 7.62 - 2.54 * (i < 4 ? i : 7 - i);
            fp.Pad(std::to_string(i + 1).c_str(), i < 4 ? 0 : 7.62, along, kRound, kDrill);
        }
        return fp.Rect(1, -1, 6.62, 8.62);
    }
    // SOIC-8: surface pads 0.6 by 1.5 mm in rows at y = +-2.7 mm.
    FootprintSketch Soic8(const char* name) {
        FootprintSketch fp = Sketch(name);
        for (int i = 0; i < 8; ++i) {
            const double x = -1.905 + 1.27 * (i < 4 ? i : 7 - i);
            fp.Smd(std::to_string(i + 1).c_str(), x, i < 4 ? -2.7 : 2.7, 0.6, 1.5);
        }
        return fp.Rect(-2.45, -1.95, 2.45, 1.95);
    }
    // A QFP of 8 leads, two per side, round a 5 mm square body:
    //
    //        8  7
    //      +------+
    //    1 |      | 6
    //    2 |      | 5
    //      +------+
    //        3  4
    FootprintSketch Qfp8(const char* name) {
        FootprintSketch fp = Sketch(name);
        fp.Smd("1", -3.3, 0.65, 1.5, 0.4).Smd("2", -3.3, -0.65, 1.5, 0.4);
        fp.Smd("3", -0.65, -3.3, 0.4, 1.5).Smd("4", 0.65, -3.3, 0.4, 1.5);
        fp.Smd("5", 3.3, -0.65, 1.5, 0.4).Smd("6", 3.3, 0.65, 1.5, 0.4);
        fp.Smd("7", 0.65, 3.3, 0.4, 1.5).Smd("8", -0.65, 3.3, 0.4, 1.5);
        return fp.Rect(-2.5, -2.5, 2.5, 2.5);
    }
    // An axial part lying along x (pads 10.16 mm apart) or along y, with a
    // body outline 6 by 2.4 mm between them:
    //
    //   (1)  [======]  (2)
    FootprintSketch Axial(const char* name, bool horizontal) {
        FootprintSketch fp = Sketch(name);
        if (horizontal) return fp.Pad("1", 0, 0, kRound, kDrill).Pad("2", 10.16, 0, kRound, kDrill).Rect(2.08, -1.2, 8.08, 1.2);
        return fp.Pad("1", 0, 10.16, kRound, kDrill).Pad("2", 0, 0, kRound, kDrill).Rect(-1.2, 2.08, 1.2, 8.08);
    }
    // A can: a circle of 2.5 mm radius and two pads 2 mm apart.
    FootprintSketch Can(const char* name, bool withPadOne) {
        FootprintSketch fp = Sketch(name);
        fp.Pad(withPadOne ? "1" : "A", -1, 0, 1.2, 0.6).Pad(withPadOne ? "2" : "B", 1, 0, 1.2, 0.6);
        return fp.Circle(0, 0, 2.5);
    }
    // DIL switch of 8 pads: the DIP-8 with a 10 mm wide outline.
    FootprintSketch Switch8(const char* name) { return Dip8(name, true).Rect(-1.19, 0.6, 8.81, 7.02); }

    // Applies a definition made by the case to a component on its footprint.
    CCompPackageDef& Generate(const BodyCase& c) {
        FootprintSketch fp = c.footprint(*this);
        CComponent* component = m_design.NewComponent(CString(c.component));
        component->AddSymbolInstance(fp.Symbol());
        for (const auto& [name, value] : c.attributes) component->SetAttribute(CString(name), 0, CString(value));
        m_defs.push_back(std::make_unique<CCompPackageDef>(CString(c.golden)));
        CCompPackageDef& def = *m_defs.back();
        c.settings(def);
        def.Apply(component);
        m_footprints.push_back(fp.Symbol());
        m_lastComponent = component;
        return def;
    }

    std::vector<std::unique_ptr<CCompPackageDef>> m_defs;
    std::vector<CSymbol*> m_footprints;
    CComponent* m_lastComponent = nullptr;
};

// Settings shared by the cases.
auto Style(int style, std::function<void(CCompPackageDef&)> more = [](CCompPackageDef&) {}) {
    return [style, more](CCompPackageDef& def) {
        def.SetStyle(style);
        more(def);
    };
}

std::vector<BodyCase> Cases() {
    using D = CCompPackageDef;
    auto dil = [](D& d) {
        d.SetPinStyle(1);
        d.SetHeight(Mm(3.3));
        d.SetStandoff(Mm(0.5));
        d.SetInside(Mm(0.5));
        d.SetPinLength(Mm(3));
    };
    return {
        {"dip8_pin1_lower_left", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Dip8("DIP8A", true); },
         Style(D::eDIL, dil)},
        {"dip8_pin1_upper_right", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Dip8("DIP8B", false); },
         Style(D::eDIL, dil)},
        {"dip8_upright", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Dip8Upright("DIP8C"); },
         Style(D::eDIL, dil)},
        {"soic8_gullwing", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Soic8("SO8"); },
         Style(D::eDIL, [](D& d) {
             d.SetPinStyle(2);
             d.SetHeight(Mm(1.5));
             d.SetStandoff(Mm(0.1));
         })},
        {"qfp8_gullwing", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Qfp8("QFP8A"); },
         Style(D::eQuad, [](D& d) {
             d.SetPinStyle(2);
             d.SetHeight(Mm(1.4));
             d.SetStandoff(Mm(0.1));
         })},
        {"qfp8_jlead", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Qfp8("QFP8B"); },
         Style(D::eQuad, [](D& d) {
             d.SetPinStyle(3);
             d.SetHeight(Mm(1.4));
         })},
        // A 2 by 2 ball grid, balls 0.5 mm on a 1 mm pitch, under a 3 mm box.
        {"bga4", [](PackageBodies& p) {
             return p.Footprint("BGA4").Smd("A1", -0.5, 0.5, 0.5, 0.5).Smd("A2", 0.5, 0.5, 0.5, 0.5)
                 .Smd("B1", -0.5, -0.5, 0.5, 0.5).Smd("B2", 0.5, -0.5, 0.5, 0.5).Rect(-1.5, -1.5, 1.5, 1.5);
         },
         Style(D::eBox, [](D& d) {
             d.SetPinStyle(6);
             d.SetStandoff(Mm(0.4));
             d.SetHeight(Mm(1));
         })},
        // 0805 chip:  [1]   [2]
        {"chip_0805", [](PackageBodies& p) {
             return p.Footprint("C0805").Smd("1", -1, 0, 1, 1.3).Smd("2", 1, 0, 1, 1.3);
         },
         Style(D::eChip, [](D& d) { d.SetHeight(Mm(0.8)); })},
        {"chip_narrow_pads", [](PackageBodies& p) {
             return p.Footprint("C0201").Smd("1", -0.3, 0, 0.15, 0.3).Smd("2", 0.3, 0, 0.15, 0.3);
         },
         Style(D::eChip, [](D& d) {
             d.SetHeight(Mm(0.3));
             d.SetInside(Mm(0.1));
         })},
        {"axial_resistor_bands", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Axial("AX1", true); },
         Style(D::eAxial, [](D& d) { d.SetHeight(Mm(2.4)); }), "R1", {{"Value", "4k7"}, {"Tolerance", "5"}}},
        {"axial_resistor_pin2_bands", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Axial("AX2", true); },
         Style(D::eAxial, [](D& d) {
             d.SetHeight(Mm(2.4));
             d.SetStripePin1(false);
         }),
         "R2", {{"Value", "4k7"}, {"Tolerance", "5"}}},
        {"axial_capacitor_stripe_vertical", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Axial("AX3", false); },
         Style(D::eAxial, [](D& d) {
             d.SetHeight(0);
             d.SetRoundedEnds(true);
             d.SetInside(Mm(0.1));
         }),
         "C1"},
        // An axial outline shorter than 0.1 mm: leads only.
        {"axial_too_short", [](PackageBodies& p) {
             return p.Footprint("AX4").Pad("1", 0, 0, kRound, kDrill).Pad("2", 10.16, 0, kRound, kDrill).Rect(5.05, -1, 5.1, 1);
         },
         Style(D::eAxial), "R4", {{"Value", "100"}}},
        // MELF:  [1]====[2]  and one above the other.
        {"melf_horizontal", [](PackageBodies& p) {
             return p.Footprint("MELF1").Smd("1", -2, 0, 1.4, 2).Smd("2", 2, 0, 1.4, 2);
         },
         Style(D::eMELF)},
        {"melf_vertical", [](PackageBodies& p) {
             return p.Footprint("MELF2").Smd("1", 0, 2, 2, 1.4).Smd("2", 0, -2, 2, 1.4);
         },
         Style(D::eMELF)},
        {"melf_tiny_pads", [](PackageBodies& p) {
             return p.Footprint("MELF3").Smd("1", -0.15, 0, 0.2, 0.3).Smd("2", 0.15, 0, 0.2, 0.3);
         },
         Style(D::eMELF)},
        {"can_closed", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("CAN1", true); },
         Style(D::eCan, [](D& d) { d.SetHeight(Mm(3)); })},
        {"can_open_3mm", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("CAN2", true); },
         Style(D::eCan, [](D& d) {
             d.SetHeight(Mm(3));
             d.SetTopClosed(false);
             d.SetInside(Mm(0.3));
         })},
        {"can_open_1_5mm", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("CAN3", true); },
         Style(D::eCan, [](D& d) {
             d.SetHeight(Mm(1.5));
             d.SetTopClosed(false);
         })},
        {"can_coloured_top", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("CAN4", true); },
         Style(D::eCan, [](D& d) {
             d.SetHeight(Mm(3));
             d.SetTopColoured(true);
             d.SetTopColour(RGB(0, 0, 255));
             d.SetStripePin1(false);
         })},
        {"can_without_pad_1", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("CAN5", false); },
         Style(D::eCan, [](D& d) { d.SetHeight(Mm(3)); })},
        {"led", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Can("LED1", true); },
         Style(D::eLED, [](D& d) {
             d.SetHeight(Mm(4));
             d.SetStandoff(Mm(1));
             d.SetPinLength(0);
         })},
        {"dil_switch8", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Switch8("SW8"); },
         Style(D::eDILSwitch, [](D& d) {
             d.SetHeight(Mm(1.2));
             d.SetPinStyle(1);
         })},
        {"led_display_along_x", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Dip8("DISP1", true); },
         Style(D::eLEDdisplay, [](D& d) { d.SetHeight(Mm(8)); })},
        {"led_display_upright", [](PackageBodies& p) { return static_cast<PackageFamilies&>(p).Dip8Upright("DISP2"); },
         Style(D::eLEDdisplay, [](D& d) { d.SetHeight(Mm(8)); })},
        {"bead", [](PackageBodies& p) { return p.Footprint("BEAD").Pad("1", -2, 0, kRound, kDrill).Pad("2", 2, 0, kRound, kDrill); },
         Style(D::eBead, [](D& d) { d.SetHeight(Mm(3)); })},
        // Marked areas with their own heights beside the drawing, a hole.
        {"shape_marked_areas", [](PackageBodies& p) {
             return p.Footprint("AREAS")
                 .Pad("1", -3, 0, kRound, kDrill)
                 .Pad("2", 3, 0, kRound, kDrill)
                 .Rect(-4, -2, 4, 2)
                 .Area(-2, -1.5, 2, 1.5, 0x20000, "5mm", "1mm")
                 .Area(-3.5, -1, -2.5, 1, 0x20000, "2mm")
                 .Area(2.5, -1, 3.5, 1, 0x10000, "9mm")
                 .Hole(0, 3, 3.2);
         },
         Style(D::eShape, [](D& d) { d.SetInside(Mm(0.2)); })},
        // A connector with two mounting pads at the end of its pad list and
        // a mounting hole.
        {"box_mounting_pads", [](PackageBodies& p) {
             return p.Footprint("CONN")
                 .Pad("1", 0, 0, kRound, kDrill)
                 .Pad("2", 2.54, 0, kRound, kDrill)
                 .Pad("M1", -3, 2, 3, 2.2)
                 .Pad("M2", 5.54, 2, 3, 2.2)
                 .Hole(1.27, 4, 3)
                 .Rect(-4.5, -1.5, 7.04, 5.5);
         },
         Style(D::eBox, [](D& d) {
             d.SetMountCount(2);
             d.SetHeight(Mm(6));
             d.SetPinStyle(5);
             d.SetTopClosed(false);
         })},
    };
}

TEST_F(PackageFamilies, GoldenPrimitiveLists) {
    for (const BodyCase& c : Cases()) {
        SCOPED_TRACE(c.golden);
        ExpectGolden(c.golden, Primitives(Generate(c)));
    }
}

TEST_F(PackageFamilies, TheSameFootprintGivesTheSameBodyEveryTime) {
    for (const BodyCase& c : Cases()) {
        SCOPED_TRACE(c.golden);
        const Json first = Primitives(Generate(c));
        CCompPackageDef again(CString(c.golden));
        c.settings(again);
        again.Apply(m_lastComponent);
        EXPECT_EQ(Primitives(again), first);
    }
}

// Checked without the builders: every primitive of pin colour and metal
// stands on a pad (its drill position or within its extents) or on a
// mounting hole, and every primitive lies within the footprint's extents
// grown by the pin length and a lead's bend.
TEST_F(PackageFamilies, PinsStandOnPadsAndBodiesStayOverTheFootprint) {
    for (const BodyCase& c : Cases()) {
        SCOPED_TRACE(c.golden);
        CCompPackageDef& def = Generate(c);
        const CSymbol& fp = *m_footprints.back();
        CBox reach;
        std::vector<CBox> pads;
        POSITION pos = nullptr;
        for (CPad* pad = fp.FirstPad(pos); pad; pad = fp.NextPad(pos)) {
            const CBoundaryShape* shape = pad->GetShape(nullptr, true);
            CBox box = shape->Box();
            pads.push_back(box);
            reach.Include(box);
        }
        for (CMountingHole* hole = fp.FirstMountingHole(pos); hole; hole = fp.NextMountingHole(pos)) {
            CBox box(hole->GetPosition(), hole->GetPosition());
            box.Inflate(1, 1, 1, 1);
            pads.push_back(box);
            reach.Include(box);
        }
        for (const auto& shape : fp.DocShapes()) reach.Include(shape->Box());
        const int grow = std::max({def.GetPinLength(), def.GetStandoff() + Mm(2), def.GetMountLength()}) + Mm(1);
        reach.Inflate(grow, grow, grow, grow);
        const int pinColour[3] = {GetRValue(def.GetPinColour()), GetGValue(def.GetPinColour()),
                                  GetBValue(def.GetPinColour())};
        for (const CCompDefPrim* p = def.FirstPrimitive(pos); p; p = def.NextPrimitive(pos)) {
            const int* n = p->GetNumbers();
            CPoint at(n[0], n[1]);
            if (p->GetType() == CCompDefPrim::eShape) {
                const CBox box = p->GetShape().Box();
                EXPECT_TRUE(reach.Covers(box) == 2) << "outline beyond the footprint";
                continue;
            }
            EXPECT_TRUE(reach.Contains(at)) << p->GetTypeName().str() << " at " << at.x << "," << at.y;
            if (p->GetType() == CCompDefPrim::eBox) { EXPECT_TRUE(reach.Contains(CPoint(n[3], n[4]))); }
            const bool metal = p->GetMaterial() == 0 && std::equal(pinColour, pinColour + 3, p->GetColour());
            const bool standing = p->GetType() == CCompDefPrim::eStack || p->GetType() == CCompDefPrim::eSphere ||
                                  p->GetType() == CCompDefPrim::eElbow;
            if (!metal || !standing) continue;
            const bool onPad = std::any_of(pads.begin(), pads.end(), [&](const CBox& b) { return b.Contains(at); });
            EXPECT_TRUE(onPad) << p->GetTypeName().str() << " pin at " << at.x << "," << at.y;
        }
    }
}

TEST_F(PackageFamilies, DipNumbersAsTheRulesGiveThem) {
    CCompPackageDef& def = Generate(Cases()[0]);
    const Json p = Primitives(def);
    EXPECT_EQ(def.GetOrient(), 2);
    // Pad box (0, 0)-(7.62, 7.62); extents 9.62 wide: 1 mm more each side;
    // inside 0.5 mm: body (-1, 0.5)-(8.62, 7.12). Notch at the left end.
    EXPECT_EQ(p[0]["numbers"], Json::array({Mm(-1), Mm(0.5), Mm(0.5), Mm(-0.5), Mm(3.56), Mm(3.8)}));
    EXPECT_EQ(p[1]["numbers"], Json::array({Mm(-1), Mm(4.06), Mm(0.5), Mm(-0.5), Mm(7.12), Mm(3.8)}));
    // The dot 1 mm in from the new lower-left corner, 0.05 mm above the top.
    EXPECT_EQ(p[2]["type"], "Disk");
    EXPECT_EQ(p[2]["numbers"], Json::array({Mm(0.5), Mm(1.5), Mm(3.85), Mm(0.2)}));
    EXPECT_EQ(p[3]["numbers"], Json::array({Mm(-0.5), Mm(0.5), Mm(0.5), Mm(8.62), Mm(7.12), Mm(3.8)}));
    // Pin 1 (0, 0) below the body: a shoulder 1.5 mm wide (the pad less
    // 0.1 mm) from the pad 0.5 mm up to the body plus 0.25 mm, at mid-height
    // 2.15 mm; then the leg (0.35 mm drill radius, half of it each side)
    // whose bottom number lies above its top number, the foot 2.5 mm down.
    EXPECT_EQ(p[4]["numbers"], Json::array({-75000, -12500, 202500, 75000, 62500, 227500}));
    EXPECT_EQ(p[5]["numbers"], Json::array({-17500, -17500, 202500, 17500, 17500, -250000}));
}

TEST_F(PackageFamilies, EdgeCasesOfTheFamilies) {
    const std::vector<BodyCase> cases = Cases();
    auto find = [&](const char* name) {
        return *std::find_if(cases.begin(), cases.end(), [&](const BodyCase& c) { return std::string(c.golden) == name; });
    };
    {
        SCOPED_TRACE("a DIL switch of 8 pads: four levers, a 0.6 mm lift, the body 0.6 mm tall");
        CCompPackageDef& def = Generate(find("dil_switch8"));
        const Json p = Primitives(def);
        EXPECT_EQ(def.GetHeight(), Mm(1.2));
        int ivory = 0;
        for (const Json& prim : p) ivory += prim["colour"] == Json::array({255, 255, 240});
        EXPECT_EQ(ivory, 4);
        const Json& body = p[p.size() - 1 - 16]; // the body box comes before the 8 pins of two boxes
        EXPECT_EQ(body["numbers"][2], 0);
        EXPECT_EQ(body["numbers"][5], Mm(0.6));
    }
    {
        SCOPED_TRACE("LED display segments have no thickness");
        const Json p = Primitives(Generate(find("led_display_along_x")));
        int segments = 0;
        for (const Json& prim : p)
            if (prim["type"] == "Box" && prim["numbers"][2] == prim["numbers"][5]) ++segments;
        EXPECT_EQ(segments, 7);
    }
    {
        SCOPED_TRACE("a chip with narrow pads: one box over both");
        EXPECT_EQ(Primitives(Generate(find("chip_narrow_pads"))).size(), 1u);
    }
    {
        SCOPED_TRACE("a chip on pads A and B gets no body");
        BodyCase ab = find("chip_0805");
        ab.footprint = [](PackageBodies& p) { return p.Footprint("CAB").Smd("A", -1, 0, 1, 1.3).Smd("B", 1, 0, 1, 1.3); };
        CCompPackageDef& def = Generate(ab);
        EXPECT_EQ(def.GetPrimitiveCount(), 0);
        EXPECT_EQ(def.GetFootprintName(), "CAB");
    }
    {
        SCOPED_TRACE("an axial body shorter than 0.1 mm: only the bent leads");
        const Json p = Primitives(Generate(find("axial_too_short")));
        ASSERT_EQ(p.size(), 2u);
        for (const Json& prim : p) EXPECT_EQ(prim["type"], "Elbow");
    }
    {
        SCOPED_TRACE("a capacitor gets the single stripe, not bands");
        const Json p = Primitives(Generate(find("axial_capacitor_stripe_vertical")));
        EXPECT_EQ(p.size(), 1u + 1u + 2u);
        EXPECT_EQ(p[1]["numbers"].size(), 5u); // rotation 0: along y
    }
    {
        SCOPED_TRACE("MELF one above the other lies along y");
        const Json p = Primitives(Generate(find("melf_vertical")));
        for (const Json& prim : p) EXPECT_EQ(prim["numbers"].size() > 5 ? prim["numbers"][5].get<int>() : 0, 0);
    }
    {
        SCOPED_TRACE("MELF on pads too small: no body or caps of no length");
        EXPECT_EQ(Primitives(Generate(find("melf_tiny_pads"))).size(), 0u);
    }
    {
        SCOPED_TRACE("a closed uncoloured can: no inner parts, a top without a hole");
        const Json p = Primitives(Generate(find("can_closed")));
        ASSERT_EQ(p.size(), 4u + 2u);
        EXPECT_EQ(p[2]["type"], "Disk");
        EXPECT_EQ(p[2]["numbers"].size(), 4u); // no hole radius
    }
    {
        SCOPED_TRACE("an open can 1.5 mm tall has no rim");
        const Json p = Primitives(Generate(find("can_open_1_5mm")));
        // body, stripe, top ring, bottom, inner wall, inner floor, two pins
        EXPECT_EQ(p.size(), 8u);
    }
    {
        SCOPED_TRACE("a can without pad 1 keeps its stripe on the +x side");
        const Json p = Primitives(Generate(find("can_without_pad_1")));
        EXPECT_GT(p[1]["numbers"][0].get<int>(), 0);
        EXPECT_GT(p[1]["numbers"][3].get<int>(), Mm(2.5));
    }
    {
        SCOPED_TRACE("one signal pad: the orient is kept, no notch or dot");
        BodyCase single = find("dip8_pin1_lower_left");
        single.footprint = [](PackageBodies& p) {
            return p.Footprint("ONE").Pad("1", 0, 0, kRound, kDrill).Pad("M", 5, 0, 3, 2).Rect(-2, -2, 7, 2);
        };
        single.settings = Style(CCompPackageDef::eDIL, [](CCompPackageDef& d) {
            d.SetOrient(1);
            d.SetMountCount(1);
            d.SetPinStyle(1);
        });
        CCompPackageDef& def = Generate(single);
        EXPECT_EQ(def.GetOrient(), 1);
        const Json p = Primitives(def);
        for (const Json& prim : p) EXPECT_NE(prim["type"], "Disk");
        // The body, a DIL pin of two boxes, a post on the mounting pad.
        ASSERT_EQ(p.size(), 4u);
        EXPECT_EQ(p[3]["type"], "Stack");
    }
    {
        SCOPED_TRACE("a square pin's top number is the pin length itself");
        const Json p = Primitives(Generate(find("box_mounting_pads")));
        // An open box of four walls and a floor, then pin 1: a drill of
        // 0.8 mm gives half a side of (trunc(80000 / 1.414) - 10000) / 2.
        const int half = (static_cast<int>(80000 / 1.414) - 10000) / 2;
        EXPECT_EQ(p[5]["numbers"], Json::array({-half, -half, -Mm(2), half, half, Mm(2)}));
    }
    {
        SCOPED_TRACE("pads without the names 1 and 2: the first two stand in for them");
        BodyCase lettered = find("dip8_pin1_lower_left");
        lettered.footprint = [](PackageBodies& p) {
            //   D C      pads A to D of a DIL body lying along x
            //   A B
            return p.Footprint("ABCD")
                .Pad("A", 0, 0, kRound, kDrill)
                .Pad("B", 2.54, 0, kRound, kDrill)
                .Pad("C", 2.54, 7.62, kRound, kDrill)
                .Pad("D", 0, 7.62, kRound, kDrill);
        };
        CCompPackageDef& def = Generate(lettered);
        EXPECT_EQ(def.GetOrient(), 2);
        const Json p = Primitives(def);
        ASSERT_GE(p.size(), 3u);
        EXPECT_EQ(p[2]["type"], "Disk"); // the notch at pad A's end, then the dot
    }
    {
        SCOPED_TRACE("the bead's ball has material 3");
        EXPECT_EQ(Primitives(Generate(find("bead")))[0]["material"], 3);
    }
}

} // namespace
