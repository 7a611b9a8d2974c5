#include "platform/wistram/IncrementString.h"

#include <gtest/gtest.h>

namespace {

TEST(IncrementString, TrailingNumbersCountUp) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"1", "2"}, {"9", "10"}, {"A09", "A10"}, {"NET99", "NET100"}, {"X", "X1"}, {"", "1"}, {"7A", "7A1"}};
    for (const auto& c : cases) EXPECT_EQ(IncrementString(c.in), c.out) << c.in;
}

} // namespace
