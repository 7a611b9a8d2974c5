#include "router/designfile/RoutingResultWriter.h"

#include "router/designfile/tests/ResultBoardFixture.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marrowick::designfile {
namespace {

using testing::ResultBoard;

std::string goldenPath(const std::string& name) { return std::string(TEST_DATA_DIR) + "/golden/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The result text of the board; messages go to `messages`.
std::string resultText(const board::RouterBoard& board, std::vector<std::string>* messages = nullptr,
                       std::string_view designName = "board.dsn") {
    geometry::DiagnosticsCapture capture;
    std::ostringstream out;
    EXPECT_TRUE(RoutingResultWriter::write(board, &out, designName));
    if (messages) *messages = capture.lines();
    return out.str();
}

// Set PCB_UPDATE_GOLDEN=1 to write the golden file anew after a deliberate
// change of the format.
void expectGolden(const std::string& text, const std::string& name) {
    if (std::getenv("PCB_UPDATE_GOLDEN")) {
        std::ofstream(goldenPath(name), std::ios::binary) << text;
    }
    EXPECT_EQ(text, readFile(goldenPath(name))) << "golden file " << name;
}

TEST(RoutingResultWriterTest, EmptyBoardIsTheSkeleton) {
    ResultBoard b({});
    std::vector<std::string> messages;
    expectGolden(resultText(b.board(), &messages), "empty.ses");
    EXPECT_TRUE(messages.empty());
}

TEST(RoutingResultWriterTest, RoutedBoard) {
    ResultBoard b = testing::routedResultBoard();
    b.area(std::make_shared<const geometry::AxisBox>(0, 0, 5000, 5000), 2, {1, 3});
    std::vector<std::string> messages;
    expectGolden(resultText(b.board(), &messages, "/home/user/my board.dsn"), "routed.ses");
    EXPECT_EQ(messages, std::vector<std::string>{"routing result: a copper area with 2 nets is left out: one net expected"});
}

// The text with every run of blanks and line ends as one blank.
std::string flat(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool blank = c == ' ' || c == '\n';
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    return out;
}

TEST(RoutingResultWriterTest, RoundingAndRepeatedPoints) {
    // Resolution 25 with the scale cut to 2: a result unit is 2/25 of a board
    // unit, and floor(v + 0.5) decides the halves.
    ResultBoard::Options options;
    options.scale = 2.0;
    options.resolution = 25;
    options.unit = board::LengthUnit::MIL;
    options.nets = {"N"};
    ResultBoard b(options);
    b.trace({{3, -3}, {-3, 3}, {-3, 4}, {100, 4}}, 0, 1, 1);
    const std::string text = flat(resultText(b.board()));
    EXPECT_NE(text.find("(wire (path F.Cu 25 38 -37 -37 38 -37 50 1250 50 ) )"), std::string::npos) << text;

    // Ten board units to a result unit: corners 4 units apart meet.
    options.scale = 10.0;
    options.resolution = 1;
    ResultBoard coarse(options);
    coarse.trace({{0, 0}, {4, 0}, {20, 0}, {24, 1}, {26, 0}}, 1, 5, 1);
    // All of it within one result unit: a single point is no wire.
    coarse.trace({{40, 0}, {44, 0}}, 1, 5, 1);
    const std::string repeated = flat(resultText(coarse.board()));
    EXPECT_NE(repeated.find("(wire (path B.Cu 1 0 0 2 0 3 0 ) )"), std::string::npos) << repeated;
    EXPECT_EQ(repeated.find("(wire", repeated.find("(wire") + 1), std::string::npos) << repeated;
}

TEST(RoutingResultWriterTest, ResultName) {
    const struct {
        const char* design;
        const char* result;
    } cases[] = {
        {"board.dsn", "board.ses"},
        {"/a.dsn/b.dsn", "/a.ses/b.ses"},
        {"board", "board"},
        {"", ""},
        {"x.DSN", "x.DSN"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoutingResultWriter::resultName(c.design), c.result) << c.design;
}

TEST(RoutingResultWriterTest, FailuresAreReported) {
    ResultBoard b({});
    EXPECT_FALSE(RoutingResultWriter::write(b.board(), nullptr, "board.dsn"));
    geometry::DiagnosticsCapture capture;
    std::ostringstream broken;
    broken.setstate(std::ios::badbit);
    EXPECT_FALSE(RoutingResultWriter::write(b.board(), &broken, "board.dsn"));
}

} // namespace
} // namespace marrowick::designfile
