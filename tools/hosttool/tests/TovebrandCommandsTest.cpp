/*
 * Runs the tool's STEP and IGES export on a sample board and checks the exit code, both streams
 * and the files left behind. Tool puts a settings file from the scratch folder in front of the
 * arguments, so a run doesn't depend on settings kept elsewhere. The tests cover a finished
 * export, a target that can't be written and input that is refused.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

class TovebrandCommands : public ::testing::Test {
protected:
    // The settings option has to come before the command. The arguments are taken by value, so the
    // caller's list, such as that of a test case, stays as it was.
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini"});
        return RunTool(args);
    }
    static std::string Board() { return std::string(TOVEBRAND_TEST_DATA) + "/board_with_holes.json"; }

    ScratchFolder m_folder;
};

TEST_F(TovebrandCommands, ExportsTheBoardAsStepAndIges) {
    const struct {
        const char* command;
        const char* file;
        const char* mark; // what every such file holds
    } cases[] = {{"export-step", "board.stp", "MANIFOLD_SOLID_BREP"}, {"export-iges", "board.igs", "S      1"}};
    // Both exports write into the same folder, so the second pass still finds board.stp from the
    // first. This is why the folder check accepts either extension.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string out = m_folder / c.file;
        const ToolRun run = Tool({"tovebrand", c.command, Board(), out, "--set", "Advanced=1", "--set", "OutputDrillHoles=1"});
        EXPECT_EQ(run.code, kDone) << run.err;
        EXPECT_EQ(run.out, "{\"result\": 2}\n");
        EXPECT_EQ(run.err, "");
        EXPECT_NE(ScratchFolder::ReadFile(out).find(c.mark), std::string::npos);
        // Nothing but the target is left in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
            EXPECT_TRUE(entry.path().filename().string().rfind("settings.ini", 0) == 0 ||
                        entry.path().extension() == ".stp" || entry.path().extension() == ".igs")
                << entry.path();
    }
}

TEST_F(TovebrandCommands, AFailedWriteExitsWithOneAndNamesTheFile) {
    const std::string folderTarget = m_folder / "folder.stp";
    // A folder under the target's name can't be replaced by a file, and the second target has no
    // parent folder. Both must fail in the same way, with result 0 still printed.
    std::filesystem::create_directory(folderTarget);
    const std::string missing = m_folder / "missing/board.stp";
    for (const std::string& out : {folderTarget, missing}) {
        SCOPED_TRACE(out);
        const ToolRun run = Tool({"tovebrand", "export-step", Board(), out});
        EXPECT_EQ(run.code, kFailed);
        EXPECT_EQ(run.out, "{\"result\": 0}\n");
        EXPECT_EQ(run.err.rfind(out + ": The file " + out + " could not be written", 0), 0u) << run.err;
    }
    // The failed export must not have removed or replaced the folder that stood in its way.
    EXPECT_TRUE(std::filesystem::is_directory(folderTarget));
}

TEST_F(TovebrandCommands, BadInputExitsWithTwo) {
    const std::string bad = m_folder / "bad.json";
    ScratchFolder::WriteFile(bad, "{\"layers\": [{\"name\": \"Top\"}],\n \"boards\": [{\"outline\": 3}]}\n");
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"tovebrand", "export-step", bad, m_folder / "x.stp"}, ":2: "},
        {{"tovebrand", "export-step", Board(), m_folder / "x.stp", "--set", "Nonsense=1"}, "--set takes"},
        {{"tovebrand", "export-step", Board(), m_folder / "x.stp", "--set", "OutputPads=yes"}, "whole number"},
        {{"tovebrand", "export-step", Board()}, "usage"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Tool(c.args);
        EXPECT_EQ(run.code, kBadInput);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Three of the cases name x.stp as their target, and none may leave it behind.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "x.stp"));
}

} // namespace
} // namespace marrowick::hosttool
