/*
 * Builds a structured report as HTML or plain text from one set of calls, with m_html choosing the
 * form at each step. Opening an HTML report writes the head, style sheet and title before the
 * caller's content, and closing adds the end tags. Text goes straight to the file unless a table
 * is open. Between StartTable and EndTable, texts become cells in m_rows and reach the file only
 * when EndTable lays them out. Headings, rulers and line breaks skip the cells, so inside a table
 * they would land in front of it.
 */
#include "designbasics/reports/CReportWriter.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/reports/ReportText.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/StringTable.h"
#include "platform/mfc/Win32.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CSortedStringList.h"
#include "platform/wistram/HostShell.h"

#include <algorithm>
#include <vector>

using report_text::EscapeHtml;

const char* CReportWriter::m_FontFamily = "Verdana,Tahoma,Arial,Times";
const char* CReportWriter::m_FontSize = "9pt";

namespace {

constexpr const char* kLongDateTime = "%A, %B %d, %Y  %H:%M";
constexpr int kRulerWidth = 80;

// HTML wins over extensionId, and for plain text an id of 0 means .txt.
CString ExtensionFor(bool html, UINT extensionId) {
    if (html) return ".htm";
    if (extensionId != 0) return LoadStringResource(extensionId);
    return ".txt";
}

CString TrimmedRight(CString text) {
    return text.TrimRight(" ");
}

} // namespace

CReportWriter::CReportWriter(CDesign* design, const CString& title, bool html, UINT extensionId)
    : CReportFile(design, title, false), m_html(html) {
    SetExtension(ExtensionFor(html, extensionId));
}

CReportWriter::CReportWriter(CDesign* design, UINT titleId, bool html, UINT extensionId)
    : CReportFile(design, titleId, 0), m_html(html) {
    SetExtension(ExtensionFor(html, extensionId));
}

// An exception must not leave a destructor, so a failed close ends in HandleError. FreeRows then
// releases the rows of a table that never reached EndTable.
CReportWriter::~CReportWriter() {
    try {
        Close(true);
    } catch (CException* e) {
        HandleError(e);
    }
    FreeRows();
}

bool CReportWriter::Open(bool writeHeader) {
    if (!m_html) return CReportFile::Open(writeHeader);
    // The base header is turned off because anything written here would stand ahead of the HTML
    // head. BeginHtml writes the design header inside the body instead.
    if (!CReportFile::Open(false)) return false;
    BeginHtml(writeHeader);
    return true;
}

bool CReportWriter::Open(const CString& path, bool writeHeader) {
    if (!m_html) return CReportFile::Open(path, writeHeader);
    CFilePath htmlPath(path);
    htmlPath.SetExtension(".htm");
    if (!CReportFile::Open(htmlPath.GetPath(), false)) return false;
    BeginHtml(writeHeader);
    return true;
}

void CReportWriter::Close(bool writeFooter) {
    if (!m_html) {
        CReportFile::Close(writeFooter);
        return;
    }
    // Lets the destructor call Close again after View or the caller has closed the report, without
    // writing the end tags twice.
    if (!IsOpen()) return;
    try {
        CReportFile::Write("</body></html>\n");
    } catch (CException*) {
        // The file is closed even when the end tags cannot be written, and the exception still
        // reaches the caller.
        CReportFile::Close(false);
        throw;
    }
    CReportFile::Close(false);
}

bool CReportWriter::View() {
    if (!m_html) return CReportFile::View();
    Close(true);
    Sleep(500);
    return CWebAccess::StartBrowser(GetName(), "");
}

// Takes text that is already escaped or is markup itself. A column count above zero means a table
// is open, and the text becomes its next cell.
void CReportWriter::WriteMarkup(const CString& markup) {
    if (m_columns > 0)
        AddCell(markup);
    else
        CReportFile::Write(markup);
}

// The link names an anchor in the same report and is dropped in plain text. It is escaped just as
// Heading escapes the anchor, so the two still match when the name holds a quote or ampersand.
void CReportWriter::Write(const CString& text, const CString& link) {
    if (!m_html) {
        WriteMarkup(text);
        return;
    }
    if (link.IsEmpty())
        WriteMarkup(EscapeHtml(text));
    else
        WriteMarkup(CString::Formatted("<a href=\"#%s\">%s</a>", EscapeHtml(link), EscapeHtml(text)));
}

void CReportWriter::Write(UINT stringId, const CString& link) {
    Write(LoadStringResource(stringId), link);
}

void CReportWriter::WriteInt(int value) {
    Write(CString::Formatted("%d", value));
}

void CReportWriter::WriteFileTimeFor(const CString& path) {
    CFileStatus status;
    // A file whose status cannot be read gives an empty text. In a table that still fills one
    // cell, so later cells keep their columns.
    Write(CFile::GetStatus(path, status) ? status.m_mtime.Format(kLongDateTime) : CString());
}

void CReportWriter::Newline() {
    CReportFile::Write(m_html ? "<br/>" : "\n");
}

void CReportWriter::StartPara() {
    WriteMarkup("<p>");
}

void CReportWriter::EndPara() {
    if (m_html) CReportFile::Write("</p>");
    CReportFile::Write("\n");
}

void CReportWriter::Ruler() {
    CReportFile::Write(m_html ? CString("<hr>") : CString('-', kRulerWidth) + "\n");
}

// In HTML the anchor is written even for an empty text, which is how BeginHtml marks the top of
// the page without a visible heading. Plain text uses neither anchor nor level.
void CReportWriter::Heading(const CString& anchor, const CString& text, int level) {
    if (m_html) {
        CReportFile::Write("<a name=\"" + EscapeHtml(anchor) + "\"></a>");
        if (!text.IsEmpty()) CReportFile::Write(CString::Formatted("<h%d>%s</h%d>\n", level, EscapeHtml(text), level));
        return;
    }
    if (text.IsEmpty()) return;
    CReportFile::Write("\n" + text + "\n" + report_text::Dashes(text) + "\n\n");
}

void CReportWriter::StartSection(const CString& anchor, const CString& text) {
    CString heading = text;
    if (!m_html) heading.MakeUpper();
    Heading(anchor, heading, 2);
}

void CReportWriter::StartSection(const CString& anchor, UINT stringId) {
    StartSection(anchor, LoadStringResource(stringId));
}

void CReportWriter::SubHeading(const CString& anchor, const CString& text) {
    Heading(anchor, text, 3);
}

void CReportWriter::SubHeading(const CString& anchor, UINT stringId) {
    SubHeading(anchor, LoadStringResource(stringId));
}

void CReportWriter::EndSection() {
    if (!m_html) {
        CReportFile::Write("\n");
        return;
    }
    // The link leads to the $$TOP anchor that BeginHtml writes, so both names must change
    // together.
    CReportFile::Write("<table width=\"100%\"><tr><td align=\"right\"><a class=\"totop\" href=\"#$$TOP\">" +
                       EscapeHtml(LoadStringResource(IDS_REPORT_BACK_TO_TOP)) + "</a></td></tr></table>\n");
}

void CReportWriter::BeginHtml(bool writeHeader) {
    CReportFile::Write("<html>\n");
    CReportFile::Write("<head>\n");
    // The report is UTF-8 whatever the reader's own code page.
    CReportFile::Write("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n");
    if (!GetTitle().IsEmpty()) CReportFile::Write("<title>" + EscapeHtml(GetTitle()) + "</title>\n");
    CReportFile::Write("<style>\n");
    WriteStyleSheet();
    CReportFile::Write("</style>\n");
    CReportFile::Write("</head>\n");
    CReportFile::Write("<body>\n");
    Heading("$$TOP", CString(), 2);
    Heading("TITLE", GetTitle(), 2);
    if (writeHeader) WriteDesignHeader();
}

bool CReportWriter::CopyStyleSheet(const CString& path) {
    CStdioFile sheet;
    if (!sheet.Open(path, CFile::modeRead | CFile::typeText | CFile::shareDenyNone)) return false;
    for (CString line; sheet.ReadString(line);) CReportFile::Write(line + "\n");
    return true;
}

// Tries the sheet named after the title, then Reports.css in the same folder, and writes the
// built-in rules only when neither can be opened.
void CReportWriter::WriteStyleSheet() {
    CString folder;
    CAppRegistry("ReportManager").GetValue("TemplateFolder", folder);
    if (!folder.IsEmpty()) {
        CFilePath sheet;
        sheet.SetDirectory(folder);
        if (!GetTitle().IsEmpty()) {
            // The title only names a file inside the template folder.
            sheet.SetFileName(CFilePath::Clean(GetTitle()));
            sheet.SetExtension(".css");
            if (CopyStyleSheet(sheet.GetPath())) return;
        }
        sheet.SetFileName("Reports");
        sheet.SetExtension(".css");
        if (CopyStyleSheet(sheet.GetPath())) return;
    }
    // A percent of 0 stands for m_FontSize and a null colour for #404040. So h2 gets 120% in
    // #404040, while a gets m_FontSize in #0000FF.
    struct Rule {
        const char* selector;
        int percent;
        const char* colour;
    };
    const Rule rules[] = {
        {"body", 0, nullptr}, {"p", 0, nullptr},   {"a", 0, "#0000FF"},
        {"td", 0, nullptr},   {"h2", 120, nullptr}, {"h3", 100, nullptr},
    };
    for (const Rule& rule : rules) {
        CString size = rule.percent ? CString::Formatted("%d%%", rule.percent) : CString(m_FontSize);
        CReportFile::Write(CString("  ") + rule.selector + " { font-family:" + m_FontFamily + "; font-size:" + size +
                           "; color:" + (rule.colour ? rule.colour : "#404040") + "; }\n");
    }
    CReportFile::Write("  .totop { font-style:italic; color:#808080; }\n");
    CReportFile::Write("  a:hover { color:#FF0000; }\n");
    CReportFile::Write("  table { padding-left:10pt; }\n");
}

// Each label is followed by its value, and the two columns rely on that pairing: one Write too
// many or too few would shift all later cells.
void CReportWriter::WriteDesignHeader() {
    StartTable(2, false, false);
    Write(IDS_REPORT_WRITTEN);
    Write(CTime::GetCurrentTime().Format(kLongDateTime));
    if (CDesign* design = GetDesign()) {
        Write(IDS_REPORT_DESIGN_PATH);
        Write(GetDocumentPath());
        if (CDesignDocument* document = design->GetDocument()) {
            const CSummaryInfo& info = document->GetSummaryInfo();
            Write(IDS_REPORT_DESIGN_TITLE);
            Write(info.GetTitle());
            Write(IDS_REPORT_CREATED);
            Write(info.GetCreateDate());
            Write(IDS_REPORT_LAST_SAVED);
            Write(info.GetLastSaveDate(true, true));
            Write(IDS_REPORT_EDITING_TIME);
            Write(info.GetEditTime());
        }
        Write(IDS_REPORT_UNITS);
        Write(CString::Formatted(LoadStringResource(IDS_REPORT_UNITS_VALUE).GetString(), design->GetUnitName(),
                                 design->GetUnitPrecision()));
    }
    EndTable(false);
}

// Rows left from a table that was not ended are discarded. A negative count becomes 0, which
// leaves no table open, so cells go straight to the file.
void CReportWriter::StartTable(int columns, bool rightAligned, bool header) {
    FreeRows();
    m_columns = std::max(columns, 0);
    m_rightAligned = rightAligned;
    m_header = header;
    m_currentColumn = 0;
}

void CReportWriter::TableText(const CString& text) {
    AddCell(m_html ? EscapeHtml(text) : text);
}

// Starts a new row whenever the column is 0. With 3 columns, the third cell moves the column from
// 2 to (2 + 1) % 3 = 0, so the fourth opens the next row. EndRow is needed only to cut a row
// short; after a full row it changes nothing.
void CReportWriter::AddCell(const CString& cell) {
    if (m_columns <= 0) {
        CReportFile::Write(cell);
        return;
    }
    if (m_currentColumn == 0) {
        auto* row = new CStringArray;
        row->SetSize(m_columns);
        m_rows.Add(row);
    }
    m_rows[m_rows.GetUpperBound()]->SetAt(m_currentColumn, cell);
    m_currentColumn = (m_currentColumn + 1) % m_columns;
}

void CReportWriter::EndRow() {
    // The row already holds empty cells behind the last one written.
    m_currentColumn = 0;
}

// A table without rows writes nothing, not even the table tags. Setting the column count to 0
// sends later text straight to the file again.
void CReportWriter::EndTable(bool sorted) {
    if (m_columns > 0 && m_rows.GetSize() > 0) {
        if (m_html)
            EndHtmlTable(sorted);
        else
            EndTextTable(sorted);
    }
    m_columns = 0;
    m_currentColumn = 0;
    FreeRows();
}

void CReportWriter::EndHtmlTable(bool sorted) {
    m_columns = 0;
    CReportFile::Write("<table cellpadding=\"0\" cellspacing=\"3\">\n");
    int first = 0;
    if (sorted && m_header) {
        WriteTableRow(m_rows[0], 0);
        first = 1;
    }
    if (!sorted) {
        for (int i = 0; i < m_rows.GetSize(); ++i) WriteTableRow(m_rows[i], i);
    } else {
        // The key joins the cells with blanks and ends in the row number, which leads back to the
        // row and keeps equal rows apart. Cells R1 and 10k in row 4 give "R1 10k ###4".
        CSortedStringList keys;
        for (int i = first; i < m_rows.GetSize(); ++i) {
            CString key;
            const CStringArray* row = m_rows[i];
            for (int c = 0; c < row->GetSize(); ++c) key += row->GetAt(c) + " ";
            keys.Add(TrimmedRight(key + "###" + CString(std::to_string(i))));
        }
        POSITION pos;
        for (const CString* key = keys.FirstString(pos); key; key = keys.NextString(pos)) {
            // Searching from the end finds the added marker even if a cell holds ### itself. In
            // the example the marker is at 7, and Mid(10) yields 4.
            int marker = key->str().rfind("###");
            int index = std::stoi(key->Mid(marker + 3).str());
            WriteTableRow(m_rows[index], index);
        }
    }
    CReportFile::Write("</table>\n");
}

// The index is the row's place as collected, not in the output, because index 0 marks the header.
// Cells are not escaped here, since Write and TableText have done it. The first column is never
// right-aligned.
void CReportWriter::WriteTableRow(CStringArray* row, int index) {
    bool header = m_header && index == 0;
    CString line = "  <tr>";
    for (int c = 0; c < row->GetSize(); ++c) {
        line += "<td";
        if (c > 0 && m_rightAligned) line += " align=\"right\"";
        line += ">";
        if (header) line += "<b>";
        line += row->GetAt(c);
        if (header) line += "</b>";
        line += "&nbsp;&nbsp;&nbsp;</td>";
    }
    line += "</tr>\n";
    if (header) line.AppendFormat("<tr><td colspan=\"%d\" height=\"1\"><hr size=\"1\"></td></tr>\n", row->GetSize());
    CReportFile::Write(line);
}

void CReportWriter::EndTextTable(bool sorted) {
    // Widths count characters, not bytes, so accented letters do not push columns apart. They must
    // be sized before m_columns is cleared below.
    std::vector<int> widths(static_cast<std::size_t>(m_columns), 0);
    for (int i = 0; i < m_rows.GetSize(); ++i)
        for (int c = 0; c < m_rows[i]->GetSize() && c < m_columns; ++c)
            widths[static_cast<std::size_t>(c)] =
                std::max(widths[static_cast<std::size_t>(c)], report_text::DisplayWidth(m_rows[i]->GetAt(c)));
    m_columns = 0;

    CString indent = m_indented ? "    " : "";
    CSortedStringList lines;
    for (int i = 0; i < m_rows.GetSize(); ++i) {
        const CStringArray* row = m_rows[i];
        CString line;
        for (int c = 0; c < row->GetSize(); ++c) {
            int width = widths[static_cast<std::size_t>(c)];
            bool right = c > 0 && m_rightAligned;
            line += (right ? report_text::PadLeft(row->GetAt(c), width) : report_text::PadRight(row->GetAt(c), width)) + "  ";
        }
        line = TrimmedRight(line);
        bool header = m_header && i == 0;
        // Sorting works on the finished lines. The header is row 0 and goes out at once, ahead of
        // the lines held back here. The indent is added on output and takes no part in the order.
        if (sorted && !header) {
            lines.Add(line);
            continue;
        }
        CReportFile::Write(indent + line + "\n");
        if (header) CReportFile::Write(indent + CString('-', report_text::DisplayWidth(line)) + "\n");
    }
    POSITION pos;
    for (const CString* line = lines.FirstString(pos); line; line = lines.NextString(pos))
        CReportFile::Write(indent + *line + "\n");
}

// m_rows owns its rows, and RemoveAll drops just the pointers, so each row is deleted first.
void CReportWriter::FreeRows() {
    for (int i = 0; i < m_rows.GetSize(); ++i) delete m_rows[i];
    m_rows.RemoveAll();
}
