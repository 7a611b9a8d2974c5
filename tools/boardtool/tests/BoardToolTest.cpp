#include "tools/boardtool/BoardStats.h"
#include "tools/boardtool/JsonWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::tools {
namespace {

TEST(JsonWriterTest, StringsAreEscapedAndValidUtf8) {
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
    EXPECT_EQ(JsonWriter().field("ok", true).field("n", -5).field("box", {1, -2}).field("s", "x\"").text(),
              R"({"ok":true,"n":-5,"box":[1,-2],"s":"x\""})");
}

TEST(BoardStatsTest, OneLineOfJson) {
    std::istringstream board("(pcb t (resolution um 10) (structure (layer A) (layer B)"
                             " (boundary (rect pcb 0 0 100 50)) (keepout (rect signal 1 1 2 2))))");
    std::ostringstream messages;
    std::string json;
    EXPECT_TRUE(BoardStats::run(board, "t.dsn", json, messages));
    EXPECT_EQ(json, R"({"ok":true,"layers":2,"keepouts":2,"bounding_box":[0,0,1000,500],"components":0,"pins":0,"nets":0,)"
                    R"("padstacks":0,"packages":0,"wires":0,"vias":0})");
    EXPECT_EQ(messages.str(), "");
}

TEST(BoardStatsTest, FailuresCarryTheMessage) {
    std::istringstream board("(pcb t (structure (layer \"A\\\"B\x01\") (boundary (rect pcb 0 0 0 0))))");
    std::ostringstream messages;
    std::string json;
    EXPECT_FALSE(BoardStats::run(board, "bad\".dsn", json, messages));
    const std::string message =
        "bad\".dsn:1: the board outline has no size: a boundary around the board expected";
    EXPECT_EQ(json, "{\"ok\":false,\"error\":" + JsonWriter::quote(message) + "}");
    EXPECT_EQ(messages.str(), message + "\n");

    std::ostringstream none;
    EXPECT_FALSE(BoardStats::run("/nonexistent/board.dsn", json, none));
    EXPECT_EQ(json, R"({"ok":false,"error":"/nonexistent/board.dsn: cannot open: No such file or directory"})");
}

} // namespace
} // namespace marrowick::tools
