/*
 * Checks how numbers and messages become text in English and German. The number and tag tests run
 * tables of cases in a loop. The message tests build their own MessageSet objects and ask them
 * directly, or through the static Messages functions, which look up a living set by its name. A
 * DiagnosticsCapture counts the reports made meanwhile, so a test can tell a silent fallback from
 * a reported one.
 */
#include "router/board/output/Locale.h"
#include "router/board/output/Messages.h"
#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using marrowick::board::Language;
using marrowick::board::Locale;
using marrowick::board::Messages;
using marrowick::board::MessageSet;
using marrowick::geometry::DiagnosticsCapture;

namespace {

struct NumberCase {
    const char* name;
    double value;
    int digits;
    const char* english;
    const char* german;
};

TEST(LocaleTest, FormatsNumbersWithAtMostTheGivenFractionDigits) {
    // The digit count is an upper limit, not a width: 2.5 with four digits stays 2.5. A value that
    // rounds to zero, such as -0.00001, must lose its minus sign as well.
    const NumberCase cases[] = {
        {"integer", 25, 4, "25", "25"},
        {"trailing zeros dropped", 2.5, 4, "2.5", "2,5"},
        {"rounded to four digits", 12.3456789, 4, "12.3457", "12,3457"},
        {"rounds up into the integer", 0.99999, 4, "1", "1"},
        {"negative", -1234.56789, 4, "-1234.5679", "-1234,5679"},
        {"tiny negative prints as zero", -0.00001, 4, "0", "0"},
        {"minus zero", -0.0, 4, "0", "0"},
        {"no fraction digits", 2.6, 0, "3", "3"},
        {"large value keeps all integer digits", 123456789012.0, 2, "123456789012", "123456789012"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Locale::english().formatNumber(c.value, c.digits), c.english);
        EXPECT_EQ(Locale::german().formatNumber(c.value, c.digits), c.german);
    }
}

TEST(LocaleTest, NonFiniteNumbersHaveAText) {
    EXPECT_EQ(Locale::english().formatNumber(std::numeric_limits<double>::quiet_NaN()), "NaN");
    // The wording for infinity is left open; it only must not be empty.
    EXPECT_FALSE(Locale::english().formatNumber(std::numeric_limits<double>::infinity()).empty());
}

TEST(LocaleTest, TagsChooseTheLanguage) {
    // Letter case and a region after '_' or '-' do not matter, but a full language name or an
    // empty tag gives no locale instead of a default one.
    const std::pair<const char*, std::optional<Language>> cases[] = {
        {"en", Language::ENGLISH}, {"de", Language::GERMAN},       {"DE", Language::GERMAN},
        {"de_DE", Language::GERMAN}, {"en-GB", Language::ENGLISH}, {"fr", std::nullopt},
        {"", std::nullopt},          {"german", std::nullopt},
    };
    for (const auto& [tag, language] : cases) {
        SCOPED_TRACE(tag);
        std::optional<Locale> locale = Locale::fromTag(tag);
        // Ends the test on a mismatch, so *language below is read only when it holds a value.
        ASSERT_EQ(locale.has_value(), language.has_value());
        if (locale) {
            EXPECT_EQ(locale->language(), *language);
        }
    }
    EXPECT_EQ(Locale::german().tag(), "de");
    EXPECT_EQ(Locale().language(), Language::ENGLISH);
}

TEST(MessageSetTest, AnswersInTheLocaleLanguageAndFallsBackToEnglish) {
    const MessageSet set("test.fallback", {{"yes", "yes"}, {"only_english", "english"}}, {{"yes", "ja"}});
    DiagnosticsCapture capture;
    EXPECT_EQ(set.text(Locale::english(), "yes"), "yes");
    EXPECT_EQ(set.text(Locale::german(), "yes"), "ja");
    EXPECT_EQ(set.text(Locale::german(), "only_english"), "english");
    // Falling back to English for "only_english" is normal and must stay silent.
    EXPECT_EQ(capture.count(), 0u);
}

TEST(MessageSetTest, AMissingKeyIsReportedAndYieldsTheKey) {
    const MessageSet set("test.missing", {{"a", "A"}}, {{"a", "A"}});
    DiagnosticsCapture capture;
    EXPECT_EQ(set.text(Locale::german(), "nothing"), "nothing");
    // Has to be an ASSERT, because the next line reads element 0.
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_NE(capture.lines()[0].find("nothing"), std::string::npos);
}

TEST(MessageSetTest, FormatFillsNumberedPlaceholders) {
    // With two values, {2} has no value and {x} is no number, so both stay in the text as written.
    const MessageSet set("test.format", {{"count", "{0} nets in {1} classes, {2} and {x}"}},
                         {{"count", "{1} Klassen mit {0} Netzen"}});
    EXPECT_EQ(set.format(Locale::english(), "count", {"12", "3"}), "12 nets in 3 classes, {2} and {x}");
    // A translation may use the values in another order: {1} comes first here and takes "3".
    EXPECT_EQ(set.format(Locale::german(), "count", {"12", "3"}), "3 Klassen mit 12 Netzen");
}

TEST(MessagesTest, TheCatalogueFindsLiveSetsByName) {
    {
        const MessageSet set("test.catalogue", {{"k", "text"}}, {{"k", "Text"}});
        // Compares addresses: the catalogue hands out the living set itself, not a copy.
        EXPECT_EQ(Messages::find("test.catalogue"), &set);
        EXPECT_EQ(Messages::text(Locale::german(), "test.catalogue", "k"), "Text");
        const auto names = Messages::setNames();
        EXPECT_NE(std::find(names.begin(), names.end(), "test.catalogue"), names.end());
        {
            // A shadowing set answers while it lives; the first one comes back.
            const MessageSet shadow("test.catalogue", {{"k", "shadow"}}, {{"k", "Schatten"}});
            EXPECT_EQ(Messages::text(Locale::english(), "test.catalogue", "k"), "shadow");
        }
        EXPECT_EQ(Messages::text(Locale::english(), "test.catalogue", "k"), "text");
    }
    // The set died at the brace above, so its name must be gone too; an entry left behind would
    // dangle.
    EXPECT_EQ(Messages::find("test.catalogue"), nullptr);
    DiagnosticsCapture capture;
    // An unknown set acts like a missing key: the key comes back and one report is made.
    EXPECT_EQ(Messages::text(Locale::english(), "test.catalogue", "k"), "k");
    EXPECT_EQ(capture.count(), 1u);
}

TEST(MessagesTest, JoinAndSubstitute) {
    EXPECT_EQ(Messages::join({"a", "", "bc", " d"}), "abc d");
    EXPECT_EQ(Messages::join({}), "");
    EXPECT_EQ(Messages::substitute("{0}{0}{1}", {"x", "y"}), "xxy");
    EXPECT_EQ(Messages::substitute("{", {"x"}), "{");
    EXPECT_EQ(Messages::substitute("{}", {"x"}), "{}");
    // The index is far beyond the single value, so the text stays untouched.
    EXPECT_EQ(Messages::substitute("{12345}", {"x"}), "{12345}");
}

} // namespace
