/*
 * Imports the schematic sheets that a project file lists into one design. ReadImport first
 * collects the sheet paths, then ImportSheets runs one CImportScmV5 for each file still to be
 * read, and all of these share one part map and one state. They skip their own closing tidy, so
 * FinishProject does that work across all pages after the last sheet. A missing sheet file gives a
 * warning and is passed over, while a sheet that fails to import ends the loop and leaves the
 * project unfinished.
 */
#include "protelimport/schematic/CImportProjectConfig.h"

#include "protelimport/entry/CReaderTable.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPage.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/CTypedDocument.h"
#include "platform/wistram/IncrementString.h"

#include <filesystem>

IMPLEMENT_DYNAMIC(CImportProjectConfig, CImportProtelScm)

namespace {

// The registration happens when this object is constructed at program start, so no other code has
// to name the class.
const ReaderRegistration kProjectRegistration(6, [](bool) -> CImport* { return new CImportProjectConfig(); });

constexpr UINT kSheetFileMissing = 21632;
constexpr UINT kNoFileNames = 21687;

CString TrimmedLine(CImportReader* reader) {
    CString line = reader->GetLine();
    return line.Trim();
}

} // namespace

CImportProjectConfig::CImportProjectConfig() = default;

CImportProjectConfig::~CImportProjectConfig() = default;

// Answers true or throws. A file that cannot be opened and one whose first line is not "[Design]"
// in any case of letters both end in the same errno 5 exception, and docTemplate is set only on a
// match.
bool CImportProjectConfig::IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate,
                                    void*& /*handle*/, bool /*checkContent*/) {
    CImportReader* reader = CreateReader();
    if (!reader->Open(path)) CFileException::ThrowErrno(5, path);
    if (reader->FirstLine() && TrimmedLine(reader).CompareNoCase("[Design]") == 0) {
        docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CScmDocument));
        return true;
    }
    CFileException::ThrowErrno(5, path);
}

void CImportProjectConfig::ReadSheetPaths() {
    CImportReader* reader = GetReader();
    // Moves to the "[Design]" line, so that the loop starts with the line after it.
    reader->FirstLine();
    while (reader->VeryNextLine()) {
        const CString line = reader->GetLine();
        const int equals = line.Find('=');
        // A key of fewer than two characters is no key of ours.
        if (equals < 2) continue;
        if (line.Left(equals).CompareNoCase("DocumentPath") != 0) continue;
        // The split is at the first '=', so a path may itself contain one. For
        // "DocumentPath=Main.SchDoc" equals is 12, the key is the 12 characters before it and the
        // value starts at 13.
        CString value = line.Mid(equals + 1);
        value.Trim();
        const std::string extension = std::filesystem::path(ToNativePath(value.str())).extension().string();
        if (CString(extension).CompareNoCase(".schdoc") == 0) m_SheetPaths.push_back(value);
    }
}

CString CImportProjectConfig::FullSheetPath(const CString& sheet) const {
    std::filesystem::path path(ToNativePath(sheet.str()));
    if (path.is_relative()) path = std::filesystem::path(ToNativePath(m_Path.str())).parent_path() / path;
    return CString(ResolvePathCase(path.lexically_normal().string()));
}

void CImportProjectConfig::ReadImport() {
    ReadSheetPaths();
    if (m_SheetPaths.empty()) {
        Error(kNoFileNames);
        return;
    }
    // On a failure m_Result is left as it was, so the project does not count as complete.
    if (ImportSheets()) m_Result = MerrowbyComplete;
}

bool CImportProjectConfig::ImportSheets() {
    PrepareStyles();
    PartMap parts;
    SetPartMap(&parts);
    m_Shared = std::make_shared<CImportScmV5::SharedState>();
    CString pageName;
    bool firstSheet = true;
    bool ok = true;
    for (const CString& sheet : m_SheetPaths) {
        const CString path = FullSheetPath(sheet);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path.str(), ec)) {
            Warning(kSheetFileMissing, path);
            continue;
        }
        // A sheet symbol of an earlier sheet brought this one in already.
        const std::filesystem::path full = std::filesystem::absolute(path.str(), ec).lexically_normal();
        // The key is the absolute, normalized path in lower case, so "Main.SchDoc" and
        // "sub/../main.schdoc" count as one file.
        if (m_Shared->sheetPages.count(CString(full.string()).MakeLower())) continue;
        CPage* page = nullptr;
        // The first sheet takes the design's existing page, if there is one. The flag is cleared
        // only here, so a missing file at the head of the list uses up neither that page nor a
        // name.
        if (firstSheet) {
            POSITION pos = nullptr;
            page = m_Design->FirstPage(pos);
            if (!page) page = m_Design->NewPage();
            if (page->GetName().IsEmpty()) page->SetName("Sheet1");
            pageName = page->GetName();
            firstSheet = false;
        } else {
            page = m_Design->AddPage(pageName);
        }
        // Sets the name for the next page in advance: after "Sheet1" it is "Sheet2".
        IncrementString(pageName);
        CImportScmV5 reader;
        reader.SetSheet(true);
        reader.SetPage(page);
        reader.SetPartMap(&parts);
        reader.SetSharedState(m_Shared);
        reader.SetDoPostImportTidy(false);
        const MerrowbyResult result = reader.Import(path, m_Design, m_Mask, m_Report);
        // Flags and messages are taken over before the result is checked, so those of a failing
        // sheet still reach the project's report.
        m_ImportFlags[0] |= reader.m_ImportFlags[0];
        m_ImportFlags[1] |= reader.m_ImportFlags[1];
        TakeMessages(reader);
        if (result != MerrowbyComplete) {
            ok = false;
            break;
        }
    }
    // The map is a local of this method, so the base must drop its pointer before the return.
    SetPartMap(nullptr);
    if (ok) FinishProject();
    return ok;
}

void CImportProjectConfig::FinishProject() {
    ConnectBlockInstancePins();
    POSITION pos = nullptr;
    for (CPage* page = m_Design->FirstPage(pos); page; page = m_Design->NextPage(pos)) {
        // MoveJunctionNetNames takes no page argument, so each page is made the current one before
        // the call.
        m_Page = page;
        MoveJunctionNetNames();
    }
    m_Page = nullptr;
    ResolveHierarchy();
    ResolveHierarchicalConnectivity();
    ShiftIfNeccessary();
    m_Design->DeleteEmptyNets();
}
