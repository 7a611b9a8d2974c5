// Projects: one PCB file per board of the project and one schematic file
// holding every sheet, and the test that tells a project file by its head.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/dialog/CTransferChoices.h"
#include "padstranslator/export/CMyOpenMenu.h"
#include "platform/cresswold/CProject.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/WindowsPath.h"
#include "platform/wistram/CFilePath.h"

#include <cstdint>
#include <fstream>

// Exports whole projects: each board goes to a PCB file of its own, while all sheets go into one
// schematic file. Item files are looked for beside the project file under the names the project
// gives them. WriteProjectSheets runs the ordinary single-file job once per sheet and keeps the
// output open in between, using m_keepOutputOpen and m_outputOpened. ExportProjectDirect handles
// the sheets alone, and ExportProjectWithDialog the boards first and then the sheets. Both get the
// project from OpenProject and must hand it to CloseProject.
bool CExportPads::IsProjectFile(const CString& path) {
    std::ifstream in(ResolvePathCase(path.str()), std::ios::binary);
    if (!in) return false;
    char head[8];
    if (!in.read(head, sizeof head)) return false;
    unsigned char countBytes[2];
    if (!in.read(reinterpret_cast<char*>(countBytes), 2)) return false;
    // The count is a signed 16-bit number, low byte first. Bytes 05 00 give 5, so seven words are
    // skipped before the name. A count of 0 is taken as 2, which skips four.
    int count = static_cast<std::int16_t>(countBytes[0] | (countBytes[1] << 8));
    if (count == 0) count = 2;
    for (int i = 0; i < count + 2; ++i) {
        char word[2];
        if (!in.read(word, 2)) return false;
    }
    char name[12];
    if (!in.read(name, sizeof name)) return false;
    // The name has no terminator in the file, so the string is built with its length of 12.
    return CString(std::string(name, sizeof name)).CompareNoCase("CProjectItem") == 0;
}

// Keeps the project's folder and swaps in the item's name, cut at its first point: "main.scm"
// gives "main" and "scm", and "amp.v2.pcb" gives "amp" and "v2.pcb". A name without a point gets
// an empty extension.
CString CExportPads::ProjectItemPath(const CString& projectPath, const CString& itemName) {
    CFilePath path(projectPath);
    const int point = itemName.Find('.');
    path.SetFileName(point >= 0 ? itemName.Left(point) : itemName);
    path.SetExtension(point >= 0 ? itemName.Mid(point + 1) : CString());
    return path.GetPath();
}

// Prefers a project the host already has open to reading the file again. Returns null after
// reporting a read error; otherwise the pointer has to go to CloseProject.
CProject* CExportPads::OpenProject(const CString& path) {
    if (auto* open = dynamic_cast<CProject*>(CMyOpenMenu::FindOpenDocument(path))) return open;
    auto project = std::make_unique<CProject>();
    std::string error;
    if (!project->ReadFile(ResolvePathCase(path.str()), error)) {
        ReportSourceFormError(error);
        return nullptr;
    }
    // Known by the path the caller gave.
    project->SetPathName(path);
    return project.release();
}

void CExportPads::CloseProject(CProject* project) {
    CMyOpenMenu opener;
    opener.CloseIfHidden(project);
}

// m_targetPath must be set by the caller. The loop stops at the first sheet that is missing or
// fails, and the output is then discarded, since a file with only some of the sheets is not
// wanted.
bool CExportPads::WriteProjectSheets(CProject& project, const CString& projectPath, bool withDialog) {
    m_exportType = ExportScmDesign;
    m_project = &project;
    m_sheetCount = project.CountScm();
    m_keepOutputOpen = true;
    m_outputOpened = false;
    bool written = true;
    POSITION position = nullptr;
    for (CProjectItem* item = project.FirstScm(position); item && written; item = project.NextScm(position)) {
        m_sourcePath = ProjectItemPath(projectPath, item->GetName());
        if (!CFilePath(m_sourcePath).Exists()) {
            merrowby::ReportError(IDS_PROJECT_FILE_MISSING, projectPath, {projectPath, m_sourcePath});
            written = false;
            break;
        }
        // A sheet that failed has been reported; the file would lack it.
        if (withDialog) {
            written = RunJob();
        } else {
            // Reset for every sheet, so the result of the sheet before cannot pass for this one's.
            m_result = kNotWritten;
            ProcessWithoutDialog();
            written = m_result == kWritten;
        }
    }
    m_keepOutputOpen = false;
    if (m_outputOpened && written) {
        try {
            CloseOutput();
        } catch (CFileException* e) {
            CString reason;
            e->GetErrorMessage(reason);
            // The exception was caught by pointer and has to be deleted here, after its message is
            // taken.
            e->Delete();
            written = false;
            ReportOutputError(reason);
        }
    }
    // After a failed sheet the close above is skipped, and output that is still open is thrown
    // away here.
    if (m_outputOpened) DiscardOutput();
    m_project = nullptr;
    // Back to 1 for single designs, because WriteSchematicHeader writes its single-sheet record
    // only at that count.
    m_sheetCount = 1;
    return written;
}

bool CExportPads::ExportProjectDirect(const CString& projectPath, const CString& targetPath) {
    if (!IsProjectFile(projectPath)) {
        // Validate answers silently; an export that writes nothing says why.
        if (!m_validateOnly)
            merrowby::ReportError(IDS_SOURCE_OPEN_FAILED, projectPath, {projectPath, "it is not a project file"});
        return false;
    }
    CProject* project = OpenProject(projectPath);
    if (!project) return false;
    bool result = true;
    // Validation only checks that each sheet's file exists and stops at the first one missing; the
    // sheets are not read.
    if (m_validateOnly) {
        POSITION position = nullptr;
        for (CProjectItem* item = project->FirstScm(position); item; item = project->NextScm(position)) {
            const CString path = ProjectItemPath(projectPath, item->GetName());
            if (!CFilePath(path).Exists()) {
                merrowby::ReportError(IDS_PROJECT_FILE_MISSING, projectPath, {projectPath, path});
                result = false;
                break;
            }
        }
    } else {
        m_targetPath = targetPath;
        result = WriteProjectSheets(*project, projectPath, false);
    }
    CloseProject(project);
    return result;
}

bool CExportPads::ExportProjectWithDialog(const CString& projectPath, const CString& targetText) {
    CProject* project = OpenProject(projectPath);
    if (!project) return false;
    const CString folder = CFilePath(targetText).GetDirectory();
    bool written = true;
    m_exportType = ExportPcbDesign;
    POSITION position = nullptr;
    for (CProjectItem* item = project->FirstPcb(position); item; item = project->NextPcb(position)) {
        m_sourcePath = ProjectItemPath(projectPath, item->GetName());
        m_targetPath = folder + CFilePath(m_sourcePath).GetFileName() + "." +
                       CTransferChoices::TargetExtension(ExportPcbDesign);
        // RunJob stands first so that the remaining boards are still exported after one has
        // failed; the other way round, && would skip them.
        written = RunJob() && written;
    }
    if (project->CountScm() > 0) {
        // Set once, as all sheets share this file, which is named after the project and not after
        // a sheet.
        m_targetPath = folder + CFilePath(projectPath).GetFileName() + "." +
                       CTransferChoices::TargetExtension(ExportScmDesign);
        written = WriteProjectSheets(*project, projectPath, true) && written;
    }
    CloseProject(project);
    return written;
}
