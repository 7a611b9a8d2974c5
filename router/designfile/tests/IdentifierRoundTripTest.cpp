// Names written by the identifier writer with the design writer's reserved
// texts read back as the same single name.

#include "router/designfile/DesignScanner.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::designfile {
namespace {

// Every name written between two other tokens, each read back in the name
// state as the readers of names read them.
void expectRoundTrip(const std::vector<std::string>& names, char quote) {
    // The names are written with the given quote character, but the scanner further down is not
    // told which one, so it has to recognise either quote from the text alone.
    const geometry::IdentifierWriter identifiers(WriteContext::reservedStrings(), std::string(1, quote));
    std::ostringstream out;
    geometry::ScopedTextWriter writer(out);
    writer.write("(names");
    for (const std::string& name : names) {
        writer.write(" ");
        identifiers.write(name, writer);
    }
    writer.write(")");
    // A failed assertion returns from this helper only. The calling test goes on, for example with
    // the other quote character.
    ASSERT_FALSE(writer.failed());
    const std::string text = out.str();
    DesignScanner scanner(text, "names.dsn");
    ASSERT_TRUE(scanner.nextToken().isOpen());
    ASSERT_EQ(scanner.nextToken().nameView(), "names");
    for (const std::string& name : names) {
        // The state lasts for one token and then falls back to NORMAL, so it is set again before
        // each name. In NORMAL a bare word such as pcb would scan as its keyword instead of a
        // name.
        scanner.setLexicalState(LexicalState::NAME_NEXT);
        Token token = Token::end();
        try {
            token = scanner.nextToken();
        } catch (const DesignScanError& error) {
            FAIL() << "name " << ::testing::PrintToString(name) << ": " << error.what();
        }
        // A name that broke in two or ran into its neighbour would shift every token after it, so
        // a wrong kind of token ends the check, while a wrong text only records a failure.
        ASSERT_TRUE(token.isName()) << ::testing::PrintToString(name) << " came back as " << token.describe();
        EXPECT_EQ(token.nameString(), name) << "written as " << identifiers.quoted(name);
    }
    // The closing bracket and the end prove that the last name did not swallow the bracket and
    // that nothing is left over.
    EXPECT_TRUE(scanner.nextToken().isClose());
    EXPECT_TRUE(scanner.nextToken().isEnd());
}

TEST(IdentifierRoundTripTest, EveryByteValue) {
    std::vector<std::string> names;
    // The counter is an int because a char could not reach 256. Each byte stands alone, between
    // two letters and doubled: for the double quote the names are ", a"b and "".
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        names.push_back(std::string(1, c));
        names.push_back(std::string("a") + c + "b");
        names.push_back(std::string(2, c));
    }
    for (char quote : {QUOTE_A, QUOTE_B}) {
        SCOPED_TRACE(quote);
        expectRoundTrip(names, quote);
    }
}

TEST(IdentifierRoundTripTest, NamesOfRealFilesAndHostileOnes) {
    // Some literals are split because a hex escape takes every hex digit that follows: without the
    // split, the F after \xB5 or the e of "end" would become part of the escape. The name with a
    // zero byte passes its length, 8, as it would otherwise end at "nul".
    const std::vector<std::string> names = {
        "", " ", "  a  ", "(", ")", "()", "a b", "Net-(C2-Pad1)", "TA-101", "100\xC2\xB5" "F",
        "KiCad's Pcbnew", "\"", "'", "\"'\"", "\\", "\\\\", "\\\"", "a\\", "end\\\"", "x\"\"y", "line\nbreak",
        "cr\r\nlf", "nel\xC2\x85" "end", "ls\xE2\x80\xA8" "end", "ps\xE2\x80\xA9" "end", "-5", "+3.5e7", "12",
        ".5", "pcb", "signal", "rect", "via", "on", std::string("nul\0byte", 8), "\x7F", "\xFF\xFE",
    };
    for (char quote : {QUOTE_A, QUOTE_B}) {
        SCOPED_TRACE(quote);
        expectRoundTrip(names, quote);
    }
}

TEST(IdentifierRoundTripTest, RandomNames) {
    // The seed is fixed so that each run tries the same names, and the trace shows it on a
    // failure.
    const std::uint64_t seed = 0x5EED0A11;
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing::SplitMix64 random(seed);
    // Bytes that matter to the scanner come often.
    const std::string special = " ()\"'\\-\n\r\t\xC2\x85\xE2\x80\xA8";
    std::vector<std::string> names;
    for (int i = 0; i < 2000; ++i) {
        std::string name;
        const std::uint64_t length = random.below(12);
        for (std::uint64_t k = 0; k < length; ++k) {
            // About one byte in three comes from the special ones. They are drawn singly, so the
            // multi-byte line separators turn up whole as well as broken. Names have 0 to 11
            // bytes, so empty ones occur too.
            name += random.below(3) == 0 ? special[random.below(special.size())]
                                         : static_cast<char>(random.below(256));
        }
        names.push_back(std::move(name));
    }
    for (char quote : {QUOTE_A, QUOTE_B}) expectRoundTrip(names, quote);
}

// A backslash is dropped only before another backslash or before the quote that opened the name.
// So "a\\b" and "a\b" both give a\b, while 'a\"b' keeps its backslash because the double quote
// does not delimit there. In "\\\"" the first pair gives a backslash and the second a quote.
TEST(IdentifierRoundTripTest, ScannerUndoesExactlyTheTwoEscapes) {
    const struct {
        const char* input;
        const char* name;
    } cases[] = {
        {R"("a\"b")", "a\"b"},   {R"("a\\b")", "a\\b"}, {R"("a\b")", "a\\b"},      {R"("\\\"")", "\\\""},
        {R"('it\'s')", "it's"},  {R"('a\"b')", "a\\\"b"}, {R"("a\'b")", "a\\'b"}, {R"("end\\")", "end\\"},
    };
    for (const auto& c : cases) {
        DesignScanner scanner(c.input, "escapes.dsn");
        const Token token = scanner.nextToken();
        ASSERT_TRUE(token.isName()) << c.input;
        EXPECT_EQ(token.nameString(), c.name) << c.input;
        EXPECT_TRUE(scanner.nextToken().isEnd()) << c.input;
    }
}

} // namespace
} // namespace marrowick::designfile
