/*
 * Produces a text report by holding the final name open as m_claim while the text goes to a
 * temporary file beside it, then renaming that file over the name on Close. OpenReport works out
 * the folder and name, and TryOpen takes the claim and opens the temporary file. Writes pass
 * through Write and WriteRaw, which pick the report or, in body mode, a separate body file that
 * ReportBody later copies in. Close adds the footer and calls FinishFile; a failure in either goes
 * to DiscardFile, which clears up before the exception travels on.
 */
#include "designbasics/reports/CReportFile.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/datatypes/CFileTypes.h"
#include "designbasics/reports/ReportText.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/MessageBox.h"
#include "platform/mfc/StringTable.h"
#include "platform/wistram/CAppCommands.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CAppFolder.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CRegistry.h"
#include "platform/wistram/CTimeFormatter.h"
#include "platform/wistram/HostShell.h"
#include "platform/wistram/TextUtilities.h"

namespace {

constexpr const char* kBodySuffix = "TEMPREPORTBODY";
constexpr const char* kTemporarySuffix = ".tmp";
constexpr UINT kBlockSize = 1024;

CString JoinPath(const CString& folder, const CString& name) {
    // An empty folder has no last character to look at, so the name is returned alone. Otherwise a
    // separator is added where needed: "out" and "a.txt" give "out/a.txt", and so do "out/" and
    // "a.txt".
    if (folder.IsEmpty()) return name;
    char last = folder[folder.GetLength() - 1];
    return (last == '/' || last == '\\') ? folder + name : folder + "/" + name;
}

// Swallows the failure and frees the exception, so cleanup can run while another exception is on
// its way out.
void RemoveQuietly(const CString& path) {
    try {
        CFile::Remove(path);
    } catch (CException* e) {
        e->Delete();
    }
}

} // namespace

CReportFile::CReportFile(CDesign* design, UINT titleId, UINT)
    : m_design(design), m_extension(CFileTypes::GetExtension(0)) {
    if (titleId != 0) m_title.LoadString(titleId);
}

CReportFile::CReportFile(CDesign* design, const CString& title, bool temporary)
    : m_design(design), m_extension(CFileTypes::GetExtension(0)), m_title(title), m_temporary(temporary) {}

CReportFile::~CReportFile() {
    // An exception must not leave a destructor, so a failed close is reported here by HandleError,
    // which also deletes it. The body file is removed either way.
    try {
        Close(true);
    } catch (CException* e) {
        HandleError(e);
    }
    DeleteBodyFile();
}

void CReportFile::SetTitle(UINT command) {
    m_title = CAppCommands::GetName(command);
}

void CReportFile::SetReportGroup(UINT command) {
    m_group = GetReportGroup(command);
}

CString CReportFile::GetReportGroup(UINT command) {
    CString name = CAppCommands::GetName(command);
    CString group;
    // Without a name the key would be the parent of the report entries, so a nameless command gets
    // an empty group.
    if (!name.IsEmpty()) CAppRegistry("Reports\\StandardReports\\" + name).GetValue("Group", group);
    return group;
}

void CReportFile::SetExtension(UINT stringId) {
    m_extension.LoadString(stringId);
}

void CReportFile::UseSpecificReportFileDetails(bool useFolder, CString folder, CString fileName, CString extension,
                                               CString basePath) {
    m_extension = extension.IsEmpty() ? CFileTypes::GetExtension(0) : extension;
    if (!fileName.IsEmpty()) m_fileName = fileName;
    if (!useFolder) return;
    CString expanded = ExpandVariables(folder);
    // An absolute folder is taken as it is. A relative one is placed under the directory of the
    // design's document, or of basePath when there is no design: "out" with a document
    // "/work/a.txt" gives "/work/out". With no base directory m_folder stays unchanged.
    if (!expanded.IsEmpty() && !CFilePath(expanded).IsRelative()) {
        m_folder = expanded;
        return;
    }
    CString base = CFilePath(m_design ? GetDocumentPath() : basePath).GetDirectory();
    if (!base.IsEmpty()) m_folder = JoinPath(base, expanded);
}

CString CReportFile::GetDocumentPath() const {
    if (!m_design || !m_design->GetDocument()) return CString();
    return m_design->GetDocument()->GetPathName();
}

bool CReportFile::IsLibraryReport() const {
    // Without a design the report counts as a library's. A design counts if it is a symbol or part
    // from the library; a plain CDesign also passes as a symbol when its missing class derives
    // from CSymbolDesign.
    if (!m_design) return true;
    bool symbol = m_design->IsKindOf(RUNTIME_CLASS(CSymbolDesign)) ||
                  (m_design->GetRuntimeClass() == RUNTIME_CLASS(CDesign) &&
                   m_design->IsMissingClassDerivedFrom(RUNTIME_CLASS(CSymbolDesign)));
    bool part = m_design->IsKindOf(RUNTIME_CLASS(CPartDesign));
    return (symbol || part) && m_design->FromLibrary();
}

bool CReportFile::Open(bool writeHeader) {
    return OpenReport(nullptr, false, writeHeader, false);
}

bool CReportFile::Append(bool writeHeader) {
    return OpenReport(nullptr, true, writeHeader, false);
}

bool CReportFile::Open(const CString& path, bool writeHeader, bool silent) {
    return OpenReport(&path, false, writeHeader, silent);
}

bool CReportFile::Append(const CString& path, bool writeHeader) {
    return OpenReport(&path, true, writeHeader, false);
}

bool CReportFile::OpenReport(const CString* path, bool append, bool writeHeader, bool silent) {
    Close(true);

    bool library = IsLibraryReport();
    CString settingsKey = GetReportsRegistryKey(library);
    CAppFolder folderSetting(settingsKey);

    CString libraryName;
    if (library && m_design && m_design->GetDocument()) {
        CString documentPath = GetDocumentPath();
        libraryName = documentPath.IsEmpty() ? LoadStringResource(CFilePath::GetUntitledStringId())
                                             : CFilePath(documentPath).GetFileName();
    }

    bool fromSettings = path == nullptr;
    CString folder;
    if (fromSettings && !m_folder.IsEmpty()) {
        folder = m_folder;
    } else {
        CString folderText = GetReportFolderName(m_design, m_title, m_group, libraryName);
        CAppFolder::GetFolderPath(folderSetting.GetFolderType(), folderText, GetDocumentPath(), folder);
    }

    CString name;
    if (fromSettings) {
        CString fileName = m_fileName.IsEmpty()
                               ? GetReportName(m_design, m_title, m_group, GetReportFileTemplate(library), libraryName, false)
                               : m_fileName;
        name = JoinPath(folder, fileName + m_extension);
    } else {
        CFilePath given(*path);
        if (given.IsRelative()) given = CFilePath(JoinPath(folder, *path));
        // A path that names no file takes its file name from the title. The extension is replaced
        // for a temporary report and filled in where missing; otherwise "list.csv" keeps its
        // ".csv".
        if (given.GetFileNameAndExtension().IsEmpty()) {
            if (m_title.IsEmpty())
                given.SetUntitled();
            else
                given.SetFileName(CFilePath::Clean(m_title));
            given.SetExtension(m_extension);
        } else if (m_temporary || given.GetExtension().IsEmpty()) {
            given.SetExtension(m_extension);
        }
        name = given.GetPath();
    }

    CFilePath(name).CreateDirectory();
    m_name = name;
    bool opened = TryOpen(m_name, append);
    // A path the caller named is not swapped for another unless the report is temporary. The loop
    // moves to the next name while the last one tried exists; failure on a name that does not
    // exist, such as in a folder that cannot be written, ends it.
    if (!opened && (m_temporary || fromSettings)) {
        for (CFilePath next(m_name); next.Exists();) {
            next.Increment();
            m_name = next.GetPath();
            if (TryOpen(m_name, append)) {
                opened = true;
                break;
            }
        }
    }

    if (!opened) {
        if (silent)
            CAppError::SetLastError(IDS_REPORT_OPEN_FAILED, m_name);
        else
            AfxMessageBox(CAppError::GetErrorString(IDS_REPORT_OPEN_FAILED, m_name), MB_OK | MB_ICONERROR);
        return false;
    }
    m_name = m_claim.GetFilePath();
    // Must come before WriteHeader, because Write drops text while m_open is false.
    m_open = true;
    if (writeHeader) WriteHeader();
    return true;
}

bool CReportFile::TryOpen(const CString& name, bool append) {
    // Asked before the claim, which creates the file if it is missing. DiscardFile uses the answer
    // to remove a name made here but leave an earlier report alone.
    bool existed = CFilePath(name).Exists();
    // Claim the report's name first: this fails while another program has it open.
    if (!m_claim.Open(name, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeReadWrite | CFile::shareExclusive))
        return false;
    m_createdName = !existed;
    m_temporaryName = m_claim.GetFilePath() + kTemporarySuffix;
    if (!m_reportFile.Open(m_temporaryName, CFile::modeCreate | CFile::modeWrite | CFile::typeText | CFile::shareExclusive)) {
        DiscardFile();
        return false;
    }
    if (append) {
        // The claim was opened without truncating, so it still holds the old text, which is copied
        // first; later writes land behind it.
        try {
            char block[kBlockSize];
            for (UINT n; (n = m_claim.Read(block, kBlockSize)) > 0;) m_reportFile.Write(block, n);
        } catch (CException* e) {
            e->Delete();
            DiscardFile();
            return false;
        }
    }
    return true;
}

void CReportFile::FinishFile() {
    try {
        m_reportFile.Close();
        // The claim is released after the rename, so the name stays held until the finished text
        // has taken its place.
        CFile::Rename(m_temporaryName, m_claim.GetFilePath());
    } catch (CException*) {
        DiscardFile();
        throw;
    }
    m_claim.Abort();
}

void CReportFile::DiscardFile() {
    // Closes the temporary file before removing it. The claimed name goes too if TryOpen created
    // it, or an empty report would be left behind.
    m_reportFile.Abort();
    if (!m_temporaryName.IsEmpty()) RemoveQuietly(m_temporaryName);
    if (m_claim.IsOpen() && m_createdName) RemoveQuietly(m_claim.GetFilePath());
    m_claim.Abort();
}

void CReportFile::Write(const CString& text) {
    if (!m_open) return;
    WriteRaw(text);
}

void CReportFile::WriteRaw(const CString& text) {
    // The body file is made at the first write if it was not made before. If it cannot be created,
    // the text goes to the report itself rather than being lost.
    if (m_bodyMode && (m_bodyFile || CreateBodyFile())) {
        m_bodyFile->WriteString(text);
        return;
    }
    m_reportFile.WriteString(text);
}

void CReportFile::WriteMessage(UINT stringId, std::initializer_list<CString> inserts) {
    Write(CAppError::FormatError(stringId, inserts));
}

void CReportFile::Newline() {
    Write("\n");
}

void CReportFile::Underline(const CString& text) {
    Write(text);
    Newline();
    Write(report_text::Dashes(text));
    Newline();
}

void CReportFile::WriteTitle(UINT command) {
    if (command != 0) SetTitle(command);
    if (m_title.IsEmpty()) return;
    Underline(m_title);
    Newline();
}

void CReportFile::WriteHeader() {
    WriteTitle(0);
    Write(LoadStringResource(IDS_REPORT_WRITTEN) + CTimeFormatter::FormatDateTime(CTime::GetCurrentTime()));
    Newline();
    if (m_design) {
        Write(LoadStringResource(IDS_REPORT_DESIGN_PATH) + GetDocumentPath());
        Newline();
        if (CDesignDocument* document = m_design->GetDocument()) {
            const CSummaryInfo& info = document->GetSummaryInfo();
            const std::pair<UINT, CString> lines[] = {
                {IDS_REPORT_DESIGN_TITLE, info.GetTitle()},
                {IDS_REPORT_CREATED, info.GetCreateDate()},
                {IDS_REPORT_LAST_SAVED, info.GetLastSaveDate(true, true)},
                {IDS_REPORT_EDITING_TIME, info.GetEditTime()},
            };
            for (const auto& [label, value] : lines) {
                Write(LoadStringResource(label) + value);
                Newline();
            }
        }
        if (m_wantVariantInHeader && m_design->GetVariantCount() > 0) {
            CVariant* variant = m_design->GetOutputVariant() ? m_design->GetOutputVariant() : m_design->GetCurrentVariant();
            Newline();
            Write(LoadStringResource(IDS_REPORT_DESIGN_VARIANT) + (variant ? variant->GetName() : CVariant::GetMasterName()));
            Newline();
        }
    }
    Newline();
}

void CReportFile::WriteFooter() {
    Newline();
    Write(LoadStringResource(IDS_REPORT_END));
    Newline();
}

bool CReportFile::CreateBodyFile() {
    if (m_name.IsEmpty()) return false;
    m_bodyFileName = m_name + kBodySuffix;
    auto body = std::make_unique<CStdioFile>();
    if (!body->Open(m_bodyFileName, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return false;
    m_bodyFile = std::move(body);
    return true;
}

bool CReportFile::StartReportBody(bool createOnFirstWrite) {
    // In this mode success is returned before a file need exist; WriteRaw creates it, so a body
    // nobody writes to leaves no file.
    if (createOnFirstWrite) {
        m_bodyMode = true;
        return true;
    }
    m_bodyMode = m_bodyFile || CreateBodyFile();
    return m_bodyMode;
}

void CReportFile::EndReportBody() {
    m_bodyMode = false;
    // The object is kept after closing: a non-null m_bodyFile tells ReportBody that there is a
    // file to copy and delete.
    if (m_bodyFile) m_bodyFile->Close();
}

void CReportFile::ReportBody() {
    EndReportBody();
    if (!m_bodyFile) return;
    // If the report is no longer open the body is dropped, and its file is deleted all the same.
    if (m_open) {
        CFile body;
        if (body.Open(m_bodyFileName, CFile::modeRead | CFile::shareDenyWrite)) {
            char block[kBlockSize];
            for (UINT n; (n = body.Read(block, kBlockSize)) > 0;) m_reportFile.Write(block, n);
            body.Close();
        }
    }
    DeleteBodyFile();
}

void CReportFile::DeleteBodyFile() {
    if (!m_bodyFile) return;
    m_bodyFile->Abort();
    m_bodyFile.reset();
    RemoveQuietly(m_bodyFileName);
    m_bodyMode = false;
}

void CReportFile::Close(bool writeFooter) {
    if (!m_open) return;
    try {
        // The footer belongs to the report, not to a body still being written.
        m_bodyMode = false;
        if (writeFooter) WriteFooter();
    } catch (CException*) {
        // Cleared before the exception leaves, so that the destructor's own Close returns at once
        // instead of trying again.
        m_open = false;
        DiscardFile();
        throw;
    }
    m_open = false;
    FinishFile();
}

void CReportFile::Remove() {
    Close(true);
    if (m_name.IsEmpty()) return;
    if (m_temporary) {
        // Empty it first: a deleted file's data may linger where others can read it.
        CStdioFile empty;
        if (!empty.Open(m_name, CFile::modeCreate | CFile::modeWrite | CFile::typeText)) return;
        empty.Abort();
    }
    RemoveQuietly(m_name);
}

bool CReportFile::View() {
    // The text reaches m_name only at the rename in FinishFile, so the report has to be closed
    // before it is shown.
    Close(true);
    return EditFile(m_name, false);
}

void CReportFile::HandleError(CException* error) {
    AfxMessageBox(CAppError::GetErrorString(IDS_REPORT_WRITE_FAILED, m_name), MB_OK | MB_ICONERROR);
    if (error) error->Delete();
}
