/*
 * Builds small boards in code, turns them into solids, writes them as STEP and checks the result
 * against volumes, faces and extents worked out by hand. ExportAndRead carries a DesignBuilder
 * through design, generator, file and measured facts; tests that need the design's items, the
 * labels, the options or the file text run the generator themselves. The result also depends on
 * stored settings, which SetUp or the test writes before the generator is made. Lengths are
 * integer units in the design and millimetres in the facts.
 */
#include "ModelFixture.h"

#include "stepexchange/export/ModelWriters.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CPcbItems.h"

#include <TDataStd_Name.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace {

constexpr double kThicknessMm = 1.6;

class BoardSolidTest : public ModelFixture {
protected:
    void SetUp() override {
        ModelFixture::SetUp();
        StoreThickness(static_cast<int>(kThicknessMm * kMm));
        // Drill holes are off when nothing is stored, so without this line the holes of pads and
        // vias would stay uncut and the expected volumes would be too small.
        StoreOption("OutputDrillHoles", true);
    }

    // Builds the design, writes it as STEP and reads the solid back.
    SolidFacts ExportAndRead(const DesignBuilder& builder, bool oneByOne = false, int* boards = nullptr) {
        auto design = builder.Build();
        CGenerateOCC generator(design.get());
        generator.SetCutOneByOne(oneByOne);
        EXPECT_EQ(Generate(generator), IDOK);
        if (boards) *boards = generator.Labels().Length();
        const std::string path = m_folder / "board.stp";
        EXPECT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        return FactsOf(ReadSTEP(path));
    }

    static double Box(double wMm, double hMm, double tMm) { return wMm * hMm * tMm; }
    // The area two circles of radius r, d apart, share.
    static double LensOverlap(double r, double d) {
        // Two circular segments, mirrored on the common chord. It holds for 0 <= d <= 2r; beyond
        // that acos has no value. For r = 2 and d = 2 it gives 8 * acos(0.5) - sqrt(12) = 8.378 -
        // 3.464 = 4.913.
        return 2 * r * r * std::acos(d / (2 * r)) - d / 2 * std::sqrt(4 * r * r - d * d);
    }
    // Takes a diameter, as the drills are given, not a radius: 3 mm through 1.6 mm gives 11.31
    // mm3.
    static double Cylinder(double diameterMm, double tMm) { return kPi * diameterMm * diameterMm / 4 * tMm; }
};

TEST_F(BoardSolidTest, RectangleWithHolesHasTheirVolumeRemoved) {
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 100 * kMm, 50 * kMm)).Hole(10 * kMm, 10 * kMm, 3 * kMm).Pad(50 * kMm, 25 * kMm, 2 * kMm, kMm).Via(80 * kMm, 40 * kMm, kMm, kMm / 2);
    const SolidFacts f = ExportAndRead(b);
    const double expected = Box(100, 50, kThicknessMm) - Cylinder(3, kThicknessMm) - Cylinder(1, kThicknessMm) -
                            Cylinder(0.5, kThicknessMm);
    EXPECT_NEAR(f.volume, expected, 1e-3);
    EXPECT_EQ(f.solids, 1);
    // Six faces of the box and one wall per hole.
    EXPECT_EQ(f.faces, 6 + 3);
    // The box holds the minimum x, y, z and then the maximum x, y, z. The board's top lies at z =
    // 0 and its body hangs below, down to -1.6.
    EXPECT_NEAR(f.box[0], 0, 1e-6);
    EXPECT_NEAR(f.box[3], 100, 1e-6);
    EXPECT_NEAR(f.box[2], -kThicknessMm, 1e-6);
    EXPECT_NEAR(f.box[5], 0, 1e-6);
}

TEST_F(BoardSolidTest, OriginIsSubtracted) {
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(10 * kMm, 20 * kMm, 30 * kMm, 40 * kMm));
    b.root["origin"] = DesignBuilder::Json::array({10 * kMm, 20 * kMm});
    const SolidFacts f = ExportAndRead(b);
    EXPECT_NEAR(f.box[0], 0, 1e-6);
    EXPECT_NEAR(f.box[1], 0, 1e-6);
    EXPECT_NEAR(f.box[3], 20, 1e-6);
}

TEST_F(BoardSolidTest, OneBooleanEqualsTheSequenceOfCuts) {
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 60 * kMm, 40 * kMm));
    for (int i = 0; i < 5; ++i) b.Hole((5 + 10 * i) * kMm, 10 * kMm, 2 * kMm);
    b.Hole(30 * kMm, 30 * kMm, 4 * kMm).Hole(32 * kMm, 30 * kMm, 4 * kMm); // overlapping holes
    b.Hole(60 * kMm, 20 * kMm, 6 * kMm);                                  // across the edge
    b.Area(DesignBuilder::Rect(40 * kMm, 25 * kMm, 50 * kMm, 35 * kMm));
    // The same board drawn clockwise.
    DesignBuilder clockwise = b;
    auto& points = clockwise.root["boards"][0]["outline"]["points"];
    DesignBuilder::Json reversed = DesignBuilder::Json::array();
    for (auto it = points.rbegin(); it != points.rend(); ++it) reversed.push_back(*it);
    points = reversed;
    // The direction of the outline must not matter. Each one is built twice, with the cuts in one
    // Boolean and with one cut after another.
    for (const DesignBuilder* design : {&b, &clockwise}) {
        SCOPED_TRACE(design == &b ? "anticlockwise" : "clockwise");
        const SolidFacts together = ExportAndRead(*design, false);
        const SolidFacts sequence = ExportAndRead(*design, true);
        EXPECT_NEAR(together.volume, sequence.volume, 1e-6);
        // Equal volumes alone would miss a face that one way of cutting leaves split in two.
        EXPECT_EQ(together.faces, sequence.faces);
        EXPECT_EQ(together.solids, 1);
        EXPECT_TRUE(together.valid);
        // The hole at x = 60 is centred on the edge, so half of it lies in the board. The 4 mm
        // holes stand 2 mm apart; their shared lens is subtracted twice and added back once: 3840
        // - 25.13 - 160 - 22.62 - 40.21 + 7.86 = 3599.90 mm3.
        EXPECT_NEAR(together.volume, 60 * 40 * kThicknessMm - 5 * Cylinder(2, kThicknessMm) -
                                          Box(10, 10, kThicknessMm) - 0.5 * Cylinder(6, kThicknessMm) -
                                          2 * Cylinder(4, kThicknessMm) + LensOverlap(2, 2) * kThicknessMm,
                    1e-3);
    }
}

TEST_F(BoardSolidTest, EdgeCasesOfTheBoardPass) {
    struct Case {
        const char* name;
        DesignBuilder design;
        double volume;
        int boards;
    };
    const double t = kThicknessMm;
    std::vector<Case> cases;
    {
        DesignBuilder b; // one board: a pad far outside is still cut and changes nothing
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm)).Pad(500 * kMm, 500 * kMm, 2 * kMm, kMm);
        cases.push_back({"pad outside a single board", b, Box(20, 20, t), 1});
    }
    {
        DesignBuilder b; // a slot: 1 mm wide, 4 mm long
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm)).SlotHole(10 * kMm, 10 * kMm, kMm, 4 * kMm, true);
        // The slot has round ends: 4 mm overall is a 3 by 1 rectangle plus two half circles of
        // radius 0.5, which is 3.785 mm2, or 6.06 mm3 through the board.
        cases.push_back({"slot", b, Box(20, 20, t) - (3 * 1 + kPi * 0.25) * t, 1});
    }
    {
        DesignBuilder b; // a cut-out area through the board
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm)).Area(DesignBuilder::Rect(5 * kMm, 5 * kMm, 10 * kMm, 10 * kMm));
        cases.push_back({"cut-out area", b, Box(20, 20, t) - Box(5, 5, t), 1});
    }
    {
        DesignBuilder b; // a cut-out area on the through span is a cut-out too
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm))
            .Area(DesignBuilder::Rect(5 * kMm, 5 * kMm, 10 * kMm, 10 * kMm), DesignBuilder::Json::array({"Top", "Bottom"}));
        cases.push_back({"cut-out area on the through span", b, Box(20, 20, t) - Box(5, 5, t), 1});
    }
    {
        DesignBuilder b; // two outlines after the cut-out: two boards
        // The area runs past both long edges by 1 mm and takes x from 10 to 20, which leaves 0 to
        // 10 and 20 to 30 as separate pieces.
        b.Board(DesignBuilder::Rect(0, 0, 30 * kMm, 10 * kMm)).Area(DesignBuilder::Rect(10 * kMm, -kMm, 20 * kMm, 11 * kMm));
        cases.push_back({"two outlines of one board", b, 2 * Box(10, 10, t), 2});
    }
    {
        DesignBuilder b; // a circle board of a full-circle outline
        b.Board(DesignBuilder::Circle(0, 0, 10 * kMm));
        cases.push_back({"round board", b, kPi * 100 * t, 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int boards = 0;
        const SolidFacts f = ExportAndRead(c.design, false, &boards);
        // The tolerance grows with the volume but stays at 1e-3 or more: 640 mm3 allows 0.0064.
        EXPECT_NEAR(f.volume, c.volume, 1e-3 * std::max(1.0, c.volume / 100));
        EXPECT_EQ(boards, c.boards);
    }
}

TEST_F(BoardSolidTest, SlotPadsAreCutWithTheirOutlineUnlessTheyHaveADrill) {
    const double t = kThicknessMm;
    // A drill takes precedence over the slot: with 0 the slot outline of 6.06 mm3 is removed, with
    // 2 mm a round hole of 5.03 mm3.
    const struct {
        const char* name;
        int drill;
        double removed; // mm3
    } cases[] = {{"slot only: its outline", 0, (3 * 1 + kPi * 0.25) * t}, {"slot and drill: the drill", 2 * kMm, Cylinder(2, t)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DesignBuilder b;
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm));
        // The slotted style is added by hand to the built design, so this test can't go through
        // ExportAndRead, which takes a builder.
        auto design = b.Build();
        CPcbItems& items = design->PcbItems();
        auto style = std::make_unique<CPadStyle>(CString("slotted"), CPadShapeValues{0, 5 * kMm, 0, 0, 0}, c.drill, true);
        style->SetSlot(CPadSlot{kMm, 0, 4 * kMm, false});
        CPadStyle* made = items.AddPadStyle(std::move(style));
        CPad* pad = items.AddNode<CPad>(nullptr, CString("1"));
        pad->SetStyle(made);
        pad->SetPosition(CPoint(10 * kMm, 10 * kMm));
        // Turned a quarter: the slot runs along y, still inside the board.
        pad->SetRotation(CAngle(CAngle::kQuarterTurn));
        CGenerateOCC generator(design.get());
        ASSERT_EQ(Generate(generator), IDOK);
        const std::string path = m_folder / "slot.stp";
        ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        const SolidFacts f = FactsOf(ReadSTEP(path));
        EXPECT_NEAR(f.volume, Box(20, 20, t) - c.removed, 1e-3);
        EXPECT_NEAR(f.box[0], 0, 1e-6);
    }
}

TEST_F(BoardSolidTest, CavityOfABlindSpanReachesItsLayersOnly) {
    // Top 0.035, prepreg 0.2, Inner 0.035, core 1.2, Bottom 0.035; the
    // stored thickness is the stack's sum.
    const int copper = 3500, prepreg = 20000;
    DesignBuilder b;
    b.Stack(copper, prepreg, true);
    b.root["stack"][3]["thickness"] = 120000;
    b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm))
        .Area(DesignBuilder::Rect(5 * kMm, 5 * kMm, 10 * kMm, 10 * kMm), DesignBuilder::Json::array({"Top", "Inner"}));
    // Replaces the 1.6 mm from SetUp by 150500 units, or 1.505 mm, to agree with the stack.
    StoreThickness(3 * copper + prepreg + 120000);
    const double t = (3 * copper + prepreg + 120000) / kUnitsPerMm;
    // Both copper layers of the span count along with the prepreg between them: 2 * 3500 + 20000 =
    // 27000 units, or 0.27 mm. The area removes 25 * 0.27 = 6.75 of 602 mm3.
    const double cavity = (2 * copper + prepreg) / kUnitsPerMm;
    const SolidFacts f = ExportAndRead(b);
    EXPECT_NEAR(f.volume, Box(20, 20, t) - Box(5, 5, cavity), 1e-4);
    EXPECT_NEAR(f.box[5], 0, 1e-6);
}

TEST_F(BoardSolidTest, BoardOnABlindSpanOfNoThicknessIsBuiltUpwards) {
    DesignBuilder b;
    b.root["layers"] = DesignBuilder::Json::array({{{"name", "Top"}}, {{"name", "Inner"}}, {{"name", "Bottom"}}});
    b.Board(DesignBuilder::Rect(0, 0, 10 * kMm, 10 * kMm), DesignBuilder::Json::array({"Top", "Inner"}));
    // Although SetUp stored 1.6 mm, this board comes out 0.001 mm thick and rises from 0 instead
    // of hanging below it.
    const SolidFacts f = ExportAndRead(b);
    // No thicknesses: the span's bottom is level 0 and the board 100 units thick.
    EXPECT_NEAR(f.volume, Box(10, 10, 0.001), 1e-6);
    EXPECT_NEAR(f.box[2], 0, 1e-6);
    EXPECT_NEAR(f.box[5], 0.001, 1e-6);
}

TEST_F(BoardSolidTest, MountingHolesFollowTheirOptions) {
    struct Case {
        const char* name;
        bool mounting;
        bool drills;
        int holes; // of one mounting hole and one pad
    };
    const Case cases[] = {{"none", false, false, 0}, {"mounting only", true, false, 1},
                          {"drills also cut mounting holes", false, true, 2}, {"both", true, true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both options are written on each pass, since they would otherwise carry over from the
        // pass before or from SetUp.
        StoreOption("OutputMountingDrillHoles", c.mounting);
        StoreOption("OutputDrillHoles", c.drills);
        DesignBuilder b;
        b.Board(DesignBuilder::Rect(0, 0, 20 * kMm, 20 * kMm)).Hole(5 * kMm, 5 * kMm, 2 * kMm).Pad(15 * kMm, 15 * kMm, 3 * kMm, 2 * kMm);
        const SolidFacts f = ExportAndRead(b);
        // The mounting hole and the pad's drill are both 2 mm wide, so a count times one cylinder
        // is enough.
        EXPECT_NEAR(f.volume, Box(20, 20, kThicknessMm) - c.holes * Cylinder(2, kThicknessMm), 1e-3);
    }
}

TEST_F(BoardSolidTest, BoardAssemblyIsNamedAndColoured) {
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 10 * kMm, 10 * kMm));
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    ASSERT_EQ(generator.Labels().Length(), 1);
    const TDF_Label component = generator.Labels().Value(1);
    EXPECT_TRUE(XCAFDoc_ShapeTool::IsComponent(component));
    const TDF_Label assembly = component.Father();
    Handle(TDataStd_Name) name;
    ASSERT_TRUE(assembly.FindAttribute(TDataStd_Name::GetID(), name));
    EXPECT_EQ(TCollection_AsciiString(name->Get()), TCollection_AsciiString("Board"));
    // The file names the board and carries its colour, DarkGreen (0, 100, 0).
    const std::string path = m_folder / "named.stp";
    ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
    const std::string text = ScratchFolder::ReadFile(path);
    EXPECT_NE(text.find("PRODUCT('Board','Board'"), std::string::npos);
    // 100 / 255 is 0.39215686...; the search stops after six decimals, so the rounding of later
    // ones doesn't matter.
    EXPECT_NE(text.find("COLOUR_RGB('',0.,0.392156"), std::string::npos);
}

TEST_F(BoardSolidTest, TheSameDesignGivesTheSameFile) {
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 30 * kMm, 20 * kMm)).Hole(5 * kMm, 5 * kMm, kMm).Hole(5 * kMm, 5 * kMm + kMm / 2, kMm);
    b.Area(DesignBuilder::Rect(10 * kMm, 5 * kMm, 20 * kMm, 15 * kMm));
    std::string files[2];
    // A new design and generator each time, written to the same path, so that neither leftover
    // state nor the file name can affect the comparison.
    for (std::string& text : files) {
        auto design = b.Build();
        CGenerateOCC generator(design.get());
        ASSERT_EQ(Generate(generator), IDOK);
        const std::string path = m_folder / "same.stp";
        ASSERT_TRUE(WriteSTEPModel(generator, CString(path.c_str())));
        text = ComparableStepText(path);
        // Two empty texts would be equal too; this makes sure that there is a coloured model to
        // compare.
        ASSERT_NE(text.find("COLOUR_RGB"), std::string::npos);
    }
    EXPECT_EQ(files[0], files[1]);
}

TEST_F(BoardSolidTest, NothingStoredGivesTheDefaultThickness) {
    // SetUp has stored a thickness and a drill option by now; the key has to go before the
    // generator runs.
    CAppRegistry("STEP").DeleteKey();
    DesignBuilder b;
    b.Board(DesignBuilder::Rect(0, 0, 10 * kMm, 10 * kMm));
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    ASSERT_EQ(Generate(generator), IDOK);
    EXPECT_EQ(generator.Options().boardThickness, GenerateOptions::kDefaultThickness);
    EXPECT_FALSE(generator.Options().outputDrillHoles);
}

TEST_F(BoardSolidTest, FixedOptionsIgnoreTheSettings) {
    // Both values are the opposite of what is expected below, so the test fails if the settings
    // are used.
    StoreOption("NoComponents", true);
    StoreOption("OutputPads", false);
    DesignBuilder b;
    auto design = b.Build();
    CGenerateOCC generator(design.get());
    generator.SetFixedOptions(true);
    ASSERT_EQ(Generate(generator), IDOK);
    EXPECT_TRUE(generator.Options().outputPads);
    EXPECT_TRUE(generator.Options().outputDocShapes);
    EXPECT_FALSE(generator.Options().noComponents);
    EXPECT_EQ(generator.Options().boardThickness, GenerateOptions::kDefaultThickness);
}

} // namespace
