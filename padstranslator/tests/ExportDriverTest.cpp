// The export driver: results, the output file's fate, and one message per
// failure.

#include "padstranslator/tests/ExportFixture.h"

#include "platform/corlow/CDesign.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// TEST_DATA_DIR must be a string literal from the build, and the result is a path only, with no
// check that the file exists, which the cases for missing sources rely on.
std::string Data(const std::string& name) {
    return std::string(TEST_DATA_DIR) + "/" + name;
}

// The result starts at -1, which no test here expects, so a run that was never started cannot pass
// for a failed (0) or a written (2) export.
struct ExportRun {
    int result = -1;
    std::vector<merrowby::JobMessage> messages;
};

// Runs one export with an exporter of its own. The message handler is installed before the
// exporter exists, and the messages are copied into the run because the collector goes out of
// scope on return.
ExportRun ExportThis(int type, const std::string& source, const std::string& target) {
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(type, CString(source), false);
    ExportRun run;
    run.result = exporter.Start(CString(target), nullptr);
    run.messages = messages.All();
    return run;
}

// Counts the direct entries of the folder without descending into subfolders. The tests use it to
// show that a failed export leaves no temporary file beside the target.
std::size_t FilesIn(const ScratchFolder& folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder.Path()), {}));
}

TEST(ExportDriver, EachLibraryKindIsWrittenAndEndsWithTheEndMarker) {
    ScratchFolder folder;
    const struct {
        int type;
        const char* source;
    } cases[] = {{ExportPartLibrary, "demo.cml"}, {ExportPcbSymbolLibrary, "demo.psl"}, {ExportScmSymbolLibrary, "demo.ssl"}};
    for (const auto& c : cases) {
        // The source name becomes part of the target name, as in demo.cml.out, so the three cases
        // do not overwrite one another in the shared folder.
        const std::string target = folder / (std::string(c.source) + ".out");
        const ExportRun run = ExportThis(c.type, Data(c.source), target);
        EXPECT_EQ(run.result, 2) << c.source;
        EXPECT_TRUE(run.messages.empty()) << c.source;
        const std::string text = ScratchFolder::ReadFile(target);
        const std::string marker = "*END*       OF ASCII OUTPUT FILE\r\n";
        // This has to stop the test: with a text shorter than the marker the unsigned subtraction
        // below would wrap around and substr would throw.
        ASSERT_GE(text.size(), marker.size());
        EXPECT_EQ(text.substr(text.size() - marker.size()), marker) << c.source;
    }
}

TEST(ExportDriver, AMissingSourceWritesNothingAndIsReportedOnce) {
    ScratchFolder folder;
    const std::string target = folder / "out.p";
    const ExportRun run = ExportThis(ExportPartLibrary, folder / "missing.cml", target);
    EXPECT_EQ(run.result, 0);
    EXPECT_FALSE(std::filesystem::exists(target));
    // Checking the target alone would miss a temporary file under another name, so the whole
    // folder must be empty.
    EXPECT_EQ(FilesIn(folder), 0u);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11214u);
    EXPECT_EQ(run.messages[0].location.str(), folder / "missing.cml");
    EXPECT_NE(run.messages[0].text.Find("missing.cml"), -1);
}

TEST(ExportDriver, ABadHostFileIsRefusedWithFileAndLineAndTheOldTargetStays) {
    ScratchFolder folder;
    const std::string source = folder / "bad.psl";
    // The two line feeds before the symbol entry put the unknown key on the third line, which is
    // where the ":3" expected in the location comes from.
    ScratchFolder::WriteFile(source, "{\"symbolLibrary\": {\n  \"symbols\": [\n    {\"name\": \"A\", \"colour\": 3}]}}\n");
    const std::string target = folder / "out.d";
    ScratchFolder::WriteFile(target, "old");
    const ExportRun run = ExportThis(ExportPcbSymbolLibrary, source, target);
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(ScratchFolder::ReadFile(target), "old");
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].location.str(), source + ":3");
    EXPECT_NE(run.messages[0].text.Find("unknown key \"colour\""), -1);
    // The two files are the source and the old target. A third would be a temporary file left by
    // the refused export.
    EXPECT_EQ(FilesIn(folder), 2u);
}

TEST(ExportDriver, ATargetThatCannotBeCreatedIsReportedOnceNamingIt) {
    ScratchFolder folder;
    // An ordinary file stands where the target path needs a folder, so the system refuses to
    // create the target with its "Not a directory" error even for a privileged user.
    ScratchFolder::WriteFile(folder / "file", "x");
    const std::string target = folder / "file/out.p";
    const ExportRun run = ExportThis(ExportPartLibrary, Data("demo.cml"), target);
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11215u);
    EXPECT_EQ(run.messages[0].location.str(), target);
    EXPECT_NE(run.messages[0].text.Find("Not a directory"), -1);
}

TEST(ExportDriver, AReadOnlyTargetFolderKeepsTheOldTarget) {
    ScratchFolder folder;
    const std::string target = folder / "out.p";
    ScratchFolder::WriteFile(target, "old");
    ::chmod(folder.Path().c_str(), 0555);
    // This is asked while the folder is still read-only. A user such as root passes the check in
    // spite of the mode, and the export would then succeed.
    const bool writable = ::access(folder.Path().c_str(), W_OK) == 0;
    const ExportRun run = ExportThis(ExportPartLibrary, Data("demo.cml"), target);
    ::chmod(folder.Path().c_str(), 0755);
    // The skip waits until the folder's mode has been put back, so neither way out of the test
    // leaves a read-only folder behind.
    if (writable) GTEST_SKIP() << "permissions do not bind this user";
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(ScratchFolder::ReadFile(target), "old");
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11215u);
}

TEST(ExportDriver, AFullDeviceFailsTheExportWithOneMessage) {
    // On Linux this device opens normally but fails writes with "No space left on device", so the
    // failure comes while writing and not while creating the target. Systems without it skip the
    // test.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no full device";
    const ExportRun run = ExportThis(ExportPcbSymbolLibrary, Data("demo.psl"), "/dev/full");
    EXPECT_EQ(run.result, 0);
    ASSERT_EQ(run.messages.size(), 1u);
    EXPECT_EQ(run.messages[0].id, 11215u);
    EXPECT_EQ(run.messages[0].location.str(), "/dev/full");
    EXPECT_NE(run.messages[0].text.Find("No space left on device"), -1);
    // The device must still be a device: an export that renamed a temporary file over its target,
    // or removed the target after a failure, would have destroyed it.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(ExportDriver, AnUnknownKindOrAProjectOfAnotherFileFailsWithoutOutput) {
    ScratchFolder folder;
    const struct {
        int type;
        UINT message;
    } cases[] = {{ExportProject, 11214u}, {7, 11216u}, {-1, 11216u}};
    // A project export given a component library fails on its source with 11214, while 7 and -1
    // are no known kinds and give 11216. The cases can share one target name because none of them
    // may create it.
    for (const auto& [type, message] : cases) {
        const ExportRun run = ExportThis(type, Data("demo.cml"), folder / "out");
        EXPECT_EQ(run.result, 0) << type;
        ASSERT_EQ(run.messages.size(), 1u) << type;
        EXPECT_EQ(run.messages[0].id, message) << type;
        EXPECT_EQ(FilesIn(folder), 0u) << type;
    }
}

TEST(ExportDriver, ADesignSourceOfAnotherKindFailsWithItsLine) {
    ScratchFolder folder;
    for (int type : {ExportPcbDesign, ExportScmDesign}) {
        const ExportRun run = ExportThis(type, Data("demo.cml"), folder / "out");
        EXPECT_EQ(run.result, 0) << type;
        ASSERT_EQ(run.messages.size(), 1u) << type;
        EXPECT_EQ(run.messages[0].id, 11214u) << type;
        // The colon after the name shows that a line number follows. The number itself is left
        // open, so demo.cml can change without breaking this test.
        EXPECT_NE(run.messages[0].location.Find("demo.cml:"), -1) << run.messages[0].location.str();
        EXPECT_EQ(FilesIn(folder), 0u) << type;
    }
}

TEST(ExportDriver, ValidateOpensAndClosesTheSourceWritingNothing) {
    ReportedMessages messages;
    const struct {
        int type;
        std::string path;
        bool valid;
        // The number of messages this case adds by itself. The unknown kind 7 is refused with
        // none, whereas Start reports 11216 for it.
        std::size_t messages;
    } cases[] = {
        {ExportPartLibrary, Data("demo.cml"), true, 0},
        {ExportPcbSymbolLibrary, Data("demo.psl"), true, 0},
        {ExportScmSymbolLibrary, Data("demo.ssl"), true, 0},
        {ExportPartLibrary, Data("demo.psl"), false, 1},
        {ExportPcbSymbolLibrary, Data("missing.psl"), false, 1},
        {ExportPcbDesign, Data("ecc83_board.json"), true, 0},
        {ExportPcbDesign, Data("demo.psl"), false, 1},
        {7, Data("demo.cml"), false, 0},
    };
    std::size_t seen = 0;
    for (const auto& c : cases) {
        CExportPads exporter;
        EXPECT_EQ(exporter.ValidateSource(c.type, CString(c.path)), c.valid) << c.path;
        // One collector serves the whole table and its list keeps growing, so the count seen
        // before the case is subtracted. After two failing cases, for example, seen is 2 and a
        // further failure brings the total to 3, a difference of 1.
        EXPECT_EQ(messages.All().size() - seen, c.messages) << c.path;
        seen = messages.All().size();
    }
}

TEST(ExportDriver, OneExportObjectWritesSeveralFilesInTurn) {
    ScratchFolder folder;
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(ExportScmSymbolLibrary, CString(Data("demo.ssl")), false);
    EXPECT_EQ(exporter.Start(CString(folder / "a.c"), nullptr), 2);
    EXPECT_EQ(exporter.Start(CString(folder / "b.c"), nullptr), 2);
    // The source is set once for both runs. Equal bytes show that nothing kept from the first run,
    // such as a counter for generated names, leaks into the second file.
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "a.c"), ScratchFolder::ReadFile(folder / "b.c"));
    EXPECT_TRUE(messages.All().empty());
}

} // namespace

namespace {

// The export run as a modal progress job for a design, as the interactive
// export runs each selected file.
class ModalExport : public CExportPads {
public:
    // Fills in the members the job reads and enters the modal loop directly instead of going
    // through Start. The result is preset to kNotWritten, so a job that ends before it sets a
    // result does not answer with that of an earlier run.
    int RunModal(const std::string& target, CDesign* design) {
        m_targetPath = CString(target);
        m_design = design;
        m_result = kNotWritten;
        DoModal();
        return m_result;
    }
};

TEST(ExportDriver, AModalJobWritesWithItsReportAndLeavesNoReportBehind) {
    ScratchFolder folder;
    ReportedMessages messages;
    CPcbDesign design;
    // This gives the design a path but creates no file, so the single file counted at the end is
    // lib.d and a report left beside the design would be noticed.
    design.SetPathName(CString(folder / "board.pcb"));
    ModalExport exporter;
    exporter.SetSource(ExportPcbSymbolLibrary, CString(Data("demo.psl")), false);
    EXPECT_EQ(exporter.RunModal(folder / "lib.d", &design), 2);
    EXPECT_EQ(exporter.GetTitle().str(), "Exporting");
    EXPECT_EQ(exporter.GetMessage().str(), Data("demo.psl"));
    // The output is compared byte for byte with the stored demo.d, so a deliberate change of the
    // output format needs that file renewed too.
    EXPECT_EQ(ScratchFolder::ReadFile(folder / "lib.d"), ScratchFolder::ReadFile(Data("demo.d")));
    EXPECT_EQ(FilesIn(folder), 1u);
    EXPECT_TRUE(messages.All().empty());
}

} // namespace
