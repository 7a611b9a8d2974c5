/*
 * Runs the design reader over the example boards at several depths: tokens alone, the generic
 * scope reader, the records, and the full read into a target. Tokens from a stream must equal
 * those from memory, and a board cut short must fail with a message that starts with its name. The
 * lower path is driven by hand: the header is taken token by token, with the scanner's lexical
 * state set before a token that needs it, and the scope reader gets the rest. Expected sizes,
 * scales and pin counts stand in tables here, so they have to change together with the example
 * boards.
 */
#include "router/designfile/DesignScanner.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/tests/DesignTestSupport.h"
#include "router/designfile/tests/ScanTestSupport.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace marrowick::designfile {
namespace {

using geometry::DiagnosticsCapture;

// The header as the design file reader takes it, then the generic body.
bool readBoard(TokenSource& tokens, std::string& designName) {
    DesignRecords records;
    ReadContext context(tokens, records);
    // The two calls run from left to right, first the bracket and then the keyword, and the second
    // is skipped when the first fails.
    if (!tokens.nextToken().isOpen() || !tokens.nextToken().is(KeywordId::DESIGN_KEYWORD)) return false;
    // The state decides how the scanner reads what comes next, so it has to be set after the
    // keyword is taken and before the name is asked for.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    designName = tokens.nextToken().nameString();
    return Keyword::get(KeywordId::DESIGN_KEYWORD).readScope(context);
}

TEST(ExampleBoardsTest, EveryBoardReadsFromStreamAndMemoryAlike) {
    for (const std::string& board : testing::exampleBoards()) {
        const std::string path = testing::dataPath(board);
        const std::string text = testing::readFile(path);
        DesignScanner inMemory(text, board);
        const std::vector<testing::Scanned> expected = testing::scanAll(inMemory);
        // The scan from memory is the reference for the stream, so it must itself have reached the
        // end.
        ASSERT_EQ(expected.back().text, "end of file") << board;
        std::ifstream in(path, std::ios::binary);
        DesignScanner streamed(in, board, 512);
        EXPECT_EQ(testing::scanAll(streamed), expected) << board;

        std::ifstream again(path, std::ios::binary);
        DesignScanner scanner(again, board);
        DiagnosticsCapture capture;
        std::string designName;
        EXPECT_TRUE(readBoard(scanner, designName)) << board;
        EXPECT_EQ(designName, board);
        EXPECT_EQ(capture.count(), 0u) << board;
        // The scope reader has to consume the closing bracket of the design, after which nothing
        // but the end may follow.
        EXPECT_TRUE(scanner.nextToken().isEnd()) << board;
    }
}

TEST(ExampleBoardsTest, TruncatedBoardsAreRefused) {
    for (const std::string& board : testing::exampleBoards()) {
        const std::string text = testing::readFile(testing::dataPath(board));
        // The last cut takes away just three characters, so nearly the whole board is read before
        // the fault shows.
        for (std::size_t cut : {text.size() / 3, text.size() / 2, text.size() - 3}) {
            const std::string head = text.substr(0, cut);
            // A cut inside a quoted name is a scan error, any other cut ends
            // a scope early; both end the read as failed with a message.
            DesignScanner scanner(head, board);
            DiagnosticsCapture capture;
            std::string designName;
            bool read = true;
            std::string message;
            try {
                read = readBoard(scanner, designName);
                // A scope that ends early is reported through the diagnostics, and the last line
                // is the one checked. A scan error arrives as an exception and brings its own
                // text.
                if (capture.count() > 0) message = capture.lines().back();
            } catch (const DesignScanError& error) {
                read = false;
                message = error.what();
            }
            EXPECT_FALSE(read) << board << " cut at " << cut;
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the board name. An empty message does not match, so
            // a failure without a message is caught too.
            EXPECT_EQ(message.rfind(board + ":", 0), 0u) << message;
        }
    }
}

// Every example board builds, without a message, from a stream.
TEST(ExampleBoardsTest, EveryBoardBuilds) {
    const struct {
        const char* board;
        double scale;
        // The index of the layer that is not a signal layer. With -1 no index matches, and both
        // layers are expected to be signal layers.
        int powerLayer; // -1: none
        std::size_t planes;
        std::size_t viaNames; // 0: no via entry
        std::int32_t halfWidth;
        // Lower left corner, then upper right, as boxText writes them.
        const char* outlineBox;
    } cases[] = {
        {"test_pads_inside_pads.dsn", 10, -1, 0, 1, 1016, "680500 -713600 1252300 -235000"},
        {"ecc83-pp.dsn", 10, -1, 1, 1, 4000, "1212850 -1365250 1733550 -901700"},
        {"ecc83-pp-routed.dsn", 10, -1, 1, 1, 4000, "1212850 -1365250 1733550 -901700"},
        {"sonde_xilinx.dsn", 10, -1, 1, 1, 3175, "1033000 -1104900 1837000 -673100"},
        {"sonde_xilinx-routed.dsn", 10, -1, 1, 2, 3175, "1033000 -1104900 1837000 -673100"},
        {"complex_hierarchy.dsn", 10, 0, 1, 1, 2000, "879000 -1318260 1885950 -518000"},
        {"ecc83-pp-other-writer.dsn", 10000, -1, 0, 0, board::RuleBook::DEFAULT_NET_CLASS_HALF_WIDTH,
         "1212850 0 1733550 463550"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.board);
        std::ifstream in(testing::dataPath(c.board), std::ios::binary);
        geometry::DiagnosticsCapture capture;
        HeadlessReadTarget target;
        EXPECT_EQ(DesignTextFile::read(in, c.board, target), DesignReadResult::READ_OK);
        EXPECT_EQ(capture.count(), 0u) << (capture.count() ? capture.lines()[0] : "");
        ASSERT_TRUE(target.hasBoard());
        // This target hands out the data a board would be created from, so the checks look at
        // layers, rules and outline before any board is built.
        const BoardCreation& board = *target.board();
        ASSERT_EQ(board.layers->layerCount(), 2);
        for (int layer = 0; layer < 2; ++layer) EXPECT_EQ(board.layers->layer(layer).isSignal, layer != c.powerLayer);
        EXPECT_EQ(board.designContext->coordinateMap().scale, c.scale);
        EXPECT_EQ(target.copperAreas().size(), c.planes);
        EXPECT_TRUE(target.keepouts().empty());
        EXPECT_EQ(board.rules->defaultHalfWidth(0), c.halfWidth);
        ASSERT_EQ(board.outlineShapes.size(), 1u);
        EXPECT_EQ(testing::boxText(board.outlineShapes[0]->boundingBox()), c.outlineBox);

        // The via names are checked in the records, so the file is read a second time, without a
        // target. A missing via entry counts as 0 names.
        DesignRecords records;
        std::ifstream again(testing::dataPath(c.board), std::ios::binary);
        DesignScanner scanner(again, c.board);
        ASSERT_TRUE(DesignTextFile::readRecords(scanner, records));
        EXPECT_EQ(records.viaNames.value_or(std::vector<std::string>{}).size(), c.viaNames);
    }
}

// Pin references as the net list reader walks them, component and pin apart.
TEST(ExampleBoardsTest, PinReferencesOfTheNetLists) {
    const std::map<std::string, std::size_t> expectedPins = {
        {"test_pads_inside_pads.dsn", 14}, {"ecc83-pp.dsn", 29},           {"ecc83-pp-routed.dsn", 29},
        {"sonde_xilinx.dsn", 108},         {"sonde_xilinx-routed.dsn", 108}, {"complex_hierarchy.dsn", 164},
        {"ecc83-pp-other-writer.dsn", 29},
    };
    for (const auto& [board, expected] : expectedPins) {
        const std::string text = testing::readFile(testing::dataPath(board));
        DesignScanner scanner(text, board);
        std::size_t pins = 0;
        bool afterOpen = false;
        for (Token token = scanner.nextToken(); !token.isEnd(); token = scanner.nextToken()) {
            // The keyword counts only straight after an opening bracket, so a name spelled the
            // same elsewhere does not start a pin list.
            if (afterOpen && token.is(KeywordId::NET_PINS_KEYWORD)) {
                for (;;) {
                    // A reference such as U1-3 is taken as three tokens, U1, the separator and 3,
                    // with the state set anew before each. A closing bracket in place of a
                    // component ends the list.
                    scanner.setLexicalState(LexicalState::PIN_COMPONENT_NEXT);
                    const Token component = scanner.nextToken();
                    if (component.isClose()) break;
                    ASSERT_TRUE(component.isName()) << board << ":" << scanner.line();
                    EXPECT_FALSE(component.nameView().empty());
                    scanner.setLexicalState(LexicalState::PIN_SEPARATOR_NEXT);
                    EXPECT_EQ(scanner.nextToken().nameView(), "-");
                    scanner.setLexicalState(LexicalState::NAME_NEXT);
                    const Token pin = scanner.nextToken();
                    ASSERT_TRUE(pin.isName()) << board << ":" << scanner.line();
                    ++pins;
                }
                // The last token taken was the closing bracket of the list, so the next one does
                // not follow an opening bracket.
                afterOpen = false;
                continue;
            }
            afterOpen = token.isOpen();
        }
        EXPECT_EQ(pins, expected) << board;
    }
}

} // namespace
} // namespace marrowick::designfile
