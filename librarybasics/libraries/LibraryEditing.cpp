/*
 * Brings library parts, schematic blocks and format files up for editing. EditPartInLibrary looks
 * for the first listed library that contains the part and passes its file to EditLibraryPart,
 * which hands the request to another instance, reuses an open editor or builds a new document.
 * Building runs in a fixed order: technology, the parts of the group, then the path, title and
 * summary before the display. A flag shared by the whole run gives the first new editor an extra
 * document. Blocks and format files take their own short paths, one opening a file and the other
 * posting a command.
 */
#include "librarybasics/libraries/LibraryEditing.h"

#include "designbasics/datatypes/CFileTypes.h"
#include "designbasics/designhelpers/CIOop.h"
#include "librarybasics/CaddlestoneStrings.h"
#include "librarybasics/controls/CPartLibItemListBox.h"
#include "librarybasics/libraries/ClosingLibrary.h"
#include "librarybasics/libraries/CLibraryInfo.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLibraryList.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/corlow/Libraries.h"
#include "platform/mfc/WindowMessages.h"
#include "platform/wistram/CAppError.h"
#include "platform/wistram/CBusyCursor.h"
#include "platform/wistram/CDocumentHost.h"
#include "platform/wistram/CEvt.h"
#include "platform/wistram/CFilePath.h"

#include <memory>
#include <vector>

namespace {

// The first editor of a run makes an extra document that it closes again;
// used on the user-interface thread only.
bool g_firstEditOfPart = true;

using OpenPartLibrary = ClosingLibrary<CPartLibrary>;

// The parts to load for the part: the whole of its group, in group order.
std::vector<CString> PartsToLoad(const CPartLibrary& library, const CString& partName) {
    // A part without a group is loaded alone. With a group the requested name gets no special
    // place: asking for B in the group A, B, C gives A, B, C.
    std::vector<CString> names;
    const CString group = library.GetGroupNameForPart(partName);
    if (group.IsEmpty()) return {partName};
    int pos = 0;
    for (CString name = library.FirstPartNameInGroup(group, pos); !name.IsEmpty();
         name = library.NextPartNameInGroup(group, pos))
        names.push_back(name);
    return names;
}

void DeselectForOtherInstance(const CString& partName, const CString& libraryFile, CPartLibItemListBox* listBox) {
    // The editor lives in the other instance, so the library is opened here only to learn which
    // names belong to the group, and nothing is read into a design.
    CTypedDocument* opened = CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPartLibrary), libraryFile, false);
    auto* library = dynamic_cast<CPartLibrary*>(opened);
    if (!library) {
        // A document of another class never reaches the closer below, so it has to be closed by
        // hand.
        if (opened) opened->OnCloseDocument();
        return;
    }
    OpenPartLibrary closer(library);
    for (const CString& name : PartsToLoad(*library, partName)) listBox->Deselect(libraryFile, name);
}

CDesignDocument* FindOpenEditor(CTypedDocTemplate* partTemplate, const CString& partName, const CString& libraryFile) {
    POSITION pos = nullptr;
    for (CTypedDocument* document = partTemplate->FirstDocument(pos); document;
         document = partTemplate->NextDocument(pos)) {
        auto* editor = dynamic_cast<CDesignDocument*>(document);
        CDesign* design = editor ? editor->GetDesign() : nullptr;
        // The library name compared here is the one ShowPart stores in the design. Because the
        // whole group is loaded into one design, asking for any part in it finds the same editor.
        if (design && design->GetLibraryName().CompareNoCase(libraryFile) == 0 && design->FindPart(partName))
            return editor;
    }
    return nullptr;
}

void AddTechnology(CDesign& design, const CString& technologyFile) {
    if (technologyFile.IsEmpty()) {
        design.AddTechnology(technologyFile);
        return;
    }
    // The technology document is needed only while its design is being added and is closed
    // afterwards, even when it turns out to be no design document. A file that does not open is
    // passed over, and the part is still loaded.
    CDocument* technology = CIOop::OpenFile(technologyFile, false);
    if (!technology) return;
    if (auto* document = dynamic_cast<CDesignDocument*>(technology)) design.AddTechnology(document->GetDesign());
    CIOop::CloseBlind(technology);
}

// Reads the parts into the design; the first copy, null when none was read.
CPart* LoadParts(const CPartLibrary& library, CDesign& design, const CString& partName, const CString& libraryFile,
                 CPartLibItemListBox* listBox) {
    CPart* first = nullptr;
    // The body is requested with the first name only. When A, B and C all load, A is read with its
    // body and B and C are then given A's shared body, so the group works on one body.
    bool withBody = true;
    for (const CString& name : PartsToLoad(library, partName)) {
        if (listBox) listBox->Deselect(libraryFile, name);
        // This loop owns the part it read and frees it at the end of the turn, so later steps must
        // use the pointer returned by AddPart.
        std::unique_ptr<CPart> read(library.Read(name, withBody));
        withBody = false;
        if (!read) continue;
        CPart* copy = design.AddPart(read.get());
        if (!copy) continue;
        copy->SetGroupName(read->GetGroupName());
        // The first copy in group order is what the caller gets and shows; it need not be the part
        // that was asked for.
        if (!first) first = copy;
        else copy->SetBody(first->GetSharedBody());
    }
    return first;
}

void ShowPart(CDesignDocument& editor, CDesign& design, CPart& part, const CString& libraryFile) {
    // FindOpenEditor recognises the editor by this library name, so it must stay equal to the file
    // the part came from. The title is taken from the path name and therefore has to follow it.
    design.SetLibraryName(libraryFile);
    design.SetPathName(libraryFile, 0);
    design.SetTitle(design.GetPathName());
    editor.SetPathName(libraryFile, false);
    CSummaryInfo& summary = editor.GetSummaryInfo();
    summary.SetAuthor(part.Summary().author);
    summary.SetLastAuthor(part.Summary().lastSavedBy);
    summary.SetComments(part.Summary().comments);
    summary.SetCreateDateFromLong(part.Summary().createDate);
    summary.SetSaveDateFromVersion(part.GetVersion());
    editor.Display();
    CEvt::Send("SortOutDetailTabs", reinterpret_cast<INT_PTR>(&part), reinterpret_cast<INT_PTR>(&editor));
    design.UpdateAllViews(nullptr, 0, nullptr);
}

} // namespace

void ResetEditLibraryPartFirstUse() {
    g_firstEditOfPart = true;
}

bool EditLibraryPart(CTypedDocTemplate* partTemplate, const CString& partName, const CString& libraryFile,
                     const CString& technologyFile, CPartLibItemListBox* listBox) {
    // When another instance is responsible, its answer is the result and no document is created
    // here.
    if (CIOop::ForOtherInstance(partTemplate)) {
        const bool result = CIOop::EditLibraryItem(partTemplate, partName, libraryFile, technologyFile);
        if (listBox) DeselectForOtherInstance(partName, libraryFile, listBox);
        return result;
    }
    if (!partTemplate) return false;
    // An editor found here is only brought up: the library stays unopened and the first-use flag
    // keeps its value.
    if (CDesignDocument* open = FindOpenEditor(partTemplate, partName, libraryFile)) {
        open->Open(true);
        return true;
    }
    CTypedDocument* opened = CTypedDocument::OpenReadOnly(RUNTIME_CLASS(CPartLibrary), libraryFile, false);
    auto* library = dynamic_cast<CPartLibrary*>(opened);
    if (!library) {
        if (opened) opened->OnCloseDocument();
        CAppError::ReportLastError();
        return false;
    }
    // From here on the library is closed on every return, so the parts must be read before this
    // function ends.
    OpenPartLibrary closer(library);

    // The extra document is created before the real editor and stays open until that editor is
    // finished or has failed.
    CTypedDocument* extra = g_firstEditOfPart ? partTemplate->NewDocument(true) : nullptr;
    bool result = false;
    auto* editor = dynamic_cast<CDesignDocument*>(partTemplate->NewDocument(true));
    CDesign* design = editor ? editor->GetDesign() : nullptr;
    if (!design) {
        if (editor) editor->Close();
        CAppError::ReportLastError();
    } else {
        AddTechnology(*design, technologyFile);
        if (CPart* part = LoadParts(*library, *design, partName, libraryFile, listBox)) {
            ShowPart(*editor, *design, *part, libraryFile);
            result = true;
        } else {
            // The error is reported before the empty editor is closed, while the last error still
            // belongs to the failed load.
            CAppError::ReportLastError();
            editor->Close();
        }
    }
    // The flag is cleared even when loading failed, so a second attempt gets no extra document
    // unless the flag is reset.
    if (g_firstEditOfPart) {
        g_firstEditOfPart = false;
        if (extra) extra->Close();
    }
    return result;
}

bool EditPartInLibrary(const CString& partName) {
    CBusyCursor busy;
    CTypedDocTemplate* partTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPartDocument));
    if (!partTemplate) return false;
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    if (!list || list->GetCount() == 0) return false;
    for (CString file = list->First(); !file.IsEmpty(); file = list->Next()) {
        OpenPartLibrary library(CPartLibrary::OpenReadOnly(file));
        if (!library || !library->Contains(partName)) continue;
        // EditLibraryPart opens the same file itself, so this handle is closed first. Its result
        // is final: later libraries are not tried when editing fails.
        library.reset();
        return EditLibraryPart(partTemplate, partName, file,
                               CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPartDocument), true), nullptr);
    }
    CAppError::SetLastError(IDS_PART_NOT_FOUND, partName);
    CAppError::ReportLastError();
    return false;
}

bool EditBlockInLibrary(const CString& blockName) {
    CBusyCursor busy;
    CLibraryList* list = CLibraryInfo::GetBlockFileList();
    const CString file = list ? list->GetFullFileName(blockName) : CString();
    // A name that resolves to no file and a file that does not open end in the same message.
    if (!file.IsEmpty() && CIOop::OpenNativeDesignFile(file, true)) return true;
    CAppError::SetLastError(IDS_EDIT_BLOCK_NOT_FOUND, blockName);
    CAppError::ReportLastError();
    return false;
}

bool EditFormatFile(CFilePath& path) {
    constexpr int kFormatFileType = 3;
    constexpr UINT kEditFormatFileCommand = 20129;
    CString extension = path.GetExtension();
    CString wanted = CFileTypes::GetExtension(kFormatFileType);
    // The dot is removed from both sides, so ".abc" and "abc" count as equal. An empty wanted
    // extension is refused below, as it would otherwise match a file without an extension.
    if (extension.Left(1) == ".") extension = extension.Mid(1);
    if (wanted.Left(1) == ".") wanted = wanted.Mid(1);
    if (wanted.IsEmpty() || extension.CompareNoCase(wanted) != 0) return false;
    // The default has to be set before the command is posted, because the handler runs later and
    // receives no path with it. True means that the command was posted, not that an editor is
    // open.
    CLibraryInfo::SetDefaultFormatFile(kFormatFileType, path.GetPath());
    PostMessageA(WM_COMMAND, kEditFormatFileCommand, 0);
    return true;
}
