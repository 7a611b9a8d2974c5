/*
 * Turns the item type and the picked files into the source and target texts of the transfer
 * dialog. A table of string ids, indexed by item type, supplies extensions and picker filters.
 * BrowseSource and BrowseTarget run the pickers and pass the outcome through SetTarget, which
 * composes both targetBase and the displayed text. BatchTarget later derives the single output
 * path of each job from that text.
 */
#include "padstranslator/dialog/CTransferChoices.h"

#include "padstranslator/OrliskStrings.h"
#include "padstranslator/export/CFileSearch.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/SelectDirectory.h"

namespace {

// Holds string ids rather than texts, so the strings are loaded at the time of use; id 0 means
// there is no text.
struct TypeTexts {
    UINT sourceExtension;
    UINT sourceDescription;
    UINT targetExtension;
    UINT targetDescription;
};

// By item type 0 .. 5; projects have a folder as target.
constexpr TypeTexts kTypeTexts[] = {
    {IDS_COMPONENT_LIBRARY_EXT, IDS_COMPONENT_LIBRARY_FILTER, IDS_PART_ASCII_EXT, IDS_PART_ASCII_FILTER},
    {IDS_PCB_SYMBOL_LIBRARY_EXT, IDS_PCB_SYMBOL_LIBRARY_FILTER, IDS_DECAL_ASCII_EXT, IDS_DECAL_ASCII_FILTER},
    {IDS_SCM_SYMBOL_LIBRARY_EXT, IDS_SCM_SYMBOL_LIBRARY_FILTER, IDS_CAE_ASCII_EXT, IDS_CAE_ASCII_FILTER},
    {IDS_PCB_DESIGN_EXT, IDS_PCB_DESIGN_FILTER, IDS_PCB_ASCII_EXT, IDS_PCB_ASCII_FILTER},
    {IDS_SCM_DESIGN_EXT, IDS_SCM_DESIGN_FILTER, IDS_SCM_ASCII_EXT, IDS_SCM_ASCII_FILTER},
    {IDS_PROJECT_EXT, IDS_PROJECT_FILTER, 0, 0},
};

CString Load(UINT id) {
    CString text;
    if (id != 0) text.LoadString(id);
    return text;
}

const TypeTexts* TextsOf(int itemType) {
    // Guards the table index: types such as -1 or 6 give null, which the callers turn into an
    // empty text.
    return itemType >= 0 && itemType <= CTransferChoices::kMaxItemType ? &kTypeTexts[itemType] : nullptr;
}

// The drive and folder of a path (this form keeps the drive in the folder).
CString FolderOf(const CString& path) {
    return CFilePath(path).GetDirectory();
}

} // namespace

CString CTransferChoices::SourceExtension(int itemType) {
    const TypeTexts* texts = TextsOf(itemType);
    return texts ? Load(texts->sourceExtension) : CString();
}

CString CTransferChoices::SourceDescription(int itemType) {
    const TypeTexts* texts = TextsOf(itemType);
    return texts ? Load(texts->sourceDescription) : CString();
}

CString CTransferChoices::TargetExtension(int itemType) {
    // Answered before the lookup, because the project row has id 0 and would give an empty
    // extension.
    if (itemType == kProjects) return "*";
    const TypeTexts* texts = TextsOf(itemType);
    return texts ? Load(texts->targetExtension) : CString();
}

CString CTransferChoices::TargetDescription(int itemType) {
    const TypeTexts* texts = TextsOf(itemType);
    return texts ? Load(texts->targetDescription) : CString();
}

// Only the folder of the target text is used, so a "*" name in it does no harm. For type 0, target
// "C:\out\*.p" and source "D:\lib\nuts.cml" give "C:\out\nuts.p".
CString CTransferChoices::BatchTarget(const CString& targetText, const CString& sourcePath, int itemType) {
    return FolderOf(targetText) + CFilePath(sourcePath).GetFileName() + "." + TargetExtension(itemType);
}

void CTransferChoices::Open() {
    sourceText.LoadString(IDS_NO_FILES_SELECTED);
    targetText.LoadString(IDS_NO_FILES_SELECTED);
    UpdateLabels();
}

void CTransferChoices::UpdateLabels() {
    // Types 0 to 2 are libraries, 3 and 4 designs, and the rest projects.
    sourceLabel.LoadString(itemType <= 2 ? IDS_SOURCE_LIBRARY_FILES
                           : itemType <= 4 ? IDS_SOURCE_DESIGN_FILES
                                           : IDS_SOURCE_PROJECT_FILES);
    targetLabel.LoadString(IDS_TARGET_ASCII_FILES);
}

// For type 0, "C:\lib\nuts.cml" becomes "C:\lib\nuts.p", or "C:\lib\*.p" with several sources; a
// project gives "C:\lib\*.*". The old extension is dropped, so an earlier targetBase can be passed
// in again.
void CTransferChoices::SetTarget(const CString& path, bool severalSources) {
    several = severalSources;
    const CFilePath file(path);
    const CString name = several || itemType == kProjects ? CString("*") : file.GetFileName();
    const CString base = file.GetDirectory() + name;
    targetBase = base + "." + TargetExtension(itemType);
    targetText = targetBase;
}

bool CTransferChoices::BrowseSource() {
    CMultipleFileSearch search;
    if (const TypeTexts* texts = TextsOf(itemType))
        search.AddFilter(0, 0, Load(texts->sourceDescription), Load(texts->sourceExtension), CString());
    // Leaves before any member is touched, so a cancelled picker keeps the earlier choices.
    if (!search.SelectFiles(0, true, CString()) || search.Paths().empty()) return false;
    sources = search.Paths();
    if (sources.size() == 1) {
        sourceText = sources.front();
        if (targetChosen) {
            // Beside the chosen target, named like the source.
            CFilePath target(targetBase);
            target.SetFileName(CFilePath(sources.front()).GetFileName());
            SetTarget(target.GetPath(), false);
        } else {
            SetTarget(sources.front(), false);
        }
    } else {
        sourceText.LoadString(IDS_MULTIPLE_SELECTED);
        // Only the folder of this path counts, as the name becomes "*". Until the user has chosen
        // a target, the first source's folder serves.
        SetTarget(targetChosen ? targetBase : sources.front(), true);
    }
    return true;
}

bool CTransferChoices::BrowseTarget() {
    if (sources.size() > 1 || itemType == kProjects) {
        // The picker starts in the chosen target folder, else beside the first source, else
        // without a start folder.
        const CString start = targetChosen ? FolderOf(targetBase) : sources.empty() ? CString() : FolderOf(sources.front());
        CString folder;
        if (!SelectDirectory(start, folder, CString())) return false;
        // The trailing separator matters: without it SetTarget would take the last folder of
        // "C:\out" for a file name and write to "C:\".
        const char last = folder[folder.GetLength() - 1];
        // A folder of this system's form keeps its own separator.
        if (last != '\\' && last != '/') folder += folder.Find('/') >= 0 && folder.Find('\\') < 0 ? "/" : "\\";
        targetChosen = true;
        // Passed as several even for a single project, since the target is a folder either way.
        SetTarget(folder, true);
        return true;
    }
    CFileSearch search;
    if (const TypeTexts* texts = TextsOf(itemType); texts && texts->targetExtension != 0)
        search.AddFilter(0, 0, Load(texts->targetDescription), Load(texts->targetExtension), CString());
    if (!search.SelectFile(0, false, CString())) return false;
    targetChosen = true;
    SetTarget(search.GetPath(), false);
    return true;
}
