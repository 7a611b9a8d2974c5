/*
 * Checks how GuiSettingsScanner cuts text into tokens, counts lines and reports errors. The tests
 * hand their text to scanGuiSettings, which pulls tokens until the scanner returns none or throws,
 * and turns each into prefixed text so that kind and value are compared at once. Tokens read
 * before an error stay in the result, so a failing input is checked both for what came before and
 * for where it stopped.
 */
#include "router/ui/GuiSettingsScanner.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace marrowick::ui {
namespace {

// A token as a short text: K:keyword, I:integer, R:real, N:name.
std::string guiSettingsTokenText(const GuiSettingsToken& token) {
    if (const auto* k = std::get_if<GuiSettingsKeyword>(&token)) return "K:" + std::string(name(*k));
    if (const auto* i = std::get_if<std::int32_t>(&token)) return "I:" + std::to_string(*i);
    if (const auto* r = std::get_if<double>(&token)) {
        std::ostringstream text;
        // The stream's default format drops a trailing point and writes small exponents out, so 5.
        // becomes R:5 and -2.5E+3 becomes R:-2500; only the prefix tells the first from the
        // integer I:5.
        text << "R:" << *r;
        return text.str();
    }
    // std::get throws std::bad_variant_access for a kind not tested above, so a new token kind
    // cannot pass for a name.
    return "N:" + std::get<std::string>(token);
}

struct ScannedGuiSettings {
    std::vector<std::string> tokens;
    // Runs parallel to tokens: the scanner's line just after the token of the same index was
    // returned.
    std::vector<long> lines;
    // The scanning error and its line, when there was one.
    std::string error;
    long errorLine = 0;
};

ScannedGuiSettings scanGuiSettings(const std::string& text) {
    std::istringstream in(text);
    GuiSettingsScanner scanner(in);
    ScannedGuiSettings scanned;
    try {
        while (std::optional<GuiSettingsToken> token = scanner.nextToken()) {
            scanned.tokens.push_back(guiSettingsTokenText(*token));
            scanned.lines.push_back(scanner.line());
        }
    } catch (const GuiSettingsError& e) {
        scanned.error = e.what();
        scanned.errorLine = e.line();
    }
    return scanned;
}

struct GuiSettingsScanCase {
    const char* name;
    std::string input;
    std::vector<std::string> tokens;
    // A part of the error message; empty when none is expected.
    std::string error;
    long errorLine = 0;
};

TEST(GuiSettingsScannerTest, TokensAndErrors) {
    // The integer rows sit on both sides of the 32-bit limits: 2147483647 is a token, 2147483648
    // an error rather than a real. A stray character ends the word before it, so AB is still
    // delivered and the next call throws.
    const std::vector<GuiSettingsScanCase> cases = {
        {"empty input", "", {}, "", 0},
        {"blanks only", " \t\r\n\n  \f", {}, "", 0},
        {"brackets", "(())", {"K:(", "K:(", "K:)", "K:)"}, "", 0},
        {"a keyword's spelling", "BOARD_WINDOW board_window BOARD_WINDOWS",
         {"K:BOARD_WINDOW", "N:board_window", "N:BOARD_WINDOWS"}, "", 0},
        {"kind names are keywords", "PLACEMENT_KEEPOUTS BOARD_OUTLINE UNLOCKED",
         {"K:PLACEMENT_KEEPOUTS", "K:BOARD_OUTLINE", "K:UNLOCKED"}, "", 0},
        {"integers", "0 -17 +5 2147483647 -2147483648",
         {"I:0", "I:-17", "I:5", "I:2147483647", "I:-2147483648"}, "", 0},
        {"reals", "0.7 .5 5. -2.5E+3 1e-05", {"R:0.7", "R:0.5", "R:5", "R:-2500", "R:1e-05"}, "", 0},
        {"words that only begin like numbers", "1.2.3 12ab -", {"N:1.2.3", "N:12ab", "N:-"}, "", 0},
        {"a word ends at a bracket", "(TRACES 0.4)", {"K:(", "K:TRACES", "R:0.4", "K:)"}, "", 0},
        {"an integer beyond 32 bits", "(\nTIGHTEN_RADIUS 2147483648)", {"K:(", "K:TIGHTEN_RADIUS"},
         "does not fit into 32 bits", 2},
        {"a negative integer beyond 32 bits", "-2147483649", {}, "does not fit into 32 bits", 1},
        {"a stray character", "(ON\n\n #)", {"K:(", "K:ON"}, "<#>", 3},
        {"a stray character inside a word", "AB\"C", {"N:AB"}, "<\">", 1},
    };
    for (const GuiSettingsScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ScannedGuiSettings scanned = scanGuiSettings(c.input);
        EXPECT_EQ(scanned.tokens, c.tokens);
        // A search for an empty text succeeds in any message, so the rows without an error need
        // their own comparison.
        if (c.error.empty()) {
            EXPECT_EQ(scanned.error, "");
        } else {
            EXPECT_NE(scanned.error.find(c.error), std::string::npos) << scanned.error;
            EXPECT_EQ(scanned.errorLine, c.errorLine);
        }
    }
}

TEST(GuiSettingsScannerTest, CountsLines) {
    const ScannedGuiSettings scanned = scanGuiSettings("(A\n B\r\n\n C )\n");
    // The break that ends B must not be counted before line() is read, and a carriage return with
    // its line feed counts once: B is on 2, that pair leads to 3 and the bare line feed to 4,
    // where C stands.
    EXPECT_EQ(scanned.lines, (std::vector<long>{1, 1, 2, 4, 4}));
}

TEST(GuiSettingsScannerTest, TokensLongerThanTheBlockComeWhole) {
    // One name longer than a block, one across the boundary of the next.
    const std::string longName(GuiSettingsScanner::BLOCK_SIZE * 2 + 5, 'x');
    const std::string padding(GuiSettingsScanner::BLOCK_SIZE - 3, ' ');
    const ScannedGuiSettings scanned = scanGuiSettings(longName + " " + padding + "SETTINGS_FILE 123456");
    ASSERT_EQ(scanned.tokens.size(), 3u);
    EXPECT_EQ(scanned.tokens[0], "N:" + longName);
    EXPECT_EQ(scanned.tokens[1], "K:SETTINGS_FILE");
    EXPECT_EQ(scanned.tokens[2], "I:123456");
}

TEST(GuiSettingsScannerTest, EveryKeywordScansAsItself) {
    std::set<std::string> texts;
    for (GuiSettingsKeyword keyword : guiSettingsKeywordValues()) {
        SCOPED_TRACE(std::string(name(keyword)));
        // insert() reports false for a spelling already seen, so two keywords cannot share one.
        EXPECT_TRUE(texts.insert(std::string(name(keyword))).second);
        const ScannedGuiSettings scanned = scanGuiSettings(std::string(name(keyword)));
        ASSERT_EQ(scanned.tokens.size(), 1u);
        EXPECT_EQ(scanned.tokens[0], "K:" + std::string(name(keyword)));
        EXPECT_EQ(guiSettingsKeywordOf(name(keyword)), keyword);
    }
    EXPECT_EQ(guiSettingsKeywordOf("NO_SUCH_KEYWORD"), std::nullopt);
}

} // namespace
} // namespace marrowick::ui
