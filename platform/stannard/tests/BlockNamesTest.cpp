/*
 * Checks the search for a free block name against a design that fills up step by step, so each
 * expectation depends on the instances added before it.
 */
#include "platform/stannard/BlockNames.h"

#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockNames, FirstFreeNameOfTheStem) {
    CScmDesign design;
    EXPECT_EQ(FirstFreeBlockInstName(&design, "Block"), "Block1");
    design.AddBlockInstance("Block1", nullptr, nullptr);
    design.AddBlockInstance("block2", nullptr, nullptr);
    // "block2" also blocks "Block2", since case is ignored.
    EXPECT_EQ(FirstFreeBlockInstName(&design, "Block"), "Block3");
    // A stem with a number counts on from it.
    EXPECT_EQ(FirstFreeBlockInstName(&design, "U7"), "U7");
    design.AddBlockInstance("U7", nullptr, nullptr);
    EXPECT_EQ(FirstFreeBlockInstName(&design, "U7"), "U8");
}

} // namespace
