/*
 * Checks how a text becomes geometry: its strings, then the pen strokes, bars or filled outlines
 * that its style's font calls for. The manager is read with pairs of first and next calls that
 * fill one object and return false at the end, and a string is fetched before its strokes or
 * outlines. Further tests cover the outline of a thick segment, the reading and writing of texts
 * in the JSON form of a board, and the names given to items of a board read from that form.
 */
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CTextManager.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/corlow/ReferenceName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

// A capital of the Hershey fonts is 21 of their units: at this height one
// unit is 1000 database units.
constexpr int kHersheyHeight = 21000;

// Angles count 100000 to the degree. Justification 0 starts a line at the position, 1 centres it
// there and 2 ends it there.
CTextManager Manager(const char* text, const CTextStyle* style, bool mirrored = false, int justification = 0,
                     int angle = 0, CPoint at = CPoint()) {
    return CTextManager(nullptr, CString(text), style, at, CAngle(angle), mirrored, justification, 0, false);
}

TEST(TextManager, LinesAndBarringCharactersMakeStrings) {
    const CTextStyle style("s", 100000, 0);
    // The tildes at 2 and 5 switch the overbar on and off and the line break stands at 6. None of
    // the three belongs to a string, so the strings start at 0, 3 and 7.
    CTextManager text = Manager("AB~CD~\nEF", &style);
    std::vector<CTextString> strings;
    CTextString s;
    for (bool more = text.FirstString(s); more; more = text.NextString(s)) strings.push_back(s);
    ASSERT_EQ(strings.size(), 3u);
    const struct {
        int index, length;
        bool overbar;
        int line;
    } expected[] = {{0, 2, false, 0}, {3, 2, true, 0}, {7, 2, false, 1}};
    for (std::size_t i = 0; i < strings.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(strings[i].index, expected[i].index);
        EXPECT_EQ(strings[i].length, expected[i].length);
        EXPECT_EQ(strings[i].overbar, expected[i].overbar);
        EXPECT_EQ(strings[i].line, expected[i].line);
    }
    EXPECT_EQ(strings[0].origin, CPoint(0, 0));
    // The barred string starts where AB ends, so the tilde takes up no width.
    EXPECT_EQ(strings[1].origin, CPoint(text.StringWidth(0, 2), 0));
    // The second line lies 1.6 text heights below the first, 160000 for a height of 100000, and
    // starts again at x = 0.
    EXPECT_EQ(strings[2].origin, CPoint(0, -160000));

    // Centred and right-justified lines stand about the position.
    CTextManager centred = Manager("AB", &style, false, 1);
    ASSERT_TRUE(centred.FirstString(s));
    // Half the width of the line lies left of the position; with right justification, below, it is
    // the whole width.
    EXPECT_EQ(s.origin.x, -centred.StringWidth(0, 2) / 2);
    CTextManager right = Manager("AB", &style, false, 2);
    ASSERT_TRUE(right.FirstString(s));
    EXPECT_EQ(s.origin.x, -right.StringWidth(0, 2));

    CTextManager empty = Manager("", &style);
    // An empty text has no strings at all, rather than one of length 0.
    EXPECT_FALSE(empty.FirstString(s));
}

TEST(TextManager, StrokeFontGivesTheHersheyPenPoints) {
    const CTextStyle style("s", kHersheyHeight, 2000);
    // A style without a type font selects the stroke font. The position (500, 700) is added to
    // every point, so the stem's top at 4 and 21 font units comes out at (4500, 21700).
    CTextManager text = Manager("L", &style, false, 0, 0, CPoint(500, 700));
    ASSERT_FALSE(text.IsTypeFont());
    ASSERT_FALSE(text.IsBarcodeFont());
    CTextString s;
    ASSERT_TRUE(text.FirstString(s));
    std::vector<CStrokePoint> points;
    CStrokePoint p;
    // Each stroke begins with a pen-up move, even when the pen is already there, so the corner
    // (4500, 700) comes twice.
    for (bool more = text.FirstStringStrokePoint(p); more; more = text.NextStringStrokePoint(p)) points.push_back(p);
    // The simplex Roman L: a stem from the cap line down, then the foot.
    const std::vector<CStrokePoint> expected = {{CPoint(4500, 21700), false},
                                                {CPoint(4500, 700), true},
                                                {CPoint(4500, 700), false},
                                                {CPoint(16500, 700), true}};
    ASSERT_EQ(points.size(), expected.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].point, expected[i].point) << i;
        EXPECT_EQ(points[i].penDown, expected[i].penDown) << i;
    }
    // The width is how far the letter advances, 17 units, and not the extent of its strokes, which
    // end at 16.
    EXPECT_EQ(text.StringWidth(0, 1), 17000);
}

TEST(TextManager, BarcodeFontGivesCode39Bars) {
    CTypeFont font("Code 39");
    font.SetBarcode(true);
    const CTextStyle style("b", 100000, 0, &font);
    // The lower-case a must give the bars of A, as the expected widths show.
    CTextManager text = Manager("a", &style);
    ASSERT_TRUE(text.IsBarcodeFont());
    const int n = text.GetBarcodeNarrow();
    // The narrow bar is a tenth of the text height here; all other widths of the code follow from
    // it.
    ASSERT_EQ(n, 10000);
    std::vector<CBox> boxes;
    // The start and stop characters are added around the range asked for, so one character yields
    // three times five bars.
    text.BarcodeBoxArray(0, 1, CPoint(0, 0), boxes);
    // "*A*": the start character's bars narrow, narrow, wide, wide,
    // narrow; A's wide, narrow, narrow, narrow, wide.
    const std::vector<int> widths = {1, 1, 3, 3, 1, 3, 1, 1, 1, 3, 1, 1, 3, 3, 1};
    ASSERT_EQ(boxes.size(), widths.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].Width(), widths[i] * n) << i;
        EXPECT_EQ(boxes[i].bottom, 0);
        EXPECT_EQ(boxes[i].top, 100000);
    }
    // Three characters of sixteen narrow units, without the last gap.
    EXPECT_EQ(boxes.back().right, 47 * n);
    EXPECT_EQ(text.StringWidth(0, 1), 47 * n);
    // Characters Code 39 lacks are left out.
    text.BarcodeBoxArray(0, 0, CPoint(0, 0), boxes);
    EXPECT_TRUE(boxes.empty());
}

TEST(TextManager, TypeFontOutlinesAreClosedAnticlockwiseWithHoles) {
    CTypeFont font("DejaVu Sans");
    const CTextStyle style("t", 100000, 0, &font);
    // Mirroring turns the direction of every outline round, so both ways are tried: the outlines
    // have to come out anticlockwise in either case.
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        CTextManager text = Manager("HO", &style, mirrored, 0, 4500000, CPoint(1000000, 0));
        ASSERT_TRUE(text.IsTypeFont());
        CTextString s;
        ASSERT_TRUE(text.FirstString(s));
        std::vector<CBoundaryShape> outlines;
        CBoundaryShape outline;
        // The same outline object is filled anew on each step, so a copy is kept of each.
        for (bool more = text.FirstShape(outline); more; more = text.NextShape(outline)) outlines.push_back(outline);
        // H is one outline; O an outline with its counter as a cut-out.
        ASSERT_EQ(outlines.size(), 2u);
        EXPECT_EQ(outlines[0].CountCutouts(), 0);
        EXPECT_EQ(outlines[1].CountCutouts(), 1);
        for (const CBoundaryShape& o : outlines) {
            EXPECT_TRUE(o.IsClosed());
            EXPECT_TRUE(o.IsAntiClockwise());
            EXPECT_EQ(o.GetSegment(o.LastPosn()).End(), o.StartPoint());
        }
        // The H stands one height tall (its box turned by 45 degrees).
        const CBox box = outlines[0].Box();
        // A box h high and w wide, turned by 45 degrees, is (h + w) / sqrt(2) high. With h =
        // 100000 that is 70711 even for no width, and it stays under 140000 while w is below about
        // 97990.
        EXPECT_GT(box.Height(), 70000);
        EXPECT_LT(box.Height(), 140000);
    }
}

TEST(TextManager, BarsAndTransforms) {
    const CTextStyle thin("s", 100000, 5);
    CTextManager text = Manager("A", &thin, true, 0, CAngle::kQuarterTurn, CPoint(1000, 2000));
    // A style with a line width of its own passes it on to the bars, however thin. A width of 0
    // falls back to a tenth of the height, as the last check of this test shows.
    EXPECT_EQ(text.GetBarWidth(), 5);
    // Offsets are measured from the baseline: the underline lies below it, the overbar above the
    // full text height.
    EXPECT_LT(text.GetUnderlineOffset(), 0);
    EXPECT_GT(text.GetBarOffset(), 100000);
    // Mirrored in x, then turned a quarter: +x goes to -y.
    EXPECT_EQ(text.TransformPoint(CPoint(100, 0)), CPoint(1000, 1900));
    EXPECT_EQ(text.TransformPoint(CPoint(0, 100)), CPoint(900, 2000));
    const CShape box = text.TransformBox(CBox(0, 0, 100, 50));
    EXPECT_TRUE(box.IsClosed());
    // This text is mirrored, which would reverse the corners of the box; the shape must still run
    // anticlockwise.
    EXPECT_TRUE(box.IsAntiClockwise());
    EXPECT_NEAR(box.Area(), 5000, 1e-9);
    const CTextStyle plain("p", 100000, 0);
    EXPECT_EQ(Manager("A", &plain).GetBarWidth(), 10000);
}

// A stroke with round ends covers its length times its width plus one full circle of that width,
// half at each end. The slanted line is a 3-4-5 triangle's long side, 5000 in length; a point has
// no length and leaves just the circle.
TEST(SegmentStroke, OutlinesOfLinesArcsAndPoints) {
    const double pi = std::numbers::pi;
    const struct {
        const char* name;
        CSegment segment;
        int width;
        double area;
    } cases[] = {
        {"line", CSegment(CPoint(0, 0), CPoint(10000, 0)), 1000, 10000.0 * 1000 + pi * 500 * 500},
        {"slanted line", CSegment(CPoint(0, 0), CPoint(3000, 4000)), 1000, 5000.0 * 1000 + pi * 500 * 500},
        {"anticlockwise half circle", CSegment(CPoint(10000, 0), CPoint(-10000, 0), CAngle::kHalfTurn), 1000,
         pi * 10000 * 1000 + pi * 500 * 500},
        {"clockwise quarter", CSegment(CPoint(10000, 0), CPoint(0, -10000), -CAngle::kQuarterTurn), 2000,
         pi * 10000 / 2 * 2000 + pi * 1000 * 1000},
        {"point", CSegment(CPoint(5, 5), CPoint(5, 5)), 1000, pi * 500 * 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CBoundaryShape outline = c.segment.MakeShape(c.width);
        EXPECT_TRUE(outline.IsClosed());
        // The outline has a positive area even for the clockwise arc, so its direction does not
        // follow that of the segment.
        EXPECT_GT(outline.Area(), 0);
        EXPECT_NEAR(outline.Area(), c.area, c.area * 1e-3);
    }
    // Without width there is nothing to fill, and an empty shape comes back instead of a flat
    // outline.
    EXPECT_TRUE(CSegment(CPoint(0, 0), CPoint(10, 0)).MakeShape(0).IsEmpty());
}

TEST(TextForm, FontsJustificationAndUnderlineAreReadAndWrittenBack) {
    // The first text names no font, the second a barcode font with all the optional settings, the
    // third a font with its file and no layer. Between them they exercise both the presence and
    // the absence of each key.
    const char* const board = R"({
 "layers": [{"name": "Top"}, {"name": "Bottom"}],
 "otherLayers": [{"name": "Silk Top", "type": "Silk Screen", "side": 0}],
 "texts": [{"text": "REV A", "at": [0, 0], "layer": "Silk Top", "height": 100000, "width": 15000},
           {"text": "SN1", "at": [0, 0], "layer": "Silk Top", "height": 100000, "width": 15000,
            "font": "Code 39", "barcode": true, "justification": 1, "underline": true},
           {"text": "Logo", "at": [0, 0], "height": 100000, "width": 15000, "font": "DejaVu Sans",
            "fontFile": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}]
})";
    CPcbDesign design;
    CHostJsonDocument document;
    std::string error;
    ASSERT_TRUE(document.Parse(board, "texts.json", error)) << error;
    ASSERT_TRUE(PcbDesignForm::Read(document, design, error)) << error;
    auto& texts = design.PcbItems().Texts();
    ASSERT_EQ(texts.size(), 3u);
    // A null type font stands for the stroke font; code that asks a style for its font must allow
    // for that.
    EXPECT_EQ(texts[0]->GetStyle()->GetTypeFont(), nullptr);
    // One height and width, three fonts: three styles.
    EXPECT_NE(texts[0]->GetStyle(), texts[1]->GetStyle());
    ASSERT_NE(texts[1]->GetStyle()->GetTypeFont(), nullptr);
    EXPECT_TRUE(texts[1]->GetStyle()->GetTypeFont()->IsBarcode());
    EXPECT_EQ(texts[1]->GetJustification(), 1);
    EXPECT_TRUE(texts[1]->IsUnderlined());
    EXPECT_EQ(texts[2]->GetStyle()->GetTypeFont()->GetFile(), CString("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));

    const auto written = PcbDesignForm::Write(design);
    ASSERT_EQ(written["texts"].size(), 3u);
    // The key is left out when there is no type font, so a plain text is written as plainly as it
    // was read.
    EXPECT_FALSE(written["texts"][0].contains("font"));
    EXPECT_EQ(written["texts"][1]["font"], "Code 39");
    EXPECT_EQ(written["texts"][1]["barcode"], true);
    EXPECT_EQ(written["texts"][1]["justification"], 1);
    EXPECT_EQ(written["texts"][1]["underline"], true);
    EXPECT_EQ(written["texts"][2]["fontFile"], "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

    CPcbDesign bad;
    CHostJsonDocument badDocument;
    ASSERT_TRUE(badDocument.Parse(R"({"layers": [{"name": "Top"}],
 "texts": [{"text": "X", "at": [0, 0], "barcode": true}]})",
                                  "bad.json", error));
    // The document is well-formed JSON, so Parse accepts it; Read is what refuses a barcode
    // without a font.
    EXPECT_FALSE(PcbDesignForm::Read(badDocument, bad, error));
    EXPECT_NE(error.find("bad.json:2"), std::string::npos) << error;
    EXPECT_NE(error.find("needs its \"font\""), std::string::npos) << error;
}

TEST(ReferenceNames, ByKindOfItem) {
    // The board holds one item for each way of naming: a pad of a component and a free one, a via
    // and a track on a net, and the same outline once on a copper layer and once on silk screen.
    const char* const board = R"({
 "layers": [{"name": "Top"}, {"name": "Bottom"}],
 "otherLayers": [{"name": "Silk Top", "type": "Silk Screen", "side": 0}],
 "nets": [{"name": "GND"}],
 "footprints": [{"name": "R", "pads": [{"number": 1, "at": [0, 0], "kind": 1, "size": [100, 100]}]}],
 "components": [{"name": "R1", "footprint": "R", "at": [1000, 0]}],
 "pads": [{"component": "R1", "name": "1", "at": [1000, 0], "kind": 1, "size": [100, 100]},
          {"name": "7", "at": [0, 0], "kind": 1, "size": [100, 100]}],
 "vias": [{"at": [500, 500], "size": 60, "drill": 30, "net": "GND"}],
 "tracks": [{"points": [[0, 0], [1000, 0]], "width": 10, "layer": "Top", "net": "GND"}],
 "drawing": [{"layer": "Top", "width": 10, "outline": {"points": [[0, 0], [10, 0], [10, 10]]}},
             {"layer": "Silk Top", "width": 10, "outline": {"points": [[0, 0], [10, 0], [10, 10]]}}],
 "texts": [{"text": "T", "at": [0, 0], "layer": "Silk Top", "height": 100, "width": 10}]
})";
    CPcbDesign design;
    CHostJsonDocument document;
    std::string error;
    ASSERT_TRUE(document.Parse(board, "names.json", error)) << error;
    ASSERT_TRUE(PcbDesignForm::Read(document, design, error)) << error;
    CPcbItems& items = design.PcbItems();
    std::vector<std::string> names;
    // The nodes include junctions besides pads and vias; they are passed over, so the list holds
    // just the items with an expected name.
    for (const auto& node : items.Nodes())
        if (!dynamic_cast<const CJunction*>(node.get())) names.push_back(GetReferenceName(node.get()).str());
    for (const auto& track : items.Tracks()) names.push_back(GetReferenceName(track.get()).str());
    for (const auto& copper : items.Board().Coppers()) names.push_back(GetReferenceName(copper.get()).str());
    names.push_back(GetReferenceName(items.Texts()[0].get()).str());
    // A null item gives an empty name, so callers need not test for it first.
    names.push_back(GetReferenceName(nullptr).str());
    // The order follows the pushes above: nodes, tracks, drawn shapes, the text and the null item.
    // A component's pad is named by component and pad, R1-1, while a free pad has only its own
    // name.
    const std::vector<std::string> expected = {"R1-1", "Pad 7", "Via GND", "Track GND", "Copper", "Shape", "Text", ""};
    EXPECT_EQ(names, expected);
}

} // namespace
