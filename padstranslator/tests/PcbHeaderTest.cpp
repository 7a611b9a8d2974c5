// The header of the PCB design file: styles, layer spans, text sizes,
// design rules and via pad style names; *CLASSES_OF_NET*.

#include "padstranslator/tests/PcbBoardFixture.h"

#include <algorithm>

namespace {

// Checks the records that stand before the part decals, and the net classes given to nets, by
// writing boards built in code and comparing selected lines. HeaderLines cuts the text at the
// *PARTDECAL* head, or keeps all of it if that head is absent, and LinesStarting picks one kind of
// record from the result. Lengths are written in file units, with 2540 to the mil, so Mil(10)
// reads 25400. Writing can change a design: a via style without a name has one afterwards, which
// the via tests read back from the board itself.
std::vector<std::string> HeaderLines(const std::string& text) {
    std::vector<std::string> lines = TextLines(text);
    lines.resize(static_cast<std::size_t>(std::find(lines.begin(), lines.end(), "*PARTDECAL*       ITEMS") - lines.begin()));
    return lines;
}

// Matches at the start of the line only and keeps file order, so the result can be compared with a
// complete list: a record too many fails just as a missing one does.
std::vector<std::string> LinesStarting(const std::vector<std::string>& lines, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

TEST(PcbHeader, LayerSpansOtherThanThroughHoleAreListed) {
    BoardBuilder b;
    b.CopperLayers(4);
    // With four copper layers, 0 to 3 is the whole stack, so this span must give no line. The
    // second span stops at Inner1 and is listed on the next write of the same design, still
    // without the first.
    b.Items().AddLayerSpan(b.Copper(0), b.Copper(3), "Through");
    EXPECT_TRUE(LinesStarting(HeaderLines(WriteBoard(b.Design())), "LAYERSPAN").empty());
    b.Items().AddLayerSpan(b.Copper(0), b.Copper(1), "Blind 1");
    EXPECT_EQ(LinesStarting(HeaderLines(WriteBoard(b.Design())), "LAYERSPAN"),
              std::vector<std::string>{"LAYERSPAN \"Blind 1\" Top Inner1"});
}

TEST(PcbHeader, TextSizesWithAndWithoutATypeFont) {
    BoardBuilder b;
    b.CopperLayers(2);
    const CTextStyle* plain = b.Design().Styles().AddTextStyle("Plain", 100000, 10000);
    b.Board().Settings().defaultTextStyle = plain;
    // This style is never added to the design's list, so it shows up as REFNAMESIZE but gets no
    // TEXTSTYLE line. Its font is appended in quotes; the plain style has none and its line ends
    // after the two sizes.
    CTextStyle names("Names", 150000, 0, b.Board().AddFont("Arial Narrow"));
    b.Design().Styles().SetComponentNameStyle(&names);
    const std::vector<std::string> head = HeaderLines(WriteBoard(b.Design()));
    EXPECT_EQ(LinesStarting(head, "TEXTSIZE"), std::vector<std::string>{"TEXTSIZE       100000 10000"});
    EXPECT_EQ(LinesStarting(head, "REFNAMESIZE"), std::vector<std::string>{"REFNAMESIZE    150000 0 \"Arial Narrow\""});
    EXPECT_EQ(LinesStarting(head, "TEXTSTYLE"), std::vector<std::string>{"TEXTSTYLE \"Plain\" 100000 10000"});
}

TEST(PcbHeader, TheTwentyDesignRulesInOrderThenTheTail) {
    BoardBuilder b;
    b.CopperLayers(2);
    CSpacingRule rule;
    rule.first = kTrackItem;
    rule.second = kViaItem;
    // One mil between tracks and vias; it must appear at TRACKTOVIA alone, with 0 for all other
    // pairs.
    rule.spacing = 2540;
    b.Items().SpacingRules().AddRule(rule);
    std::vector<std::string> head = HeaderLines(WriteBoard(b.Design()));
    const auto first = std::find_if(head.begin(), head.end(), [](const std::string& l) { return l.rfind("PADTOTRACK", 0) == 0; });
    // Stops the test here if the rules are absent, as the comparison below needs a real starting
    // point.
    ASSERT_NE(first, head.end());
    // Compares everything from the first rule to the end of the header, so an extra or misplaced
    // line fails too. The last entry is the blank line before the part decals.
    EXPECT_EQ(std::vector<std::string>(first, head.end()),
              (std::vector<std::string>{"PADTOTRACK     0", "PADTOVIA       0", "PADTOPAD       0", "PADTOBOARD     0",
                                        "PADTOCOPPER    0", "PADTOTEXT      0", "TRACKTOTRACK   0", "TRACKTOBOARD   0",
                                        "TRACKTOVIA     2540", "TRACKTOCOPPER  0", "TRACKTOTEXT    0", "VIATOVIA       0",
                                        "VIATOBOARD     0", "VIATOCOPPER    0", "VIATOTEXT      0", "COPPERTOBOARD  0",
                                        "COPPERTOCOPPER 0", "COPPERTOTEXT   0", "TEXTTOBOARD    0", "TEXTTOTEXT     0",
                                        "ZEZOZU_NO_UNDERSIZE", "ZEZOZU_DEFAULT_NETNAMES",
                                        "ZEZOZU_ARC_ANGLE_PRECISION 1000", "ZEZOZU_BARRING 126", ""}));
    EXPECT_EQ(head.at(0), "!PADS-POWERPCB-V2.0-NATIVE! DESIGN DATABASE ASCII FILE 1.0");
    EXPECT_EQ(head.at(1), "*PCB*");
    EXPECT_EQ(LinesStarting(head, "UNITS"), std::vector<std::string>{"UNITS          0"});
}

// A board with a via of an unnamed pad style on a net, and the via.
struct ViaBoard {
    BoardBuilder b;
    // Points into the design held by b, so it is good only as long as this board.
    CVia* via = nullptr;
    explicit ViaBoard(const char* styleName) {
        b.CopperLayers(2);
        via = b.Via(b.Net("N"), CPoint(0, 0), b.Style(styleName, Mil(24), Mil(12)));
    }
};

int ViaStyleNumber(const CVia& via) {
    const CString& name = via.GetStyle()->GetName();
    // "ViaStyle" has eight characters, so the number starts at index 8: "ViaStyle12" gives 12.
    // Call this only after the board is written, since the name is made during the write.
    EXPECT_EQ(name.Left(8), CString("ViaStyle"));
    return std::atoi(name.Mid(8).GetString());
}

TEST(PcbHeader, GeneratedViaStyleNamesCountOnAcrossExports) {
    ViaBoard one(""), two("");
    const std::string first = WriteBoard(one.b.Design());
    WriteBoard(two.b.Design());
    // The two boards share nothing, yet the second number must be higher, so the count outlives a
    // single export. Its value depends on what was written earlier in the same run, which is why
    // the test compares the numbers and fixes neither.
    const int a = ViaStyleNumber(*one.via), b = ViaStyleNumber(*two.via);
    EXPECT_GT(b, a);
    // The closing quote is part of the prefix, so that ViaStyle1 does not also match ViaStyle12.
    EXPECT_EQ(LinesStarting(HeaderLines(first), CString::Formatted("PADSTYLE \"ViaStyle%d\"", a).str()).size(), 1u);
}

TEST(PcbHeader, AViaStyleWithANameKeepsIt) {
    ViaBoard named("VIA24");
    const CPadStyle* style = named.via->GetStyle();
    WriteBoard(named.b.Design());
    // Comparing pointers shows that the via still has the very same style object, not a copy with
    // an equal name.
    EXPECT_EQ(named.via->GetStyle(), style);
    EXPECT_EQ(style->GetName(), CString("VIA24"));
}

TEST(PcbHeader, StyleAndNetClassRecords) {
    BoardBuilder b;
    b.CopperLayers(2);
    // A style without a hole, whose record ends in N; the shape number 24 does not appear in it.
    b.Style("ODD", Mil(10), 0, 24);
    CPadStyle* viaStyle = b.Style("V", Mil(20), Mil(10));
    b.Board().AddLineStyle("Thin", 2540);
    b.Board().AddTrackStyle("Signal", 5080);
    CNetClass* plain = b.Items().AddNetClass("Plain");
    plain->track = 5080;
    CNetClass* power = b.Items().AddNetClass("Power");
    power->track = 25400;
    power->minimumWidth = 12700;
    // The via style supplies two numbers of the class record: 20 mil become 50800 and the 10 mil
    // hole 25400. A class without one, like Plain, has zeros there, and without a type text it
    // reads Normal.
    power->viaStyle = viaStyle;
    power->typeText = "Power";
    b.Net("A")->SetNetClass(power);
    b.Net("B");
    const std::string text = WriteBoard(b.Design());
    const std::vector<std::string> head = HeaderLines(text);
    EXPECT_EQ(LinesStarting(head, "PADSTYLE \"ODD\""), std::vector<std::string>{"PADSTYLE \"ODD\" 25400 0 0 0 N"});
    EXPECT_EQ(LinesStarting(head, "LINESTYLE"), std::vector<std::string>{"LINESTYLE \"Thin\" 2540"});
    EXPECT_EQ(LinesStarting(head, "TRACKSTYLE"), std::vector<std::string>{"TRACKSTYLE \"Signal\" 5080"});
    EXPECT_EQ(LinesStarting(head, "NETCLASS"),
              (std::vector<std::string>{"NETCLASS \"Plain\" Normal 5080 0 ROUND 0 0 0 0",
                                        "NETCLASS \"Power\" Power 25400 12700 ROUND 50800 0 25400 0"}));
    // Net B has no class of its own and is left out; the section closes with two blank lines.
    EXPECT_EQ(JoinLines(SectionLines(text, "*CLASSES_OF_NET*")), "\"A\" \"Power\"\n\n\n");
}

} // namespace
