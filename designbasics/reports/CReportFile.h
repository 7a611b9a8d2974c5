#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/reports/ReportSettings.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CDesign;

// The plain-text report of a design or a library: a header block, the text
// the caller writes, and a footer line. It is named and placed by the user's
// report settings; when a file of that name is in use elsewhere, the next
// free name is taken. Writes on a report that is not open do nothing.
//
// The text is written to a temporary file beside the report, which replaces
// the report when it is closed, so a failed run never leaves half a report
// in place of the last good one.
class FENMARCH_API CReportFile {
public:
    CReportFile(CDesign* design, UINT titleId, UINT unused);
    CReportFile(CDesign* design, const CString& title, bool temporary = false);
    virtual ~CReportFile();
    CReportFile(const CReportFile&) = delete;
    CReportFile& operator=(const CReportFile&) = delete;

    // Settings.
    void SetTitle(const CString& title) { m_title = title; }
    void SetTitle(UINT command);
    void SetReportGroup(const CString& group) { m_group = group; }
    void SetReportGroup(UINT command);
    void SetExtension(const CString& extension) { m_extension = extension; }
    void SetExtension(UINT stringId);
    void SetWantVariantInHeader(bool want) { m_wantVariantInHeader = want; }
    void UseFolder(const CString& folder) { m_folder = folder; }
    void UseFileName(const CString& fileName) { m_fileName = fileName; }
    void UseTempFile() { m_temporary = true; }
    void UseSpecificReportFileDetails(bool useFolder, CString folder, CString fileName, CString extension,
                                      CString basePath);

    // Opening: a new file named by the settings, or at the given path; the
    // Append forms keep what the file holds and write behind it.
    bool Open(bool writeHeader = true);
    bool Append(bool writeHeader = true);
    bool Open(const CString& path, bool writeHeader = true, bool silent = false);
    bool Append(const CString& path, bool writeHeader = true);

    // Writing.
    void Write(const CString& text);
    // The message of a string id with its %1 .. inserts.
    template <typename... Inserts>
    void Write(UINT stringId, const Inserts&... inserts) {
        WriteMessage(stringId, {CString(inserts)...});
    }
    void Newline();
    void Underline(const CString& text);
    void WriteTitle(UINT command);
    void WriteHeader();
    void WriteFooter();

    // Body mode: writes go to a body file beside the report until the body
    // is ended; ReportBody then copies it into the report.
    bool StartReportBody(bool createOnFirstWrite);
    void EndReportBody();
    void ReportBody();
    CStdioFile* GetReportBodyFile() { return m_bodyFile.get(); }

    // Ending.
    void Close(bool writeFooter = true);
    void Remove();
    bool View();
    void HandleError(CException* error);

    bool IsOpen() const { return m_open; }
    const CString& GetName() const { return m_name; }
    CStdioFile& GetReportFile() { return m_reportFile; }
    const CString& GetTitle() const { return m_title; }
    CDesign* GetDesign() const { return m_design; }

    // Report names (the user's name template, or the fixed naming).
    static CString GetReportName(CDesign* design, const CString& title, const CString& group,
                                 const CString& nameTemplate, const CString& libraryName, bool raw);
    static CString GetReportName(CDesign* design, const CString& title, EReportFileTo type);
    static CString GetReportFolderName(CDesign* design, const CString& title, const CString& group,
                                       const CString& libraryName);
    // The report group that the settings give a standard report command.
    static CString GetReportGroup(UINT command);

protected:
    void WriteMessage(UINT stringId, std::initializer_list<CString> inserts);
    // Writes text to the report (or the body) without further change.
    void WriteRaw(const CString& text);
    // The path and file name of a report opened from its settings or at a path.
    bool OpenReport(const CString* path, bool append, bool writeHeader, bool silent);
    // The document path of the design, empty when it has none.
    CString GetDocumentPath() const;

private:
    bool IsLibraryReport() const;
    bool TryOpen(const CString& name, bool append);
    void FinishFile();
    void DiscardFile();
    bool CreateBodyFile();
    void DeleteBodyFile();

    CDesign* m_design = nullptr;
    CString m_extension;
    CStdioFile m_reportFile;
    bool m_open = false;
    CString m_name;
    CString m_title;
    CString m_group;
    bool m_temporary = false;
    std::unique_ptr<CStdioFile> m_bodyFile;
    CString m_bodyFileName;
    bool m_bodyMode = false;
    bool m_wantVariantInHeader = false;
    CString m_folder;
    CString m_fileName;

    // The report's own name, held open while the text goes to the
    // temporary file, so that others see the report in use.
    CFile m_claim;
    CString m_temporaryName;
    bool m_createdName = false;
};
