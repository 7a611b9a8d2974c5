#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/reports/CReportFile.h"
#include "platform/mfc/TypedPtrCollections.h"

// A report with structure: sections with anchors and headings, paragraphs,
// rulers and tables whose rows are collected and laid out at the end. The
// same calls write HTML (with the user's style sheet) or plain text. In HTML
// every text the caller gives is escaped, so design texts show as written
// and can never become markup.
class FENMARCH_API CReportWriter : public CReportFile {
public:
    CReportWriter(CDesign* design, const CString& title, bool html, UINT extensionId);
    CReportWriter(CDesign* design, UINT titleId, bool html, UINT extensionId);
    ~CReportWriter() override;

    bool Open(bool writeHeader = true);
    bool Open(const CString& path, bool writeHeader = true);
    void Close(bool writeFooter = true);
    bool View();

    // Content.
    void Write(const CString& text, const CString& link = CString());
    void Write(UINT stringId, const CString& link = CString());
    void WriteInt(int value);
    void WriteFileTimeFor(const CString& path);
    void Newline();
    void StartPara();
    void EndPara();
    void Ruler();
    void StartSection(const CString& anchor, const CString& text);
    void StartSection(const CString& anchor, UINT stringId);
    void SubHeading(const CString& anchor, const CString& text);
    void SubHeading(const CString& anchor, UINT stringId);
    void EndSection();

    // Tables.
    void StartTable(int columns, bool rightAligned, bool header);
    void TableText(const CString& text);
    void EndRow();
    void EndTable(bool sorted);
    void WriteTableRow(CStringArray* row, int index);
    void TablesIndented(bool indented = true) { m_indented = indented; }

    bool IsHtml() const { return m_html; }

    static const char* m_FontFamily;
    static const char* m_FontSize;

private:
    void WriteMarkup(const CString& markup);
    void AddCell(const CString& cell);
    void Heading(const CString& anchor, const CString& text, int level);
    void BeginHtml(bool writeHeader);
    void WriteStyleSheet();
    bool CopyStyleSheet(const CString& path);
    void WriteDesignHeader();
    void EndHtmlTable(bool sorted);
    void EndTextTable(bool sorted);
    void FreeRows();

    bool m_html;
    bool m_indented = false;
    CTypedPtrArray<CPtrArray, CStringArray*> m_rows;
    int m_columns = 0;
    int m_currentColumn = 0;
    bool m_header = false;
    bool m_rightAligned = false;
};
