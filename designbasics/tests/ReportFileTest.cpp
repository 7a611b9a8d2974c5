/*
 * Runs CReportFile against real files and compares the names it picks and the bytes it leaves on
 * disk. The fixture stores a scratch folder in the "Reports" settings, so a report opened without
 * a path lands in a known place. A test then opens, writes and closes a report and reads the file
 * back, while other tests cover failed opens, body mode, the viewer and library reports. The
 * settings live outside the fixture object, which is why they are wiped on both sides of each
 * test.
 */
#include "DesignFixture.h"
#include "designbasics/FenmarchStrings.h"
#include "designbasics/reports/CReportFile.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppFolder.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/HostShell.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reports of the test go to a folder of its own, named by the settings.
class ReportFileTest : public ::testing::Test {
protected:
    // The keys are deleted first so that values left by an earlier test cannot steer the folder or
    // the name. Library reports have their own key, which is filled from "Reports" when it is
    // missing, so both must go.
    void SetUp() override {
        CAppRegistry("Reports").DeleteKey();
        CAppRegistry("LibReports").DeleteKey();
        CAppRegistry settings("Reports");
        settings.SetValue("FolderType", static_cast<int>(CAppFolder::eGivenFolder));
        settings.SetValue("FolderName", CString(m_folder / "reports"));
        m_board.Path("/designs/Board.pcb").Summary("Main board");
    }
    void TearDown() override {
        CAppRegistry("Reports").DeleteKey();
        CAppRegistry("LibReports").DeleteKey();
    }

    std::string ReportPath(const std::string& name) const { return m_folder / ("reports/" + name); }

    // The directory iterator gives entries in no fixed order, so the names are sorted to allow
    // comparison with a literal list. A folder that does not exist makes the iterator throw.
    std::vector<std::string> FolderEntries(const std::string& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScratchFolder m_folder;
    DesignFixture<> m_board;
};

// Starts with a line break, so text without one still gets the footer on its own line. Text that
// already ends in a line break shows an empty line before the footer.
constexpr const char* kFooter = "\n                ---------------- End Of Report ----------------\n";

std::string WithFooter(std::string body) {
    return body.append(kFooter);
}

// The flag of Open asks for the header and the flag of Close for the footer. The title is
// underlined to its own length, seven dashes for "Netlist".
TEST_F(ReportFileTest, HeaderTextAndFooterInTheFileTheSettingsName) {
    CReportFile report(m_board.Get(), "Netlist");
    ASSERT_TRUE(report.Open(true));
    EXPECT_EQ(report.GetName().str(), ReportPath("Board (Netlist).txt"));
    report.Write("R1 R2");
    report.Newline();
    report.Write(IDS_REPORT_NAME_TITLE, "a", "b");
    report.Newline();
    report.Close(true);

    // SetUp gives only the design path and title. The dates and the editing time are not set here,
    // so a change to the fixture's defaults or to the clock the tests run on breaks this text.
    std::string expected =
        "Netlist\n"
        "-------\n"
        "\n"
        "Report Written : 2024-03-05 14:07:09\n"
        "Design Path    : /designs/Board.pcb\n"
        "Design Title   : Main board\n"
        "Created        : 2023-11-14 22:13:20\n"
        "Last Saved     : 2024-02-27 02:13:20\n"
        "Editing Time   : 2:05\n"
        "\n"
        "R1 R2\n"
        "a (b)\n";
    expected = WithFooter(expected);
    EXPECT_EQ(ScratchFolder::ReadFile(report.GetName().str()), expected);
    // Nothing but the report is left in the folder.
    EXPECT_EQ(FolderEntries(m_folder / "reports"), (std::vector<std::string>{"Board (Netlist).txt"}));
}

// Writing before Open and after Close must be harmless, and the second Close(true) finds nothing
// open, so the footer appears once.
TEST_F(ReportFileTest, WritesOutsideAnOpenReportAreIgnoredAndOneFooterIsWritten) {
    CReportFile report(m_board.Get(), "Drill");
    report.Write("before");
    report.Newline();
    ASSERT_TRUE(report.Open(false));
    report.Write("inside");
    report.Close(true);
    report.Close(true);
    report.Write("after");
    EXPECT_EQ(ScratchFolder::ReadFile(report.GetName().str()), WithFooter("inside"));
}

// Both existing files are held with shareDenyWrite, which refuses a writer. The search therefore
// goes from "Board (Netlist).txt" over "_1" to "_2", and the held file must keep its content.
TEST_F(ReportFileTest, ALockedReportGivesTheNextFreeName) {
    std::string locked = ReportPath("Board (Netlist).txt");
    ScratchFolder::WriteFile(locked, "held by a viewer");
    ScratchFolder::WriteFile(ReportPath("Board (Netlist)_1.txt"), "older");
    CFile viewer;
    ASSERT_TRUE(viewer.Open(CString(locked), CFile::modeRead | CFile::shareDenyWrite));
    CFile secondViewer;
    ASSERT_TRUE(secondViewer.Open(CString(ReportPath("Board (Netlist)_1.txt")), CFile::modeRead | CFile::shareDenyWrite));

    CReportFile report(m_board.Get(), "Netlist");
    ASSERT_TRUE(report.Open(false));
    EXPECT_EQ(report.GetName().str(), ReportPath("Board (Netlist)_2.txt"));
    report.Write("new");
    report.Close(false);
    EXPECT_EQ(ScratchFolder::ReadFile(ReportPath("Board (Netlist)_2.txt")), "new");
    EXPECT_EQ(ScratchFolder::ReadFile(locked), "held by a viewer");
}

// A plain file stands where the path needs a folder, so "plain/sub/result" cannot be opened. With
// the last argument true the failure is only recorded in CAppError; with false it is shown as a
// message.
TEST_F(ReportFileTest, FailedOpenIsRecordedSilentlyOrShown) {
    ScratchFolder::WriteFile(m_folder / "plain", "a file, not a folder");
    CString blocked(m_folder / "plain/sub/result");
    MessageCapture messages;
    // The last error is static, so it is cleared here. Otherwise a code left by another test could
    // satisfy the check below.
    CAppError::ClearLastError();

    CReportFile silent(m_board.Get(), "Check");
    EXPECT_FALSE(silent.Open(blocked, true, true));
    EXPECT_FALSE(silent.IsOpen());
    EXPECT_TRUE(messages.Texts().empty());
    EXPECT_EQ(CAppError::m_LastError, static_cast<UINT>(IDS_REPORT_OPEN_FAILED));
    EXPECT_EQ(CAppError::GetLastErrorText().str(), "Failed to open file '" + blocked.str() + ".txt'.");
    silent.Write("ignored");

    CReportFile shown(m_board.Get(), "Check");
    EXPECT_FALSE(shown.Open(blocked, true, false));
    // Exactly one message is expected, which also proves that the silent attempt added none.
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Failed to open file '" + blocked.str() + ".txt'."}));
}

// A path without an extension gets ".txt", and another extension stays unless the report is
// temporary. A path ending in a slash is a folder, and the file is then named after the title,
// with the colon of "Title: A" turned into an underscore. A relative path goes below the folder
// from the settings.
TEST_F(ReportFileTest, GivenPaths) {
    struct PathCase {
        std::string given;
        bool temporary;
        std::string expected;
    };
    const PathCase cases[] = {
        {m_folder / "out/log", false, m_folder / "out/log.txt"},
        {m_folder / "out/log.lst", false, m_folder / "out/log.lst"},
        {m_folder / "out/log.lst", true, m_folder / "out/log.txt"},
        {m_folder / "out/", false, m_folder / "out/Title_ A.txt"},
        {"relative.txt", false, ReportPath("relative.txt")},
    };
    for (const PathCase& c : cases) {
        CReportFile report(m_board.Get(), "Title: A", c.temporary);
        ASSERT_TRUE(report.Open(CString(c.given), false, true)) << c.given;
        EXPECT_EQ(report.GetName().str(), c.expected);
        report.Close(false);
        EXPECT_TRUE(fs::exists(c.expected)) << c.expected;
    }
}

TEST_F(ReportFileTest, AppendKeepsWhatTheFileHolds) {
    std::string path = m_folder / "log.txt";
    ScratchFolder::WriteFile(path, "first run\n");
    CReportFile report(m_board.Get(), CString(), false);
    ASSERT_TRUE(report.Append(CString(path), false));
    report.Write("second run\n");
    report.Close(false);
    EXPECT_EQ(ScratchFolder::ReadFile(path), "first run\nsecond run\n");
}

// StartReportBody sends later writes to a side file beside the report, and EndReportBody sends
// them back to the report. ReportBody copies the side file in at the current end and deletes it.
// So A and C are in the report before B arrives, which gives "ACB".
TEST_F(ReportFileTest, BodyIsCopiedInWhereTheReportAsksForIt) {
    CReportFile report(m_board.Get(), "Body");
    ASSERT_TRUE(report.Open(false));
    report.Write("A");
    ASSERT_TRUE(report.StartReportBody(true));
    report.Write("B");
    EXPECT_TRUE(fs::exists(report.GetName().str() + "TEMPREPORTBODY"));
    report.EndReportBody();
    report.Write("C");
    report.ReportBody();
    EXPECT_FALSE(fs::exists(report.GetName().str() + "TEMPREPORTBODY"));
    report.Close(false);
    EXPECT_EQ(ScratchFolder::ReadFile(report.GetName().str()), "ACB");
}

// The footer of a report left in body mode still reaches the report.
TEST_F(ReportFileTest, RemoveAndTheDestructor) {
    // Kept outside the block because the report object is gone by the time its file is read.
    std::string name;
    {
        CReportFile report(m_board.Get(), "Temp", true);
        ASSERT_TRUE(report.Open(false));
        report.Write("scratch");
        // Remove deletes the file but leaves the object usable: the next Open takes the same name,
        // and "scratch" is not in the final text.
        report.Remove();
        EXPECT_FALSE(fs::exists(report.GetName().str()));
        ASSERT_TRUE(report.Open(false));
        report.Write("kept");
        // The body is left open on purpose. The destructor at the end of the block has to put the
        // footer in the report itself and clear away the side file, and "lost body" is dropped.
        ASSERT_TRUE(report.StartReportBody(false));
        report.Write("lost body");
        name = report.GetName().str();
    }
    EXPECT_EQ(ScratchFolder::ReadFile(name), WithFooter("kept"));
    EXPECT_EQ(FolderEntries(m_folder / "reports"), (std::vector<std::string>{"Board (Temp).txt"}));
}

TEST_F(ReportFileTest, ViewShowsTheClosedReport) {
    std::vector<std::string> shown;
    auto previous = SetTextViewer([&](const CString& path) {
        shown.push_back(ScratchFolder::ReadFile(path.str()));
        return true;
    });
    CReportFile report(m_board.Get(), "Shown");
    ASSERT_TRUE(report.Open(false));
    report.Write("x");
    EXPECT_TRUE(report.View());
    EXPECT_FALSE(report.IsOpen());
    EXPECT_EQ(shown, (std::vector<std::string>{WithFooter("x")}));
    SetTextViewer(std::move(previous));
}

TEST_F(ReportFileTest, LibraryReportsUseTheLibrarySettingsAndName) {
    // Both values must be stored before Open, which makes the missing library settings out of
    // them. The report then lands beside the library file, named after the library and not after a
    // design.
    CAppRegistry("Reports").SetValue("LibraryReportsToLibDirectory", true);
    CAppRegistry("Reports").SetValue("FolderType", static_cast<int>(CAppFolder::eDesignFolder));
    DesignFixture<CPartDesign, CPartDocument> part;
    part.Path(m_folder / "libs/Resistors.lib");
    part->SetFromLibrary(true);
    CReportFile report(part.Get(), "Check");
    ASSERT_TRUE(report.Open(false));
    EXPECT_EQ(report.GetName().str(), m_folder / "libs/Resistors (Check).txt");
}

// The folder "out" is taken relative to the design's folder, and the given name replaces the
// title. In the second part there is no design, so the folder of the given base file serves
// instead, and the empty name and extension fall back to the name template and ".txt".
TEST_F(ReportFileTest, ChosenFolderFileNameAndExtension) {
    DesignFixture<> board;
    board.Path(m_folder / "designs/Board.pcb");
    CReportFile report(board.Get(), "Ignored");
    report.UseSpecificReportFileDetails(true, "out", "Fixed", ".lst", "");
    ASSERT_TRUE(report.Open(false));
    EXPECT_EQ(report.GetName().str(), m_folder / "designs/out/Fixed.lst");
    report.Close(false);

    CReportFile other(nullptr, "T");
    other.UseSpecificReportFileDetails(true, "sub", "", "", CString(m_folder / "base/file.txt"));
    ASSERT_TRUE(other.Open(false));
    // Without a design the library template applies, with an empty library name.
    EXPECT_EQ(other.GetName().str(), m_folder / "base/sub/ (T).txt");
}

TEST_F(ReportFileTest, HandleErrorNamesTheReport) {
    MessageCapture messages;
    CReportFile report(m_board.Get(), "Netlist");
    ASSERT_TRUE(report.Open(false));
    // The cause, a full disk, does not show in the message; only the path of the report does.
    report.HandleError(new CFileException(CFileException::diskFull, 28, report.GetName()));
    EXPECT_EQ(messages.Texts(),
              (std::vector<std::string>{"An error occurred whilst trying to write to file '" + report.GetName().str() + "'."}));
}

} // namespace
