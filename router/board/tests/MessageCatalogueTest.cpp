#include "router/board/output/Messages.h"

#include <gtest/gtest.h>

using marrowick::board::Language;
using marrowick::board::Messages;

namespace {

// Every message set linked into the board has a German text for each English
// one and no German text without an English one.
TEST(MessageCatalogueTest, EverySetSpeaksBothLanguages) {
    const auto names = Messages::setNames();
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const auto* set = Messages::find(name);
        ASSERT_NE(set, nullptr);
        EXPECT_EQ(set->keys(Language::ENGLISH), set->keys(Language::GERMAN));
    }
}

} // namespace
