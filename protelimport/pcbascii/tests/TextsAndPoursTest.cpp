// Polygon records (templates), Region records (coppers with holes), texts
// and dimensions.
#include "PcbReadFixture.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CSymbolInstance.h"

#include <string>

namespace {

// A 1000mil square from (0,0); the vertex at index 2 may carry an arc.
std::string Polygon(const std::string& vertex2) {
    // The pieces are joined as they stand, so vertex2 must begin with its own bar and carry all
    // seven fields of vertex 2. NET=0 refers to the Net record with ID=0, which the callers put
    // before the polygon.
    return "|RECORD=Polygon|ID=1|NET=0|LAYER=TOPLAYER|TRACKWIDTH=10mil"
           "|VX0=0mil|VY0=0mil|CX0=0|CY0=0|SA0=0|EA0=0|R0=0"
           "|VX1=1000mil|VY1=0mil|CX1=0|CY1=0|SA1=0|EA1=0|R1=0" +
           vertex2 + "|VX3=0mil|VY3=1000mil|CX3=0|CY3=0|SA3=0|EA3=0|R3=0";
}

// With a zero R2 the edge from vertex 2 to vertex 3 is a plain line, so the whole outline is
// straight.
const char* kStraight = "|VX2=1000mil|VY2=1000mil|CX2=0|CY2=0|SA2=0|EA2=0|R2=0";
// An arc about (500mil, 1000mil) of radius 500mil from the vertex round to
// the point at 180 degrees.
const char* kArc = "|VX2=1000mil|VY2=1000mil|CX2=500mil|CY2=1000mil|SA2=180|EA2=0|R2=500mil";
// The same arc whose vertex is far from its circle.
const char* kBadArc = "|VX2=1000mil|VY2=1000mil|CX2=500mil|CY2=1000mil|SA2=180|EA2=0|R2=100mil";

// Counts the arc segments by walking the shape from its first position until a null one, so a
// shape without a first position counts 0.
int Arcs(const CShape& s) {
    int arcs = 0;
    for (POSITION p = s.FirstPosn(); p; p = s.NextPosn(p, false)) arcs += s.GetSegment(p).IsArc() ? 1 : 0;
    return arcs;
}

class TextsAndPours : public PcbRead {
protected:
    // Swaps the twelve characters of "VERSION=5.00" in the fixture's board for another version,
    // e.g. "3.00" gives "VERSION=3.00". The board must hold that text exactly: otherwise find
    // gives npos and replace throws std::out_of_range.
    static std::string Board(const char* version) {
        std::string board = TwoLayerBoard();
        const std::size_t at = board.find("VERSION=5.00");
        return board.replace(at, 12, std::string("VERSION=") + version);
    }
};

TEST_F(TextsAndPours, AStraightPolygonIsAClosedTemplateOnItsLayerAndNet) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND", Polygon(kStraight)}), MerrowbyComplete);
    ASSERT_EQ(Items().Templates().size(), 1u);
    const CTemplate& t = *Items().Templates()[0];
    EXPECT_EQ(t.layer, Layer("TopLayer"));
    ASSERT_NE(t.net, nullptr);
    EXPECT_EQ(t.net->GetName(), "GND");
    EXPECT_TRUE(t.outline.IsClosed());
    // Four vertices make four segments: the record does not repeat vertex 0, so the edge from
    // (0,1000mil) back to (0,0) is added by the reader.
    EXPECT_EQ(t.outline.CountSegments(), 4);
    EXPECT_EQ(t.outline.GetWidth(), 10 * kMil);
}

// Each case reads a whole board again and expects one template afterwards, so a read must not keep
// the items of the one before.
TEST_F(TextsAndPours, ArcsOfPolygonsAreKeptOnlyForVersionFiveFiles) {
    struct Case {
        const char* version;
        const char* vertex;
        int arcs;
        std::size_t warnings;
    };
    // In kArc the vertex (1000mil,1000mil) lies 500mil from the centre (500mil,1000mil), which
    // equals R2, so a 5.00 file keeps the arc. A 3.00 file drops the same arc without a warning.
    // In kBadArc the distance is still 500mil but R2 is 100mil: the arc goes, the straight outline
    // stays, and one warning is given.
    const Case cases[] = {{"5.00", kArc, 1, 0}, {"3.00", kArc, 0, 0}, {"5.00", kBadArc, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + c.vertex);
        ASSERT_EQ(Read({Board(c.version), "|RECORD=Net|ID=0|NAME=GND", Polygon(c.vertex)}), MerrowbyComplete);
        ASSERT_EQ(Items().Templates().size(), 1u);
        EXPECT_EQ(Arcs(Items().Templates()[0]->outline), c.arcs);
        const auto warnings = MessagesOf(21665);
        ASSERT_EQ(warnings.size(), c.warnings);
        // The assertion on the size has passed here, so a nonzero expected count means that
        // warnings[0] exists.
        if (c.warnings) {
            EXPECT_EQ(warnings[0]->text,
                      "Template on layer \"TopLayer\" (Net GND) has arcs removed as they appear to be illegal");
        }
    }
}

// The edge from (0,0) to (1000mil,1000mil) crosses the one from (1000mil,0) to (0,1000mil) at
// (500mil,500mil). Dropping the illegal arc therefore does not rescue this outline. The record is
// left out with one message 21664, and the read still completes.
TEST_F(TextsAndPours, APolygonThatCrossesItselfEvenStraightIsIgnored) {
    // A bow tie with an arc off its circle: neither outline is valid.
    ASSERT_EQ(Read({TwoLayerBoard(),
                    "|RECORD=Polygon|ID=1|LAYER=TOPLAYER|VX0=0|VY0=0|R0=0|VX1=1000mil|VY1=1000mil|R1=0"
                    "|VX2=1000mil|VY2=0mil|CX2=500mil|CY2=0mil|SA2=180|EA2=0|R2=100mil|VX3=0mil|VY3=1000mil|R3=0"}),
              MerrowbyComplete);
    EXPECT_TRUE(Items().Templates().empty());
    EXPECT_EQ(MessagesOf(21664).size(), 1u);
}

// The MVX/MVY pairs give the outer outline. HOLECOUNT says how many holes follow, and
// HOLE0VERTEXCOUNT how many H0VX/H0VY pairs belong to the first of them.
TEST_F(TextsAndPours, ARegionWithAHoleIsAFilledCopperWithOneCutout) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Net|ID=0|NAME=GND",
                    "|RECORD=Region|ID=0|NET=0|LAYER=TOPLAYER|MVX0=0mil|MVY0=0mil|MVX1=1000mil|MVY1=0mil"
                    "|MVX2=1000mil|MVY2=1000mil|MVX3=0mil|MVY3=1000mil|HOLECOUNT=1|HOLE0VERTEXCOUNT=4"
                    "|H0VX0=100mil|H0VY0=100mil|H0VX1=200mil|H0VY1=100mil|H0VX2=200mil|H0VY2=200mil"
                    "|H0VX3=100mil|H0VY3=200mil"}),
              MerrowbyComplete);
    ASSERT_EQ(Items().Coppers().size(), 1u);
    const CCopper& copper = *Items().Coppers()[0];
    EXPECT_TRUE(copper.filled);
    EXPECT_TRUE(copper.IsClosed());
    ASSERT_NE(copper.GetNet(), nullptr);
    EXPECT_EQ(copper.GetNet()->GetName(), "GND");
    ASSERT_EQ(copper.Cutouts().size(), 1u);
    EXPECT_TRUE(copper.Cutouts()[0].IsClosed());
    // As with the outer outline, the hole's last edge is implied: four vertices from
    // (100mil,100mil) to (100mil,200mil) give four segments.
    EXPECT_EQ(copper.Cutouts()[0].CountSegments(), 4);
}

// A line without RECORD continues the record before it. The first text is spread over three lines,
// while the second has no WIDTH and is ended by the start of the next record.
TEST_F(TextsAndPours, ATextRunsOnOverLinesUntilItsWidth) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Text|LAYER=TOPOVERLAY|TEXT=first line", "|X=100mil|Y=200mil|HEIGHT=50mil",
                    "|WIDTH=5mil|ROTATION=90", "|RECORD=Text|LAYER=TOPOVERLAY|X=0|Y=0|TEXT=tall|HEIGHT=100mil",
                    "|RECORD=Via|X=0|Y=0|DIAMETER=30mil|HOLESIZE=10mil|STARTLAYER=TOPLAYER|ENDLAYER=BOTTOMLAYER"}),
              MerrowbyComplete);
    ASSERT_EQ(Items().Texts().size(), 2u);
    const CFreeText& first = *Items().Texts()[0];
    EXPECT_EQ(first.GetText(), "first line");
    EXPECT_EQ(first.GetPosition(), CPoint(100 * kMil, 200 * kMil));
    EXPECT_EQ(first.GetStyle()->GetLineWidth(), 5 * kMil);
    // The line that holds WIDTH is the record's last, read whole.
    EXPECT_EQ(first.GetAngle(), 9000000);
    // Without WIDTH the stroke is a tenth of the height.
    const CFreeText& tall = *Items().Texts()[1];
    EXPECT_EQ(tall.GetStyle()->GetHeight(), 100 * kMil);
    EXPECT_EQ(tall.GetStyle()->GetLineWidth(), 10 * kMil);
    // While looking for a WIDTH the reader meets the Via line. It must hand that line on as a
    // record of its own, or the via would be lost.
    EXPECT_EQ(Vias().size(), 1u);
}

// The component record has no designator here. The text with COMPONENT=0 and DESIGNATOR=TRUE
// supplies the name R1, and its position and rotation become those of the label.
TEST_F(TextsAndPours, TheDesignatorNamesTheComponentAndMovesItsLabel) {
    ASSERT_EQ(Read({TwoLayerBoard(), "|RECORD=Component|ID=0|LAYER=TOP|X=1000mil|Y=1000mil|PATTERN=R|ROTATION=90",
                    "|RECORD=Pad|COMPONENT=0|LAYER=MULTILAYER|NAME=1|X=1000mil|Y=1000mil|XSIZE=50mil",
                    "|RECORD=Text|COMPONENT=0|LAYER=TOPOVERLAY|X=900mil|Y=1200mil|TEXT=R1|HEIGHT=60mil|WIDTH=6mil"
                    "|DESIGNATOR=TRUE|ROTATION=90"}),
              MerrowbyComplete);
    const CComponent* component = m_design->FindComponent("R1");
    ASSERT_NE(component, nullptr);
    const CSymbolInstance* instance = component->FirstSymbolInstance();
    const CValuePosition* label = instance->ValuePositions().FindValuePosition(1);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(instance->ToBoard(label->position), CPoint(900 * kMil, 1200 * kMil));
    // Angles count 100000 to the degree, so 90 degrees are 90 * 100000 = 9000000.
    EXPECT_EQ(instance->AngleToBoard(label->angle), 9000000);
    // The footprint keeps the label relative to the component.
    const CValuePosition* own = instance->GetSymbol()->FindValuePosition(1);
    ASSERT_NE(own, nullptr);
    // The label lies (-100mil,200mil) from the component at (1000mil,1000mil). Turning that back
    // by the component's 90 degrees maps (x,y) to (y,-x), which gives (200mil,100mil). The label's
    // own 90 degrees less the component's 90 leave 0.
    EXPECT_EQ(own->position, CPoint(200 * kMil, 100 * kMil));
    EXPECT_EQ(own->angle, 0);
}

TEST_F(TextsAndPours, ADimensionAcrossAllLayersGoesOntoADocumentationLayer) {
    ASSERT_EQ(Read({TwoLayerBoard(),
                    "|RECORD=Dimension|LAYER=MULTILAYER|X1=0|Y1=0|X2=1000mil|Y2=0|LINEWIDTH=10mil|TEXTWIDTH=6mil"
                    "|TEXTHEIGHT=60mil|HEIGHT=100mil",
                    "|RECORD=Dimension|LAYER=TOPOVERLAY|X1=0|Y1=0|X2=0|Y2=500mil|LINEWIDTH=10mil"}),
              MerrowbyComplete);
    ASSERT_EQ(Items().Dimensions().size(), 2u);
    const CLinearDimension& d = *Items().Dimensions()[0];
    ASSERT_NE(d.layer, nullptr);
    EXPECT_EQ(d.layer->GetEffectiveType(), 32);
    EXPECT_EQ(d.to, CPoint(1000 * kMil, 0));
    EXPECT_EQ(d.lineWidth, 10 * kMil);
    // The text height comes from TEXTHEIGHT=60mil, not from the record's HEIGHT=100mil.
    EXPECT_EQ(d.textStyle->GetHeight(), 60 * kMil);
    // A dimension on a single layer keeps it: TOPOVERLAY is the board's "Top Silkscreen".
    EXPECT_EQ(Items().Dimensions()[1]->layer, Layer("Top Silkscreen"));
}

// Each record has one length in "um", a unit the reader rejects. The read must then end without
// MerrowbyComplete and with one error of the record's kind.
TEST_F(TextsAndPours, IllegalFieldsStopThePassWithTheirErrors) {
    struct Case {
        const char* record;
        UINT error;
    };
    const Case cases[] = {{"|RECORD=Text|X=5um", 21606},
                          {"|RECORD=Dimension|X1=5um", 21639},
                          {"|RECORD=Polygon|TRACKWIDTH=5um", 21612},
                          {"|RECORD=Region|MVX0=5um", 21612}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        EXPECT_NE(Read({TwoLayerBoard(), c.record}), MerrowbyComplete);
        // Polygon and Region share error 21612 and run one after the other, so a count of one also
        // requires that messages of an earlier read are gone.
        EXPECT_EQ(MessagesOf(c.error).size(), 1u);
    }
}

} // namespace
