/*
 * Checks the records that CShapeInfo keeps for shapes in a workspace slot shared by counting its
 * users. While the slot is held, a shape gets a record of its own; without it, readers see common
 * defaults and writers do nothing. The slot and its count are static, so a test must give back
 * what it takes, either by a matching free or through HeldSlot. Two tests start by asserting that
 * no slot is held.
 */
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/tests/ShapeInfoSlot.h"
#include "platform/corlow/CShape.h"
#include "platform/corlow/CWorkspace.h"

#include <gtest/gtest.h>

namespace {

// The value -1 stands for no slot. The second allocate only raises the count, so the first free
// must leave the slot in place and the second one releases it.
TEST(ShapeInfo, TheSlotLivesFromTheFirstAllocateToTheLastFree) {
    ASSERT_EQ(CShapeInfo::m_InfoWs, -1);
    CShapeInfo::AllocateShapeInfoWs();
    const int slot = CShapeInfo::GetInfoWs();
    CShapeInfo::AllocateShapeInfoWs();
    EXPECT_EQ(CShapeInfo::m_RefCount, 2);
    EXPECT_EQ(CShapeInfo::GetInfoWs(), slot);
    CShapeInfo::FreeShapeInfoWs();
    EXPECT_EQ(CShapeInfo::m_InfoWs, slot);
    EXPECT_TRUE(CWorkspace::IsAllocated(slot));
    CShapeInfo::FreeShapeInfoWs();
    EXPECT_EQ(CShapeInfo::m_InfoWs, -1);
    EXPECT_EQ(CShapeInfo::m_RefCount, 0);
    EXPECT_FALSE(CWorkspace::IsAllocated(slot));
}

// A missing record reads as a plain positive shape with no other flag set, so callers need not
// test for null.
TEST(ShapeInfo, NullRecordsReadAsDefaults) {
    EXPECT_TRUE(CShapeInfo::IsPositive(nullptr));
    EXPECT_FALSE(CShapeInfo::IsCutout(nullptr));
    EXPECT_FALSE(CShapeInfo::IsInverted(nullptr));
    EXPECT_FALSE(CShapeInfo::IsExtraNegative(nullptr));
    EXPECT_FALSE(CShapeInfo::IsDeleted(nullptr));
}

TEST(ShapeInfo, RecordsTakeConsecutiveIdsAndCopiesNewOnes) {
    HeldSlot slot;
    CShape a(CBox(0, 0, 10, 10)), b(CBox(0, 0, 20, 20));
    CShapeInfo* ra = CShapeInfo::CreateShapeInfo(&a);
    CShapeInfo* rb = CShapeInfo::CreateShapeInfo(&b);
    EXPECT_EQ(rb->Id(), ra->Id() + 1);
    // Asking again returns the record the shape already has, not a second one.
    EXPECT_EQ(CShapeInfo::CreateShapeInfo(&a), ra);
    EXPECT_EQ(CShapeInfo::GetId(&a), ra->Id());
    CShapeInfo::SetPositive(&a, false);
    CShapeInfo::SetCutout(&a, true);
    // Copying a shape copies its flags into a new record with an id of its own, so later changes
    // to one do not reach the other.
    const CShape copy = a;
    CShapeInfo* rc = CShapeInfo::GetShapeInfo(const_cast<CShape*>(&copy));
    ASSERT_NE(rc, nullptr);
    EXPECT_NE(rc, ra);
    EXPECT_FALSE(CShapeInfo::IsPositive(rc));
    EXPECT_TRUE(CShapeInfo::IsCutout(rc));
    EXPECT_GT(rc->Id(), rb->Id());
    // The extents: the box grown by 2, kept in the record.
    EXPECT_EQ(CShapeInfo::GetExtents(&a, ra), CBox(-2, -2, 12, 12));
    // No record is passed here, so the call has to find the one that belongs to the shape.
    CShapeInfo::SetDeleted(&b, nullptr, true);
    EXPECT_TRUE(CShapeInfo::IsDeleted(rb));
}

TEST(ShapeInfo, WithoutASlotReadersShareDefaultsAndWritersChangeNothing) {
    ASSERT_EQ(CShapeInfo::GetInfoWs(), -1);
    CShape a(CBox(0, 0, 10, 10)), b(CBox(0, 0, 10, 10));
    CShapeInfo* shared = CShapeInfo::CreateShapeInfo(&a);
    EXPECT_EQ(CShapeInfo::CreateShapeInfo(&b), shared);
    EXPECT_EQ(CShapeInfo::GetShapeInfo(&a), nullptr);
    CShapeInfo::SetPositive(&a, false);
    CShapeInfo::SetDeleted(&a, shared, true);
    // The write to the first shape must not land in the shared record, or the second shape would
    // read as negative too.
    EXPECT_TRUE(CShapeInfo::IsPositive(CShapeInfo::CreateShapeInfo(&b)));
    EXPECT_FALSE(CShapeInfo::IsDeleted(shared));
    // Extents come from each shape, not from the shared record.
    CShape big(CBox(0, 0, 100, 100));
    EXPECT_EQ(CShapeInfo::GetExtents(&a, shared), CBox(-2, -2, 12, 12));
    EXPECT_EQ(CShapeInfo::GetExtents(&big, shared), CBox(-2, -2, 102, 102));
    // Shapes without records still have distinct ids that stay put.
    EXPECT_NE(CShapeInfo::GetId(&a), CShapeInfo::GetId(&b));
    EXPECT_EQ(CShapeInfo::GetId(&a), CShapeInfo::GetId(&a));
    EXPECT_LT(CShapeInfo::GetId(&a), 0);
}

} // namespace
