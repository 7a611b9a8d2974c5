/*
 * Checks the reading of lengths through a table of texts, design units and expected results, then
 * once more under a locale whose decimal separator is a comma. The table covers units, signs,
 * rounding, rejected text and both ends of the 32-bit range.
 */
#include "platform/corlow/CDesign.h"
#include "platform/stannard/LengthValues.h"
#include "platform/testing/DecimalCommaLocale.h"

#include <gtest/gtest.h>


namespace {

// For a text that must be refused, value holds the -1 the variable starts with, which shows that
// it was left alone.
struct LengthCase {
    const char* text;
    const char* designUnit; // null: no design
    bool ok;
    int value;
};

TEST(ReadLengthValue, ReadsNumbersWithAndWithoutUnits) {
    // At 100000 units per millimetre, 0.1 in is 2.54 mm and so 254000. 21474.83647 mm is exactly
    // 2147483647, the largest int, and one unit more is refused. The smallest int is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal.
    const LengthCase cases[] = {
        {"5", nullptr, true, 500000},
        {"  7.62 ", nullptr, true, 762000},
        {"5mm", nullptr, true, 500000},
        {"5 MM", nullptr, true, 500000},
        {"1.5cm", nullptr, true, 1500000},
        {"250um", nullptr, true, 25000},
        {"0.1in", nullptr, true, 254000},
        {"0.1\"", nullptr, true, 254000},
        {"100mil", nullptr, true, 254000},
        {"100 th", nullptr, true, 254000},
        {"-0.5", nullptr, true, -50000},
        {"+2", nullptr, true, 200000},
        {".5", nullptr, true, 50000},
        {"0.000005", nullptr, true, 1},   // half a unit rounds away from zero
        {"-0.000005", nullptr, true, -1},
        {"100", "mil", true, 254000},    // the design's unit without one given
        {"100", "furlong", true, 10000000}, // an unknown design unit: millimetres
        {"2mm", "mil", true, 200000},
        // Not lengths: value untouched.
        {"", nullptr, false, -1},
        {"   ", nullptr, false, -1},
        {"abc", nullptr, false, -1},
        {"5 parsecs", nullptr, false, -1},
        {"1e3", nullptr, false, -1},
        {"+-5", nullptr, false, -1},
        {"5,5", nullptr, false, -1},
        {"nan", nullptr, false, -1},
        {"inf", nullptr, false, -1},
        {"21474.83647mm", nullptr, true, 2147483647},
        {"-21474.83648", nullptr, true, -2147483647 - 1},
        {"21474.83648mm", nullptr, false, -1}, // beyond 32 bits of database units
        {"-21474.83649mm", nullptr, false, -1},
        {"1000000000000000000000", nullptr, false, -1},
    };
    for (const LengthCase& c : cases) {
        CDesign design;
        if (c.designUnit) design.SetUnits(c.designUnit, 2);
        int value = -1;
        EXPECT_EQ(ReadLengthValue(c.designUnit ? &design : nullptr, c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(ReadLengthValue, ReadsAPointUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    if (!locale.Name()) GTEST_SKIP() << "no locale with a decimal comma installed";
    int value = 0;
    bool ok = ReadLengthValue(nullptr, "7.62", value);
    // Restored before the checks, so that only the reading itself runs under the comma locale.
    locale.Restore();
    EXPECT_TRUE(ok) << locale.Name();
    EXPECT_EQ(value, 762000) << locale.Name();
}

} // namespace
