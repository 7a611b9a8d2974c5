/*
 * Exports a sample board to STEP with the tool and feeds the file back through the import and
 * back-annotation commands. Exported has to run before the command that reads its file, and both
 * work in the fixture's scratch folder with the same settings file. The other checks cover the
 * heights command, a file that isn't a model and a wrong choice of face.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace marrowick::hosttool {
namespace {

// Reading STEP back through the plug-in's entry points, on a board the
// plug-in exported itself.
class TovebrandReadBack : public ::testing::Test {
protected:
    ToolRun Tool(std::vector<std::string> args) {
        args.insert(args.begin(), {"--settings", m_folder / "settings.ini"});
        return RunTool(args);
    }
    static std::string Board() { return std::string(TOVEBRAND_TEST_DATA) + "/board_with_holes.json"; }
    // An EXPECT is used because an ASSERT can't stand in a function that returns a value. After a
    // failed export the path is still returned, and the command that reads it fails too.
    std::string Exported() {
        const std::string path = m_folder / "board.stp";
        EXPECT_EQ(Tool({"tovebrand", "export-step", Board(), path}).code, kDone);
        return path;
    }

    ScratchFolder m_folder;
};

TEST_F(TovebrandReadBack, ImportedOutlineBecomesAnotherBoard) {
    const std::string out = m_folder / "imported.json";
    const ToolRun run = Tool({"tovebrand", "import-board", Board(), Exported(), "--face", "xy", "--save", out});
    EXPECT_EQ(run.code, kDone) << run.err;
    EXPECT_EQ(run.out, "{\"result\": 2}\n");
    const std::string saved = ScratchFolder::ReadFile(out);
    EXPECT_NE(saved.find("\"boards\""), std::string::npos);
}

TEST_F(TovebrandReadBack, DeclinedFileAndBadFaceChoice) {
    const std::string text = m_folder / "notes.txt";
    ScratchFolder::WriteFile(text, "not a model\n");
    const std::string out = m_folder / "out.json";
    // The same text file is declined with a good command line but gives kBadInput with the face xx
    // or without --save, so a wrong command line takes precedence over a declined file.
    EXPECT_EQ(Tool({"tovebrand", "import-board", Board(), text, "--save", out}).code, kDeclined);
    EXPECT_EQ(Tool({"tovebrand", "import-board", Board(), text, "--face", "xx", "--save", out}).code, kBadInput);
    EXPECT_EQ(Tool({"tovebrand", "import-board", Board(), text}).code, kBadInput);
}

TEST_F(TovebrandReadBack, HeightsAndBackAnnotationOfAnUnchangedExport) {
    const std::string out = m_folder / "out.json";
    const ToolRun heights = Tool({"tovebrand", "heights", Board(), "--save", out});
    EXPECT_EQ(heights.code, kDone) << heights.err;
    EXPECT_NE(heights.out.find("No components have had their Height attributes changed"), std::string::npos);
    // The board is unchanged since this export, so --apply has nothing to do. That counts as
    // success: the code is kDone, applied is false and the reason goes to the error stream.
    const std::string path = Exported();
    const ToolRun back = Tool({"tovebrand", "backannotate", Board(), path, "--apply", "--save", out});
    EXPECT_EQ(back.code, kDone) << back.err;
    EXPECT_EQ(back.out, "{\"applied\": false}\n");
    EXPECT_EQ(back.err, "message: No Positional Changes found in STEP file " + path + ".\n");
}

} // namespace
} // namespace marrowick::hosttool
