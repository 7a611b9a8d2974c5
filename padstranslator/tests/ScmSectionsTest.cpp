// The sections of a schematic file, case by case, on small sheets of the
// JSON host form.

#include "padstranslator/tests/ScmSheetFixture.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/cresswold/CProject.h"

#include <algorithm>

namespace {

using scmtest::Json;
using scmtest::Ml;
using scmtest::Path;
using scmtest::Point;
using scmtest::Section;
using scmtest::Sheet;
using scmtest::WriteSheetText;

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The lines of a *PART* or *PARTTYPE* item: from the line starting with
// head up to the next empty line.
std::vector<std::string> ItemLines(const std::vector<std::string>& section, const std::string& head) {
    // Takes the first item whose line starts with head and stops before the next empty line. No
    // match gives an empty vector, which tests below use to show that an item was not written.
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& line : section) {
        if (!in && line.rfind(head, 0) == 0) in = true;
        else if (in && line.empty()) break;
        if (in) out.push_back(line);
    }
    return out;
}

// A part type of "R2" gates, each with two pins named P and Q.
Json PartType(const char* name, const char* reference, int gates, bool scmOnly = false) {
    Json type{{"name", name}, {"reference", reference}, {"scmOnly", scmOnly}, {"gates", Json::array()}};
    for (int g = 0; g < gates; ++g) type["gates"].push_back({{"symbol", "R2"}, {"pins", {"P", "Q"}}});
    return type;
}

// One unit of x or y comes out as 2540 in the file, so 100 is written as 254000.
Json Instance(int gate, int x, int y) {
    return {{"symbol", "R2"}, {"gate", gate}, {"at", Point(x, y)}};
}

// --- Header and sheet line -----------------------------------------------

TEST(ScmHeader, SettingsAndSheetLine) {
    const std::string text = WriteSheetText(Sheet(Json::object()));
    const std::vector<std::string> lines = scmtest::Lines(text);
    // Without a bus the bus width is the default line style's.
    EXPECT_TRUE(HasLine(lines, "BUSWIDTH       25400"));
    EXPECT_TRUE(HasLine(lines, "BUSANGLE       127000"));
    EXPECT_TRUE(HasLine(lines, "ZEZOZU_SINGLE_SHEET"));
    EXPECT_TRUE(HasLine(lines, "*SHT* 1 sheet.sch"));
    // Neither schematic-only parts nor block ports: no list.
    EXPECT_EQ(text.find("$ZEZOZU_SCM_ONLY"), std::string::npos);
}

TEST(ScmHeader, NetClassesByNameAndType) {
    const Json sheet = Sheet({{"netClasses", {{{"name", "Power Nets"}, {"type", "Power"}}}},
                              {"nets", {{{"name", "VCC"}, {"class", "Power Nets"}}, {{"name", "A"}}}}});
    const std::string text = WriteSheetText(sheet);
    EXPECT_TRUE(HasLine(scmtest::Lines(text), "NETCLASS \"Power Nets\" Power"));
    // Net A has no class and so no line here. The two empty strings are the empty lines at the
    // section's end.
    EXPECT_EQ(Section(text, "*CLASSES_OF_NET*"), (std::vector<std::string>{"\"VCC\" \"Power Nets\"", "", ""}));
}

TEST(ScmHeader, BarringSheetCountAndAFileNameWithABlank) {
    CScmSheetDesign design;
    std::string error;
    ASSERT_TRUE(scmtest::ReadSheet(Sheet(Json::object()), design, error)) << error;
    design.SetDocumentFileName("first sheet.sch");
    // s_barringCharacter is static and shared by the whole test program, so its old value is put
    // back before the checks.
    const char previous = CBoardItems::s_barringCharacter;
    // 200 does not fit a signed 8-bit char and becomes 200 - 256 = -56, the number expected below;
    // the test therefore relies on char being signed.
    CBoardItems::s_barringCharacter = static_cast<char>(200);
    ExportOutput out(ExportScmDesign);
    out.Export().SetSheetCount(2);
    out.Export().WriteSchematicBody(design);
    CBoardItems::s_barringCharacter = previous;
    const std::vector<std::string> lines = scmtest::Lines(out.Text());
    EXPECT_TRUE(HasLine(lines, "ZEZOZU_BARRING -56"));
    EXPECT_FALSE(HasLine(lines, "ZEZOZU_SINGLE_SHEET"));
    EXPECT_TRUE(HasLine(lines, "*SHT* 1 \"first sheet.sch\""));
}

TEST(ScmHeader, GeneratedSymbolNamesCountOnAcrossSheetsOfOneExport) {
    const Json sheet = Sheet({{"blockPorts", Json::array({{{"name", "P"}, {"pin", {{"position", Point(0, 0)}}}}})}});
    CScmSheetDesign first, second;
    std::string error;
    ASSERT_TRUE(scmtest::ReadSheet(sheet, first, error)) << error;
    ASSERT_TRUE(scmtest::ReadSheet(sheet, second, error)) << error;
    // Both sheets go through one export object, which carries the symbol counter and the sheet
    // number from the first to the second; a new object begins at 1 again.
    ExportOutput out(ExportScmDesign);
    out.Export().WriteSchematicBody(first);
    out.Export().WriteSchematicBody(second);
    const std::string text = out.Text();
    EXPECT_NE(text.find("\"<Generated Symbol>1\" BLOCKPORT"), std::string::npos);
    EXPECT_NE(text.find("\"<Generated Symbol>2\" BLOCKPORT"), std::string::npos);
    EXPECT_NE(text.find("*SHT* 2 sheet.sch"), std::string::npos);
}

// --- Gates and part types ----------------------------------------------------

TEST(ScmPartTypes, AGateNumberOutOfRangeRenumbersTheInstancesGates) {
    // R3 has gates 0 to 2, so U1's gate 5 is out of range and its three instances are numbered in
    // their order: A, B, C. By their own numbers the last two would be B and A. U2's gates 2 and 0
    // are valid and stay C and A.
    const Json sheet = Sheet({{"partTypes", {PartType("R3", "U", 3)}},
                              {"components",
                               {{{"name", "U1"}, {"partType", "R3"},
                                 {"instances", {Instance(5, 0, 0), Instance(1, 0, 300), Instance(0, 0, 600)}}},
                                {{"name", "U2"}, {"partType", "R3"},
                                 {"instances", {Instance(2, 0, 900), Instance(0, 0, 1200)}}}}}});
    const std::vector<std::string> parts = Section(WriteSheetText(sheet), "*PART*");
    for (const char* name : {"U1-A R3 ", "U1-B R3 ", "U1-C R3 ", "U2-C R3 ", "U2-A R3 "})
        EXPECT_EQ(ItemLines(parts, name).empty(), false) << name;
}

TEST(ScmPartTypes, HeadsReferencePrefixesAndPinLines) {
    Json five = PartType("FIVE", "", 1), six = PartType("SIX", "U", 1);
    five["gates"][0]["pins"] = {"A", "B", "C", "D", "E"};
    six["gates"][0]["pins"] = {"A", "B", "C", "D", "E", "F"};
    const Json sheet = Sheet({{"partTypes", {five, six}},
                              {"components",
                               {{{"name", "X1"}, {"partType", "FIVE"}, {"instances", {Instance(0, 0, 0)}}},
                                {{"name", "U1"}, {"partType", "SIX"}, {"instances", {Instance(0, 0, 500)}}}}}});
    const std::vector<std::string> types = Section(WriteSheetText(sheet), "*PARTTYPE*");
    // Without a PCB component: pins by index, no signal pins, no footprint.
    const std::vector<std::string> expected5 = {"FIVE UND 1 0 0 0 0", "G: \"R2\" 1 5",
                                                "1.0.U 2.0.U 3.0.U 4.0.U 5.0.U"};
    // Pins go five to a line. A full line of five must not be followed by an empty one, which
    // would end the part type early; a sixth pin opens a second line.
    EXPECT_EQ(ItemLines(types, "FIVE "), expected5);
    const std::vector<std::string> expected6 = {"SIX VOR_U 1 0 0 0 0", "G: \"R2\" 1 6",
                                                "1.0.U 2.0.U 3.0.U 4.0.U 5.0.U", "6.0.U"};
    EXPECT_EQ(ItemLines(types, "SIX "), expected6);
}

TEST(ScmPartTypes, PinMappingAndFootprint) {
    Json mapped = PartType("M", "M", 1);
    // A pcbPin of -2 is written as the pin's number text and -1 as -1, giving "A,B.0.U.P" and
    // "-1.0.U.Q".
    mapped["package"] = {{"name", "P"}, {"symbol", "FP 2"},
                         {"gates", {{{{"number", "A,B"}, {"pcbPin", -2}}, {{"number", "K"}, {"pcbPin", -1}}}}}};
    Json numbered = PartType("N", "N", 1);
    // The pins map to footprint pins 3 and 4, so the map runs up to 4, the number in the head.
    // Entries 1 and 2 have no pin and keep their own index, while 3 and 4 become 7 and 8: "1 2 7
    // 8".
    numbered["package"] = {{"name", "P"}, {"symbol", "SO2"},
                           {"gates", {{{{"number", "7"}, {"pcbPin", 3}}, {{"number", "8"}, {"pcbPin", 4}}}}}};
    const Json sheet = Sheet({{"partTypes", {mapped, numbered}},
                              {"components",
                               {{{"name", "M1"}, {"partType", "M"}, {"instances", {Instance(0, 0, 0)}}},
                                {{"name", "N1"}, {"partType", "N"}, {"instances", {Instance(0, 0, 500)}}}}}});
    const std::vector<std::string> types = Section(WriteSheetText(sheet), "*PARTTYPE*");
    // A map is needed but no pin maps to a footprint pin: -1, and no map
    // lines (an empty line would end the part type early).
    const std::vector<std::string> expectedM = {"M VOR_M 1 0 0 0 -1 1", "G: \"R2\" 1 2", "A,B.0.U.P -1.0.U.Q",
                                                "VORFootprint:FP 2"};
    EXPECT_EQ(ItemLines(types, "M "), expectedM);
    const std::vector<std::string> expectedN = {"N VOR_N 1 0 0 0 4 1", "G: \"R2\" 1 2", "3.0.U.P 4.0.U.Q",
                                                "1 2 7 8", "VORFootprint:SO2"};
    EXPECT_EQ(ItemLines(types, "N "), expectedN);
}

TEST(ScmPartTypes, SchematicOnlyPartsByTheirPadCount) {
    Json one = PartType("ONE", "J", 0, true), two = PartType("TWO", "J", 1, true);
    // PartType makes gates of two pins, so this gate with one pin is set by hand. The single pin
    // puts ONE in the $ZEZOZU_SCM_ONLY list instead of giving it a part type item; TWO, also
    // schematic-only, has two pins and is written as a normal part type.
    one["gates"] = {{{"symbol", "P1"}, {"pins", {"P"}}}};
    const Json sheet = Sheet({{"partTypes", {one, two}},
                              {"components",
                               {{{"name", "J1"}, {"partType", "ONE"},
                                 {"instances", {{{"symbol", "P1"}, {"at", Point(100, 100)}}}}},
                                {{"name", "J2"}, {"partType", "TWO"}, {"instances", {Instance(0, 0, 500)}}}}}});
    const std::string text = WriteSheetText(sheet);
    const std::vector<std::string> types = Section(text, "*PARTTYPE*");
    EXPECT_TRUE(ItemLines(types, "ONE ").empty());
    EXPECT_EQ(ItemLines(types, "TWO ").front(), "TWO VOR_J 1 0 0 0 0");
    EXPECT_EQ(ItemLines(types, "$ZEZOZU_SCM_ONLY"), (std::vector<std::string>{"$ZEZOZU_SCM_ONLY 1", "P1"}));
    EXPECT_TRUE(ItemLines(Section(text, "*PART*"), "J1-").empty());
    // The first entry of the section is the empty line after the heading, so items start at index
    // 1. J1 is written here and not in *PART*, at 100 * 2540 = 254000.
    EXPECT_EQ(Section(text, "*OFFPAGE REFS*")[1], "@@@O0 P1 $ZEZOZU_SCM_ONLY 254000 254000 0.0 0 -1");
}

TEST(ScmPartTypes, BlocksAndTheirContentsDesign) {
    const Json sheet = Sheet({{"blocks",
                               {{{"name", "AMP"}, {"symbol", "AMPSYM"}, {"at", Point(0, 0)},
                                 {"ports", {{{"name", "IN"}, {"position", Point(0, 0)}},
                                            {{"name", ""}, {"position", Point(100, 0)}},
                                            {{"name", "V CC"}, {"position", Point(200, 0)}}}}}}}});
    CScmSheetDesign design;
    std::string error;
    ASSERT_TRUE(scmtest::ReadSheet(sheet, design, error)) << error;
    CProject project;
    // The key "amp" has to find the block AMP, so the lookup must ignore case. The design's file
    // name then stands as the block's part type, quoted for its blank.
    project.SetBlockContentsDesign("amp", project.AddItem("amp stage.sch"));
    ExportOutput out(ExportScmDesign);
    // The export takes the project by address; project is declared before out and so outlives it.
    out.Export().SetProject(&project);
    out.Export().WriteSchematicBody(design);
    const std::string text = out.Text();
    const std::vector<std::string> expected = {"\"amp stage.sch\" UND 1 0 4 0 0 0", "G: \"AMPSYM\" 1 3", "1.0.U.IN",
                                               "2.0.U", "\"3.0.U.V CC\""};
    // The unnamed second port ends after its U, and the blank in "V CC" puts quotes around the
    // whole pin token.
    EXPECT_EQ(ItemLines(Section(text, "*PARTTYPE*"), "\"amp stage.sch\""), expected);
    // A block has no gate letter and 11 fields; the seventh is its 3 ports, the one
    // ScmFileCheck::ReadParts takes as the count.
    EXPECT_EQ(ItemLines(Section(text, "*PART*"), "AMP ").front(), "AMP \"amp stage.sch\" 0 0 0 0 3 1 0 0 35");
}

// --- Part instances ------------------------------------------------------------

TEST(ScmParts, PlacementRotationAndMirror) {
    Json unplaced = Instance(0, 100, 100), mirrored90 = Instance(1, 0, 0), mirrored0 = Instance(2, 0, 0);
    unplaced["placed"] = false;
    mirrored90["mirrored"] = true;
    // Angles are in hundred-thousandths of a degree, so this is 90 degrees. Mirrored, it is
    // written as 360 - 90 = 270.0, while R1-C shows that 0 stays 0.0 and does not become 360.0.
    mirrored90["rotation"] = 9000000;
    mirrored0["mirrored"] = true;
    const Json sheet = Sheet({{"partTypes", {PartType("R", "R", 3)}},
                              {"components", {{{"name", "R1"}, {"partType", "R"},
                                               {"instances", {unplaced, mirrored90, mirrored0}}}}}});
    const std::vector<std::string> parts = Section(WriteSheetText(sheet), "*PART*");
    // An unplaced instance is written at 0 0, its own 100, 100 dropped. The flags 14 are 2 + 4 +
    // 8: with no "shown" list bit 0 stays clear and the label RefDes is written, where the empty
    // list of the next test gives 15.
    EXPECT_EQ(ItemLines(parts, "R1-A").front(), "R1-A R  0 0 0.0 0 2 0 0 0 14");
    EXPECT_EQ(ItemLines(parts, "R1-B").front(), "R1-B R  0 0 270.0 1 2 0 0 0 14");
    EXPECT_EQ(ItemLines(parts, "R1-C").front(), "R1-C R  0 0 0.0 1 2 0 0 0 14");
    // Without a name label: four lines at the origin less the placement.
    EXPECT_EQ(ItemLines(parts, "R1-A")[1], "0 0 0.0 0 0 0 \"\" \"RefDes\"");
    EXPECT_EQ(ItemLines(parts, "R1-A")[2], "0 0 0.0 0 0 0 \"\"");
}

TEST(ScmParts, LabelKeysAndHiddenFlagsOfAttributes) {
    Json component{{"name", "R1"}, {"partType", "R"}, {"shown", Json::array()}, {"attributes", Json::array()},
                   {"instances", {Instance(0, 0, 0)}}};
    // Attribute 1 "Symbol" is hidden, 2 shown, 3..32 hidden except 27 and 33.
    for (int k = 1; k <= 33; ++k)
        component["attributes"].push_back(
            {{"name", k == 1 ? std::string("Symbol") : "A" + std::to_string(k)}, {"value", "v"}, {"shown", k == 2}});
    const Json sheet = Sheet({{"partTypes", {PartType("R", "R", 1)}}, {"components", {component}}});
    const std::vector<std::string> item = ItemLines(Section(WriteSheetText(sheet), "*PART*"), "R1-A");
    // Names hidden: bits 0..3. Attributes 1 and 3..33 hidden: 32 << (k % 32)
    // wraps, so the 27th adds nothing and the 33rd adds bit 6 again.
    std::uint32_t flags = 15;
    // Attributes 27 to 31 shift out of the 32 bits and add 0, 32 adds 32, and 1 and 33 both add
    // 64. It has to be a sum: 64 twice carries to 128, where a bitwise or would keep 64.
    for (int k = 1; k <= 33; ++k)
        if (k != 2) flags += std::uint32_t{32} << (k % 32);
    // The sum is 4294967215, which is printed as the signed number -81. The 33 before it counts
    // the attributes.
    EXPECT_EQ(item.front(), "R1-A R  0 0 0.0 0 2 0 0 33 " + std::to_string(static_cast<int>(flags)));
    // The only displayed key is the second attribute, on the first line.
    EXPECT_EQ(item[1], "0 0 0.0 0 0 0 \"\" \"A2\"");
    EXPECT_EQ(item[2], "0 0 0.0 0 0 0 \"\"");
    EXPECT_EQ(item[5], "Symbol:v");
}

TEST(ScmParts, PinLabelOffsetsFiveToALine) {
    Json six = scmtest::BaseSheet()["symbols"][0];
    six["name"] = "S6";
    six["pads"] = Json::array();
    for (int p = 1; p <= 6; ++p)
        six["pads"].push_back({{"number", p}, {"position", Point(100 * p, 0)},
                               {"labels", {{{"kind", 64}, {"position", Point(100 * p + 10, 20)}}}}});
    Json none{{"name", "S0"}};
    Json symbols = scmtest::BaseSheet()["symbols"];
    symbols.push_back(six);
    symbols.push_back(none);
    Json type6{{"name", "T6"}, {"gates", {{{"symbol", "S6"}}}}}, type0{{"name", "T0"}, {"gates", {{{"symbol", "S0"}}}}};
    const Json sheet = Sheet({{"symbols", symbols},
                              {"partTypes", {type6, type0}},
                              {"components",
                               {{{"name", "U1"}, {"partType", "T6"}, {"instances", {{{"symbol", "S6"}}}}},
                                {{"name", "U2"}, {"partType", "T0"}, {"instances", {{{"symbol", "S0"}}}}}}}});
    const std::vector<std::string> parts = Section(WriteSheetText(sheet), "*PART*");
    const std::vector<std::string> u1 = ItemLines(parts, "U1-A");
    // A token is the pad's index from 0 and its label's offset from the pad: (110, 20) less (100,
    // 0) is (10, 20), written as 25400 and 50800. The loop above gives the six pads the same
    // offset.
    EXPECT_EQ(u1[5], "0.25400.50800 1.25400.50800 2.25400.50800 3.25400.50800 4.25400.50800");
    EXPECT_EQ(u1[6], "5.25400.50800");
    // A symbol without pads adds an empty line.
    const std::vector<std::string> u2 = ItemLines(parts, "U2-A");
    // The five lines are the head and the four label lines; ItemLines stops before the empty one.
    EXPECT_EQ(u2.size(), 5u);
}

// --- Connectivity ----------------------------------------------------------------

TEST(ScmWiring, NoBusesAndABusOfUnnamedNets) {
    EXPECT_EQ(Section(WriteSheetText(Sheet(Json::object())), "*BUSSES*"), (std::vector<std::string>{"", ""}));
    const Json sheet = Sheet({{"nets", {{{"name", ""}, {"key", "n1"}}, {{"name", ""}, {"key", "n2"}}}},
                              {"buses", {{{"nets", {"n1", "n2"}}, {"outline", Path({{0, 0}, {0, 100}, {100, 100}})}}}}});
    const std::vector<std::string> buses = Section(WriteSheetText(sheet), "*BUSSES*");
    // The bus is written under the generated name @@@B0, and its empty text stays visible as "",
    // so that the point count 3 remains the third field.
    EXPECT_EQ(buses, (std::vector<std::string>{"", "@@@B0 \"\" 3", "0 0", "0 254000", "254000 254000", ""}));
}

TEST(ScmWiring, VertexCountsArcsAndQuotedPinTokens) {
    // The wire on N2 has an arc of -18000000, half a circle clockwise, from (200, 0) to (200,
    // 200). Its centre (200, 100) is written as an extra vertex "508000 254000 CW", so three
    // outline points give a count of 4, while the straight wire on N 1 keeps 3.
    const Json sheet =
        Sheet({{"partTypes", {PartType("R", "R", 1)}},
               {"components",
                {{{"name", "MY R"}, {"partType", "R"}, {"instances", {Instance(0, 0, 0)}}},
                 {{"name", "R2"}, {"partType", "R"}, {"instances", {Instance(0, 0, 500)}}}}},
               {"nets", {{{"name", "N 1"}}, {{"name", "N2"}}}},
               {"wires",
                {{{"net", "N 1"}, {"from", "MY R.1"}, {"to", "R2.1"}, {"outline", Path({{0, 0}, {0, 200}, {0, 500}})}},
                 {{"net", "N2"}, {"from", "MY R.2"}, {"to", "R2.2"},
                  {"outline", Path({{200, 0}, {200, 200}, {200, 500}}, {-18000000, 0})}}}}});
    const std::vector<std::string> lines = Section(WriteSheetText(sheet), "*CONNECTION*");
    // The pin token gains the gate letter, MY R.1 becoming MY R-A.1, and is quoted as a whole for
    // the blank in the part name; R2-A.1 needs no quotes.
    const std::vector<std::string> expected = {"",
                                               "*SIGNAL* \"N 1\" 0",
                                               "\"MY R-A.1\" R2-A.1 3 0",
                                               "0 0",
                                               "0 508000",
                                               "0 1270000",
                                               "",
                                               "*SIGNAL* N2 0",
                                               "\"MY R-A.2\" R2-A.2 4 0",
                                               "508000 0",
                                               "508000 254000 CW",
                                               "508000 508000",
                                               "508000 1270000",
                                               "",
                                               ""};
    EXPECT_EQ(lines, expected);
}

// busFrom and busTo are the ends of the bus, at is the terminal's point on it and entry the point
// beside it where the wire starts; flags is the last field expected in the wire's line.
struct EntryCase {
    const char* what;
    std::pair<int, int> busFrom, busTo, at, entry;
    int flags;
};

TEST(ScmWiring, BusEntryDirectionBits) {
    // Left of a vertical bus or above a horizontal one gives 64 or 128, the other side 16 or 32.
    // The larger of the two is for an entry towards the higher coordinate along the bus: above on
    // a vertical one, right on a horizontal one. The slanted bus sets no bit.
    const EntryCase cases[] = {
        {"vertical, left below", {0, 0}, {0, 1000}, {0, 500}, {-100, 400}, 64},
        {"vertical, left above", {0, 0}, {0, 1000}, {0, 500}, {-100, 600}, 128},
        {"vertical, right below", {0, 0}, {0, 1000}, {0, 500}, {100, 400}, 16},
        {"vertical, right above", {0, 0}, {0, 1000}, {0, 500}, {100, 600}, 32},
        {"horizontal, above left", {0, 0}, {1000, 0}, {500, 0}, {400, 100}, 64},
        {"horizontal, above right", {0, 0}, {1000, 0}, {500, 0}, {600, 100}, 128},
        {"horizontal, below left", {0, 0}, {1000, 0}, {500, 0}, {400, -100}, 16},
        {"horizontal, below right", {0, 0}, {1000, 0}, {500, 0}, {600, -100}, 32},
        {"slanted", {0, 0}, {1000, 1000}, {500, 500}, {600, 400}, 0},
    };
    for (const EntryCase& c : cases) {
        // The wire needs a second end, so a junction is put 50 units to the right of the entry.
        // "terminal:0/0" and "junction:0" count from 0, here the first terminal of the first bus
        // and the first junction.
        const Json sheet = Sheet(
            {{"nets", {{{"name", "D0"}}}},
             {"junctions", {{{"at", Point(c.entry.first + 50, c.entry.second)}, {"net", "D0"}}}},
             {"buses", {{{"nets", {"D0"}},
                         {"outline", Path({c.busFrom, c.busTo})},
                         {"terminals", {{{"net", "D0"}, {"at", Point(c.at.first, c.at.second)},
                                         {"entry", Point(c.entry.first, c.entry.second)}}}}}}},
             {"wires", {{{"net", "D0"}, {"from", "terminal:0/0"}, {"to", "junction:0"},
                         {"outline", Path({c.entry, {c.entry.first + 50, c.entry.second}})}}}}});
        const std::vector<std::string> lines = Section(WriteSheetText(sheet), "*CONNECTION*");
        EXPECT_EQ(lines[2], "@@@O0 @@@D0 2 " + std::to_string(c.flags)) << c.what;
    }
}

TEST(ScmWiring, OffPageReferencePointFollowsTheEntry) {
    const Json sheet = Sheet({{"nets", {{{"name", "D0"}}, {{"name", "D1"}}}},
                              {"buses", {{{"nets", {"D0", "D1"}}, {"outline", Path({{0, 0}, {0, 1000}, {1000, 1000}})},
                                          {"terminals", {{{"net", "D0"}, {"at", Point(0, 500)}, {"entry", Point(100, 600)}},
                                                         {{"net", "D1"}, {"at", Point(500, 1000)},
                                                          {"entry", Point(600, 1100)}}}}}}}});
    const std::vector<std::string> refs = Section(WriteSheetText(sheet), "*OFFPAGE REFS*");
    // The point stays on the bus but moves to the entry's place along it. On the vertical part x
    // stays 0 and y is 600 * 2540 = 1524000, not the terminal's 500.
    EXPECT_EQ(refs[1], "@@@O0 D0 @@@B0 0 1524000 0 0 -1");
    // On the horizontal part x follows the entry, 600, and y stays on the bus at 1000, written as
    // 2540000.
    EXPECT_EQ(refs[2], "@@@O1 D1 @@@B0 1524000 2540000 0 0 -1");
}

TEST(ScmDecals, BlockMembersAreWrittenInTheBlockOnly) {
    const Json sheet = Sheet(
        {{"blocks", {{{"name", "B"}, {"at", Point(100, 100)},
                      {"lines", {{{"outline", Path({{100, 100}, {300, 100}})}}}},
                      {"texts", {{{"text", "INSIDE"}, {"at", Point(150, 150)}}}},
                      {"ports", {{{"name", "P"}, {"position", Point(100, 150)}}}}}}},
         {"lines", {{{"outline", Path({{0, 0}, {50, 0}})}}}},
         {"texts", {{{"text", "OUTSIDE"}, {"at", Point(0, 0)}}}}});
    const std::string text = WriteSheetText(sheet);
    const std::vector<std::string> decals = Section(text, "*CAEDECAL*");
    // The block names no symbol, so its line and text go into a generated one.
    EXPECT_TRUE(HasLine(decals, "\"<Generated Symbol>1\" 0 0 1 1 0 0 1"));
    EXPECT_TRUE(HasLine(decals, "INSIDE"));
    // Points in the symbol are relative to the block: the line's start (100, 100) less the block's
    // (100, 100).
    EXPECT_TRUE(HasLine(decals, "0 0"));
    // Comparing the whole section shows that the block's line is missing here; the outer line ends
    // at 50 * 2540 = 127000.
    EXPECT_EQ(Section(text, "*LINES*"),
              (std::vector<std::string>{"", "QOR0 LINES 0 0 1", "OPEN 2 0 255", "0 0", "127000 0"}));
    EXPECT_EQ(Section(text, "*TEXT*"), (std::vector<std::string>{"", "0 0 0 0 0 0 N", "OUTSIDE"}));
}

} // namespace
