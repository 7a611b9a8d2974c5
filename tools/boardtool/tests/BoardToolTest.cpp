/*
 * Tests the board tool's commands through their static run functions and the JSON text they fill
 * in. Small boards written inline give figures that can be worked out by hand, and the example
 * boards check the same code on larger files. Most commands share one pattern: the return value
 * tells success, the JSON string holds the figures or the error, and the stream takes messages.
 * Commands that write files get paths in a scratch folder, and the tests read those files back or
 * check that a failed run left none.
 */
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/BoardRatsNest.h"
#include "tools/boardtool/BoardRoundTrip.h"
#include "tools/boardtool/BoardStats.h"
#include "tools/boardtool/JsonWriter.h"
#include "tools/boardtool/tests/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace marrowick::tools {
namespace {

TEST(JsonWriterTest, StringsAreEscapedAndValidUtf8) {
    // The NUL case passes its length of 7, since a string built from the bare literal would end at
    // the NUL. Some literals are split in two because a hex escape takes in every hex digit that
    // follows, such as the F after \xB5. In the last case each bad byte becomes its own U+FFFD (EF
    // BF BD): the overlong pair gives two, the surrogate three, the out-of-range sequence four and
    // the cut-off one at the end two.
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\ backslash", "\"quote \\\" and \\\\ backslash\""},
        {"line\nend\r\ttab\b\f", "\"line\\nend\\r\\ttab\\b\\f\""},
        {std::string("nul\0x\x1F\x7F", 7), "\"nul\\u0000x\\u001f\\u007f\""},
        {"100\xC2\xB5" "F \xE2\x82\xAC \xF0\x9F\x98\x80", "\"100\xC2\xB5" "F \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        // Stray, overlong, surrogate and out-of-range bytes.
        {"a\xFF" "b\xC0\xAF" "c\xED\xA0\x80" "d\xF4\x90\x80\x80" "e\xE2\x82", "\"a\xEF\xBF\xBD" "b\xEF\xBF\xBD\xEF\xBF\xBD"
                                                                          "c\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                                                          "d\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                                                          "e\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& c : cases) EXPECT_EQ(JsonWriter::quote(c.in), c.out) << c.in;
    // A string literal converts to bool more readily than to std::string, so the last field also
    // checks that text is not written as true.
    EXPECT_EQ(JsonWriter().field("ok", true).field("n", -5).field("box", {1, -2}).field("s", "x\"").text(),
              R"({"ok":true,"n":-5,"box":[1,-2],"s":"x\""})");
}

TEST(BoardStatsTest, OneLineOfJson) {
    // The resolution of 10 turns the 100 by 50 boundary into a box of 1000 by 500. The single
    // keepout names "signal" instead of one layer and is counted on both, hence 2.
    std::istringstream board("(pcb t (resolution um 10) (structure (layer A) (layer B)"
                             " (boundary (rect pcb 0 0 100 50)) (keepout (rect signal 1 1 2 2))))");
    std::ostringstream messages;
    std::string json;
    EXPECT_TRUE(BoardStats::run(board, "t.dsn", json, messages));
    EXPECT_EQ(json, R"({"ok":true,"layers":2,"keepouts":2,"bounding_box":[0,0,1000,500],"components":0,"pins":0,"nets":0,)"
                    R"("padstacks":0,"packages":0,"wires":0,"traces":0,"vias":0,)"
                    R"("scale":10.000000,"offset_x":0.000000,"offset_y":0.000000})");
    EXPECT_EQ(messages.str(), "");
}

// Wires counts the entries of the file; the board joins two wires that meet
// in line into one trace.
TEST(BoardStatsTest, WireEntriesAndJoinedTraces) {
    // The first two wires share layer A, net N and the point (20, 10), so they become one trace.
    // The third lies on layer B and stays separate: three wires, two traces.
    std::istringstream board("(pcb t (resolution um 10) (structure (layer A) (layer B)"
                             " (boundary (rect pcb 0 0 100 50)))"
                             " (network (net N))"
                             " (wiring (wire (path A 2 10 10 20 10) (net N)) (wire (path A 2 20 10 30 10) (net N))"
                             " (wire (path B 2 10 40 30 40) (net N))))");
    std::ostringstream messages;
    std::string json;
    EXPECT_TRUE(BoardStats::run(board, "t.dsn", json, messages)) << messages.str();
    EXPECT_NE(json.find(R"("wires":3,"traces":2,"vias":0,"scale")"), std::string::npos) << json;
}

// A GND plane on the bottom layer parted by a wall of keepouts but for a
// neck that the pour keeps and the host drops (900 um between the walls, 400
// um pour clearance each side, 100 um of copper left). The wire on the top
// layer joins the two vias across the wall: the only join as the host pours
// the plane, so the read keeps it; without it the vias are open.
std::string neckBoard(bool wired) {
    // The walls reach from -500 to 4500 in y while the plane covers only 0 to 4000, so copper
    // cannot pass around their ends. The vias at x 1000 and 8000 stand on either side of the wall
    // at 5000 to 5200.
    return std::string("(pcb t (resolution um 10)\n"
                       "(structure (layer Top (type signal)) (layer Bottom (type signal))\n"
                       "  (boundary (rect pcb -1000 -1000 11000 5000))\n"
                       "  (plane GND (rect Bottom 0 0 10000 4000))\n"
                       "  (keepout (rect Bottom 5000 -500 5200 1550)) (keepout (rect Bottom 5000 2450 5200 4500))\n"
                       "  (via V1) (rule (width 250) (clearance 200)))\n"
                       "(library (padstack V1 (shape (circle signal 600))))\n"
                       "(network (net GND))\n"
                       "(wiring ") +
           (wired ? "(wire (path Top 250 1000 2000 8000 2000) (net GND))\n" : "") +
           "(via V1 1000 2000 (net GND)) (via V1 8000 2000 (net GND))))\n";
}

TEST(BoardRatsNestTest, PlanesCountAsTheHostPoursThem) {
    ScratchFolder folder("neck");
    std::ostringstream messages;
    std::string json;
    // The wire must still be on the board after the read. Had it been dropped as redundant beside
    // the plane, the count of open connections below would be wrong for the wired board.
    std::istringstream wired(neckBoard(true));
    ASSERT_TRUE(BoardStats::run(wired, "wired.dsn", json, messages)) << messages.str();
    EXPECT_NE(json.find(R"("wires":1,"traces":1,"vias":2,)"), std::string::npos) << json;
    const struct {
        bool wired;
        // The closing comma belongs to the pattern: without it a count of 10 would also match 1.
        const char* incomplete;
    } cases[] = {{true, R"("incomplete":0,)"}, {false, R"("incomplete":1,)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wired);
        ASSERT_TRUE(BoardRatsNest::run(folder.file("board.dsn", neckBoard(c.wired)), json, messages)) << messages.str();
        EXPECT_NE(json.find(c.incomplete), std::string::npos) << json;
    }
}

TEST(BoardStatsTest, FailuresCarryTheMessage) {
    // The boundary has both corners at (0, 0), which is the error expected here. The layer name
    // holds an escaped quote and a control character, and neither may cause an earlier failure.
    std::istringstream board("(pcb t (structure (layer \"A\\\"B\x01\") (boundary (rect pcb 0 0 0 0))))");
    std::ostringstream messages;
    std::string json;
    EXPECT_FALSE(BoardStats::run(board, "bad\".dsn", json, messages));
    const std::string message =
        "bad\".dsn:1: the board outline has no size: a boundary around the board expected";
    // The quote in the file name has to be escaped in the JSON, while the message stream gets the
    // same text raw, with a newline.
    EXPECT_EQ(json, "{\"ok\":false,\"error\":" + JsonWriter::quote(message) + "}");
    EXPECT_EQ(messages.str(), message + "\n");

    std::ostringstream none;
    EXPECT_FALSE(BoardStats::run("/nonexistent/board.dsn", json, none));
    EXPECT_EQ(json, R"({"ok":false,"error":"/nonexistent/board.dsn: cannot open: No such file or directory"})");
}

} // namespace
} // namespace marrowick::tools

namespace marrowick::tools {
namespace {

// The width of 25 is the value the rules test looks for and replaces.
constexpr const char* DESIGN = "(pcb board (resolution um 10) (structure (layer Top) (layer Bottom)"
                               " (boundary (rect pcb 0 0 1000 500)) (rule (width 25) (clearance 20))))";

TEST(BoardCommandsTest, RulesWriteThenRead) {
    ScratchFolder folder("rules");
    const std::string design = folder.file("board.dsn", DESIGN);
    const std::string rules = folder.file("board.rules");
    std::ostringstream messages;
    std::string json;
    ASSERT_TRUE(BoardCommands::rulesWrite(design, rules, json, messages)) << json;
    EXPECT_EQ(json, R"({"ok":true})");
    EXPECT_NE(ScratchFolder::read(rules).find("(rules pcb board"), std::string::npos);

    // Rules of the same name with a wider trace make a design with that width
    // (the board's rule and the default class's both).
    std::string text = ScratchFolder::read(rules);
    // If the text held no such width, the loop below would change nothing and the test would no
    // longer prove that rules are applied.
    ASSERT_NE(text.find("(width 25"), std::string::npos) << text;
    // Old and new text are both nine characters long. Each search starts from the beginning again,
    // and the loop ends because every replacement removes one match and creates none.
    for (std::size_t width = text.find("(width 25"); width != std::string::npos; width = text.find("(width 25"))
        text.replace(width, 9, "(width 40");
    const std::string wider = folder.file("wider.rules", text);
    const std::string out = folder.file("out.dsn");
    ASSERT_TRUE(BoardCommands::rulesRead(design, wider, out, json, messages)) << json;
    const std::string written = ScratchFolder::read(out);
    EXPECT_NE(written.find("(width 40"), std::string::npos) << written;
    // The design starts with width 25, so finding none left shows that the rules replaced the old
    // value and did not just add another.
    EXPECT_EQ(written.find("(width 25"), std::string::npos) << written;

    // Rules of another design are refused and nothing is written.
    const std::string other = folder.file("other.dsn", DESIGN);
    EXPECT_FALSE(BoardCommands::rulesRead(other, rules, folder.file("none.dsn"), json, messages));
    EXPECT_NE(json.find("not to 'other'"), std::string::npos) << json;
    EXPECT_FALSE(std::filesystem::exists(folder.file("none.dsn")));
}

TEST(BoardCommandsTest, ResultToCommands) {
    ScratchFolder folder("result");
    const std::string design = folder.file("board.dsn", DESIGN);
    // With a resolution of 10 per um, the place at 100 200 becomes (10.0 20.0). The back side
    // together with the rotation of 90 becomes MR90.
    const std::string result = folder.file("board.ses", "(session board.ses (base_design board.dsn)"
                                                        " (placement (resolution um 10) (component P (place A 100 200 back 90)))"
                                                        " (was_is) (routes (resolution um 10) (network_out)))");
    const std::string out = folder.file("board.cmd");
    std::ostringstream messages;
    std::string json;
    ASSERT_TRUE(BoardCommands::resultToCommands(result, design, out, json, messages)) << json;
    const std::string text = ScratchFolder::read(out);
    EXPECT_NE(text.find("PLACE MR90 'A' AS 'A' AT (10.0 20.0);\n"), std::string::npos) << text;
    // The script must close with END as its very last line.
    EXPECT_EQ(text.substr(text.size() - 5), "END;\n");

    // A truncated result is reported and leaves no output behind.
    const std::string broken = folder.file("broken.ses", "(session s (placement (component P");
    EXPECT_FALSE(BoardCommands::resultToCommands(broken, design, folder.file("broken.cmd"), json, messages));
    EXPECT_FALSE(std::filesystem::exists(folder.file("broken.cmd")));
    // The first 13 characters run up to the opening quote of the next key, so this checks the
    // failure flag and leaves the wording of the error open.
    EXPECT_EQ(json.substr(0, 13), R"({"ok":false,")");
}

// The example boards of the design file tests: stats count what the files
// hold (counted in the files by hand), and every board round-trips.
TEST(BoardRoundTripTest, ExampleBoards) {
    // Each pattern ends with the start of "scale", which fixes the full via count as well. On the
    // routed boards traces are fewer than wires, 16 against 55 for example, as wires that continue
    // each other are joined.
    const struct {
        const char* board;
        const char* counts;
    } cases[] = {
        {"complex_hierarchy.dsn",
         R"("components":68,"pins":165,"nets":52,"padstacks":20,"packages":68,"wires":0,"traces":0,"vias":0,"scale")"},
        {"ecc83-pp-other-writer.dsn",
         R"("components":15,"pins":33,"nets":9,"padstacks":8,"packages":12,"wires":0,"traces":0,"vias":0,"scale")"},
        {"ecc83-pp-routed.dsn",
         R"("components":15,"pins":33,"nets":9,"padstacks":9,"packages":12,"wires":55,"traces":16,"vias":0,"scale")"},
        {"ecc83-pp.dsn", R"("components":15,"pins":33,"nets":9,"padstacks":9,"packages":12,"wires":0,"traces":0,"vias":0,"scale")"},
        {"sonde_xilinx-routed.dsn",
         R"("components":25,"pins":108,"nets":42,"padstacks":12,"packages":25,"wires":192,"traces":69,"vias":3,"scale")"},
        {"sonde_xilinx.dsn",
         R"("components":25,"pins":108,"nets":42,"padstacks":11,"packages":25,"wires":0,"traces":0,"vias":0,"scale")"},
        {"test_pads_inside_pads.dsn",
         R"("components":4,"pins":14,"nets":2,"padstacks":4,"packages":2,"wires":0,"traces":0,"vias":0,"scale")"},
    };
    ScratchFolder folder("examples");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        // This folder has no data of its own: the boards of the design file tests.
        const std::string path =
            (std::filesystem::path(TEST_DATA_DIR) / "../../../../router/designfile/tests/data" / c.board)
                .lexically_normal()
                .string();
        std::ostringstream messages;
        std::string json;
        ASSERT_TRUE(BoardStats::run(path, json, messages)) << json;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: each example has two layers and no keepouts.
        EXPECT_EQ(json.rfind(R"({"ok":true,"layers":2,"keepouts":0,)", 0), 0u) << json;
        EXPECT_NE(json.find(c.counts), std::string::npos) << json;
        // The output is named after the board, so the examples do not overwrite each other in the
        // shared folder.
        EXPECT_TRUE(BoardRoundTrip::run(path, folder.file(c.board), json, messages)) << json;
    }
}

// The folder and the extension are dropped and a space in the name is kept. A name with neither
// folder nor extension comes back unchanged.
TEST(BoardCommandsTest, DesignName) {
    EXPECT_EQ(BoardCommands::designName("/a/b/my board.dsn"), "my board");
    EXPECT_EQ(BoardCommands::designName("board"), "board");
}

} // namespace
} // namespace marrowick::tools
