/*
 * These tests fix the arithmetic and the small records used during import: rounding, angle sums,
 * point comparison, component data with its pad styles, and bus terminal ends. They need no files
 * or readers, and their tables concentrate on limits, where an overflow or an off-by-one would
 * show.
 */
#include "protelimport/entry/CBusTerminalInfo.h"
#include "protelimport/entry/CComponentInfo.h"
#include "protelimport/entry/ImportHelpers.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

TEST(ImportHelpers, RoundHalvesAwayFromZero) {
    struct Case {
        double value;
        int rounded;
    };
    // Halves move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. Values outside
    // the int range are held at its limits, and 2147483646.5 still rounds up to the largest int
    // exactly.
    const Case cases[] = {{2.5, 3},       {-2.5, -3},      {-0.4, 0},  {0.4, 0},   {-0.5, -1},
                          {0.49999, 0},   {1e10, std::numeric_limits<int>::max()},
                          {-1e10, std::numeric_limits<int>::min()},    {2147483646.5, 2147483647}};
    for (const Case& c : cases) EXPECT_EQ(protel::Round(c.value), c.rounded) << c.value;
}

TEST(ImportHelpers, AngleSumsAndDifferencesStayInOneTurn) {
    struct Case {
        int a;
        int b;
        int sum;
        int difference;
    };
    // Results lie from 0 up to, but not including, a full turn of 36000000. 27000000 + 18000000 is
    // 45000000, which wraps to 9000000; 0 - 9000000 is negative and comes back as 27000000. A full
    // turn itself becomes 0.
    const Case cases[] = {
        {9000000, 9000000, 18000000, 0},
        {27000000, 18000000, 9000000, 9000000},
        {0, 9000000, 9000000, 27000000},
        {35999999, 1, 0, 35999998},
        {CAngle::kFullTurn, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(protel::AngleSum(CAngle(c.a), CAngle(c.b)).Value(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(protel::AngleDifference(CAngle(c.a), CAngle(c.b)).Value(), c.difference) << c.a << " - " << c.b;
    }
}

TEST(ImportHelpers, NearAndEqualPoints) {
    const CPoint origin(100, -100);
    // The tolerance is inclusive and applies to each axis alone: 8 is near and 9 is not, while an
    // offset of 8 on both axes is still near although the straight distance is about 11.3.
    EXPECT_TRUE(protel::NearPoints(origin, CPoint(108, -100), 8));
    EXPECT_FALSE(protel::NearPoints(origin, CPoint(109, -100), 8));
    EXPECT_TRUE(protel::NearPoints(origin, CPoint(92, -92), 8));
    EXPECT_FALSE(protel::NearPoints(origin, CPoint(100, -91), 8));
    // Far apart coordinates do not overflow.
    EXPECT_FALSE(protel::NearPoints(CPoint(std::numeric_limits<int>::min(), 0), CPoint(std::numeric_limits<int>::max(), 0), 8));
    EXPECT_TRUE(protel::EqualPoints(origin, CPoint(100, -100)));
    EXPECT_FALSE(protel::EqualPoints(origin, CPoint(100, -99)));
    // With a tolerance of 0 even one unit is too far, so the test amounts to equality.
    EXPECT_FALSE(protel::NearPoints(origin, CPoint(100, -99), 0));
}

TEST(ComponentInfo, AsThePcbReaderMakesIt) {
    // Only "DIP14" is given as a non-empty text, and it must land in the pattern and in none of
    // the other four texts.
    CComponentInfo info(CPoint(10, 20), CAngle(9000000), true, "DIP14", true, false, "", -1, 0);
    EXPECT_EQ(info.GetPattern(), "DIP14");
    EXPECT_TRUE(info.GetPartName().IsEmpty());
    EXPECT_TRUE(info.GetName().IsEmpty());
    EXPECT_TRUE(info.GetDescription().IsEmpty());
    EXPECT_TRUE(info.GetComment().IsEmpty());
    EXPECT_EQ(info.GetPosition(), CPoint(10, 20));
    EXPECT_EQ(info.GetRotation().Value(), 9000000);
    EXPECT_TRUE(info.IsBottom());
    EXPECT_TRUE(info.IsNameVisible());
    EXPECT_FALSE(info.IsCommentVisible());
    EXPECT_EQ(info.GetGate(), -1);
    EXPECT_EQ(info.GetAlternate(), 0);
    // Both flags are set to the opposite of their constructed values, so setters that were swapped
    // would be noticed.
    info.SetNameVisible(false);
    info.SetCommentVisible(true);
    info.SetName("U1");
    EXPECT_FALSE(info.IsNameVisible());
    EXPECT_TRUE(info.IsCommentVisible());
    EXPECT_EQ(info.GetName(), "U1");
    EXPECT_TRUE(info.IsKindOf(RUNTIME_CLASS(CObject)));
}

TEST(ComponentInfo, PadStyleIteration) {
    CComponentInfo info(CPoint(), CAngle(), false, "R0805", true, true, "RES", 1, 2);
    CString name;
    CPadStyle* style = nullptr;
    EXPECT_FALSE(info.FirstPadStyle(name, style)) << "an empty map ends at once";
    EXPECT_FALSE(info.NextPadStyle(name, style));

    // The addresses are invented and are only compared, so they must not be dereferenced or
    // deleted.
    auto* a = reinterpret_cast<CPadStyle*>(0x10);
    auto* b = reinterpret_cast<CPadStyle*>(0x20);
    info.GetPadStyles().SetAt("2", b);
    info.GetPadStyles().SetAt("1", a);
    // Setting "2" again replaces its style but keeps its place, which gives "2=a" before "1=a":
    // the order of first insertion, not of the keys.
    info.GetPadStyles().SetAt("2", a);
    std::vector<std::string> seen;
    for (bool more = info.FirstPadStyle(name, style); more; more = info.NextPadStyle(name, style))
        seen.push_back(name.str() + (style == a ? "=a" : "=b"));
    EXPECT_EQ(seen, (std::vector<std::string>{"2=a", "1=a"}));
    // Asking again after the end keeps answering false and does not wrap around to the first
    // entry.
    EXPECT_FALSE(info.NextPadStyle(name, style));
    // First starts over.
    ASSERT_TRUE(info.FirstPadStyle(name, style));
    EXPECT_EQ(name, "2");
}

TEST(BusTerminalInfo, KeepsBothEnds) {
    // All four coordinates differ, so exchanged ends or axes would fail the checks.
    CBusTerminalInfo entry(CPoint(1, 2), CPoint(3, 4));
    EXPECT_EQ(entry.GetFirst(), CPoint(1, 2));
    EXPECT_EQ(entry.GetSecond(), CPoint(3, 4));
    EXPECT_TRUE(entry.IsKindOf(RUNTIME_CLASS(CObject)));
}

} // namespace
