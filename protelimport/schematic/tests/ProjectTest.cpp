// The project file reader: which lines name sheets, one page per sheet, a
// sheet that fails, and a three-sheet project whose nets across the pages
// are spelt out by hand.
#include "protelimport/entry/EntryPoints.h"
#include "protelimport/schematic/CImportProjectConfig.h"
#include "protelimport/schematic/tests/ScmV5Fixture.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CTypedDocument.h"

#include <filesystem>

namespace {

using PinSet = std::set<std::string>;

// Writes a project file into the scratch folder, reads it with a CImportProjectConfig into a fresh
// design, and leaves both in members for the checks.
class ProjectRead : public ScmV5Read {
protected:
    // Joins the lines with CRLF endings. Calls with the same name overwrite the same file, so a
    // test can read several variants in a loop.
    MerrowbyResult ReadProject(const std::vector<std::string>& lines, const std::string& name = "p.PrjPcb") {
        std::string text;
        for (const std::string& l : lines) text += l + "\r\n";
        const std::string path = m_folder / name;
        ScratchFolder::WriteFile(path, text);
        return ReadProjectFile(path);
    }
    MerrowbyResult ReadProjectFile(const std::string& path) {
        // The old reader was given a pointer to the old design, so it must go before the next line
        // replaces that design.
        m_project.reset();
        m_design = std::make_unique<CScmDesign>();
        m_project = std::make_unique<CImportProjectConfig>();
        void* handle = nullptr;
        return m_project->OpenDesign(CString(path), m_design.get(), 0, handle, nullptr);
    }
    // The pointers refer to messages held by m_project, so they are good only until the next read
    // replaces it.
    std::vector<const ImportMessage*> ProjectMessagesOf(UINT id) const {
        std::vector<const ImportMessage*> found;
        for (const ImportMessage& m : m_project->GetMessages())
            if (m.id == id) found.push_back(&m);
        return found;
    }
    // The design goes after the reader.
    std::unique_ptr<CImportProjectConfig> m_project;
};

TEST_F(ProjectRead, DetectedByItsFirstLine) {
    // The template list is shared between tests, so the template is added only if an earlier test
    // has not already done so.
    if (!CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument)))
        CTypedDocTemplate::Add(RUNTIME_CLASS(CScmDocument), "\nSchematic Design\n\nSchematic Designs (*.sch)\n.sch");
    struct Case {
        const char* text;
        int code;
    };
    // Blanks around the section name and its case do not matter, but the name must match whole:
    // "[Designs]" is refused, as is an empty file.
    const Case cases[] = {{" [DESIGN] \r\nDocumentPath=a.SchDoc\r\n", 6}, {"[Designs]\r\n", 0}, {"", 0}};
    for (const Case& c : cases) {
        const std::string path = m_folder / "p.PrjPcb";
        ScratchFolder::WriteFile(path, c.text);
        CTypedDocTemplate* docTemplate = nullptr;
        void* handle = nullptr;
        const bool taken = IsValidImportFile(CString(path), 0x8000, docTemplate, handle);
        // On success the handle points to an int on the heap that holds the format code, and the
        // caller must delete it as an int. On refusal it is not read, so it may stay null.
        EXPECT_EQ(taken ? *static_cast<int*>(handle) : 0, c.code) << c.text;
        if (taken) delete static_cast<int*>(handle);
    }
}

TEST_F(ProjectRead, OnlyDocumentPathsOfSheetsCount) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
    };
    // The key must be followed directly by the equals sign and match whole, so a blank, a prefix
    // or a suffix rules the line out. The extension must be that of a sheet, which "c.sch" is not.
    // No sheet files are written, so the outcome rests on the lines alone.
    const Case cases[] = {
        {"other extensions", {"[Design]", "DocumentPath=a.PcbDoc", "DocumentPath=b.SchLib", "DocumentPath=c.sch"}},
        {"blank before the equals sign", {"[Design]", "documentpath = a.SchDoc"}},
        {"key of one character", {"[Design]", "D=x.schdoc"}},
        {"other keys", {"  [design]  ", "OutputDocumentPath1=a.schdoc", "DocumentPathX=a.schdoc"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadProject(c.lines), MerrowbyNone) << c.name;
        ASSERT_EQ(ProjectMessagesOf(21687).size(), 1u) << c.name;
        EXPECT_EQ(ProjectMessagesOf(21687)[0]->text, "No filenames found in the configuration file.");
        EXPECT_EQ(m_project->GetSheetPaths().size(), 0u) << c.name;
    }
}

TEST_F(ProjectRead, EverySheetGetsAPage) {
    WriteSheet("A.schdoc", {Comp("RES", 0, 0), Designator(0, "R1")});
    WriteSheet("B.schdoc", {Comp("RES", 0, 0), Designator(0, "R2")});
    // The second line differs in the case of the key and has blanks around the file name; both are
    // accepted, unlike a blank before the equals sign.
    ASSERT_EQ(ReadProject({"[Design]", "DocumentPath=A.schdoc", "documentPATH= B.schdoc "}), MerrowbyComplete);
    // Pages are numbered in the order of the lines and do not take the names of the files.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Sheet1", "Sheet2"}));
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1", "R2"}));
}

// A missing file does not spoil the result: the read still completes, with one warning that gives
// the full path.
TEST_F(ProjectRead, MissingSheetIsSkippedWithAWarning) {
    WriteSheet("B.schdoc", {Comp("RES", 0, 0), Designator(0, "R2")});
    ASSERT_EQ(ReadProject({"[Design]", "DocumentPath=A.schdoc", "DocumentPath=B.schdoc"}), MerrowbyComplete);
    ASSERT_EQ(ProjectMessagesOf(21632).size(), 1u);
    EXPECT_EQ(ProjectMessagesOf(21632)[0]->text, "Schematic sheet file " + (m_folder / "A.schdoc") + " does not exist");
    // The skipped sheet uses up no number, so B gets Sheet1.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Sheet1"}));
}

// Unlike a missing file, a sheet that exists but cannot be read ends the import. R1 from the sheet
// before it stays in the design, and R3 from the sheet after it is not read.
TEST_F(ProjectRead, FailingSheetKeepsTheSheetsBeforeIt) {
    WriteSheet("A.schdoc", {Comp("RES", 0, 0), Designator(0, "R1")});
    ScratchFolder::WriteFile(m_folder / "B.schdoc", "not a record schematic\r\n");
    WriteSheet("C.schdoc", {Comp("RES", 0, 0), Designator(0, "R3")});
    EXPECT_NE(ReadProject({"[Design]", "DocumentPath=A.schdoc", "DocumentPath=B.schdoc", "DocumentPath=C.schdoc"}),
              MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1"}));
}

TEST_F(ProjectRead, WindowsPathsInAnotherCase) {
    // The subfolder has to exist before the sheet is written into it.
    std::filesystem::create_directories(m_folder / "Sheets");
    WriteSheet("Sheets/a.SchDoc", {Comp("RES", 0, 0), Designator(0, "R1")});
    // The path differs from the one on disk in its separator and in the case of both folder and
    // file name, so it cannot be opened as it stands where file names are case-sensitive.
    ASSERT_EQ(ReadProject({"[Design]", "DocumentPath=sheets\\A.SCHDOC"}), MerrowbyComplete);
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R1"}));
}

TEST_F(ProjectRead, ThreeSheetsJoinTheirNetsAcrossPages) {
    // The sheets are copied next to the project file, because the reader looks for relative sheet
    // paths in the project's folder.
    for (const char* file : {"Top.SchDoc", "Amp.SchDoc", "Load.SchDoc", "Three.PrjPcb"})
        ScratchFolder::WriteFile(m_folder / file, ScratchFolder::ReadFile(std::string(TEST_DATA_DIR "/project/") + file));
    ASSERT_EQ(ReadProjectFile(m_folder / "Three.PrjPcb"), MerrowbyComplete);
    // Reports every message with its number and text, which tells more on failure than a check
    // that the list is empty.
    for (const ImportMessage& m : m_project->GetMessages()) ADD_FAILURE() << m.id << ' ' << m.text.str();
    // Amp is listed and named by Top's sheet symbol: it is read once, onto
    // the page of its sheet symbol.
    EXPECT_EQ(PageNames(), (std::vector<std::string>{"Sheet1", "Amp", "Sheet2"}));
    // Components are compared in order, whereas the pins of a net below are sets, so their order
    // is free.
    EXPECT_EQ(ComponentNames(), (std::vector<std::string>{"R2", "R3", "R1", "R4"}));
    EXPECT_EQ(PinsOf(Net("IN")), (PinSet{"R1.1", "R2.2"}));   // a sheet entry
    EXPECT_EQ(PinsOf(Net("OUT")), (PinSet{"R1.2", "R3.1"}));  // a sheet entry
    EXPECT_EQ(PinsOf(Net("LOAD")), (PinSet{"R3.2", "R4.1"})); // ports on two pages
    EXPECT_EQ(PinsOf(Net("VCC")), (PinSet{"R2.1", "R4.2"}));  // power objects
    // With exactly four pin sets, the nets above are all there are: none is left over as a
    // separate piece on one page.
    EXPECT_EQ(PinSets().size(), 4u);
    POSITION pos = nullptr;
    CBlockInstance* block = m_design->FirstBlockInstance(pos);
    ASSERT_NE(block, nullptr);
    // Each terminal of the block must have a partner pad, since that link carries a net between
    // the sheet symbol and the page below it.
    for (CPad* terminal : block->Pads()) EXPECT_NE(terminal->GetHierConnectedPad(), nullptr);
}

} // namespace
