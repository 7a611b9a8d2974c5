/*
 * Checks how a name is stepped to the next one, as in numbering parts.
 */
#include "platform/wistram/IncrementString.h"

#include <gtest/gtest.h>

namespace {

TEST(IncrementString, StepsTrailingNumbersAndLetters) {
    struct Case {
        const char* from;
        const char* to;
    };
    // "AZ" carries to "BA" and "Z" grows to "AA"; "A09" keeps its two digits; a text without a
    // trailing number or letter gets "1".
    const Case cases[] = {{"R9", "R10"}, {"P__1", "P__2"}, {"99", "100"}, {"A", "B"}, {"AA", "AB"},
                          {"AZ", "BA"}, {"Z", "AA"}, {"az", "ba"}, {"", "1"}, {"X_", "X_1"},
                          {"A09", "A10"}, {"NET99", "NET100"}};
    for (const Case& c : cases) {
        CString text(c.from);
        IncrementString(text);
        EXPECT_EQ(text, c.to) << c.from;
    }
}

} // namespace
