/*
 * Checks the two texts of the progress file, for routing and for optimising, and the rule that
 * limits how often it is written. A fake clock moves time in milliseconds, so the limit is tested
 * to the exact step without waiting. Both kinds of progress share one file and one time budget.
 */
#include "router/ui/ProgressFile.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/FakeClock.h"
#include "router/ui/tests/UiTestSupport.h"

#include <gtest/gtest.h>

namespace marrowick::ui {
namespace {

using testing::readWhole;
using testing::ScratchFolder;

TEST(ProgressFileTest, BothFormsAsTheCallingProgramReadsThem) {
    // The last two values are added, 2 + 1 = 3, and the percentage is 7 / 21 = 33.33.
    EXPECT_EQ(ProgressFile::text(interaction::PassProgress{3, 10, 7, 21, 2, 1}),
              "marrowick progress: routing\npass 3 of 10, item 7 of 21, ripped up or failed 3, 33.33% done\n");
    // No items in the pass: the percentage is 0.
    EXPECT_EQ(ProgressFile::text(interaction::PassProgress{1, 0, 0, 0, 0, 0}),
              "marrowick progress: routing\npass 1 of 0, item 0 of 0, ripped up or failed 0, 0% done\n");
    // The length is cut to six significant digits, and unlike the routing form this text has no
    // final line end.
    EXPECT_EQ(ProgressFile::text(interaction::OptimizerProgress{2, 5, 1234.5678, "mil", 42}),
              "marrowick progress: optimising\npass 2 of 5, trace length 1234.57 mil\nvias 42");
}

TEST(ProgressFileTest, TenSecondRuleOnTheFakeClock) {
    ScratchFolder folder("progress_rule");
    geometry::FakeClock clock(1000);
    ProgressFile file(folder.file("b.progress"), clock);
    EXPECT_EQ(file.write(interaction::PassProgress{1, 9, 1, 4, 0, 0}), ProgressFile::Outcome::WRITTEN);
    clock.advance(3000);
    // Within 10 seconds: dropped, not kept for later.
    EXPECT_EQ(file.write(interaction::PassProgress{1, 9, 2, 4, 0, 0}), ProgressFile::Outcome::SKIPPED);
    EXPECT_NE(readWhole(file.path()).find("item 1 of 4"), std::string::npos);
    // 3000 + 6999 = 9999 ms since the write, one short of the limit. The skipped call in between
    // did not restart the count.
    clock.advance(6999);
    EXPECT_EQ(file.write(interaction::PassProgress{1, 9, 3, 4, 0, 0}), ProgressFile::Outcome::SKIPPED);
    clock.advance(1);
    // 10 seconds after the last written file: written, the budget restarts.
    EXPECT_EQ(file.write(interaction::OptimizerProgress{1, 3, 10.0, "mm", 4}), ProgressFile::Outcome::WRITTEN);
    EXPECT_EQ(readWhole(file.path()), "marrowick progress: optimising\npass 1 of 3, trace length 10 mm\nvias 4");
    clock.advance(9999);
    EXPECT_EQ(file.write(interaction::PassProgress{2, 9, 1, 4, 0, 0}), ProgressFile::Outcome::SKIPPED);
}

TEST(ProgressFileTest, FailedWriteIsReportedAndRestartsTheBudget) {
    ScratchFolder folder("progress_failed");
    geometry::FakeClock clock;
    geometry::DiagnosticsCapture capture;
    // The subfolder does not exist, so the file cannot be created.
    ProgressFile file(folder.file("missing/b.progress"), clock);
    EXPECT_EQ(file.write(interaction::PassProgress{}), ProgressFile::Outcome::FAILED);
    // The clock has not moved: a failed attempt uses up the budget just as a successful one does.
    EXPECT_EQ(file.write(interaction::PassProgress{}), ProgressFile::Outcome::SKIPPED);
}

} // namespace
} // namespace marrowick::ui
