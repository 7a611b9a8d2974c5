/*
 * Checks the conversion of a routing result into command text. A result, either written from a
 * fixture board or typed in as a literal, goes through one helper that collects the return value,
 * the text and the diagnostics. The board passed along matters as much as the result text: it
 * supplies the via padstacks and the exchanged pins. One test compares a whole routed board with a
 * stored file, while the others look for single commands or messages.
 */
#include "router/designfile/ResultScriptConverter.h"

#include "router/designfile/RoutingResultWriter.h"
#include "router/designfile/tests/ResultBoardFixture.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marrowick::designfile {
namespace {

using testing::ResultBoard;

struct Conversion {
    bool ok = false;
    std::string text;
    std::vector<std::string> messages;
};

Conversion convert(const std::string& result, const board::RouterBoard& board) {
    // Has to exist before the conversion starts and be read before it goes out of scope, or the
    // messages would not reach the test.
    geometry::DiagnosticsCapture capture;
    std::istringstream in(result);
    std::ostringstream out;
    Conversion c;
    // The name given here becomes the prefix of each message, followed by the line in the result,
    // as in "board.ses:1:".
    c.ok = ResultScriptConverter::convert(&in, &out, board, "board.ses");
    c.text = out.str();
    c.messages = capture.lines();
    return c;
}

std::string resultOf(const board::RouterBoard& board) {
    std::ostringstream out;
    // EXPECT is used because a fatal ASSERT cannot return from a function with a result; after a
    // failed write the test goes on with whatever text there is.
    EXPECT_TRUE(RoutingResultWriter::write(board, &out, "board.dsn"));
    return out.str();
}

std::size_t count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // Moves on by one character, so overlapping matches count as well.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ResultScriptConverterTest, RoutedBoard) {
    const ResultBoard b = testing::routedResultBoard();
    const Conversion c = convert(resultOf(b.board()), b.board());
    EXPECT_TRUE(c.ok);
    // An area is no wire the command text can draw.
    EXPECT_EQ(c.messages, std::vector<std::string>{"board.ses:89: a wire of net VCC without a path: left out"});
    const std::string golden = std::string(TEST_DATA_DIR) + "/golden/routed.commands";
    // With the variable set, the stored file is overwritten first and then compared with itself,
    // so the comparison proves nothing in that run and the new file must be read by hand. The
    // temporary stream closes at the end of the statement, before the file is opened for reading.
    // Binary mode keeps line endings exact.
    if (std::getenv("PCB_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << c.text;
    std::ifstream expected(golden, std::ios::binary);
    std::ostringstream text;
    // If the stored file is missing, nothing is copied and the comparison below fails against an
    // empty text.
    text << expected.rdbuf();
    EXPECT_EQ(c.text, text.str());
    // The two exchanged pins of U1 make one command at their centres.
    EXPECT_EQ(count(c.text, "PINSWAP "), 1u);
}

TEST(ResultScriptConverterTest, PlacementTexts) {
    ResultBoard b({});
    // At 10 units per um, 1250 becomes 125.0 and -500 becomes -50.0. The angle 89.6 is rounded to
    // 90, and the back side puts an M before the R.
    const Conversion c = convert("(session s (placement (resolution um 10) (component P"
                                 " (place A 1250 -500 front 89.6) (place B 0 0 back 89.6) (place \"it's\" 1 2 front -0.5)"
                                 " (place C front 0))))",
                                 b.board());
    EXPECT_TRUE(c.ok);
    EXPECT_NE(c.text.find("PLACE R90 'A' AS 'A' AT (125.0 -50.0);\n"), std::string::npos) << c.text;
    EXPECT_NE(c.text.find("PLACE MR90 'B' AS 'B' AT (0.0 0.0);\n"), std::string::npos) << c.text;
    // Quotes inside a name cannot end the name early; floor(-0.5 + 0.5) is 0.
    EXPECT_NE(c.text.find("PLACE R0 'it''s' AS 'it''s' AT (0.1 0.2);\n"), std::string::npos) << c.text;
    // An unplaced component is not moved.
    EXPECT_EQ(c.text.find("'C'"), std::string::npos) << c.text;
    // Without routes: preamble, placement and the closing line.
    EXPECT_EQ(c.text.substr(0, 9), "UNIT um;\n");
    EXPECT_EQ(c.text.substr(c.text.size() - 5), "END;\n");
}

TEST(ResultScriptConverterTest, Vias) {
    ResultBoard::Options options;
    options.nets = {"N"};
    ResultBoard b(options);
    // Diameter 6000 is printed as 600.0. The name decides the style: "plain" gives 'default',
    // while "Via_thin_x_y" gives 'thin'.
    b.padstack("plain", 6000, true);
    b.padstack("Via_thin_x_y", 4000, true);
    const Conversion c = convert("(session s (routes (resolution um 10) (network_out (net N"
                                 " (via plain 100 200) (via Via_thin_x_y 5 5 (type protect)) (via missing 1 1)))))",
                                 b.board());
    EXPECT_TRUE(c.ok);
    EXPECT_NE(c.text.find("VIA_STYLE 'default';\nVIA 'N' 600.0 round 'F.Cu-B.Cu' (10.0 20.0);\n"),
              std::string::npos)
        << c.text;
    EXPECT_NE(c.text.find("VIA_STYLE 'thin';\nVIA 'N' 400.0 round 'F.Cu-B.Cu' (0.5 0.5);\n"), std::string::npos)
        << c.text;
    // The space after VIA matters: it keeps the VIA_STYLE lines out of the count.
    EXPECT_EQ(count(c.text, "VIA "), 2u);
    // An unknown padstack costs only that via; the conversion still succeeds and reports it.
    EXPECT_EQ(c.messages,
              std::vector<std::string>{"board.ses:1: via padstack missing is not in the library: the via is left out"});
}

TEST(ResultScriptConverterTest, Failures) {
    ResultBoard b({});
    const struct {
        const char* name;
        std::string input;
        std::string message;
    } cases[] = {
        {"no bracket", "session s", "board.ses:1: '(' expected at the start of a routing result, found keyword 'session'"},
        {"design file", "(pcb s)", "board.ses:1: 'session' expected at the start of a routing result, found keyword 'pcb'"},
        {"end in a net", "(session s (routes (network_out (net N (wire (path F.Cu 1 0 0 1 1))",
         "board.ses:1: the routing result ends inside net N"},
        {"end in placement", "(session s (placement (component P (place A 1 2 front 0))",
         "board.ses:1: the routing result ends inside the placement scope"},
    };
    for (const auto& c : cases) {
        const Conversion result = convert(c.input, b.board());
        EXPECT_FALSE(result.ok) << c.name;
        // Fatal, because back() on an empty list is undefined; the remaining cases are then not
        // run.
        ASSERT_FALSE(result.messages.empty()) << c.name;
        // Only the last message is compared, so earlier ones may come before it.
        EXPECT_EQ(result.messages.back(), c.message) << c.name;
    }
    std::istringstream in("(session s)");
    // A missing output stream is reported by the return value.
    EXPECT_FALSE(ResultScriptConverter::convert(&in, nullptr, b.board()));
}

TEST(ResultScriptConverterTest, RingOfExchangedPins) {
    ResultBoard::Options options;
    options.nets = {"A", "B", "C"};
    ResultBoard b(options);
    b.component("U1", "P3", {0, 0}, 0.0, true, {{"1", {0, 0}, 1}, {"2", {1000, 0}, 2}, {"3", {2000, 0}, 3}});
    // A three-way exchange pairs up in two swaps.
    const auto exchange = [&](int a, int c) {
        const auto pins = b.board().pinsOfComponent(1);
        ASSERT_TRUE(pins[static_cast<std::size_t>(a)]->exchangeWith(*pins[static_cast<std::size_t>(c)]));
    };
    // Starting from 1 2 3, exchanging the first two places gives 2 1 3, and then the last two
    // gives 2 3 1. No pin is in its old place, and a ring of three takes two swaps to undo.
    exchange(0, 1);
    exchange(1, 2);
    // The text mentions no pins at all: the swap commands come from the state of the board.
    const Conversion c = convert("(session s (placement (resolution um 10)))", b.board());
    EXPECT_TRUE(c.ok) << (c.messages.empty() ? "" : c.messages.front());
    EXPECT_EQ(count(c.text, "PINSWAP "), 2u) << c.text;
}

} // namespace
} // namespace marrowick::designfile
