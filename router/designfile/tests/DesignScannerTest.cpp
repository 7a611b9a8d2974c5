/*
 * Feeds texts to DesignScanner and checks the tokens, their line numbers, the lexical state and
 * the error messages that come back. Most tests run a table of cases and add the case name to a
 * failure. The scanner reads either from text in memory or from a stream with a given chunk size,
 * so that tokens longer than a chunk have to survive a refill. It carries its lexical state from
 * one token to the next and may change it while reading, so a test that needs a certain state sets
 * it right before the nextToken call it is meant for.
 */
#include "router/designfile/DesignScanner.h"

#include "router/designfile/DesignScanError.h"
#include "router/designfile/tests/ScanTestSupport.h"

#include <gtest/gtest.h>

#include <istream>
#include <optional>
#include <sstream>

namespace marrowick::designfile {
namespace {

using testing::describeAll;
using testing::Scanned;
using testing::scanAll;

// Tokens are compared as descriptions, which carry the kind as well as the value: "integer 7" and
// "name '7'" are different results.
struct TokenCase {
    const char* name;
    const char* input;
    std::vector<std::string> tokens; // without the final end of file
};

// The parameter is a copy, so the closing entry is added without touching the const case table it
// comes from.
std::vector<std::string> withEnd(std::vector<std::string> tokens) {
    tokens.push_back("end of file");
    return tokens;
}

// A word is a number only if all of it spells one: 1e3 gives 1000.0, while 1e, 1.2.3 and 10uF are
// names. An integer has to fit 32 signed bits; 2147483647 stays an integer and 2147483648 becomes
// a real. Too small a real quietly becomes 0.0, whereas one that is too large is an error, tested
// with the other scan errors below.
TEST(DesignScannerTest, TokensInNormalState) {
    // Some literals are split, as in "\xC2\xB5" "F", because a hex escape takes in every hex digit
    // that follows; unsplit, the F would become part of the escape. In the backslash case C++
    // halves the backslashes first: the scanner sees two between a and b and returns one, sees a
    // lone one before d and keeps it, and sees four after e and returns two.
    const TokenCase cases[] = {
        {"brackets and keywords", "(pcb(structure))",
         {"'('", "keyword 'pcb'", "'('", "keyword 'structure'", "')'", "')'"}},
        {"integers with sign", "0 7 -12 +5", {"integer 0", "integer 7", "integer -12", "integer 5"}},
        {"reals", "1.5 -99695.000000 .5 -.25 5. 1e3 2.5E-2 +1.0e+2",
         {"number 1.5", "number -99695.0", "number 0.5", "number -0.25", "number 5.0", "number 1000.0",
          "number 0.025", "number 100.0"}},
        {"32-bit limits", "2147483647 -2147483648", {"integer 2147483647", "integer -2147483648"}},
        {"integers beyond 32 bits are reals", "2147483648 -2147483649 123456789012345678901234",
         {"number 2147483648.0", "number -2147483649.0", "number 1.2345678901234569e+23"}},
        {"tiny numbers are zero", "1e-400 0.0000001e-330", {"number 0.0", "number 0.0"}},
        {"words that only start like numbers", "1.5K 10uF - + . 1e 1e+ 1.2.3 C1-2 -x",
         {"name '1.5K'", "name '10uF'", "name '-'", "name '+'", "name '.'", "name '1e'", "name '1e+'",
          "name '1.2.3'", "name 'C1-2'", "name '-x'"}},
        {"names with brackets inside quotes", "(net \"Net-(C2-Pad1)\")",
         {"'('", "keyword 'net'", "name 'Net-(C2-Pad1)'", "')'"}},
        {"second quote character", "'a \"b\" c' x", {"name 'a \"b\" c'", "name 'x'"}},
        {"apostrophe inside double quotes", "(host_cad \"Ann's Board Editor\")",
         {"'('", "keyword 'host_cad'", "name 'Ann's Board Editor'", "')'"}},
        {"quote inside a bare word", "Ann's x\"y", {"name 'Ann's'", "name 'x\"y'"}},
        {"empty quoted name", "\"\" x", {"name ''", "name 'x'"}},
        {"escaped backslash", "\"a\\\\b\" \"c\\d\" \"e\\\\\\\\\"", {"name 'a\\b'", "name 'c\\d'", "name 'e\\\\'"}},
        {"bytes from 0x80 are name characters", "100\xC2\xB5" "F \xE2\x82\xAC" "5 \xFF",
         {"name '100\xC2\xB5" "F'", "name '\xE2\x82\xAC" "5'", "name '\xFF'"}},
        {"keywords only as whole words", "pcbx rect_ place_keepout Pcb",
         {"name 'pcbx'", "name 'rect_'", "keyword 'place_keepout'", "name 'Pcb'"}},
        {"aliases read as their keyword", "normal route poly",
         {"keyword 'route'", "keyword 'route'", "keyword 'polygon'"}},
        {"blanks of every kind", " \t\r\n\v\f a\xC2\x85" "b\xE2\x80\xA8" "c\xE2\x80\xA9" "d",
         {"name 'a'", "name 'b'", "name 'c'", "name 'd'"}},
        {"bytes that only resemble line ends", "a\xC2\x86" "b \xE2\x80\xAA",
         {"name 'a\xC2\x86" "b'", "name '\xE2\x80\xAA'"}},
    };
    for (const TokenCase& c : cases) {
        // The end of file is part of the comparison, so a scan that stops early or yields a token
        // too many fails as well.
        EXPECT_EQ(describeAll(c.input), withEnd(c.tokens)) << c.name;
    }
}

TEST(DesignScannerTest, EmptyInputEndsAtOnce) {
    for (const char* input : {"", "   ", "\n\r\n \t"}) {
        DesignScanner scanner(input, "test.dsn");
        EXPECT_TRUE(scanner.nextToken().isEnd()) << '"' << input << '"';
        // The end has to be repeatable: a further call gives the end again, not an error or an
        // older token.
        EXPECT_TRUE(scanner.nextToken().isEnd()) << "again: \"" << input << '"';
    }
}

struct StateCase {
    const char* name;
    LexicalState state;
    const char* input;
    std::vector<std::string> tokens; // first token read in `state`, the rest in what follows
    // Compared straight after the first token, before the test itself puts the state back to
    // NORMAL.
    LexicalState stateAfterFirst;
};

// These states hold for one token and then fall back to NORMAL. The exception in the table is a
// bare pin component: after C1 the state is still PIN_COMPONENT_NEXT, while the quoted "TA-101"
// does return to NORMAL.
TEST(DesignScannerTest, OneTokenStates) {
    // In QUOTE_CHAR_NEXT quotes stay part of the name, and a pair of them may enclose blanks and
    // brackets. A quote whose partner only comes on a later line is an ordinary character, so a"b
    // ends at the blank and c is a name of its own. In LAYER_NEXT pcb, signal and mixed stay
    // keywords, but power comes back as a name.
    const StateCase cases[] = {
        {"keyword text as name", LexicalState::NAME_NEXT, "pcb pcb", {"name 'pcb'", "keyword 'pcb'"},
         LexicalState::NORMAL},
        {"number text as name", LexicalState::NAME_NEXT, "12 12", {"name '12'", "integer 12"}, LexicalState::NORMAL},
        {"bracket in name state", LexicalState::NAME_NEXT, "(pcb", {"'('", "keyword 'pcb'"}, LexicalState::NORMAL},
        {"closing bracket in name state", LexicalState::NAME_NEXT, ")", {"')'"}, LexicalState::NORMAL},
        {"quoted name in name state", LexicalState::NAME_NEXT, "\"a (b)\" pcb", {"name 'a (b)'", "keyword 'pcb'"},
         LexicalState::NORMAL},
        {"layer keyword pcb", LexicalState::LAYER_NEXT, "pcb 0", {"keyword 'pcb'", "integer 0"}, LexicalState::NORMAL},
        {"layer keyword signal", LexicalState::LAYER_NEXT, "signal", {"keyword 'signal'"}, LexicalState::NORMAL},
        {"layer keyword mixed", LexicalState::LAYER_NEXT, "mixed", {"keyword 'mixed'"}, LexicalState::NORMAL},
        {"other keyword in layer state", LexicalState::LAYER_NEXT, "power", {"name 'power'"}, LexicalState::NORMAL},
        {"layer name", LexicalState::LAYER_NEXT, "3__top_cu 1", {"name '3__top_cu'", "integer 1"},
         LexicalState::NORMAL},
        {"quote character", LexicalState::QUOTE_CHAR_NEXT, "\")", {"name '\"'", "')'"}, LexicalState::NORMAL},
        {"other quote character", LexicalState::QUOTE_CHAR_NEXT, "' )", {"name '''", "')'"}, LexicalState::NORMAL},
        {"raw word with quoted sections", LexicalState::QUOTE_CHAR_NEXT, "\"power lines\"_\"x (y)\")",
         {"name '\"power lines\"_\"x (y)\"'", "')'"}, LexicalState::NORMAL},
        {"unmatched quote in raw word", LexicalState::QUOTE_CHAR_NEXT, "a\"b c)\nd\"",
         {"name 'a\"b'", "name 'c'", "')'", "name 'd\"'"},
         LexicalState::NORMAL},
        {"component of a pin reference", LexicalState::PIN_COMPONENT_NEXT, "C1-2", {"name 'C1'", "integer -2"},
         LexicalState::PIN_COMPONENT_NEXT},
        {"quoted component of a pin reference", LexicalState::PIN_COMPONENT_NEXT, "\"TA-101\"-1",
         {"name 'TA-101'", "integer -1"}, LexicalState::NORMAL},
        {"end of a pin list", LexicalState::PIN_COMPONENT_NEXT, ")", {"')'"}, LexicalState::NORMAL},
        {"rest of a quoted string", LexicalState::QUOTED_A, "a b\" c", {"name 'a b'", "name 'c'"},
         LexicalState::NORMAL},
        {"rest of a string in the other quotes", LexicalState::QUOTED_B, "a\"b' c", {"name 'a\"b'", "name 'c'"},
         LexicalState::NORMAL},
    };
    for (const StateCase& c : cases) {
        DesignScanner scanner(c.input, "test.dsn");
        // Has to come before the first read, since a new scanner would read that token in NORMAL.
        scanner.setLexicalState(c.state);
        std::vector<std::string> tokens{scanner.nextToken().describe()};
        EXPECT_EQ(scanner.lexicalState(), c.stateAfterFirst) << c.name;
        // Needed for the bare pin component: with the state left at PIN_COMPONENT_NEXT, the
        // remaining "-2" would be read as another component instead of integer -2.
        scanner.setLexicalState(LexicalState::NORMAL);
        for (;;) {
            const Token token = scanner.nextToken();
            // The expected lists in this table have no end of file entry, so the loop stops before
            // adding one.
            if (token.isEnd()) break;
            tokens.push_back(token.describe());
        }
        EXPECT_EQ(tokens, c.tokens) << c.name;
    }
}

// The net list reader's walk over pin references.
TEST(DesignScannerTest, PinReferences) {
    // Covers bare and quoted parts on both sides of the separator. The parts are compared joined
    // together, so for U1-A-3 the result does not show at which dash the scanner divided the word.
    DesignScanner scanner("C1-2 \"TA-101\"-1 U1-A-3 \"x y\"-\"p q\")", "test.dsn");
    std::vector<std::string> references;
    for (;;) {
        // Each of the three reads needs its state set first, because the scanner does not move
        // from component to separator to pin by itself. After a bare component it would go on
        // expecting a component, and after a quoted one it would be in NORMAL.
        scanner.setLexicalState(LexicalState::PIN_COMPONENT_NEXT);
        const Token component = scanner.nextToken();
        if (component.isClose()) break;
        // Also keeps the loop finite: should the closing bracket not turn up, the end of file is
        // not a name, and the assertion leaves the test.
        ASSERT_TRUE(component.isName()) << component.describe();
        std::string reference = component.nameString();
        scanner.setLexicalState(LexicalState::PIN_SEPARATOR_NEXT);
        // The separator arrives as a name token holding the dash, so appending it rebuilds the
        // written reference.
        reference += scanner.nextToken().nameString();
        // Makes a pin such as 2 arrive as a name with its text; in NORMAL it would be an integer.
        scanner.setLexicalState(LexicalState::NAME_NEXT);
        reference += scanner.nextToken().nameString();
        references.push_back(reference);
    }
    EXPECT_EQ(references, (std::vector<std::string>{"C1-2", "TA-101-1", "U1-A-3", "x y-p q"}));
}

// No state is set from outside here; the keywords alone decide how the next token is read. The
// effect covers one token: after via, "V" is a name but 5 is an integer again. The same word can
// come out differently, as signal is a name after layer and a keyword after rect.
TEST(DesignScannerTest, KeywordsSwitchTheState) {
    // What follows a name-taking keyword is a name, whatever it spells.
    EXPECT_EQ(describeAll("(net pcb)(component 12)(via \"V\" 5)(layer signal)"),
              withEnd({"'('", "keyword 'net'", "name 'pcb'", "')'", "'('", "keyword 'component'", "name '12'", "')'",
                       "'('", "keyword 'via'", "name 'V'", "integer 5", "')'", "'('", "keyword 'layer'",
                       "name 'signal'", "')'"}));
    // A shape keyword takes a layer: the two layer keywords, or a name.
    EXPECT_EQ(describeAll("(path pcb 0 1 2)(rect signal 1 2 3 4)(circle top 10)"),
              withEnd({"'('", "keyword 'path'", "keyword 'pcb'", "integer 0", "integer 1", "integer 2", "')'", "'('",
                       "keyword 'rect'", "keyword 'signal'", "integer 1", "integer 2", "integer 3", "integer 4", "')'",
                       "'('", "keyword 'circle'", "name 'top'", "integer 10", "')'"}));
    // The quote character entry of real files.
    EXPECT_EQ(describeAll("(string_quote \")\n(space_in_quoted_tokens on)"),
              withEnd({"'('", "keyword 'string_quote'", "name '\"'", "')'", "'('", "name 'space_in_quoted_tokens'",
                       "keyword 'on'", "')'"}));
    // The lock value of a placed component stays a keyword.
    EXPECT_EQ(describeAll("(lock_type position)"),
              withEnd({"'('", "keyword 'lock_type'", "keyword 'position'", "')'"}));
}

TEST(DesignScannerTest, LineEndsCountOnce) {
    const struct {
        const char* name;
        const char* input;
        long lineOfB;
    } cases[] = {
        {"LF", "a\nb", 2},
        {"CR", "a\rb", 2},
        {"CR LF", "a\r\nb", 2},
        {"LF CR", "a\n\rb", 3},
        {"CR CR LF", "a\r\r\nb", 3},
        {"NEL", "a\xC2\x85" "b", 2},
        {"LINE SEPARATOR", "a\xE2\x80\xA8" "b", 2},
        {"PARAGRAPH SEPARATOR", "a\xE2\x80\xA9" "b", 2},
        {"VT and FF", "a\v\fb", 3},
        {"blank lines", "a\n\n\n b", 4},
        {"inside a quoted string", "\"x\r\ny\n\" b", 3},
        {"inside a string with NEL", "\"x\xC2\x85y\" b", 2},
    };
    for (const auto& c : cases) {
        // Every chunk size, so that each line end also falls across a refill.
        for (std::size_t chunk = 16; chunk <= 20; ++chunk) {
            std::string padded = std::string(chunk - 1, ' ') + c.input;
            for (std::size_t shift = 0; shift < 4; ++shift) {
                std::istringstream in(std::string(shift, ' ') + padded);
                DesignScanner scanner(in, "test.dsn", chunk);
                const std::vector<Scanned> tokens = scanAll(scanner);
                // The three are the first token, b and the end of file. The assertion stops the
                // test before the index accesses below could run past a shorter list.
                ASSERT_EQ(tokens.size(), 3u) << c.name;
                EXPECT_EQ(tokens[0].line, 1) << c.name;
                // Chunk and shift go into the message because the case name alone does not say
                // which of the twenty combinations failed.
                EXPECT_EQ(tokens[1].line, c.lineOfB) << c.name << " chunk " << chunk << " shift " << shift;
            }
        }
    }
}

TEST(DesignScannerTest, EndOfFileIsOnTheLastLine) {
    for (const char* input : {"(a)\n(b)", "(a)\n(b)\n", "(a)\n(b)\r\n"}) {
        DesignScanner scanner(input, "test.dsn");
        const std::vector<Scanned> tokens = scanAll(scanner);
        EXPECT_EQ(tokens.back(), (Scanned{"end of file", 2})) << input;
    }
}

TEST(DesignScannerTest, LongNamesAreReturnedWhole) {
    const std::string longName(100000, 'n');
    const std::string quoted = "\"" + std::string(40000, 'q') + "\"";
    const std::string input = "(" + longName + " " + quoted + " (a))";
    std::istringstream in(input);
    // With chunks of 1024 bytes the first name spans about 98 of them, so the scanner has to join
    // many refills into one token. The short tokens read afterwards show that it still stands at
    // the right byte.
    DesignScanner scanner(in, "test.dsn", 1024);
    EXPECT_TRUE(scanner.nextToken().isOpen());
    // Each view is compared before the next token is read, so the test does not depend on how long
    // a view stays valid.
    EXPECT_EQ(scanner.nextToken().nameView(), longName);
    EXPECT_EQ(scanner.nextToken().nameView(), std::string(40000, 'q'));
    EXPECT_TRUE(scanner.nextToken().isOpen());
    EXPECT_EQ(scanner.nextToken().nameView(), "a");
}

TEST(DesignScannerTest, TokensBeyondTheLimitAreRefused) {
    const std::string big(5000, 'x');
    const struct {
        const char* name;
        std::string input;
        LexicalState state;
    } cases[] = {
        {"bare word", "a\n" + big, LexicalState::NORMAL},
        {"name", "a\n" + big, LexicalState::NAME_NEXT},
        {"quoted", "a\n\"" + big + "\"", LexicalState::NORMAL},
        {"raw word", "a\n" + big, LexicalState::QUOTE_CHAR_NEXT},
        {"raw word with a long section", "a\n\"" + big + "\"", LexicalState::QUOTE_CHAR_NEXT},
        {"pin component", "a\n" + big + "-1", LexicalState::PIN_COMPONENT_NEXT},
    };
    for (const auto& c : cases) {
        for (bool stream : {false, true}) {
            std::istringstream in(c.input);
            // Both branches are temporaries of the same type, so the scanner is built in place and
            // needs neither copy nor move. The stream is declared before it and therefore outlives
            // it.
            DesignScanner scanner = stream ? DesignScanner(in, "big.dsn", 256) : DesignScanner(c.input, "big.dsn");
            scanner.setMaxTokenLength(4096);
            // Read before the state is set, so that the state applies to the big token and not to
            // this one.
            EXPECT_EQ(scanner.nextToken().nameView(), "a");
            scanner.setLexicalState(c.state);
            try {
                scanner.nextToken();
                // Reached only if nextToken returns. An exception of another type is not caught
                // here and fails the test through the framework.
                ADD_FAILURE() << c.name << ": no error";
            } catch (const DesignScanError& error) {
                EXPECT_EQ(std::string(error.what()), "big.dsn:2: token longer than 4096 bytes") << c.name;
            }
        }
    }
    // A megabyte is within the default limit.
    const std::string megabyte(1 << 20, 'm');
    std::istringstream in(megabyte);
    DesignScanner scanner(in, "big.dsn");
    EXPECT_EQ(scanner.nextToken().nameView().size(), megabyte.size());
}

TEST(DesignScannerTest, ScanErrorsNameFileLineAndProblem) {
    const struct {
        const char* name;
        // A std::string because one input holds a NUL byte: its length of 6 is given explicitly,
        // as a plain C string would end before the NUL.
        std::string input;
        LexicalState state; // for the second token
        const char* what;
    } cases[] = {
        {"control character", "(a)\n(b \x01)", LexicalState::NORMAL, "x.dsn:2: unexpected control character 0x01"},
        {"NUL byte", std::string("(a)\n\n\0", 6), LexicalState::NORMAL, "x.dsn:3: unexpected control character 0x00"},
        {"unclosed quote", "(a)\n(b \"c)\n(d)\n", LexicalState::NORMAL,
         "x.dsn:2: quoted string starting here is not closed before the end of the file"},
        {"number out of range", "a\n1e999", LexicalState::NORMAL, "x.dsn:2: number out of range: 1e999"},
        {"missing pin separator", "\"C1\"x2", LexicalState::PIN_SEPARATOR_NEXT,
         "x.dsn:1: pin separator '-' expected in a pin reference, found x"},
        {"blank instead of pin separator", "\"C1\" -2", LexicalState::PIN_SEPARATOR_NEXT,
         "x.dsn:1: pin separator '-' expected in a pin reference, found 0x20"},
        {"empty component name", "a -2", LexicalState::PIN_COMPONENT_NEXT,
         "x.dsn:1: component name expected in a pin reference"},
    };
    for (const auto& c : cases) {
        DesignScanner scanner(c.input, "x.dsn");
        scanner.nextToken();
        scanner.setLexicalState(c.state);
        try {
            // Reads on because the faulty token need not be the next one. The limit of 100 ends
            // the loop even if neither an error nor the end comes, so such a case fails instead of
            // hanging.
            for (int i = 0; i < 100 && !scanner.nextToken().isEnd(); ++i) {
            }
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DesignScanError& error) {
            EXPECT_EQ(std::string(error.what()), c.what) << c.name;
        }
    }
}

// A stream whose reading fails half way.
class FailingStreamBuffer final : public std::streambuf {
protected:
    // Called whenever the buffer has no characters left. The first call serves five bytes and the
    // next one throws; the reading functions of a standard istream catch such an exception and set
    // badbit instead of passing it on.
    int_type underflow() override {
        if (served_) throw std::runtime_error("device gone");
        served_ = true;
        // Five of the array's six bytes, leaving out the terminating zero, which the scanner would
        // otherwise report as a control character.
        setg(text_, text_, text_ + 5);
        return traits_type::to_int_type(text_[0]);
    }

private:
    char text_[6] = "(a b ";
    bool served_ = false;
};

TEST(DesignScannerTest, ReadErrorsOfTheStreamAreScanErrors) {
    FailingStreamBuffer buffer;
    std::istream in(&buffer);
    // The chunk of 16 bytes is larger than the five bytes served, so filling the first chunk
    // already meets the failure.
    DesignScanner scanner(in, "gone.dsn", 16);
    const std::vector<Scanned> tokens = scanAll(scanner);
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // returned. How many tokens come before the error is left open; only the last entry is
    // checked.
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens.back().text, "error: read error");
}

TEST(DesignScannerTest, ResetAndClose) {
    DesignScanner scanner("(a b\nc", "test.dsn");
    scanner.setLexicalState(LexicalState::NAME_NEXT);
    // Closes with text still unread and a state other than NORMAL, so that the checks below can
    // tell whether either is carried over.
    scanner.close();
    EXPECT_TRUE(scanner.nextToken().isEnd());
    scanner.reset(std::string_view("pcb\nx"));
    // NAME_NEXT was set before the close. If it survived the reset, pcb would come back as a name
    // and the keyword check below would fail.
    EXPECT_EQ(scanner.lexicalState(), LexicalState::NORMAL);
    EXPECT_TRUE(scanner.nextToken().is(KeywordId::DESIGN_KEYWORD));
    EXPECT_EQ(scanner.line(), 1);
    std::istringstream in("\n\nnet");
    scanner.reset(in);
    EXPECT_TRUE(scanner.nextToken().is(KeywordId::NET_ENTRY_KEYWORD));
    // Counting starts again at 1 with the new input, and the two line ends before net give 3.
    EXPECT_EQ(scanner.line(), 3);
}

// Random token soup, scanned in memory and from a stream with random chunk
// sizes: the same tokens on the same lines.
TEST(DesignScannerTest, StreamAndMemoryScanAlike) {
    // The pieces are joined without separators, so neighbours form new words and line ends: pcb
    // and x make pcbx, and "\r" before "\n" makes one CR LF. Lone quotes from such joins are
    // welcome, since errors are compared as well.
    const char* pieces[] = {"(",          ")",       " ",      "\n",          "\r\n",      "\r",  "\t",
                            "pcb",        "net",     "path",   "string_quote", "12",        "-3",  "4.5",
                            ".5e-3",      "1e",      "C1-2",   "\"q (x)\"",    "'a\"b'",    "\\",  "\"\\\\\"",
                            "\xC2\xB5",   "\xC2\x85", "\xE2\x80\xA8", "\xE2\x82\xAC", "99999999999", "poly", "x"};
    // No entry: the scanner keeps the state it chose itself.
    const std::optional<LexicalState> states[] = {
        std::nullopt,        std::nullopt,      LexicalState::NORMAL,    LexicalState::NAME_NEXT,
        LexicalState::LAYER_NEXT, LexicalState::QUOTE_CHAR_NEXT, LexicalState::PIN_COMPONENT_NEXT,
        LexicalState::PIN_SEPARATOR_NEXT, LexicalState::QUOTED_A, LexicalState::QUOTED_B};
    // A fixed seed gives the same inputs in every run, so a reported round can be repeated.
    const std::uint64_t seed = 20240601;
    testing::SplitMix64 random(seed);
    for (int round = 0; round < 200; ++round) {
        std::string input;
        const std::uint64_t count = random.below(300);
        for (std::uint64_t i = 0; i < count; ++i) input += pieces[random.below(std::size(pieces))];
        // The states are drawn before either scan, because both scanners must get the same ones;
        // drawing them inside run would move the generator on between the two.
        std::vector<std::optional<LexicalState>> plan;
        for (int i = 0; i < 400; ++i) plan.push_back(states[random.below(std::size(states))]);

        // Reads until the end, an error or the end of the plan, so at most 400 tokens. An error
        // becomes the last entry of the result, which makes failing at the same point with the
        // same message count as equal. Its line is 0 because the message already names the line.
        auto run = [&](DesignScanner& scanner) {
            std::vector<Scanned> result;
            try {
                for (const std::optional<LexicalState>& state : plan) {
                    // Two of the ten entries in states are empty, so about one token in five is
                    // read in the state the scanner chose.
                    if (state) scanner.setLexicalState(*state);
                    const Token token = scanner.nextToken();
                    result.push_back({token.describe(), scanner.line()});
                    if (token.isEnd()) break;
                }
            } catch (const DesignScanError& error) {
                result.push_back({error.what(), 0});
            }
            return result;
        };
        DesignScanner inMemory(input, "soup.dsn");
        const std::vector<Scanned> expected = run(inMemory);
        std::istringstream in(input);
        // The name has to match that of the scanner in memory, as it is part of the error messages
        // compared below. Chunks are 16 to 55 bytes long, shorter than many of the inputs.
        DesignScanner streamed(in, "soup.dsn", 16 + random.below(40));
        EXPECT_EQ(run(streamed), expected) << "seed " << seed << " round " << round << " input \"" << input << '"';
    }
}

TEST(DesignScannerTest, BracketsWithoutEndUseBoundedMemory) {
    // Sixteen million brackets stream through a buffer of fixed size.
    testing::RepeatingStreamBuffer buffer("((((", 4'000'000);
    std::istream in(&buffer);
    DesignScanner scanner(in, "brackets.dsn");
    std::uint64_t count = 0;
    // Counts instead of collecting, since a list of sixteen million tokens would itself take the
    // memory this test is about. The scan reaches a normal end although no bracket is closed:
    // nesting is not the scanner's concern.
    for (Token token = scanner.nextToken(); !token.isEnd(); token = scanner.nextToken()) ++count;
    EXPECT_EQ(count, 16'000'000u);
}

} // namespace
} // namespace marrowick::designfile
