/*
 * Tests the orlisk commands that export, import and validate libraries, boards, schematics and
 * projects. Inputs and expected outputs come from the test data folder, while results and
 * deliberately broken inputs go to a scratch folder for each test. Exports are compared with the
 * stored files, and imports are checked by exporting the saved library again. Failures are checked
 * by exit code, by the message with its error number and, for some, by the absence of a target
 * file.
 */
#include "tools/hosttool/tests/ToolRun.h"

#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace marrowick::hosttool {
namespace {

std::string Data(const std::string& name) {
    return std::string(ORLISK_TEST_DATA) + "/" + name;
}

TEST(OrliskCommands, ExportThisWritesEachLibraryKindAndBoardsWithoutAWindow) {
    ScratchFolder folder;
    // The type number has to suit the source: 0 to 2 take the three library kinds, 3 a board and 4
    // a schematic. Each row writes to a target of its own.
    const struct {
        const char* type;
        const char* source;
        const char* golden;
    } cases[] = {{"0", "demo.cml", "demo.p"},
                 {"1", "demo.psl", "demo.d"},
                 {"2", "demo.ssl", "demo.c"},
                 {"3", "ecc83_board.json", "ecc83_board.asc"},
                 {"4", "two_gates.json", "two_gates.txt"}};
    for (const auto& c : cases) {
        const std::string target = folder / c.golden;
        const ToolRun run = RunTool({"orlisk", "export-this", c.type, Data(c.source), target});
        EXPECT_EQ(run.code, kDone) << run.err;
        // A finished export prints result 2 and exits with kDone; a failed one prints 0 and exits
        // with kFailed.
        EXPECT_EQ(run.out, "{\"result\": 2}\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(ScratchFolder::ReadFile(target), ScratchFolder::ReadFile(Data(c.golden))) << c.golden;
    }
}

TEST(OrliskCommands, FailuresPrintOneMessageWithItsIdAndExitWithOne) {
    ScratchFolder folder;
    const std::string missing = folder / "missing.cml";
    const ToolRun run = RunTool({"orlisk", "export-this", "0", missing, folder / "out.p"});
    EXPECT_EQ(run.code, kFailed);
    EXPECT_EQ(run.out, "{\"result\": 0}\n");
    // No line number follows the path here, since the source could not be opened; the bad.ssl case
    // below does name its line.
    EXPECT_EQ(run.err, missing + ": error 11214: The source " + missing +
                           " cannot be opened: No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.p"));

    const std::string bad = folder / "bad.ssl";
    // The symbol with the empty name stands after the newline, hence the ":2:" expected in the
    // message.
    ScratchFolder::WriteFile(bad, "{\"symbolLibrary\": {\"symbols\": [\n{\"name\": \"\"}]}}\n");
    const ToolRun refused = RunTool({"orlisk", "export-this", "2", bad, folder / "out.c"});
    EXPECT_EQ(refused.code, kFailed);
    EXPECT_EQ(refused.err.rfind(bad + ":2: error 11214: ", 0), 0u) << refused.err;
}

TEST(OrliskCommands, ImportSavesPadsLibrariesThatExportBackTheSameParts) {
    ScratchFolder folder;
    // The type must match the kind of library saved, as it is used to export that file back:
    // demo.d becomes a.psl and returns through type 1.
    const struct {
        const char* pads;
        const char* saved;
        const char* type;
    } cases[] = {{"demo.d", "a.psl", "1"}, {"demo.c", "a.ssl", "2"}, {"demo.p", "a.cml", "0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pads);
        const ToolRun run = RunTool({"orlisk", "import", Data(c.pads), "--save", folder / c.saved, "--json"});
        EXPECT_EQ(run.code, kDone) << run.err;
        EXPECT_EQ(run.err, "");
        // With --json the result is printed without spaces and more fields follow, so just the
        // start is compared.
        EXPECT_EQ(run.out.rfind("{\"result\":2,", 0), 0u) << run.out;
        // What is saved writes back the same first record.
        const ToolRun back = RunTool({"orlisk", "export-this", c.type, folder / c.saved, folder / "back.txt"});
        EXPECT_EQ(back.code, kDone) << back.err;
        const std::string golden = ScratchFolder::ReadFile(Data(c.pads));
        const std::string written = ScratchFolder::ReadFile(folder / "back.txt");
        // Without a newline find gives npos, and substr then takes the whole text.
        EXPECT_EQ(written.substr(0, written.find('\n')), golden.substr(0, golden.find('\n')));
    }
}

TEST(OrliskCommands, ImportFailuresNameFileAndLine) {
    ScratchFolder folder;
    const std::string board = folder / "board.asc";
    ScratchFolder::WriteFile(board, "!PADS-POWERPCB-V9.0-MILS!\r\n*PCB*\r\n");
    const ToolRun design = RunTool({"orlisk", "import", board, "--save", folder / "x.psl"});
    EXPECT_EQ(design.code, kFailed);
    EXPECT_EQ(design.err.rfind(board + ":1: error 1726: ", 0), 0u) << design.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "x.psl"));

    const std::string parts = folder / "bad.p";
    ScratchFolder::WriteFile(parts, "A DIP I TTL 0 0 0 0\nB DIP I TTL 0 x\n*END*\n");
    const ToolRun bad = RunTool({"orlisk", "import", parts, "--save", folder / "y.cml"});
    EXPECT_EQ(bad.code, kFailed);
    EXPECT_EQ(bad.err, parts + ":2: error 1638: Error reading part type 'B'.\n");

    const std::string other = folder / "notes.txt";
    ScratchFolder::WriteFile(other, "hello\n");
    // Text that is in none of the known forms is declined, a different exit code from a known file
    // with an error in it.
    EXPECT_EQ(RunTool({"orlisk", "import", other, "--save", folder / "z.psl"}).code, kDeclined);
}

TEST(OrliskCommands, ValidateAnswersTrueOrFalse) {
    const ToolRun valid = RunTool({"orlisk", "validate", "1", Data("demo.psl")});
    EXPECT_EQ(valid.code, kDone);
    EXPECT_EQ(valid.out, "{\"result\": true}\n");
    const ToolRun sheet = RunTool({"orlisk", "validate", "4", Data("two_gates.json")});
    EXPECT_EQ(sheet.out, "{\"result\": true}\n");
    // This is the file that passed as type 1 above, so the unknown type 7 alone causes the false
    // answer, and it comes without a message.
    const ToolRun other = RunTool({"orlisk", "validate", "7", Data("demo.psl")});
    EXPECT_EQ(other.code, kFailed);
    EXPECT_EQ(other.out, "{\"result\": false}\n");
    EXPECT_EQ(other.err, "");
}

// A type that is not a number, like x, is refused with the usage, whereas validate answers false
// to the unknown number 7.
TEST(OrliskCommands, ACommandLineItDoesNotTakeShowsTheUsage) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"orlisk"}, {"orlisk", "export-this", "x", "a", "b"}, {"orlisk", "validate", "1"}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.code, kBadInput);
        EXPECT_NE(run.err.find("usage: hosttool orlisk export-this TYPE SOURCE TARGET"), std::string::npos);
    }
}

} // namespace
} // namespace marrowick::hosttool

namespace marrowick::hosttool {
namespace {

// With --offscreen the dialog's choices come from the command line, so the test needs no one to
// press a button.
TEST(OrliskCommands, ExportShowsTheTransferDialogOffscreenAndRunsItsChoices) {
    ScratchFolder folder;
    const std::string source = folder / "board.pcb";
    // The board's JSON is stored under the name board.pcb, and the export must still match the
    // stored result.
    ScratchFolder::WriteFile(source, ScratchFolder::ReadFile(Data("ecc83_board.json")));
    std::filesystem::create_directories(folder / "out");
    // One source: the target as given.
    const ToolRun one = RunTool({"orlisk", "export", "--offscreen", "--type", "3", "--source", source, "--target",
                                 folder / "out/x.asc"});
    EXPECT_EQ(one.code, kDone) << one.err;
    EXPECT_EQ(one.out, "{\"result\": 2}\n");
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "out/x.asc"), ScratchFolder::ReadFile(Data("ecc83_board.asc")));
    // Two sources: each named like itself in the target's folder.
    const ToolRun two = RunTool({"orlisk", "export", "--offscreen", "--type", "2", "--source", Data("demo.ssl"),
                                 folder / "missing.ssl", "--target", folder / "out/"});
    EXPECT_EQ(two.code, kFailed);
    EXPECT_EQ(two.out, "{\"result\": 0}\n");
    EXPECT_NE(two.err.find("error 11214"), std::string::npos) << two.err;
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "out/demo.c"), ScratchFolder::ReadFile(Data("demo.c")));
    // Options it does not take.
    EXPECT_EQ(RunTool({"orlisk", "export", "--type", "9", "--source", source}).code, kBadInput);
    EXPECT_EQ(RunTool({"orlisk", "export", "--type", "3"}).code, kBadInput);
}

// The project lists its sheets by bare file name, and they are looked up in the project's own
// folder. Validation must first fail on the absent s2.sch and pass once that file is written, so
// the order of these steps matters.
TEST(OrliskCommands, ProjectsExportAndValidateWithoutAWindow) {
    ScratchFolder folder;
    ScratchFolder::WriteFile(folder / "s1.sch", ScratchFolder::ReadFile(Data("two_gates.json")));
    // The project document of the host form: its record head, then JSON.
    std::string head("HOSTPRJ", 7);
    // The zero bytes are appended by count because a string built from a plain literal would end
    // at the first of them. The head is 7 + 11 = 18 bytes before the class name.
    head.append(11, '\0');
    head += "CProjectItem\n";
    ScratchFolder::WriteFile(folder / "job.prj", head + "{\"project\": {\"items\": [{\"name\": \"s1.sch\", \"kind\": "
                                                        "\"scm\"}, {\"name\": \"s2.sch\", \"kind\": \"scm\"}]}}\n");
    const ToolRun invalid = RunTool({"orlisk", "validate", "5", folder / "job.prj"});
    EXPECT_EQ(invalid.code, kFailed);
    EXPECT_NE(invalid.err.find("error 11213: File " + (folder / "s2.sch")), std::string::npos) << invalid.err;
    ScratchFolder::WriteFile(folder / "s2.sch", ScratchFolder::ReadFile(Data("two_gates.json")));
    EXPECT_EQ(RunTool({"orlisk", "validate", "5", folder / "job.prj"}).code, kDone);
    const ToolRun run = RunTool({"orlisk", "export-this", "5", folder / "job.prj", folder / "sheets.txt"});
    EXPECT_EQ(run.code, kDone) << run.err;
    const std::string sheets = ScratchFolder::ReadFile(folder / "sheets.txt");
    // s2.sch is the second item of the project and so must appear as sheet 2.
    EXPECT_NE(sheets.find("*SHT* 2 s2.sch"), std::string::npos);
}

} // namespace
} // namespace marrowick::hosttool
