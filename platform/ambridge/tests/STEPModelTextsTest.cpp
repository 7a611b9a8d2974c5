/*
 * Runs tables of placement texts through the two parsers and compares the success flag and all
 * three results. Offsets come back as whole database units, converted from the unit in the text,
 * else the design's, else mm. Rotations are plain degrees and take no unit. Both parsers must see
 * exactly three numbers and otherwise fail as a whole.
 */
#include "platform/ambridge/STEPModelTexts.h"

#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

namespace {

TEST(STEPModelTexts, OffsetsReadLengthsInTheirUnitOrTheDesigns) {
    CDesign mmDesign;
    CDesign milDesign;
    milDesign.SetUnits("mil", 1);
    struct Case {
        const char* name;
        const CDesign* design;
        const char* text;
        bool ok;
        long x, y, z;
    };
    // One mm is 100000 units, so 10 mil, or 0.254 mm, gives 25400. The last case would need 1e14
    // units, which does not fit 32 bits, and must fail rather than wrap.
    const Case cases[] = {
        {"plain numbers in mm", &mmDesign, "1,2,3", true, 100000, 200000, 300000},
        {"blanks and signs", &mmDesign, " -0.5 , 0 ,+1.25 ", true, -50000, 0, 125000},
        {"units of their own", &mmDesign, "10mil, 0.1in, 1 mm", true, 25400, 254000, 100000},
        {"the design's unit", &milDesign, "10,0,-10", true, 25400, 0, -25400},
        {"no design: mm", nullptr, "1,1,1", true, 100000, 100000, 100000},
        {"two values", &mmDesign, "1,2", false, 0, 0, 0},
        {"four values", &mmDesign, "1,2,3,4", false, 0, 0, 0},
        {"an empty value", &mmDesign, "1,,3", false, 0, 0, 0},
        {"a word", &mmDesign, "1,two,3", false, 0, 0, 0},
        {"empty", &mmDesign, "", false, 0, 0, 0},
        {"beyond 32 bits of units", &mmDesign, "1e9,0,0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 7 shows that a failed call really writes the zeros instead of leaving the
        // results untouched.
        long x = 7, y = 7, z = 7;
        EXPECT_EQ(GetSTEPOffsets(c.design, c.text, x, y, z), c.ok);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(z, c.z);
    }
}

TEST(STEPModelTexts, RotationsReadDegrees) {
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        double x, y, z;
    };
    const Case cases[] = {
        {"whole degrees", "90,0,-90", true, 90, 0, -90},
        {"fractions and blanks", " 0.5 , 180 , 45.25 ", true, 0.5, 180, 45.25},
        {"a unit is not a number", "90deg,0,0", false, 0, 0, 0},
        {"two values", "1,2", false, 0, 0, 0},
        {"not a number", "nan,0,0", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double x = 7, y = 7, z = 7;
        EXPECT_EQ(GetSTEPRotations(c.text, x, y, z), c.ok);
        EXPECT_DOUBLE_EQ(x, c.x);
        EXPECT_DOUBLE_EQ(y, c.y);
        EXPECT_DOUBLE_EQ(z, c.z);
    }
}

} // namespace
