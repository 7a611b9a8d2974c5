// Part types: gate lines, signal pins, pin maps and the helpers that decide
// them.

#include "padstranslator/tests/ExportFixture.h"

#include "platform/corlow/LibraryComponents.h"
#include "platform/corlow/LibraryFiles.h"

namespace {

// Checks the parts of a part type record one at a time: gate and signal pins, pin maps, attributes
// and the helpers that decide whether they are needed. Package builds a PCB component from lists
// of pins, one list for each gate, and the test passes it to the exporter, often together with a
// schematic component that supplies the pin names. The test at the end exports from a library file
// and compares just the head lines, where the results of the helpers come together.
std::unique_ptr<CPcbComponent> Package(const std::vector<std::vector<CGatePin*>>& gates) {
    auto pcb = std::make_unique<CPcbComponent>("P", "FOOT");
    for (const auto& gate : gates) {
        CGateMap& map = pcb->AddGate();
        // The gate map takes ownership of the raw pointer, so a pin may be used in one package
        // only.
        for (CGatePin* pin : gate) map.AddPin(std::unique_ptr<CGatePin>(pin));
    }
    return pcb;
}

TEST(PartTypes, GatePinsGoFiveToALine) {
    CScmComponent component("C");
    component.AddGate(CScmGate("FIVE", {"A", "B", "C", "D", "E"}));
    component.AddGate(CScmGate("SIX", {"A", "B", "C", "D", "E", "F"}));
    ExportOutput out(ExportPartLibrary);
    out.Export().WriteGatePins(&component, nullptr);
    // The line breaks after every fifth pin and the gate then ends its line as well. Five pins
    // therefore leave an empty line, while six put the last pin on a second line and leave none.
    // With no package, the pin's index serves as its number.
    EXPECT_EQ(out.Text(), "G: \"FIVE\" 1 5\n1.0.U 2.0.U 3.0.U 4.0.U 5.0.U\n\n"
                          "G: \"SIX\" 1 6\n1.0.U 2.0.U 3.0.U 4.0.U 5.0.U\n6.0.U\n");
}

TEST(PartTypes, GatePinsTakeTheirNumbersFromThePackage) {
    CScmComponent component("C");
    component.AddGate(CScmGate("G", {"IN", "", "OUT A", "NC"}));
    // The second argument is the pad, and it wins over the text: "1" on pad 7 is written as 7. A
    // pin on several pads keeps its text X, and a pad of -1 is written as it stands. The fourth
    // pin of the gate has no entry here.
    auto pcb = Package({{new CGatePin("1", 7), new CGatePin("X", CGatePin::kSeveralPins), new CGatePin("3", -1)}});
    ExportOutput out(ExportPartLibrary);
    out.Export().WriteGatePins(&component, pcb.get());
    // No name: no last field; a name with a blank: quoted; no pin: the index.
    EXPECT_EQ(out.Text(), "G: \"G\" 1 4\n7.0.U.IN X.0.U \"-1.0.U.OUT A\" 4.0.U.NC\n");
}

TEST(PartTypes, SignalPinsAreDottedInLibrariesAndLoseTheirParentheses) {
    auto pcb = Package({{new CGatePin("7", 7, "GND"), new CGatePin("14", 14, "(VCC)"), new CGatePin("1", 1)},
                        {new CGatePin("2,4", CGatePin::kSeveralPins, "0 V"), new CGatePin("9", -1, "LOST")}});
    // GND and VCC count one each and "2,4" counts two, which makes 4. The pin without a signal
    // name and the one on pad -1 are left out.
    EXPECT_EQ(CExportPads::CountPcbSignalPins(*pcb), 4);
    ExportOutput out(ExportPartLibrary);
    out.Export().WriteSignalPins(*pcb);
    // The pin on two pads gives one line for each, quoted because of the blank in its signal name.
    EXPECT_EQ(out.Text(), "SIGPIN 7.50.GND\nSIGPIN 14.50.VCC\nSIGPIN \"2.50.0 V\"\nSIGPIN \"4.50.0 V\"\n");
}

TEST(PartTypes, APinMapIsNeededWhenNumbersDoNotTellThePads) {
    // No map is needed as long as the pin texts are the pad numbers themselves. "A1" on pad 1 and
    // "2" on pad 3 break that. "A" with pad -1 does not, as it has no pad to map. A list of pads
    // passes if it holds digits only, but needs a map once the multiple-pin flag is set.
    const struct {
        const char* name;
        std::vector<CGatePin*> pins;
        bool multiplePins;
        bool needed;
    } cases[] = {
        {"numbers equal to their pads", {new CGatePin("1", 1), new CGatePin("14", 14)}, false, false},
        {"a letter in a number", {new CGatePin("A1", 1)}, false, true},
        {"a number on another pad", {new CGatePin("2", 3)}, false, true},
        {"pins not on the footprint", {new CGatePin("A", -1)}, false, false},
        {"several digit pads", {new CGatePin("3,4", CGatePin::kSeveralPins)}, false, false},
        {"several pads with a letter", {new CGatePin("3,B", CGatePin::kSeveralPins)}, false, true},
        {"several pads with the multiple-pin flag", {new CGatePin("3,4", CGatePin::kSeveralPins)}, true, true},
    };
    for (const auto& c : cases) {
        // The package takes over the pins of the case, so each case can be run only once.
        auto pcb = Package({c.pins});
        ExportOutput out(ExportPartLibrary);
        out.Export().SetMultiplePinFlag(c.multiplePins);
        EXPECT_EQ(out.Export().NeedsPinMap(*pcb), c.needed) << c.name;
    }
}

TEST(PartTypes, SixteenPinMapValuesMakeTwoLinesAndAnEmptyOne) {
    std::vector<CGatePin*> pins;
    for (int i = 1; i <= 16; ++i) pins.push_back(new CGatePin(CString::Formatted("A%d", i), i));
    auto pcb = Package({pins});
    ExportOutput out(ExportPartLibrary);
    // Eight values fill a line. The package has 16 pins, so the 17th value has no pin and is
    // written as its own number.
    out.Export().WritePinMap(*pcb, 17);
    EXPECT_EQ(out.Text(), "A1 A2 A3 A4 A5 A6 A7 A8\nA9 A10 A11 A12 A13 A14 A15 A16\n17\n");
    ExportOutput sixteen(ExportPartLibrary);
    sixteen.Export().WritePinMap(*pcb, 16);
    // Here the second line is full when the values run out, so the closing line end leaves an
    // empty line, as with gates of five pins.
    EXPECT_EQ(sixteen.Text(), "A1 A2 A3 A4 A5 A6 A7 A8\nA9 A10 A11 A12 A13 A14 A15 A16\n\n");
}

TEST(PartTypes, HighestSymbolPinAndGateMappings) {
    CScmComponent component("C");
    component.AddGate(CScmGate("G", {"A", "B"}));
    auto a = Package({{new CGatePin("1", 3), new CGatePin("2", 9)}});
    // The pin texts differ from the first package, but the pads are the same in the same order,
    // and only the pads decide the mapping.
    auto b = Package({{new CGatePin("X", 3), new CGatePin("Y", 9)}});
    // The same pads in swapped order are another mapping.
    auto c = Package({{new CGatePin("1", 9), new CGatePin("2", 3)}});
    // The pins match, but an additional gate, even an empty one, makes the mapping different.
    auto d = Package({{new CGatePin("1", 3), new CGatePin("2", 9)}, {}});
    EXPECT_EQ(CExportPads::HighestSymbolPin(&component, a.get()), 9);
    // Without a schematic component there are no symbol pins, so the result is 0 although the
    // package has some.
    EXPECT_EQ(CExportPads::HighestSymbolPin(nullptr, a.get()), 0);
    EXPECT_TRUE(CExportPads::SameGateMapping(*a, *b));
    EXPECT_FALSE(CExportPads::SameGateMapping(*a, *c));
    EXPECT_FALSE(CExportPads::SameGateMapping(*a, *d));
}

TEST(PartTypes, LineEndsOfDescriptions) {
    // Only a carriage return directly before a line feed is removed. In "\r\r\n" the first one is
    // followed by another carriage return and stays, and the second goes, which leaves "\r\n".
    const struct {
        const char* text;
        const char* normalised;
    } cases[] = {
        {"one\r\ntwo", "one\ntwo"},
        {"one\rtwo", "one\rtwo"}, // the character after a lone carriage return stays
        {"end\r", "end\r"},
        {"\r\r\n", "\r\n"},
        {"plain", "plain"},
    };
    for (const auto& c : cases) EXPECT_EQ(CExportPads::NormaliseLineEnds(c.text).str(), c.normalised) << c.text;
}

TEST(PartTypes, AttributesAreWrittenUnquotedWithEscapedLineEnds) {
    CScmComponent component("C");
    component.SetDescription("first\r\nsecond");
    CPcbComponent pcb("P", "F");
    pcb.SetAttribute("Value", 0, "10k");
    // The description is written as an attribute line of its own, so it is counted along with
    // Value.
    EXPECT_EQ(CExportPads::CountPartAttributes(&component, &pcb), 2);
    ExportOutput out(ExportPartLibrary);
    out.Export().WritePartAttributes(&component, &pcb);
    // The line end in the description is written as a backslash and an n, so that the attribute
    // stays on one line. The reader turns the pair back into a line end.
    EXPECT_EQ(out.Text(), "PART DESC:first\\nsecond\nValue:10k\n");
}

TEST(PartTypes, DigitsOnly) {
    // An empty text counts as digits, since it holds no other character. A caller that needs a
    // number must check for it separately.
    EXPECT_TRUE(CExportPads::IsAllDigits(""));
    EXPECT_TRUE(CExportPads::IsAllDigits("0123"));
    EXPECT_FALSE(CExportPads::IsAllDigits("12a"));
    EXPECT_FALSE(CExportPads::IsAllDigits("-1"));
}

} // namespace

namespace {

// Exports one component and returns the head line of each part type that comes out, one to a line.
std::string PartTypeHead(const char* name) {
    CComponentLibrary library(CString(std::string(TEST_DATA_DIR) + "/demo.cml"));
    EXPECT_TRUE(library.OpenRead());
    ExportOutput out(ExportPartLibrary);
    out.Export().WritePartType(library, name);
    std::string heads;
    std::string text = out.Text();
    // The head of each part type: the line after an empty one, or the first.
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        heads += text.substr(start, end - start) + "\n";
        // Part types are separated by an empty line. This relies on none standing inside a part
        // type, as one would after a gate of five pins that is followed by another gate.
        const std::size_t blank = text.find("\n\n", end);
        if (blank == std::string::npos) break;
        // A pin map of 16 values leaves an empty line of its own before the one that ends the part
        // type, so further empty lines are skipped until the next head.
        start = blank + 2;
        while (start < text.size() && text[start] == '\n') ++start;
    }
    return heads;
}

// The integers after the family count attributes, gates, signal pins and pin map values, in that
// order. For 7400 that is 2 attributes, 4 gates, 2 signal pins and no map, while each CONN part
// has one gate and a map of 16 values.
TEST(PartTypes, PackagesOfOneMappingShareAPartTypeAndOthersSplitIt) {
    // DIP and SO map their pins alike: one part type with both decals.
    EXPECT_EQ(PartTypeHead("7400"), "7400 DIP14:SO14 I VOR_U 2 4 2 0 0\n");
    // A and C map alike, B does not: every part type names its package.
    EXPECT_EQ(PartTypeHead("CONN"), "CONN(A) HDR16A:HDR16C I UND 0 1 0 16 0\nCONN(B) HDR16B I UND 0 1 0 16 0\n");
    // A pin on two pads counts twice as a signal pin.
    EXPECT_EQ(PartTypeHead("REG 5V"), "\"REG 5V\" TO220 I VOR_IC 0 1 2 0 0\n");
}

} // namespace
