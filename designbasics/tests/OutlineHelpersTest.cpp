/*
 * Checks the rounding, angle and distance helpers at their limits and walks a pointer list holding
 * null items in both directions, with and without wrapping round.
 */
#include "designbasics/outlines/CTypedItemPtrList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(OutlineHelpers, RoundingAndTolerances) {
    struct RoundCase {
        double value;
        long rounded;
    } const rounds[] = {{2.5, 3}, {-2.5, -3}, {2.4999, 2}, {-0.5, -1}, {0.49999999999999994, 0}, {1e9 + 0.5, 1000000001}};
    // Halves round away from zero. The value just below 0.5 must give 0, though adding 0.5 to it
    // in double arithmetic already yields 1.
    for (const RoundCase& c : rounds) EXPECT_EQ(Round(c.value), c.rounded) << c.value;

    // A full circle is 36000000 units, so 35999000 and 1000 lie 2000 apart across zero.
    EXPECT_TRUE(AnglesWithin(CAngle(35999000), CAngle(1000), 2000));
    EXPECT_TRUE(AnglesWithin(CAngle(0), CAngle(35999999), 2500));
    EXPECT_FALSE(AnglesWithin(CAngle(0), CAngle(18000000), 17999999));
    // The tolerance applies to each axis: (8, -8) passes although it is about 11.3 away.
    EXPECT_TRUE(PointsWithin(CPoint(0, 0), CPoint(8, -8), 8));
    EXPECT_FALSE(PointsWithin(CPoint(0, 0), CPoint(9, 0), 8));
    EXPECT_EQ(AngleSum(CAngle(35000000), CAngle(2000000)).Value(), 1000000);
    EXPECT_EQ(AngleDifference(CAngle(1000000), CAngle(2000000)).Value(), 35000000);
    EXPECT_EQ(PerpendicularAngle(CAngle(0), false).Value(), 27000000);
    EXPECT_EQ(RoundedDistance(CPoint(0, 0), CPoint(3, 4)), 5);
    // Collinear either way counts as both sides.
    EXPECT_TRUE(IsOnSide(true, CAngle(100), CAngle(100)));
    EXPECT_TRUE(IsOnSide(false, CAngle(18000100), CAngle(100)));
    EXPECT_TRUE(IsOnSide(true, CAngle(9000000), CAngle(0)));
    EXPECT_FALSE(IsOnSide(false, CAngle(9000000), CAngle(0)));
    EXPECT_TRUE(PointEquals(CPoint(3, 4), 3, 4));
}

struct Item {
    explicit Item(int v) : value(v) {}
    virtual ~Item() = default;
    int value;
};

TEST(TypedItemPtrList, IterationSkipsNullItemsAndWrapsOnRequest) {
    CTypedItemPtrList<Item*> list;
    list.AddTail(nullptr);
    list.TransferAddTail(new Item(1));
    list.AddTail(nullptr);
    list.TransferAddTail(new Item(2));
    POSITION pos = nullptr;
    ASSERT_EQ(list.First(pos)->value, 1);
    EXPECT_EQ(list.This(pos)->value, 1);
    EXPECT_EQ(list.Next(pos)->value, 2);
    EXPECT_EQ(list.Next(pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    // The walk that ran off the end left pos null, and stepping on from null throws rather than
    // starting over.
    EXPECT_THROW(list.Next(pos), std::invalid_argument);
    list.Last(pos);
    // Wrapping lands on the null at the head and skips it to reach 1.
    EXPECT_EQ(list.Next(pos, true)->value, 1);
    list.First(pos);
    EXPECT_EQ(list.Prev(pos, true)->value, 2);
    list.First(pos);
    list.DeleteThis(pos);
    EXPECT_EQ(list.First(pos)->value, 2);
    CTypedListIterator<Item*> it(list);
    EXPECT_EQ(it.Next()->value, 2);
    EXPECT_EQ(it.Next(), nullptr);
    EXPECT_EQ(it.index, 1);
}

} // namespace
