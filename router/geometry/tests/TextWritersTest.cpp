/*
 * Pins the exact text that the scope writer, the name quoting and the extension filter produce,
 * largely by comparing whole strings against tables of cases. The name writer sends its output
 * through a ScopedTextWriter over a string stream, so its errors show up as a failed text writer.
 * Two helpers carry the harder checks: a stream buffer with a fixed capacity that forces write
 * errors, and a small reader that parses a written name again. The random round trip joins writer
 * and reader and requires the same name and the same following text.
 */
#include "router/geometry/ExtensionFileFilter.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::ExtensionFileFilter;
using marrowick::geometry::IdentifierWriter;
using marrowick::geometry::Random;
using marrowick::geometry::ScopedTextWriter;

namespace {

// A destination that takes a fixed number of characters and then fails, as a
// full disk does.
class FullDeviceBuffer : public std::streambuf {
public:
    explicit FullDeviceBuffer(std::size_t capacity) : capacity_(capacity) {}
    std::string written;

protected:
    // No put area is ever set, so single characters arrive here one by one. Returning eof makes
    // the ostream set its badbit. A call with eof carries no character and is answered with a
    // value other than eof, which counts as success.
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
        if (written.size() >= capacity_) return traits_type::eof();
        written.push_back(traits_type::to_char_type(c));
        return c;
    }
    // Takes what still fits and returns the short count, which the ostream treats as a write
    // error. With capacity 10 and 9 characters stored, a write of 3 stores one and returns 1.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        std::streamsize done = 0;
        while (done < n && written.size() < capacity_) written.push_back(s[done++]);
        return done;
    }

private:
    std::size_t capacity_;
};

// Reads one name back the way the design scanner does: a quoted name up to
// the unescaped closing quote, else a plain name up to a blank or a reserved
// string. Returns the name and the rest of the text.
std::pair<std::string, std::string_view> readName(std::string_view text, const IdentifierWriter& writer) {
    const std::string& quote = writer.quote();
    std::string name;
    if (text.substr(0, quote.size()) == quote) {
        std::size_t i = quote.size();
        while (i < text.size()) {
            // The doubled backslash has to be tried before the escaped quote: in "a\\" the pair
            // becomes one backslash and the next quote closes the name. The substr calls cannot
            // throw, because i + 1 is at most text.size().
            if (text[i] == '\\' && text.substr(i + 1, 1) == "\\") {
                name += '\\';
                i += 2;
            } else if (text[i] == '\\' && text.substr(i + 1, quote.size()) == quote) {
                name += quote;
                i += 1 + quote.size();
            } else if (text.substr(i, quote.size()) == quote) {
                return {name, text.substr(i + quote.size())};
            } else {
                // A backslash followed by neither a backslash nor the quote stands for itself.
                name += text[i++];
            }
        }
        // ASSERT macros need a void function, so this records the failure and still returns a
        // pair.
        ADD_FAILURE() << "quoted name not closed";
        return {name, {}};
    }
    std::size_t i = 0;
    auto atBreak = [&](std::size_t at) {
        // Where char is signed, the bytes of a UTF-8 letter would be negative without the cast and
        // would count as blanks.
        if (static_cast<unsigned char>(text[at]) <= 0x20) return true;
        for (const auto& reserved : writer.reservedStrings())
            if (text.substr(at, reserved.size()) == reserved) return true;
        return false;
    };
    while (i < text.size() && !atBreak(i)) ++i;
    // The rest is a view into the caller's text, which must outlive it. A break at index 0 gives
    // an empty name.
    return {std::string(text.substr(0, i)), text.substr(i)};
}

// ---------------------------------------------------------------------------

TEST(ScopedTextWriter, NestedScopesAreIndentedAndBalanced) {
    std::ostringstream out;
    ScopedTextWriter writer(out);
    writer.beginScope();
    writer.beginScope();
    writer.endScope();
    writer.endScope();
    EXPECT_EQ(writer.depth(), 0);
    EXPECT_TRUE(writer.close());
    // An opening token is a line break, two blanks per scope already open, then the bracket; the
    // closing token repeats the indentation of its partner.
    EXPECT_EQ(out.str(), "\n(\n  (\n  )\n)");
}

TEST(ScopedTextWriter, KeywordsAndTextFollowTheOpeningToken) {
    std::ostringstream out;
    ScopedTextWriter writer(out);
    writer.beginScope();
    writer.write("pcb board");
    writer.beginScope();
    writer.write("unit mil");
    writer.endScope();
    writer.newLine();
    writer.write("x");
    writer.endScope();
    EXPECT_TRUE(writer.close());
    EXPECT_FALSE(writer.failed());
    // The break asked for by newLine() is indented for the one scope still open, so x sits two
    // blanks in.
    EXPECT_EQ(out.str(), "\n(pcb board\n  (unit mil\n  )\n  x\n)");
}

TEST(ScopedTextWriter, WriteErrorIsStickyAndReportedOnce) {
    // By the layout tested above, the first scope and its text take 2 + 3 characters and the
    // second opening takes 4, so only the first letter of the second abc fits.
    FullDeviceBuffer device(10);
    std::ostream out(&device);
    ScopedTextWriter writer(out);
    DiagnosticsCapture capture;
    for (int i = 0; i < 20; ++i) {
        writer.beginScope();
        writer.write("abc");
    }
    EXPECT_TRUE(writer.failed());
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(writer.depth(), 20) << "the depth stays balanced when the output fails";
    // Closing goes on after the failure: the depth counts down from 20, and neither these calls
    // nor flush() and close() may add a second report.
    for (int i = 0; i < 20; ++i) writer.endScope();
    EXPECT_EQ(writer.depth(), 0);
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.close());
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_FALSE(writer.errorMessage().empty());
}

TEST(ScopedTextWriter, FullDiskIsReportedAtFlushTheLatest) {
    // The text is short enough to wait in the file buffer, so the device error may appear only
    // when the buffer is written out. That is why nothing is asserted before close().
    std::ofstream out("/dev/full");
    if (!out) GTEST_SKIP() << "/dev/full is not available";
    ScopedTextWriter writer(out);
    DiagnosticsCapture capture;
    writer.beginScope();
    writer.write("small");
    writer.endScope();
    EXPECT_FALSE(writer.close());
    EXPECT_TRUE(writer.failed());
}

TEST(ScopedTextWriter, StructuralMisuseFailsTheOutput) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*misuse)(ScopedTextWriter&);
    };
    const Case cases[] = {
        {"close without open", [](ScopedTextWriter& w) { w.endScope(); }},
        {"scope left open", [](ScopedTextWriter& w) { w.beginScope(); }},
        {"write after close",
         [](ScopedTextWriter& w) {
             w.close();
             w.write("late");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScopedTextWriter writer(out);
        DiagnosticsCapture capture;
        c.misuse(writer);
        // For the scope left open, this call is itself what finds the error. In the last case the
        // lambda has closed the writer once already, and the late write must make the second close
        // fail.
        EXPECT_FALSE(writer.close());
        EXPECT_TRUE(writer.failed());
        EXPECT_GE(capture.count(), 1u);
    }
}

TEST(ScopedTextWriter, StreamThatFailedBeforehandFailsTheWriter) {
    std::ostringstream out;
    // Nothing is written afterwards, so the writer has to take the failure from the state of the
    // stream it is given.
    out.setstate(std::ios::badbit);
    DiagnosticsCapture capture;
    ScopedTextWriter writer(out);
    EXPECT_TRUE(writer.failed());
}

// ---------------------------------------------------------------------------

const std::vector<std::string> designReserved{"(", ")", " ", ";", "-", "\""};

TEST(IdentifierWriter, QuotesOnlyWhenNeeded) {
    IdentifierWriter writer(designReserved, "\"");
    struct Case {
        const char* name;
        std::string written;
    };
    // Empty names, control characters and reserved strings force quotes. A backslash alone does
    // not: back\slash stays as it is, but once the bracket forces quotes the backslash is doubled.
    // Tabs and line breaks are kept raw between the quotes. The bytes of Ω are ordinary
    // characters, so it is the hyphen that makes Ω-net quoted.
    const Case cases[] = {
        {"GND", "GND"},
        {"U1", "U1"},
        {"a(b", "\"a(b\""},
        {"net-", "\"net-\""}, // reserved only at the end
        {"two words", "\"two words\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "back\\slash"},
        {"back\\slash(", "\"back\\\\slash(\""},
        {"tab\there", "\"tab\there\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"Ω-net", "\"Ω-net\""},
        {"Ωnet", "Ωnet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream out;
        ScopedTextWriter text(out);
        writer.write(std::string_view(c.name), text);
        EXPECT_EQ(out.str(), c.written);
        EXPECT_FALSE(text.failed());
    }
}

TEST(IdentifierWriter, QuoteTextIsAlwaysEscapedEvenWhenNotReserved) {
    // The routing result writer does not list the quote among its reserved
    // texts.
    IdentifierWriter writer({"(", ")", " ", "-"}, "\"");
    EXPECT_FALSE(writer.isPlain(std::string_view("a\"b")));
    EXPECT_EQ(writer.quoted("a\"b"), "\"a\\\"b\"");
}

TEST(IdentifierWriter, MissingNameIsAnErrorAndWritesNothing) {
    IdentifierWriter writer(designReserved, "\"");
    std::ostringstream out;
    ScopedTextWriter text(out);
    DiagnosticsCapture capture;
    // A missing name differs from an empty one, which is written as two quotes. Asking isPlain()
    // is enough to report it.
    EXPECT_FALSE(writer.isPlain(std::nullopt));
    EXPECT_EQ(capture.count(), 1u);
    // The output stays empty, so the error is passed on through the text writer, whose close()
    // then fails as well.
    writer.write(std::nullopt, text);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(text.failed());
    EXPECT_FALSE(text.close());
}

TEST(IdentifierWriter, RejectsQuoteTextsThatCannotBeEscaped) {
    // An empty quote would match at each position, and a backslash would be its own escape. Two
    // apostrophes leave the end unclear: the name ' would become five apostrophes, and the reader
    // would take the first four as an empty name.
    EXPECT_THROW(IdentifierWriter(designReserved, ""), std::invalid_argument);
    EXPECT_THROW(IdentifierWriter(designReserved, "\\"), std::invalid_argument);
    EXPECT_THROW(IdentifierWriter(designReserved, "''"), std::invalid_argument);
}

TEST(IdentifierWriter, EveryNameReadsBackUnchanged) {
    // Listed as single characters rather than as a string literal, so that sizeof is exactly the
    // number of entries and no terminating zero is drawn.
    const char alphabet[] = {'a', 'Z', '0', '(', ')', ' ', '-', ';', '"', '\'', '\\', '\t', '\n', '\x7f', '.'};
    struct Setup {
        std::vector<std::string> reserved;
        std::string quote;
    };
    // The second set leaves the quote out of the reserved strings. The third quotes with an
    // apostrophe, so the double quote is an ordinary character there.
    const Setup setups[] = {{designReserved, "\""}, {{"(", ")", " ", "-"}, "\""}, {{"(", ")", " "}, "'"}};
    const std::uint64_t seed = 2024;
    RecordProperty("seed", std::to_string(seed));
    SCOPED_TRACE("seed " + std::to_string(seed));
    Random random(seed);
    for (const auto& setup : setups) {
        IdentifierWriter writer(setup.reserved, setup.quote);
        for (int i = 0; i < 3000; ++i) {
            std::string name;
            // Lengths run from 0 to 7, so empty names are covered too.
            const auto length = random.below(8);
            for (std::uint64_t k = 0; k < length; ++k) name += alphabet[random.below(sizeof alphabet)];
            std::ostringstream out;
            ScopedTextWriter text(out);
            writer.write(std::string_view(name), text);
            // The leading blank ends a plain name. Getting exactly this text back shows that the
            // reader stopped at the right place.
            text.write(" next");
            // Kept in a variable because rest is a view into this string.
            const std::string written = out.str();
            const auto [read, rest] = readName(written, writer);
            ASSERT_EQ(read, name) << "written as [" << written << "] with quote " << setup.quote;
            ASSERT_EQ(rest, " next");
        }
    }
}

// ---------------------------------------------------------------------------

TEST(ExtensionFileFilter, AcceptsDirectoriesAndMatchingLastExtensions) {
    const ExtensionFileFilter dsn({"dsn"});
    // Upper case here and lower case in the paths, while the first filter has it the other way
    // round, so case must be ignored on both sides.
    const ExtensionFileFilter two({"dsn", "RULES"});
    struct Case {
        const ExtensionFileFilter* filter;
        const char* path;
        bool isDirectory;
        bool accepted;
    };
    // The extension is what follows the last dot of the file name, with dots at the very end left
    // out of account: a.dsn. counts as dsn, while dsn. has none. A dot in a directory part does
    // not count, so boards.dsn/x is refused.
    const Case cases[] = {
        {&dsn, "a.b.DSN", false, true},     {&dsn, "dsn", false, false},
        {&dsn, "anything", true, true},     {&dsn, "boards/x.dsn", false, true},
        {&dsn, "boards.dsn/x", false, false}, {&dsn, ".dsn", false, true},
        {&dsn, "a.dsn.", false, true},      {&dsn, "dsn.", false, false},
        {&dsn, "a.dsn.bak", false, false},  {&dsn, "...", false, false},
        {&dsn, "", false, false},           {&dsn, "a.dsnx", false, false},
        {&two, "b.rules", false, true},     {&two, "b.Dsn", false, true},
        {&two, "b.ses", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.filter->accept(c.path, c.isDirectory), c.accepted);
    }
}

TEST(ExtensionFileFilter, DescriptionNamesTheExtensions) {
    struct Case {
        std::vector<std::string> extensions;
        std::string description;
    };
    // The last two extensions are joined by a word, earlier ones by a comma and two blanks, and an
    // empty list leaves just the leading word.
    const Case cases[] = {
        {{}, "Files"},
        {{"dsn"}, "Files .dsn"},
        {{"dsn", "ses"}, "Files .dsn and .ses"},
        {{"dsn", "ses", "rules"}, "Files .dsn,  .ses and .rules"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtensionFileFilter(c.extensions).getDescription(), c.description);
}

} // namespace
