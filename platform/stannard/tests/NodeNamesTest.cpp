// The node text of a pad: component name, ".", pad name.

#include "platform/stannard/NodeNames.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

namespace {

// Covers the three outcomes of GetNodeStr: a pad of a component, a pad without one, and null. The
// blank in "U 1" shows that the component's name is taken over unchanged.
TEST(NodeNames, APadOfAComponentIsNamedByBoth) {
    CDesign design;
    CSymbol* symbol = design.NewSymbol("SO8");
    CSymbolInstance* instance = design.NewComponent("U 1")->AddSymbolInstance(symbol);
    CPad* pad = instance->AddPad("14");
    EXPECT_EQ(GetNodeStr(pad), CString("U 1.14"));
    CPad free(nullptr, "7");
    EXPECT_EQ(GetNodeStr(&free), CString("7"));
    EXPECT_EQ(GetNodeStr(nullptr), CString());
}

} // namespace
