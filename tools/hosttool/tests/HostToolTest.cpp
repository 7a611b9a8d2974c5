/*
 * Checks how the tool handles command lines before any group does real work: unknown or incomplete
 * ones give kBadInput, the usage on err and nothing on out.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include <gtest/gtest.h>


namespace marrowick::hosttool {
namespace {

TEST(HostTool, CommandLinesItDoesNotTakeAreBadInput) {
    const std::vector<std::vector<std::string>> cases = {{}, {"nosuchgroup"}, {"fenmarch"}, {"fenmarch", "nosuch"}};
    for (const auto& args : cases) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, kBadInput) << (args.empty() ? "" : args.front());
        EXPECT_NE(run.err.find("usage: hosttool"), std::string::npos);
        EXPECT_TRUE(run.out.empty());
    }
}

TEST(HostTool, EveryGroupHasANameAndUsage) {
    for (const CommandGroup& group : CommandGroups()) {
        EXPECT_FALSE(group.name.empty());
        // The usage must open with the group's name; a usage shorter than the name simply compares
        // unequal.
        EXPECT_EQ(group.usage.substr(0, group.name.size()), group.name);
        EXPECT_NE(group.run, nullptr);
    }
}

} // namespace
} // namespace marrowick::hosttool
