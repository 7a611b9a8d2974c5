/*
 * Checks the text and HTML output of CReportWriter by reading back whole files. WriteReport opens
 * a writer in a scratch folder, lets the test's lambda fill it, closes it and returns the content.
 * The text tests compare exact column layout, and the HTML tests compare with a golden file,
 * search for escaped text and run xmllint. xmllint must therefore be installed, and the build must
 * define TEST_DATA_DIR.
 */
#include "DesignFixture.h"
#include "designbasics/reports/CReportWriter.h"
#include "platform/testing/TestSandbox.h"
#include "platform/wistram/CRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Writes a report with the given calls and returns what the file holds.
template <typename Body>
std::string WriteReport(CDesign* design, const char* title, bool html, bool header, Body body) {
    ScratchFolder folder;
    CReportWriter writer(design, title, html, 0);
    // EXPECT is used because the ASSERT macros return without a value, which a function returning
    // a string does not allow.
    EXPECT_TRUE(writer.Open(CString(folder / "report"), header));
    body(writer);
    // Must come before the read, since the footer is written here.
    writer.Close(true);
    return ScratchFolder::ReadFile(writer.GetName().str());
}

std::string TextOf(std::string output) {
    // Leave out the text footer.
    auto footer = output.rfind("\n                ----");
    return footer == std::string::npos ? output : output.substr(0, footer);
}

// Each column is as wide as its longest cell, with two spaces between columns. "1" is pushed right
// below the width of "22", which gives five spaces after "a".
TEST(CReportWriterText, TableColumnsAlign) {
    std::string out = WriteReport(nullptr, "", false, false, [](CReportWriter& w) {
        w.StartTable(2, true, false);
        w.TableText("a");
        w.TableText("1");
        w.TableText("bbb");
        w.TableText("22");
        w.EndTable(false);
    });
    EXPECT_EQ(TextOf(out), "a     1\nbbb  22\n");
}

// The rows are sorted without regard to case, c1 before R2, while the header stays on top. Widths
// count characters and not bytes, so the accented letter does not shift its row. The rule is as
// long as the header, 17 dashes, and empty cells at the end of a row leave no blanks.
TEST(CReportWriterText, HeaderSortedIndentedAndShortRows) {
    std::string out = WriteReport(nullptr, "", false, false, [](CReportWriter& w) {
        w.TablesIndented();
        w.StartTable(3, false, true);
        for (const char* cell : {"Name", "Value", "Note"}) w.Write(cell);
        for (const char* cell : {"R2", "10k", "x"}) w.Write(cell);
        w.Write("c1");
        // Cells fall into rows by count, so the short row has to be ended here or the next cells
        // would fill its open columns.
        w.EndRow();
        for (const char* cell : {"R\u00E9f", "1\u03A9", ""}) w.Write(cell);
        w.EndTable(true);
    });
    EXPECT_EQ(TextOf(out),
              "    Name  Value  Note\n"
              "    -----------------\n"
              "    c1\n"
              "    R2    10k    x\n"
              "    R\u00E9f   1\u03A9\n");
}

TEST(CReportWriterText, SectionsAndTextDuringATable) {
    std::string out = WriteReport(nullptr, "", false, false, [](CReportWriter& w) {
        w.StartSection("S1", "Parts");
        w.StartTable(1, false, false);
        w.Write("inside");
        // Cells are held back until EndTable, but this line break goes straight to the report, so
        // it appears before "inside".
        w.Newline();
        w.EndTable(false);
        // No table is open any more, so this call must add nothing, and neither must the table
        // without rows that follows.
        w.EndTable(false);
        w.StartTable(2, false, false);
        w.EndTable(true);
        w.SubHeading("S2", "Sub");
        w.Ruler();
        w.EndSection();
    });
    EXPECT_EQ(TextOf(out), "\nPARTS\n-----\n\n\ninside\n\nSub\n---\n\n" + std::string(80, '-') + "\n\n");
}

class CReportWriterHtml : public ::testing::Test {
protected:
    void SetUp() override {
        // This key names the folder of the style sheets, so a value left over would change the
        // HTML that is compared with the golden file.
        CAppRegistry("ReportManager").DeleteKey();
        m_board.Path("/designs/Board.pcb").Summary("Main board");
        m_board->SetUnits("mm", 3);
    }
    void TearDown() override { CAppRegistry("ReportManager").DeleteKey(); }

    DesignFixture<> m_board;
};

TEST_F(CReportWriterHtml, MatchesTheGoldenReport) {
    std::string out = WriteReport(m_board.Get(), "Parts List", true, true, [](CReportWriter& w) {
        w.StartSection("parts", "Parts");
        w.StartPara();
        w.Write("Total: ");
        w.WriteInt(3);
        w.EndPara();
        w.StartTable(2, true, true);
        w.Write("Part");
        w.Write("Count");
        w.Write("R 10k", "r10k");
        w.Write("2");
        w.Write("C 100n");
        w.Write("1");
        w.EndTable(true);
        w.Newline();
        w.Ruler();
        w.EndSection();
    });
    std::string goldenPath = std::string(TEST_DATA_DIR) + "/writer_parts.htm";
    // PCB_UPDATE_GOLDEN=1 rewrites the golden file after a deliberate change.
    if (std::getenv("PCB_UPDATE_GOLDEN")) ScratchFolder::WriteFile(goldenPath, out);
    // When the golden file has just been rewritten, this compares the output with itself and
    // passes.
    EXPECT_EQ(out, ScratchFolder::ReadFile(goldenPath));
}

// The same markup goes in as title, heading, section name, cell and plain text, and each place
// must escape it. The path already holds "&amp;", which has to be escaped again to "&amp;amp;" to
// read as it was given.
TEST_F(CReportWriterHtml, HostileDesignTextsAreEscapedAndTheHtmlParses) {
    const char* hostile = "<script>alert('x')</script> & \"q\"";
    m_board.Path("/designs/<b>&amp;.pcb");
    ScratchFolder folder;
    CReportWriter writer(m_board.Get(), hostile, true, 0);
    ASSERT_TRUE(writer.Open(CString(folder / "hostile.txt"), true));
    // An HTML report replaces the given ".txt" with ".htm".
    EXPECT_EQ(writer.GetName().str(), folder / "hostile.htm");
    writer.StartSection(hostile, hostile);
    writer.Write(hostile, "\"><script>");
    writer.StartTable(2, false, true);
    writer.TableText(hostile);
    writer.Write("</td></tr></table>");
    writer.EndTable(false);
    writer.SubHeading("a", hostile);
    writer.EndSection();
    writer.Close(true);

    std::string out = ScratchFolder::ReadFile(writer.GetName().str());
    EXPECT_EQ(out.find("<script"), std::string::npos);
    EXPECT_EQ(out.find("<b>&amp;"), std::string::npos);
    EXPECT_NE(out.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"), std::string::npos);
    EXPECT_NE(out.find("/designs/&lt;b&gt;&amp;amp;.pcb"), std::string::npos);

    std::string errors = folder / "xmllint.err";
    std::string command = "xmllint --html --noout '" + writer.GetName().str() + "' 2> '" + errors + "'";
    // Both the exit code and the error output are checked, so a mere complaint of the parser also
    // fails the test.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(ScratchFolder::ReadFile(errors), "");
}

// The title, cleaned for use as a file name, picks its own sheet: "Drill/Table" finds
// Drill_Table.css. Other titles and an empty one fall back to Reports.css, whose Windows line ends
// come out as plain ones.
TEST_F(CReportWriterHtml, StyleSheetOfTheTitleThenTheCommonOne) {
    ScratchFolder templates;
    CAppRegistry("ReportManager").SetValue("TemplateFolder", CString(templates.Path().string()));
    ScratchFolder::WriteFile(templates / "Reports.css", "p { color:red; }\r\n");
    ScratchFolder::WriteFile(templates / "Drill_Table.css", "td { color:blue; }\n");

    auto styleOf = [](const char* title) {
        std::string out = WriteReport(nullptr, title, true, false, [](CReportWriter&) {});
        // Skips the eight characters of the tag and its line break.
        auto start = out.find("<style>\n") + 8;
        return out.substr(start, out.find("</style>") - start);
    };
    EXPECT_EQ(styleOf("Drill/Table"), "td { color:blue; }\n");
    EXPECT_EQ(styleOf("Other"), "p { color:red; }\n");
    EXPECT_EQ(styleOf(""), "p { color:red; }\n");
}

TEST_F(CReportWriterHtml, NothingForAnEmptyTableAndAnEmptyTimeForAMissingFile) {
    std::string out = WriteReport(nullptr, "", true, false, [](CReportWriter& w) {
        w.EndTable(false);
        w.StartTable(3, false, true);
        w.EndTable(false);
        w.StartTable(1, false, false);
        w.WriteFileTimeFor("/no/such/file");
        w.EndTable(false);
    });
    // The first and the last match are the same, so at most one table was written; the next check
    // shows that it is there, with blanks in place of the file time.
    EXPECT_EQ(out.find("<table cellpadding"), out.rfind("<table cellpadding"));
    EXPECT_NE(out.find("<tr><td>&nbsp;&nbsp;&nbsp;</td></tr>"), std::string::npos);
}

} // namespace
