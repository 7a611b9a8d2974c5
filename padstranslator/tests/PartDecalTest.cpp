// Part decals: the head's counts, the default pad stack and pad numbering.

#include "padstranslator/tests/ExportFixture.h"

#include <climits>
#include <sstream>

namespace {

// Checks that the head of a part decal agrees with what is written after it. A test builds a
// symbol, Write exports it, reads the pad and stack counts from the head and counts the terminal
// and PAD lines itself, and the test compares the two. Exporting also gives numbers to pads that
// have none, so the tests look at the symbol's pads again after Write. The final test checks the
// whole head line instead.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string f; in >> f;) fields.push_back(f);
    return fields;
}

// The head's counts, and what the lines after it hold: pieces are not
// drawn here, so terminals start with T and stacks with PAD.
struct DecalCounts {
    int pads = 0, stacks = 0, terminals = 0, stackRecords = 0;
    std::vector<std::string> stackHeads;
    std::vector<std::string> terminalsWritten;
};

// The symbol is not const because the export stores new numbers in its pads. References to pads
// taken before the call show them afterwards.
DecalCounts Write(CSymbol& symbol) {
    ExportOutput out;
    out.Export().WritePartDecal(symbol);
    const std::vector<std::string> lines = Lines(out.Text());
    DecalCounts c;
    // Splitting at blanks works because the symbol name has none; a blank in the name would shift
    // the counts away from fields 8 and 9.
    const std::vector<std::string> head = Fields(lines.at(0));
    c.pads = std::stoi(head.at(8));
    c.stacks = std::stoi(head.at(9));
    for (const std::string& line : lines) {
        // A symbol name that starts with T and is written without quotes would be counted here as
        // a terminal.
        if (line.rfind("T", 0) == 0) {
            ++c.terminals;
            c.terminalsWritten.push_back(line);
        }
        if (line.rfind("PAD ", 0) == 0) {
            ++c.stackRecords;
            c.stackHeads.push_back(line);
        }
    }
    // An empty line ends the decal. getline drops only the final line end, so the empty line is
    // still there as the last entry.
    EXPECT_EQ(lines.back(), "");
    return c;
}

TEST(PartDecals, EightUnrotatedPadsOfOneStyleShareTheDefaultStack) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style(0, Mil(60), Mil(35));
    for (int i = 1; i <= 8; ++i) b.Pad(i, CPoint(Mil(100) * i, 0), style);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(c.pads, 8);
    EXPECT_EQ(c.stacks, 1);
    // Stack number 0 is the default for pads without a stack of their own, so one record serves
    // all eight pads.
    EXPECT_EQ(c.stackHeads, std::vector<std::string>{"PAD 0 3"});
}

TEST(PartDecals, ARotatedPadGivesEveryPadItsOwnStack) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style(3, Mil(60), Mil(35));
    // One quarter turn, on pad 5, is enough to give up the default stack. All eight pads then get
    // a record under their own number, and no PAD 0 is written.
    for (int i = 1; i <= 8; ++i) b.Pad(i, CPoint(Mil(100) * i, 0), style, i == 5 ? CAngle::kQuarterTurn : 0);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(c.stacks, 8);
    ASSERT_EQ(c.stackRecords, 8);
    EXPECT_EQ(c.stackHeads[0], "PAD 1 3");
    EXPECT_EQ(c.stackHeads[7], "PAD 8 3");
}

TEST(PartDecals, TheMostUsedStyleIsTheDefaultAndOthersGoByPadNumber) {
    SymbolBuilder b;
    // The square style is created first and used by pad 1, but round has two pads against one and
    // so becomes the default. The record for pad 1 still comes before the default.
    const CPadStyle& square = b.Style(1);
    const CPadStyle& round = b.Style(0);
    b.Pad(1, CPoint(0, 0), square);
    b.Pad(2, CPoint(Mil(100), 0), round);
    b.Pad(3, CPoint(Mil(200), 0), round);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(c.stacks, 2);
    EXPECT_EQ(c.stackHeads, (std::vector<std::string>{"PAD 1 3", "PAD 0 3"}));
}

TEST(PartDecals, PadsWithoutANumberAreNumberedOnFromTheHighest) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style();
    b.Pad(14, CPoint(0, 0), style);
    CFreePad& unnumbered = b.Pad(0, CPoint(Mil(100), 0), style);
    // A negative number counts as none, just like 0. Numbers go out in the order of the pads: 14
    // is the highest, so the zero pad gets 15 and this one 16.
    CFreePad& negative = b.Pad(-3, CPoint(Mil(200), 0), style);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(unnumbered.GetNumber(), 15);
    EXPECT_EQ(negative.GetNumber(), 16);
    EXPECT_EQ(c.pads, 3);
    EXPECT_EQ(c.terminals, 3);
}

TEST(PartDecals, NumbersStartAtOneWhenNoPadHasOne) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style();
    CFreePad& first = b.Pad(-1, CPoint(0, 0), style);
    CFreePad& second = b.Pad(0, CPoint(Mil(100), 0), style);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(first.GetNumber(), 1);
    EXPECT_EQ(second.GetNumber(), 2);
    EXPECT_EQ(c.terminals, 2);
}

TEST(PartDecals, NoNumberIsGivenPastTheLargest) {
    SymbolBuilder b;
    const CPadStyle& style = b.Style();
    // The next number after INT_MAX would overflow, so the other pad stays at 0. It is then
    // neither written nor counted in the head.
    b.Pad(INT_MAX, CPoint(0, 0), style);
    CFreePad& unnumbered = b.Pad(0, CPoint(Mil(100), 0), style);
    const DecalCounts c = Write(b.Symbol());
    EXPECT_EQ(unnumbered.GetNumber(), 0);
    EXPECT_EQ(c.pads, 1);
    EXPECT_EQ(c.terminals, 1);
}

TEST(PartDecals, TwoPadsSharingANumberCountAsTheOneWritten) {
    SymbolBuilder b;
    const CPadStyle& round = b.Style(0);
    const CPadStyle& square = b.Style(1);
    b.Pad(1, CPoint(0, 0), round);
    b.Pad(2, CPoint(Mil(100), 0), round, CAngle::kQuarterTurn); // hidden by the next
    b.Pad(2, CPoint(Mil(200), 0), square);
    const DecalCounts c = Write(b.Symbol());
    // The later pad of number 2 is written; the head counts what follows.
    EXPECT_EQ(c.pads, 2);
    EXPECT_EQ(c.terminals, 2);
    // The x position of 200.00 shows that the later pad was written; the hidden one lies at
    // 100.00.
    EXPECT_EQ(c.terminalsWritten[1], "T200.00 0.00 200.00 0.00 0");
    EXPECT_EQ(c.stacks, c.stackRecords);
    EXPECT_EQ(c.stacks, 2);
}

TEST(PartDecals, TheHeadCountsPiecesTextsAndTheNameLabel) {
    SymbolBuilder b;
    const CLayer& silk = b.Layer("Silk", 7);
    const CTextStyle& style = b.TextStyle(Mil(50), Mil(5));
    CSymbol& s = b.Symbol();
    s.SetOrigin(CPoint(Mil(10), Mil(20)));
    // The label is written relative to the origin: (10, 70) less (10, 20) gives the 0.00 50.00 in
    // the head, followed by its angle of 90.
    s.ValuePositions().Add(CValuePosition{1, CPoint(Mil(10), Mil(70)), CAngle(CAngle::kQuarterTurn), &style, 0});
    s.AddCopper(std::make_unique<CFreeCopper>(CBoundaryShape(CShape(CBox(0, 0, Mil(10), Mil(10)))), &silk, nullptr, false));
    // A copper with an empty shape is not written, so the head counts one piece out of two. The
    // same goes for the empty text below: one text out of two.
    s.AddCopper(std::make_unique<CFreeCopper>(CBoundaryShape(), &silk, nullptr, false));
    s.AddText(std::make_unique<CFreeText>("REF", CPoint(), &style));
    s.AddText(std::make_unique<CFreeText>("", CPoint(), &style));
    ExportOutput out;
    out.Export().WritePartDecal(s);
    const std::string text = out.Text();
    // After the angle come the counts of pieces, pads, stacks and texts. The symbol has no pads,
    // hence 1 0 0 1.
    EXPECT_EQ(text.substr(0, text.find('\n')), "\"S\" I 10.00 20.00 0.00 50.00 90 1 0 0 1");
}

} // namespace
