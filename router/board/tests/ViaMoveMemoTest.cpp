#include "router/board/ViaMoveMemo.h"

#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::board {
namespace {

// An answer kept for one via move must never answer another: every field
// of the question tells two keys apart.
TEST(ViaMoveMemoTest, AnswersOnlyTheQuestionAsked) {
    const ViaMoveMemo::Key base{17, 300, -200, 5, 4};
    ViaMoveMemo memo;
    memo.put(base, true);
    ASSERT_NE(memo.find(base), nullptr);
    EXPECT_TRUE(*memo.find(base));

    struct Case {
        const char* differs;
        ViaMoveMemo::Key other;
    };
    const Case cases[] = {
        {"via", {18, 300, -200, 5, 4}},
        {"move x", {17, 301, -200, 5, 4}},
        {"move y", {17, 300, 200, 5, 4}},
        {"x and y swapped", {17, -200, 300, 5, 4}},
        {"trace push depth", {17, 300, -200, 4, 4}},
        {"via push depth", {17, 300, -200, 5, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(memo.find(c.other), nullptr) << c.differs;
}

// Answers stay found while the table grows past its first slots, and an
// emptied memo (a new search) knows none of them; it fills again after.
TEST(ViaMoveMemoTest, KeepsEveryAnswerAsItGrowsAndForgetsThemOnClear) {
    geometry::Random random(11);
    std::vector<ViaMoveMemo::Key> keys;
    std::vector<bool> answers;
    ViaMoveMemo memo;
    for (int i = 0; i < 3000; ++i) {
        const ViaMoveMemo::Key key{static_cast<std::int32_t>(random.below(400)),
                                   static_cast<std::int32_t>(random.below(2000)) - 1000,
                                   static_cast<std::int32_t>(random.below(2000)) - 1000,
                                   static_cast<std::int32_t>(random.below(3)), static_cast<std::int32_t>(random.below(3))};
        if (memo.find(key) != nullptr) continue;
        keys.push_back(key);
        answers.push_back(random.below(2) == 1);
        memo.put(key, answers.back());
    }
    ASSERT_EQ(memo.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool* answer = memo.find(keys[i]);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(*answer, answers[i]);
    }
    memo.clear();
    EXPECT_EQ(memo.size(), 0U);
    for (const ViaMoveMemo::Key& key : keys) EXPECT_EQ(memo.find(key), nullptr);
    memo.put(keys.front(), false);
    ASSERT_NE(memo.find(keys.front()), nullptr);
    EXPECT_FALSE(*memo.find(keys.front()));
}

} // namespace
} // namespace marrowick::board
