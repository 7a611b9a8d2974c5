// The logs of tests/data/fuzz (edge cases and what the log reader's fuzzing
// found): each replays on a small board and ends with the controller idle,
// a current state and a board that is written.
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace marrowick::interaction {
namespace {

TEST(ActionLogFixturesTest, EveryFixtureEndsCleanly) {
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(INTERACTION_DATA_DIR) + "/fuzz"))
        if (entry.path().extension() == ".log") logs.push_back(entry.path());
    std::sort(logs.begin(), logs.end());
    ASSERT_FALSE(logs.empty());
    for (const std::filesystem::path& path : logs) {
        SCOPED_TRACE(path.filename().string());
        testing::ControllerFixture f;
        ASSERT_EQ(f.read(testing::boardText(testing::WIRES_A_B)), designfile::DesignReadResult::READ_OK);
        std::optional<ReplayOutcome> outcome;
        {
            // Every message of the replay names the log.
            geometry::DiagnosticsCapture capture;
            outcome = f.controller.replayActionLogAndWait(std::make_unique<std::ifstream>(path, std::ios::binary),
                                                   path.filename().string());
            for (const std::string& line : capture.lines())
                EXPECT_TRUE(line.starts_with(path.filename().string() + ":")) << line;
        }
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(f.controller.isBusy());
        ASSERT_NE(f.controller.getState(), nullptr);
        std::ostringstream out;
        EXPECT_TRUE(f.controller.writeDesign(&out, "fixture"));
    }
}

} // namespace
} // namespace marrowick::interaction
