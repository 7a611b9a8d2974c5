/*
 * Checks the reading of lengths typed with or without a unit. Results are in database units,
 * 100000 to the millimetre: 40 mil are 1.016 mm and give 101600.
 */
#include "platform/wistram/CLengthUnit.h"

#include <gtest/gtest.h>

namespace {

TEST(LengthUnit, ReadsLengthsInTheirUnitOrTheDefault) {
    struct Case {
        const char* text;
        int defaultUnit;
        char point;
        bool ok;
        double value;
    };
    // A unit in the text overrides the default, in either case and with or without a blank. Only
    // the given decimal point is accepted, so "1.5" fails where a comma is expected.
    const Case cases[] = {
        {"3", CLengthUnit::kMillimetre, '.', true, 300000},
        {" 2.5 mm ", CLengthUnit::kMillimetre, '.', true, 250000},
        {"40 MIL", CLengthUnit::kMillimetre, '.', true, 101600},
        {"1in", CLengthUnit::kMillimetre, '.', true, 2540000},
        {"0.1 cm", CLengthUnit::kMillimetre, '.', true, 100000},
        {"+7um", CLengthUnit::kMillimetre, '.', true, 700},
        {"-0.5", CLengthUnit::kMillimetre, '.', true, -50000},
        {"10", CLengthUnit::kThou, '.', true, 25400},
        {"250", CLengthUnit::kDatabase, '.', true, 250},
        {"1,5", CLengthUnit::kMillimetre, ',', true, 150000},
        {"1.5", CLengthUnit::kMillimetre, ',', false, 0},
        {"tall", CLengthUnit::kMillimetre, '.', false, 0},
        {"", CLengthUnit::kMillimetre, '.', false, 0},
        {"3 furlongs", CLengthUnit::kMillimetre, '.', false, 0},
        {"+-3", CLengthUnit::kMillimetre, '.', false, 0},
        {"3", 99, '.', false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so it shows that a failed read leaves the output untouched.
        double value = -1;
        EXPECT_EQ(CLengthUnit::ReadLengthValue(CString(c.text), value, c.defaultUnit, c.point), c.ok);
        if (c.ok) EXPECT_NEAR(value, c.value, 1e-6);
        else EXPECT_EQ(value, -1);
    }
}

} // namespace
