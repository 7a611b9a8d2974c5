#include "router/designfile/DesignScanner.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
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
    if (!tokens.nextToken().isOpen() || !tokens.nextToken().is(KeywordId::DESIGN_KEYWORD)) return false;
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
        EXPECT_TRUE(scanner.nextToken().isEnd()) << board;
    }
}

TEST(ExampleBoardsTest, TruncatedBoardsAreRefused) {
    for (const std::string& board : testing::exampleBoards()) {
        const std::string text = testing::readFile(testing::dataPath(board));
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
                if (capture.count() > 0) message = capture.lines().back();
            } catch (const DesignScanError& error) {
                read = false;
                message = error.what();
            }
            EXPECT_FALSE(read) << board << " cut at " << cut;
            EXPECT_EQ(message.rfind(board + ":", 0), 0u) << message;
        }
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
            if (afterOpen && token.is(KeywordId::NET_PINS_KEYWORD)) {
                for (;;) {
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
