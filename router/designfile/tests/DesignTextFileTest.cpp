/*
 * Checks the DesignTextFile helpers that read the rest of an entry after its keyword: a number, an
 * integer, on or off, a name or a list of names. runCases feeds a table of inputs to one helper,
 * passed as a callback that turns the result into text, so one case type serves different return
 * types. A bad value is expected to give a fallback result and a message, not an exception, with
 * the scanner behind the entry all the same.
 */
#include "router/designfile/DesignTextFile.h"

#include "router/designfile/DesignScanner.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <functional>

namespace marrowick::designfile {
namespace {

using geometry::DiagnosticsCapture;

// One call of a helper on the text after an entry's keyword; afterwards the
// scanner must stand behind the entry, at "(next)".
struct HelperCase {
    const char* name;
    const char* input;
    std::string result;  // the helper's result as text
    const char* message; // empty: no message
};

void runCases(const std::vector<HelperCase>& cases, const std::function<std::string(TokenSource&)>& helper) {
    for (const HelperCase& c : cases) {
        const std::string input = std::string(c.input) + " (next)";
        DesignScanner scanner(input, "entry.dsn");
        // Created before the helper runs, so that it catches the message the helper prints.
        DiagnosticsCapture capture;
        EXPECT_EQ(helper(scanner), c.result) << c.name;
        testing::expectEntryRead(scanner, capture, c.message, c.name);
    }
}

std::string text(double value) { return std::to_string(value); }

// The quotes keep an empty name ('') apart from a missing one (none).
std::string text(const std::optional<std::string>& value) { return value ? "'" + *value + "'" : "none"; }

// Brackets show where each name ends, so [b c] is one name. An empty list gives an empty text, a
// refused one gives none.
std::string text(const std::optional<std::vector<std::string>>& value) {
    if (!value) return "none";
    std::string result;
    for (const std::string& name : *value) result += "[" + name + "]";
    return result;
}

TEST(DesignTextFileTest, ReadNumber) {
    runCases(
        {
            {"integer", "5)", text(5.0), ""},
            {"real", "-2.5e1)", text(-25.0), ""},
            {"name instead of a number", "abc)", text(0.0), "entry.dsn:1: number expected, found name 'abc'"},
            {"value missing", ")", text(0.0), "entry.dsn:1: number expected, found ')'"},
            {"nested entry instead of a number", "(x (y) z))", text(0.0), "entry.dsn:1: number expected, found '('"},
            {"second value", "5\n6 7)", text(0.0),
             "entry.dsn:2: closing bracket after the number expected, found integer 6"},
            {"nested entry after the value", "5 (x))", text(0.0),
             "entry.dsn:1: closing bracket after the number expected, found '('"},
        },
        [](TokenSource& tokens) { return text(DesignTextFile::readNumber(tokens)); });
}

// 4294967296 does not fit 32 bits, so the scanner delivers it as a real and it is refused like
// 7.5.
TEST(DesignTextFileTest, ReadInteger) {
    runCases(
        {
            {"integer", "-7)", text(-7.0), ""},
            {"real refused", "7.5)", text(0.0), "entry.dsn:1: integer expected, found number 7.5"},
            {"too large for an integer", "4294967296)", text(0.0),
             "entry.dsn:1: integer expected, found number 4294967296.0"},
            {"second value", "7 8)", text(0.0), "entry.dsn:1: closing bracket after the integer expected, found integer 8"},
        },
        [](TokenSource& tokens) { return text(DesignTextFile::readInteger(tokens)); });
}

// Unlike the number helpers, this one skips further values without a message. Anything but on or
// off counts as off.
TEST(DesignTextFileTest, ReadOnOff) {
    runCases(
        {
            {"on", "on)", "1", ""},
            {"off", "off)", "0", ""},
            {"on with further values", "on 12 (x (y)) z)", "1", ""},
            {"other word", "yes)", "0", "entry.dsn:1: 'on' or 'off' expected, found name 'yes'"},
            {"value missing", ")", "0", "entry.dsn:1: 'on' or 'off' expected, found ')'"},
        },
        [](TokenSource& tokens) { return std::to_string(DesignTextFile::readOnOff(tokens)); });
}

// One nested entry refuses the whole list, including the name a read before it.
TEST(DesignTextFileTest, ReadNameList) {
    runCases(
        {
            {"names of every kind", "a \"b c\" pcb 12 -1.5)", "[a][b c][pcb][12][-1.5]", ""},
            {"empty list", ")", "", ""},
            {"nested entry", "a (b c) d)", "none", "entry.dsn:1: name expected, found '('"},
        },
        [](TokenSource& tokens) { return text(DesignTextFile::readNameList(tokens)); });
}

// A second value is reported, but the first name is kept, whereas readNumber falls back to 0.
TEST(DesignTextFileTest, ReadName) {
    runCases(
        {
            {"plain", "GND)", "'GND'", ""},
            {"keyword text", "signal)", "'signal'", ""},
            {"quoted", "\"Net-(C2-Pad1)\")", "'Net-(C2-Pad1)'", ""},
            {"second value", "a b)", "'a'", "entry.dsn:1: closing bracket after name 'a' expected, found name 'b'"},
            {"value missing", ")", "none", "entry.dsn:1: name expected, found ')'"},
            {"nested entry", "(a))", "none", "entry.dsn:1: name expected, found '('"},
        },
        [](TokenSource& tokens) { return text(DesignTextFile::readName(tokens)); });
}

// Does not use runCases, which would append " (next)" and so hide the end of the input.
TEST(DesignTextFileTest, EndOfInputInsideAnEntry) {
    DesignScanner scanner("12", "cut.dsn");
    DiagnosticsCapture capture;
    EXPECT_EQ(DesignTextFile::readNumber(scanner), 0.0);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.lines()[0], "cut.dsn:1: closing bracket after the number expected, found end of file");
    EXPECT_TRUE(scanner.nextToken().isEnd());
}

} // namespace
} // namespace marrowick::designfile
