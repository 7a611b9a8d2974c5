// CAE decals of the schematic symbol library.

#include "padstranslator/tests/ExportFixture.h"

namespace {

// Gives the first line without its line feed. A text without a line feed comes back whole, since
// substr takes npos as up to the end.
std::string Head(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

// Three pads make the writer look for the numbers 1 to 3. Number 3 does not exist and 4 lies
// beyond the count, so neither gives a terminal.
TEST(CaeDecals, PinsAreWrittenByTerminalNumberUpToThePadCount) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style(0, Mil(10));
    b.Pad(1, CPoint(0, 0), style);
    b.Pad(2, CPoint(Mil(100), 0), style);
    b.Pad(4, CPoint(Mil(200), 0), style);
    ExportOutput out(ExportScmSymbolLibrary);
    out.Export().WriteCaeDecal(b.Symbol());
    const std::string text = out.Text();
    // Three pads, but only the pins 1 and 2 follow: the head says 2.
    EXPECT_EQ(Head(text), "\"S\" 0.00 0.00 0 2");
    // Counting the letter works only while no symbol name or shape word in this output contains a
    // capital T.
    EXPECT_EQ(std::count(text.begin(), text.end(), 'T'), 2);
    // Coordinates are halved in this library: pad 2 at 100 mil is written as 50.00, and pad 4 at
    // 200 mil would have been 100.00.
    EXPECT_NE(text.find("T50.00 0.00 "), std::string::npos);
    EXPECT_EQ(text.find("T100.00 0.00 "), std::string::npos);
}

TEST(CaeDecals, TheHeadHasFiveFieldsWithoutTextsAndTheOriginHalved) {
    SymbolBuilder b;
    b.Symbol().SetOrigin(CPoint(Mil(100), Mil(50)));
    const CTextStyle& style = b.TextStyle(Mil(40), Mil(4));
    ExportOutput out(ExportScmSymbolLibrary);
    out.Export().WriteCaeDecal(b.Symbol());
    EXPECT_EQ(Head(out.Text()), "\"S\" 50.00 25.00 0 0");
    b.Symbol().AddText(std::make_unique<CFreeText>("X", CPoint(), &style));
    // A fresh output is used so that the head is again the first line. The one added text appends
    // a sixth field, 1; without texts that field is left out rather than written as 0.
    ExportOutput withText(ExportScmSymbolLibrary);
    withText.Export().WriteCaeDecal(b.Symbol());
    EXPECT_EQ(Head(withText.Text()), "\"S\" 50.00 25.00 0 0 1");
}

TEST(CaeDecals, PinShapesAndLabels) {
    SymbolBuilder b;
    const struct {
        int shape;
        const char* word;
    } cases[] = {{0, "ROUND"}, {5, "CROSS"}, {1, "SQUARE"}, {7, "SQUARE"}};
    // Shapes 0 and 5 have words of their own, while 1 and 7 both come out as SQUARE.
    for (const auto& c : cases) {
        const CPadStyle& style = b.Style(c.shape, Mil(20));
        CFreePad pad(1, CPoint(Mil(10), 0), &style);
        ExportOutput out(ExportScmSymbolLibrary);
        out.Export().WriteCaeDecalPin(pad, CPoint());
        // The position is halved, from 10 mil to 5.00, but the pad size is not: 20 mil stays
        // 20.00.
        EXPECT_EQ(out.Text(), std::string("T5.00 0.00 0.00 0.00 0.00 0.00 0 ") + c.word + " 20.00 0 0 NUMR0 NAMR0\n")
            << c.shape;
    }
}

TEST(CaeDecals, LabelsStepDownByOneAndAHalfTextHeights) {
    SymbolBuilder b;
    const CTextStyle& style = b.TextStyle(Mil(40), Mil(4));
    // The first label sits at half of (20, 100), that is 10.00 50.00. One and a half times the
    // height of 40 is 60, halved to 30, so the next labels follow at 20, -10 and -40. The text
    // sizes keep their full 40.00 and 4.00.
    b.Symbol().ValuePositions().Add(CValuePosition{1, CPoint(Mil(20), Mil(100)), CAngle(CAngle::kQuarterTurn), &style, 0});
    ExportOutput out(ExportScmSymbolLibrary);
    out.Export().WriteCaeDecalLabels(b.Symbol().FindValuePosition(1, false), CPoint());
    out.Export().WriteCaeDecalTextSizes(b.Symbol());
    EXPECT_EQ(out.Text(), "10.00 50.00 90.0 0 10.00 20.00 90.0 0 10.00 -10.00 90.0 0 10.00 -40.00 90.0 0\n"
                          "0 40.00 4.00 40.00 4.00\n");
}

} // namespace
