// Projects: the test of a project file's head, the dialog form (a file per
// board, one file of every sheet) and the direct form of ExportThis and
// Validate.

#include "padstranslator/tests/ExportFixture.h"
#include "padstranslator/tests/ProjectFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace {

// Heads put together byte by byte test IsProjectFile, and small projects in scratch folders are
// run through the dialog form, the direct form and ValidateSource. CapturedRun gives a run a new
// exporter and returns its result with the messages reported; WithDialog and ExportThisProject
// build on it. The tests then look at which files exist, how the sheets are numbered and whether
// an old target survives a failed run. Message 11213 stands for a missing sheet, 11214 for the
// other failures seen here.
std::string ProjectHead(int count, int words) {
    // The length 7 takes the letters without the terminator; the zero byte is appended on its own.
    std::string head("HOSTPRJ", 7);
    head.append(1, '\0');
    // The count is written low byte first in two bytes: -2 becomes FE FF.
    head += static_cast<char>(count & 0xFF);
    head += static_cast<char>((count >> 8) & 0xFF);
    // A word has two bytes, so the class name begins at byte 10 + 2 * words; with 4 words that is
    // byte 18.
    head.append(static_cast<std::size_t>(words) * 2, '\0');
    return head;
}

TEST(IsProjectFile, TellsAProjectByItsRecordHead) {
    ScratchFolder folder;
    // The accepted heads have count + 2 words before the class name: 1 gives 3, 5 gives 7, -1
    // gives 1. A count of 0 is taken as 2 and needs 4 words, so the same head with 2 words is
    // refused. Below -2 the number stays at none, as -5 shows. The class name matches in either
    // case of its letters, and text may follow it.
    const struct {
        const char* name;
        std::string bytes;
        bool project;
    } cases[] = {
        {"count 0 is taken as 2", ProjectHead(0, 4) + "CProjectItem", true},
        {"count 1", ProjectHead(1, 3) + "CProjectItem", true},
        {"count 5", ProjectHead(5, 7) + "CProjectItem{}", true},
        {"class name in another case", ProjectHead(0, 4) + "cprojectITEM", true},
        {"count 0 read as 0 words", ProjectHead(0, 2) + "CProjectItem", false},
        {"negative count -2: no words", ProjectHead(-2, 0) + "CProjectItem", true},
        {"negative count -1: one word", ProjectHead(-1, 1) + "CProjectItem", true},
        {"negative count -5: no words", ProjectHead(-5, 0) + "CProjectItem", true},
        {"another class", ProjectHead(0, 4) + "CProjectItex", false},
        {"short class name", ProjectHead(0, 4) + "CProject", false},
        {"short words", ProjectHead(0, 3), false},
        {"short count", std::string("HOSTPRJ\0\0", 9), false},
        {"short head", "HOST", false},
        {"empty", "", false},
        {"a JSON design", ScratchFolder::ReadFile(OrliskTestData("two_gates.json")), false},
    };
    for (const auto& c : cases) {
        const std::string path = folder / "f.prj";
        ScratchFolder::WriteFile(path, c.bytes);
        EXPECT_EQ(CExportPads::IsProjectFile(CString(path)), c.project) << c.name;
    }
    // A missing file and a folder are answered with false, like a file of another kind.
    EXPECT_FALSE(CExportPads::IsProjectFile(CString(folder / "missing.prj")));
    EXPECT_FALSE(CExportPads::IsProjectFile(CString(folder.Path().string())));
    // What the project form writes is a project file.
    ProjectFolder project(ProjectFolder::TwoBoardsThreeSheets());
    EXPECT_TRUE(CExportPads::IsProjectFile(CString(project.ProjectPath())));
}

TEST(ProjectExport, ItemFilesLieInTheProjectsFolder) {
    // The folder is the text up to the last separator, and a backslash counts as well as a slash.
    // A project path without a folder leaves the item name alone, and dots within the item name
    // are kept.
    const struct {
        const char* project;
        const char* item;
        const char* path;
    } cases[] = {
        {"C:\\p\\job.prj", "board1.pcb", "C:\\p\\board1.pcb"},
        {"/home/u/job.prj", "top.level.sch", "/home/u/top.level.sch"},
        {"job.prj", "noext", "noext"},
    };
    for (const auto& c : cases) EXPECT_EQ(CExportPads::ProjectItemPath(c.project, c.item).str(), c.path) << c.item;
}

struct ProjectRun {
    bool result = false;
    std::vector<merrowby::JobMessage> messages;
};

// One run of a fresh export with the messages it reported.
ProjectRun CapturedRun(const std::function<bool(CExportPads&)>& body) {
    // Made before the body runs, so that it is there to collect what the run reports.
    ReportedMessages messages;
    CExportPads exporter;
    ProjectRun run;
    run.result = body(exporter);
    // The messages are copied into the result because the collector ends with this function.
    run.messages = messages.All();
    return run;
}

ProjectRun WithDialog(const std::string& project, const std::string& targetText) {
    return CapturedRun([&](CExportPads& exporter) {
        return exporter.ExportProjectWithDialog(CString(project), CString(targetText));
    });
}

TEST(ProjectExport, TheDialogFormWritesAFilePerBoardAndOneOfEverySheet) {
    ProjectFolder project(ProjectFolder::TwoBoardsThreeSheets());
    ScratchFolder out;
    const ProjectRun run = WithDialog(project.ProjectPath(), out / "x.asc");
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.messages.empty());
    // The boards are written as each alone.
    const std::string alone = out / "alone.asc";
    const std::string expected = ExportSourceFile(ExportPcbDesign, project / "board1.pcb", alone);
    // Compared inside EXPECT_TRUE so that a difference does not print two whole boards.
    EXPECT_TRUE(ScratchFolder::ReadFile(out / "board1.asc") == expected);
    // The second board's generated line-item names count on.
    const std::string second = ScratchFolder::ReadFile(out / "board2.asc");
    EXPECT_EQ(CountLinesStartingWith(second, "*PART*"), 1);
    // The generated names make the bytes differ, so the number of lines is compared instead.
    EXPECT_EQ(std::count(second.begin(), second.end(), '\n'), std::count(expected.begin(), expected.end(), '\n'));
    EXPECT_FALSE(std::filesystem::exists(out / "x.asc"));
    const std::string sheets = WithoutCarriageReturns(ScratchFolder::ReadFile(out / "job.txt"));
    EXPECT_EQ(CountLinesStartingWith(sheets, "*SHT*"), 3);
    EXPECT_NE(sheets.find("*SHT* 1 s1.sch"), std::string::npos);
    EXPECT_NE(sheets.find("*SHT* 2 s2.sch"), std::string::npos);
    EXPECT_NE(sheets.find("*SHT* 3 s3.sch"), std::string::npos);
    EXPECT_LT(sheets.find("s1.sch"), sheets.find("s2.sch"));
    EXPECT_EQ(CountLinesStartingWith(sheets, "*END*"), 1);
    // The closing line has 33 characters: 5 for *END*, 7 blanks, 20 for the words and the line
    // end. It must be the very last text of the file.
    EXPECT_EQ(sheets.substr(sheets.size() - 33), "*END*       OF ASCII OUTPUT FILE\n");
    // Three sheets: none of them is marked as the only one.
    EXPECT_EQ(sheets.find("ZEZOZU_SINGLE_SHEET"), std::string::npos);
}

TEST(ProjectExport, AProjectOfOneSheetMarksItsSheetAsTheOnlyOne) {
    // An item is given by its name in the project, its kind and the data file its contents come
    // from.
    ProjectFolder project({{"only.sch", CProjectItem::kScm, "two_gates.json"}});
    ScratchFolder out;
    EXPECT_TRUE(WithDialog(project.ProjectPath(), out / "*.*").result);
    const std::string sheets = ScratchFolder::ReadFile(out / "job.txt");
    EXPECT_EQ(CountLinesStartingWith(sheets, "ZEZOZU_SINGLE_SHEET"), 1);
}

TEST(ProjectExport, AProjectWithoutSheetsGivesNoSchematicFile) {
    ProjectFolder project({{"board1.pcb", CProjectItem::kPcb, "ecc83_board.json"}});
    ScratchFolder out;
    EXPECT_TRUE(WithDialog(project.ProjectPath(), out / "*.*").result);
    EXPECT_TRUE(std::filesystem::exists(out / "board1.asc"));
    EXPECT_FALSE(std::filesystem::exists(out / "job.txt"));
    // Nor the direct form.
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(ExportProject, CString(project.ProjectPath()), false);
    // Having no sheets is no failure: Start returns 2, which ExportThisProject takes as success,
    // but no file is made and nothing is reported.
    EXPECT_EQ(exporter.Start(CString(out / "direct.txt"), nullptr), 2);
    EXPECT_FALSE(std::filesystem::exists(out / "direct.txt"));
    EXPECT_TRUE(messages.All().empty());
}

TEST(ProjectExport, AMissingDesignFailsTheRunOnceAndTheOthersAreStillWritten) {
    auto items = ProjectFolder::TwoBoardsThreeSheets();
    // Clearing the data leaves the item in the project but without a file behind it. The two
    // boards come first in the list, so index 3 is the second sheet.
    items[0].data.clear(); // board1 missing
    items[3].data.clear(); // sheet s2 missing
    ProjectFolder project(items);
    ScratchFolder out;
    // An existing target shows whether a failed run overwrites or removes it.
    ScratchFolder::WriteFile(out / "job.txt", "old");
    const ProjectRun run = WithDialog(project.ProjectPath(), out / "x.asc");
    EXPECT_FALSE(run.result);
    // One message per missing design, the board's first. The check also guards the indexing that
    // follows.
    ASSERT_EQ(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0].id, 11214u);
    EXPECT_EQ(run.messages[1].id, 11213u);
    EXPECT_EQ(run.messages[1].text.str(), "File " + (project / "s2.sch") + " from " + project.ProjectPath() +
                                              " cannot be found.");
    EXPECT_FALSE(std::filesystem::exists(out / "board1.asc"));
    EXPECT_TRUE(std::filesystem::exists(out / "board2.asc"));
    // The sheets' file would lack a sheet: the old one stays.
    EXPECT_EQ(ScratchFolder::ReadFile(out / "job.txt"), "old");
}

// The source is set before the start, and a return value other than 2 counts as a failed run.
ProjectRun ExportThisProject(const std::string& project, const std::string& target) {
    return CapturedRun([&](CExportPads& exporter) {
        exporter.SetSource(ExportProject, CString(project), false);
        return exporter.Start(CString(target), nullptr) == 2;
    });
}

TEST(ProjectExport, ExportThisWritesOnlyTheSheetsIntoTheTargetAsGiven) {
    ProjectFolder project(ProjectFolder::TwoBoardsThreeSheets());
    ScratchFolder out;
    // The blank and the unusual extension show that the name is used unchanged, whereas the dialog
    // form derives its own.
    const ProjectRun run = ExportThisProject(project.ProjectPath(), out / "all sheets.out");
    EXPECT_TRUE(run.result);
    EXPECT_TRUE(run.messages.empty());
    const std::string sheets = WithoutCarriageReturns(ScratchFolder::ReadFile(out / "all sheets.out"));
    EXPECT_EQ(CountLinesStartingWith(sheets, "*SHT*"), 3);
    EXPECT_EQ(CountLinesStartingWith(sheets, "*END*"), 1);
    EXPECT_EQ(sheets.find("*PCB*"), std::string::npos);
    // A default directory iterator is the end, so the distance is the number of entries. One entry
    // means neither a board file nor a leftover beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Path()), {}), 1);
}

TEST(ProjectExport, ExportThisOfAMissingSheetReportsItAndKeepsTheOldTarget) {
    auto items = ProjectFolder::TwoBoardsThreeSheets();
    items[3].data.clear();
    ProjectFolder project(items);
    ScratchFolder out;
    ScratchFolder::WriteFile(out / "sheets.txt", "old");
    const ProjectRun run = ExportThisProject(project.ProjectPath(), out / "sheets.txt");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11213u);
    EXPECT_EQ(ScratchFolder::ReadFile(out / "sheets.txt"), "old");
    // The old target is the single entry, so the failed run left no partial file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out.Path()), {}), 1);
}

TEST(ProjectExport, ExportThisOfAFileThatIsNoProjectWritesNothingAndSaysWhy) {
    ScratchFolder out;
    // The source exists and is a valid design, but lacks the project head.
    const ProjectRun run = ExportThisProject(OrliskTestData("two_gates.json"), out / "x.txt");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11214u);
    EXPECT_NE(run.messages[0].text.Find("not a project file"), -1);
    EXPECT_FALSE(std::filesystem::exists(out / "x.txt"));
}

TEST(ProjectExport, ValidateChecksThatEverySheetExists) {
    auto items = ProjectFolder::TwoBoardsThreeSheets();
    // Built before the items are cleared, so this project keeps its files while the next one lacks
    // two sheets.
    ProjectFolder whole(items);
    items[3].data.clear();
    items[4].data.clear();
    ProjectFolder broken(items);
    // Two missing sheets give one message, about the first of them. A file that is no project, or
    // none at all, is refused without a message, whereas an export of such a design file reports
    // 11214.
    const struct {
        const char* name;
        std::string path;
        bool valid;
        std::size_t messages;
    } cases[] = {
        {"whole project", whole.ProjectPath(), true, 0},
        {"second and third sheets missing", broken.ProjectPath(), false, 1},
        {"not a project", OrliskTestData("two_gates.json"), false, 0},
        {"missing file", whole / "none.prj", false, 0},
    };
    for (const auto& c : cases) {
        // A new collector for each case, so the counts do not add up over the loop.
        ReportedMessages messages;
        CExportPads exporter;
        EXPECT_EQ(exporter.ValidateSource(ExportProject, CString(c.path)), c.valid) << c.name;
        ASSERT_EQ(messages.All().size(), c.messages) << c.name;
        if (c.messages) {
            EXPECT_EQ(messages.All()[0].id, 11213u);
            EXPECT_NE(messages.All()[0].text.Find("s2.sch"), -1);
        }
    }
}

TEST(ProjectExport, ADamagedProjectFileIsReportedWithItsLine) {
    ProjectFolder project({});
    std::string bytes = ScratchFolder::ReadFile(project.ProjectPath());
    // Both names have the same length, so the head and the line breaks stay as they were and the
    // damage lies in the item list alone. If the key were not in the file, replace would throw
    // instead of leaving it whole.
    bytes.replace(bytes.find("\"items\""), 7, "\"itemz\"");
    ScratchFolder::WriteFile(project.ProjectPath(), bytes);
    const ProjectRun run = ExportThisProject(project.ProjectPath(), project / "out.txt");
    EXPECT_FALSE(run.result);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11214u);
    // The location is the path, a colon and the line within the project file, here 4.
    EXPECT_EQ(run.messages[0].location.str(), project.ProjectPath() + ":4");
}

} // namespace

namespace {

TEST(ProjectExport, BlocksNameTheDesignOfTheirContentsInBothForms) {
    ScratchFolder folder;
    // The copies get sheet names, as the expected entries are made from the item name, "amp.sch
    // UND".
    ScratchFolder::WriteFile(folder / "top.sch", ScratchFolder::ReadFile(OrliskTestData("two_gates.json")));
    ScratchFolder::WriteFile(folder / "amp.sch", ScratchFolder::ReadFile(OrliskTestData("ecc83_sheet.json")));
    CProject project;
    project.AddItem("top.sch", CProjectItem::kScm);
    // Ties the block name amp to the item added in the same call. The link is held by the project
    // and not by top.sch, which is why an export of the sheet alone cannot name the design.
    project.SetBlockContentsDesign("amp", project.AddItem("amp.sch", CProjectItem::kScm));
    std::string error;
    // Both runs below read this file, so the test ends here if it could not be written.
    ASSERT_TRUE(project.WriteFile(folder / "job.prj", error)) << error;
    // Alone, the block names no design; in the project, its contents' design.
    const std::string alone = ExportSourceFile(ExportScmDesign, folder / "top.sch", folder / "alone.txt");
    EXPECT_EQ(alone.find("amp.sch UND"), std::string::npos);
    EXPECT_EQ(ExportThisProject(folder / "job.prj", folder / "direct.txt").result, true);
    EXPECT_NE(ScratchFolder::ReadFile(folder / "direct.txt").find("amp.sch UND"), std::string::npos);
    // The dialog form names its sheet file after job.prj, so it lands in job.txt and leaves
    // direct.txt alone.
    EXPECT_TRUE(WithDialog(folder / "job.prj", folder / "*.*").result);
    EXPECT_NE(ScratchFolder::ReadFile(folder / "job.txt").find("amp.sch UND"), std::string::npos);
}

} // namespace
