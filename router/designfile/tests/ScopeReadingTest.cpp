/*
 * Feeds short design texts through a DesignScanner and checks how much of the text skipping and
 * scope reading consume. After the call under test, the cases that end inside the text ask the
 * same scanner for its next token, which shows whether the reader stopped exactly behind its
 * closing bracket. readDesign takes the opening bracket and the pcb keyword itself before it hands
 * over to readScope, so the texts given to it start with "(pcb". Where messages matter, a
 * DiagnosticsCapture has to exist before the read starts, since it collects what is reported
 * meanwhile.
 */
#include "router/designfile/ScopeReaderKeyword.h"

#include "router/designfile/DesignScanner.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <istream>

namespace marrowick::designfile {
namespace {

using geometry::DiagnosticsCapture;

// Reads "(pcb ..." the way the design file reader enters its top scope.
bool readDesign(TokenSource& tokens) {
    // The records die with this call, so callers can judge a read by its result, its messages and
    // the scanner's position, not by its data.
    DesignRecords records;
    ReadContext context(tokens, records);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and do not
    // compile in a function returning bool.
    EXPECT_TRUE(tokens.nextToken().isOpen());
    EXPECT_TRUE(tokens.nextToken().is(KeywordId::DESIGN_KEYWORD));
    return Keyword::get(KeywordId::DESIGN_KEYWORD).readScope(context);
}

// The bracket that opens the skipped scope counts as already read, so the depth starts at 1: pcb
// makes it 2, net 3, the two closing brackets bring it back to 1, and the one after 'b)' ends the
// skip. Brackets inside either kind of quotes are text and leave the depth alone.
TEST(ScopeReadingTest, SkipScopeTakesEverythingAsNames) {
    const std::string text = "x (pcb 12 \"a ) (\" (net) rect) 'b)' ) (after)";
    DesignScanner scanner(text, "test.dsn");
    testing::RecordingTokenSource recorder(scanner);
    EXPECT_TRUE(ScopeReaderKeyword::skipScope(recorder));
    EXPECT_EQ(recorder.tokens, (std::vector<std::string>{"name 'x'", "'('", "name 'pcb'", "name '12'", "name 'a ) ('",
                                                         "'('", "name 'net'", "')'", "name 'rect'", "')'", "name 'b)'",
                                                         "')'"}));
    EXPECT_TRUE(scanner.nextToken().isOpen());
    EXPECT_EQ(scanner.nextToken().nameView(), "after");
    // Skipping reads keywords and numbers as names; if that state stayed on, the reader of the
    // following scope would no longer recognise its keywords.
    EXPECT_EQ(scanner.lexicalState(), LexicalState::NORMAL);
}

// Depth goes 1, 2, 3 and back to 2 when the text ends, so the skip fails. The end token can be
// read again afterwards.
TEST(ScopeReadingTest, SkipScopeFailsAtTheEnd) {
    DesignScanner scanner("a (b (c)", "test.dsn");
    EXPECT_FALSE(ScopeReaderKeyword::skipScope(scanner));
    EXPECT_TRUE(scanner.nextToken().isEnd());
}

TEST(ScopeReadingTest, SkipRestOfEntry) {
    const struct {
        const char* name;
        const char* input; // the first token is `last`, the rest follows it
        bool result;
        const char* next;
    } cases[] = {
        {"entry already closed", ") (next)", true, "'('"},
        {"a value inside the entry", "x y (z)) (next)", true, "'('"},
        {"a nested entry opened", "( a ) b) (next)", true, "'('"},
        {"end of the input", "x (y", false, "end of file"},
    };
    for (const auto& c : cases) {
        DesignScanner scanner(c.input, "test.dsn");
        // This token is already consumed, so its bracket has to be counted from the argument: ")"
        // ends the entry without reading on, "(" starts one level deeper.
        const Token last = scanner.nextToken();
        EXPECT_EQ(ScopeReaderKeyword::skipRestOfEntry(scanner, last), c.result) << c.name;
        EXPECT_EQ(scanner.nextToken().describe(), c.next) << c.name;
    }
}

TEST(ScopeReadingTest, GenericBodyReadsNestedScopesAndSkipsTheRest) {
    // Unknown scopes with keywords, brackets in quotes, empty and doubled
    // brackets; self-reading scopes inside; then the file goes on.
    const std::string text = "(pcb \"board (1)\" 12 (unknown (layer x) \")(\" (pcb (pcb))) ()\n"
                             "((a) b) (structure (layer top (type signal)) (boundary (rect pcb 0 0 1 1)))\n"
                             "(placement (component c (place R1 1 2 front 0 (PN \"1(\"))))) (trailer)";
    // The five closing brackets after "1(" end PN, place, component, placement and pcb. Were the
    // quoted bracket counted, pcb would stay open and swallow the trailer.
    DesignScanner scanner(text, "test.dsn");
    DiagnosticsCapture capture;
    EXPECT_TRUE(readDesign(scanner));
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_TRUE(scanner.nextToken().isOpen());
    EXPECT_EQ(scanner.nextToken().nameView(), "trailer");
}

TEST(ScopeReadingTest, TruncatedFileIsAnError) {
    const struct {
        const char* name;
        const char* input;
        const char* message;
    } cases[] = {
        {"ends in the top scope", "(pcb x\n(structure (layer a))\n",
         "short.dsn:2: unexpected end of file inside the 'pcb' scope: closing bracket expected"},
        {"ends in a nested reading scope", "(pcb x\n(placement\n(component a",
         "short.dsn:3: unexpected end of file inside the component entry of package 'a': closing bracket expected"},
        {"ends in a skipped scope", "(pcb x\n(unknown (a b\n",
         "short.dsn:2: unexpected end of file inside the 'pcb' scope: closing bracket expected"},
    };
    for (const auto& c : cases) {
        DesignScanner scanner(c.input, "short.dsn");
        DiagnosticsCapture capture;
        EXPECT_FALSE(readDesign(scanner)) << c.name;
        ASSERT_FALSE(capture.lines().empty()) << c.name;
        // A skipped scope has no reader of its own, so the third case names pcb, the innermost
        // scope being read. The newline at the end of the text does not raise the reported line.
        EXPECT_EQ(capture.lines().back(), c.message) << c.name;
    }
}

TEST(ScopeReadingTest, NestingOfReadingScopesIsBounded) {
    std::string deep = "(pcb x ";
    for (int i = 0; i < 5000; ++i) deep += "(placement ";
    DesignScanner scanner(deep, "deep.dsn");
    DiagnosticsCapture capture;
    EXPECT_FALSE(readDesign(scanner));
    // One message for the whole stack: the enclosing scopes pass the failure up without adding
    // their own.
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.lines()[0], "deep.dsn:1: scope 'placement' nested deeper than 200 levels");

    // Within the bound it reads.
    std::string fine = "(pcb x ";
    // The pcb scope takes one level itself: with a bound of 200 that is 199 placement scopes
    // inside it and 200 closing brackets.
    for (int i = 0; i < ReadContext::MAX_SCOPE_NESTING - 1; ++i) fine += "(placement ";
    fine += std::string(ReadContext::MAX_SCOPE_NESTING, ')');
    DesignScanner fineScanner(fine, "fine.dsn");
    EXPECT_TRUE(readDesign(fineScanner));
}

TEST(ScopeReadingTest, DeeplyNestedUnknownScopesAreSkipped) {
    // Skipping keeps a counter, not a stack: a million levels.
    const std::size_t depth = 1'000'000;
    std::string text = "(pcb x (unknown ";
    // Four characters per level, "(a " and its bracket; the 32 cover the 16 of the opening text
    // and the final two brackets.
    text.reserve(depth * 4 + 32);
    for (std::size_t i = 0; i < depth; ++i) text += "(a ";
    text += std::string(depth, ')');
    text += "))";
    DesignScanner scanner(text, "deep.dsn");
    EXPECT_TRUE(readDesign(scanner));
    EXPECT_TRUE(scanner.nextToken().isEnd());
}

TEST(ScopeReadingTest, EndlessOpeningBracketsFailWithoutGrowing) {
    // An unknown scope followed by sixteen million opening brackets from a
    // stream: skipped with bounded memory, then refused at the end.
    class Concatenated final : public std::streambuf {
    public:
        // The get area covers the 10 characters of the head and leaves out the terminating null,
        // which would otherwise reach the scanner as input.
        explicit Concatenated(std::streambuf& tail) : tail_(tail) { setg(head_, head_, head_ + 10); }

    protected:
        int_type underflow() override { return tail_.sgetc(); }
        // Needed along with underflow: the inherited uflow takes the character from the get area,
        // and underflow here fills none.
        int_type uflow() override { return tail_.sbumpc(); }
        std::streamsize xsgetn(char* out, std::streamsize count) override {
            std::streamsize done = 0;
            while (gptr() < egptr() && done < count) out[done++] = *gptr(), gbump(1);
            return done + tail_.sgetn(out + done, count - done);
        }

    private:
        char head_[11] = "(pcb x (a ";
        std::streambuf& tail_;
    };
    testing::RepeatingStreamBuffer brackets("((((", 4'000'000);
    Concatenated input(brackets);
    std::istream in(&input);
    DesignScanner scanner(in, "brackets.dsn");
    DiagnosticsCapture capture;
    EXPECT_FALSE(readDesign(scanner));
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.lines()[0], "brackets.dsn:1: unexpected end of file inside the 'pcb' scope: closing bracket expected");
}

} // namespace
} // namespace marrowick::designfile
