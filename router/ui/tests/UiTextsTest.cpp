#include "router/board/output/Messages.h"
#include "router/ui/UiTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace marrowick::ui {
namespace {

// Every text of the windows exists in both languages.
TEST(UiTextsTest, BothLanguagesHaveEveryKey) {
    for (const char* set : {"board_window", "colour_tables"}) {
        SCOPED_TRACE(set);
        const board::MessageSet* texts = board::Messages::find(set);
        ASSERT_NE(texts, nullptr);
        EXPECT_EQ(texts->keys(board::Language::ENGLISH), texts->keys(board::Language::GERMAN));
        EXPECT_FALSE(texts->keys(board::Language::ENGLISH).empty());
    }
    EXPECT_EQ(uiFormat(board::Locale::german(), "result_written", {"/d/b.ses"}),
              "Verlegeergebnis geschrieben nach /d/b.ses");
}

// Every text set of the windows holds the same keys in both languages, and
// a German text equal to its English one is a forgotten translation unless
// it is a word both languages use (technical terms, names, punctuation).
TEST(UiTextsTest, EveryWindowTextIsTranslated) {
    const std::set<std::string> shared = {"Details", "Fanout", "Filter:", "Info", "Name", "Padstack", "Padstacks",
                                          "Parameter", "Pins", "Position:", "Vias", ", "};
    for (const char* name : {"board_window", "board_menus", "colour_tables", "display_windows", "gui_settings",
                             "list_windows", "object_info_window", "settings_windows"}) {
        SCOPED_TRACE(name);
        const board::MessageSet* texts = board::Messages::find(name);
        ASSERT_NE(texts, nullptr);
        const std::vector<std::string> keys = texts->keys(board::Language::ENGLISH);
        EXPECT_FALSE(keys.empty());
        EXPECT_EQ(keys, texts->keys(board::Language::GERMAN));
        for (const std::string& key : keys) {
            const std::string english = texts->text(board::Locale::english(), key);
            if (shared.count(english) == 0) EXPECT_NE(english, texts->text(board::Locale::german(), key)) << key;
        }
    }
}

} // namespace
} // namespace marrowick::ui
