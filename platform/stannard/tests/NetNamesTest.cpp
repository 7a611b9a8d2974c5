/*
 * Checks the search for a free net name as the design gains nets, and the case of no design.
 */
#include "platform/stannard/NetNames.h"

#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

namespace {

TEST(NetNames, TheFirstFreeNameOfTheStem) {
    CScmDesign design;
    EXPECT_EQ(FindFreeNetName(&design, "NET1"), "NET1");
    design.NewNet("NET1", true);
    design.NewNet("NET2", false);
    EXPECT_EQ(FindFreeNetName(&design, "NET1"), "NET3");
    // "net1" is free although "NET1" exists, because net names are compared exactly.
    EXPECT_EQ(FindFreeNetName(&design, "net1"), "net1");
    design.NewNet("CLK", true);
    EXPECT_EQ(FindFreeNetName(&design, "CLK"), "CLK1");
    EXPECT_EQ(FindFreeNetName(nullptr, "X"), "X");
}

} // namespace
