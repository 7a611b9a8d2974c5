#include "router/board/output/Messages.h"
#include "router/ui/UiTexts.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace marrowick::ui
