/*
 * Tests the rule entries of a design file: reading rule scopes and layer rules, splitting the name
 * of a class pair, and writing rules for a layer or a net class. The read tests start after the
 * keyword and also check where the scanner stops. The write tests share a fixture that joins a
 * small rule book to a text writer. One of them reads its output back and splits the pair names,
 * so that writer, reader and splitter have to agree on quoting.
 */
#include "router/designfile/Rule.h"

#include "router/board/ClearanceTable.h"
#include "router/board/RuleBook.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <gtest/gtest.h>

#include <sstream>

namespace marrowick::designfile {
namespace {

using geometry::DiagnosticsCapture;

// Puts the entries into one string in their order, so a table row can state the expected result.
// std::to_string gives doubles six decimals, hence "7.500000" for 7.5.
std::string describe(const std::vector<RuleEntry>& rules) {
    std::string text;
    for (const RuleEntry& entry : rules) {
        if (!text.empty()) text += "; ";
        if (const auto* width = std::get_if<WidthRule>(&entry)) {
            text += "width " + std::to_string(width->width);
        } else {
            const auto& clearance = std::get<ClearanceRule>(entry);
            text += "clearance " + std::to_string(clearance.value);
            for (const std::string& type : clearance.types) text += " " + type;
        }
    }
    return text;
}

TEST(RuleTest, RuleScopes) {
    const struct {
        const char* name;
        const char* input; // after the rule keyword
        const char* rules;
        std::vector<std::string> messages;
    } cases[] = {
        {"widths and clearances in file order",
         "(width 7.5) (clearance 400.1) (clearance 100 (type smd_smd default_smd)) (width 2))",
         "width 7.500000; clearance 400.100000; clearance 100.000000 smd_smd default_smd; width 2.000000",
         {}},
        {"unknown entries are skipped", "(length 10 (x)) (width 1))", "width 1.000000", {}},
        {"a quoted class name keeps its quotes and separator",
         "(clearance 5 (type \"power lines\"_default \"a_b\"_\"c d\")))",
         "clearance 5.000000 \"power lines\"_default \"a_b\"_\"c d\"",
         {}},
        {"a failing entry is left out, the rest is read",
         "(width x) (clearance 3 (kind a)) (clearance 4 (type (a))) (clearance 5 extra) (width 6))",
         "width 6.000000",
         {"rule.dsn:1: trace width (a number) expected, found name 'x'",
          "rule.dsn:1: 'type' expected in a clearance entry, found name 'kind'",
          "rule.dsn:1: clearance type name expected, found '('",
          "rule.dsn:1: closing bracket or type entry after the clearance value expected, found name 'extra'"}},
        {"width without its closing bracket", "(width 1 2) (width 3))", "width 3.000000",
         {"rule.dsn:1: closing bracket after the width expected, found integer 2"}},
    };
    // A failing entry loses only itself: each of the four bad ones gives one message, and the
    // width 6 after them is still read. The result stays valid even with messages.
    for (const auto& c : cases) {
        const std::string input = std::string(c.input) + " (next)";
        DesignScanner scanner(input, "rule.dsn");
        DiagnosticsCapture capture;
        const auto rules = Rule::readRuleScope(scanner);
        ASSERT_TRUE(rules) << c.name;
        EXPECT_EQ(describe(*rules), c.rules) << c.name;
        EXPECT_EQ(capture.lines(), c.messages) << c.name;
        // Right after the scope the next bracket must be "(next)", which shows that skipping a bad
        // entry neither stopped short nor ran on.
        EXPECT_TRUE(scanner.nextToken().isOpen()) << c.name;
        EXPECT_EQ(scanner.nextToken().nameView(), "next") << c.name;
    }
    // With the closing brackets missing, the width already read is not returned either; the scope
    // gives no result at all.
    DesignScanner cut("(width 1) (clearance 2", "rule.dsn");
    DiagnosticsCapture capture;
    EXPECT_FALSE(Rule::readRuleScope(cut));
    EXPECT_EQ(capture.lines().back(), "rule.dsn:1: unexpected end of file inside a rule scope: closing bracket expected");
}

// Names are collected up to the first bracket, quoted ones without their quotes. The rule scopes
// that follow are joined into one list in file order.
TEST(RuleTest, LayerRules) {
    DesignScanner scanner("Top \"Inner 1\" (rule (width 10)) (rule (clearance 2))) (next)", "layer.dsn");
    const auto entry = Rule::readLayerRules(scanner);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->layerNames, (std::vector<std::string>{"Top", "Inner 1"}));
    EXPECT_EQ(describe(entry->rules), "width 10.000000; clearance 2.000000");
    EXPECT_TRUE(scanner.nextToken().isOpen());

    // Here a width stands where a rule scope is expected. The entry is rejected as a whole, yet
    // the scanner still moves past its closing bracket.
    DesignScanner bad("Top (width 10)) (next)", "layer.dsn");
    DiagnosticsCapture capture;
    EXPECT_FALSE(Rule::readLayerRules(bad));
    EXPECT_EQ(capture.lines(), (std::vector<std::string>{"layer.dsn:1: 'rule' expected in a layer rule entry, found keyword 'width'"}));
    EXPECT_TRUE(bad.nextToken().isOpen());
    EXPECT_EQ(bad.nextToken().nameView(), "next");
}

TEST(RuleTest, ClassPairs) {
    using Pair = std::optional<std::pair<std::string, std::string>>;
    // An unquoted name is split at its first underscore, so "wire_pin_x" gives "wire" and "pin_x".
    // Underscores inside a quoted part do not split when each part has its own quotes, but one
    // pair of quotes around the whole name is looked into. An empty part, an open quote or text
    // touching a closing quote gives no pair.
    const struct {
        const char* type;
        Pair pair;
    } cases[] = {
        {"default_smd", std::make_pair("default", "smd")},
        {"smd_smd", std::make_pair("smd", "smd")},
        {"wire_pin_x", std::make_pair("wire", "pin_x")},
        {"\"power lines\"_default", std::make_pair("power lines", "default")},
        {"\"a_b\"_\"c d\"", std::make_pair("a_b", "c d")},
        {"\"q\\\"x\"_b", std::make_pair("q\"x", "b")},
        {"\"default_smd\"", std::make_pair("default", "smd")},
        {"single", std::nullopt},
        {"_smd", std::nullopt},
        {"smd_", std::nullopt},
        {"\"open_end", std::nullopt},
        {"\"a\"b_c", std::nullopt},
        {"a_\"b\"c", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Rule::splitClassPair(c.type, "\""), c.pair) << c.type;
}

// A rule book of two layers with classes a and b next to 0 and 1.
struct RuleWriterFixture : ::testing::Test {
    // The order of the members matters: the rule book is built from the layers and the writer from
    // the stream, so each must come after what it uses.
    board::LayerStructurePtr layers = std::make_shared<const board::LayerStructure>(
        std::vector<board::BoardLayer>{{"Top", true}, {"Bottom", true}});
    board::RuleBook rules{layers, board::ClearanceTable::createDefault(layers, 200)};
    geometry::IdentifierWriter identifiers{WriteContext::reservedStrings(), "\""};
    std::ostringstream out;
    geometry::ScopedTextWriter writer{out};
    WriteContext context;

    RuleWriterFixture() {
        // A half width of 125 is a width of 250 board units, written as 25.0 at 10 board units to
        // a file unit.
        rules.setDefaultHalfWidthAllLayers(125);
        rules.setRuleSetting(30);
        // The context holds plain pointers to members of the fixture and is valid only as long as
        // the fixture lives.
        context.rules = &rules;
        context.layers = layers.get();
        context.writer = &writer;
        context.identifiers = &identifiers;
        context.coordinateMap = FileCoordinateMap(10.0, 0.0, 0.0);
    }
};

TEST_F(RuleWriterFixture, EqualClearancesWriteNoPairs) {
    // The new class has the same clearances as the default, so the single clearance line covers it
    // and no pair is written.
    rules.clearanceTable().addClass("a");
    Rule::writeRules(context, 0);
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(out.str(), "\n(rule\n  (width 25.0)\n  (clearance 20.0)\n  (clearance 3.0 (type smd_to_turn_gap))\n)");
}

TEST_F(RuleWriterFixture, PairsThatDifferAreWrittenAndReadBack) {
    board::ClearanceTable& table = rules.clearanceTable();
    // The new classes get the numbers 2 and 3, after 0 and 1; the calls below address them by
    // number.
    table.addClass("a_1");
    table.addClass("b c");
    table.setAllLayers(2, 3, 500);
    table.setAllLayers(3, 2, 500);
    // This pair differs only on layer 1, the layer written below: 100 board units become 10.0 and
    // the 500 above become 50.0. Both orders of a pair are set to keep the table symmetric.
    table.setValue(1, 3, 1, 100);
    table.setValue(3, 1, 1, 100);
    Rule::writeRules(context, 1);
    ASSERT_TRUE(writer.close());
    const std::string text = out.str();
    EXPECT_NE(text.find("(clearance 10.0 (type default_\"b c\"))"), std::string::npos) << text;
    // The underscore in a_1 would look like the separator of the pair, so the name is quoted; "b
    // c" needs quotes for its blank.
    EXPECT_NE(text.find("(clearance 50.0 (type \"a_1\"_\"b c\"))"), std::string::npos) << text;

    DesignScanner scanner(text, "rules.dsn");
    ASSERT_TRUE(scanner.nextToken().isOpen());
    ASSERT_TRUE(scanner.nextToken().is(KeywordId::RULE_KEYWORD));
    const auto read = Rule::readRuleScope(scanner);
    ASSERT_TRUE(read);
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const RuleEntry& entry : *read) {
        if (const auto* clearance = std::get_if<ClearanceRule>(&entry)) {
            for (const std::string& type : clearance->types) {
                // The smd_to_turn_gap entry has underscores but names no pair; split at the first
                // one, it would add "smd" and "to_turn_gap" to the list.
                if (type == Rule::EXTRA_CLEARANCE_TYPE) continue;
                if (auto pair = Rule::splitClassPair(type, "\"")) pairs.push_back(*pair);
            }
        }
    }
    // Each pair is written in one order only, the lower class number first.
    EXPECT_EQ(pairs, (std::vector<std::pair<std::string, std::string>>{{"default", "b c"}, {"a_1", "b c"}}));
}

TEST_F(RuleWriterFixture, NetClassRules) {
    const board::NetClassPtr narrow = rules.addNetClass("narrow");
    // The new class takes the default width on both layers, so one rule is enough. After the
    // change to 50 on layer 1 a layer entry for Bottom follows, with 50 * 2 / 10 = 10.0.
    Rule::writeNetClassRules(*narrow, context);
    narrow->setHalfWidth(1, 50);
    Rule::writeNetClassRules(*narrow, context);
    std::ostringstream entry;
    {
        // This writer has its own stream and is gone before the stream is read, and its entry
        // stays out of the text of the fixture's writer.
        geometry::ScopedTextWriter entryWriter(entry);
        Rule::writeClearanceClass("power (5V)", entryWriter, identifiers);
        ASSERT_TRUE(entryWriter.close());
    }
    ASSERT_TRUE(writer.close());
    EXPECT_EQ(out.str(), "\n(rule\n  (width 25.0)\n)"
                         "\n(rule\n  (width 25.0)\n)\n(layer Bottom\n  (rule\n    (width 10.0)\n  )\n)");
    EXPECT_EQ(entry.str(), "\n(clearance_class \"power (5V)\")");
}

} // namespace
} // namespace marrowick::designfile
