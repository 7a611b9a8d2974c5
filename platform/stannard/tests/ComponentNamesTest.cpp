/*
 * Checks the search for a free component name, with and without a design, against one fixed set of
 * components.
 */
#include "platform/stannard/ComponentNames.h"

#include "platform/corlow/CDesign.h"

#include <gtest/gtest.h>

namespace {

TEST(FirstFreeComponentName, CountsUpFromTheNameItself) {
    CScmDesign design;
    for (const char* name : {"U1", "u2", "R", "C9"}) design.NewComponent(name);
    struct Case {
        const char* name;
        const char* expected;
    };
    // "U1" skips to "U3" because "u2" takes "U2" when case is ignored.
    const Case cases[] = {{"U3", "U3"}, {"U1", "U3"}, {"R", "R1"}, {"C9", "C10"}, {"X1", "X1"}};
    for (const Case& c : cases) EXPECT_EQ(FirstFreeComponentName(&design, c.name).str(), c.expected) << c.name;
    EXPECT_EQ(FirstFreeComponentName(nullptr, "U1").str(), "U1");
}

} // namespace
