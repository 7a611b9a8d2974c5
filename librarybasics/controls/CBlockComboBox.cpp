/*
 * Fills a combo box with blocks taken from a library folder, a single block file or a design. Each
 * candidate passes a name wildcard and a pin count; those that fail are not added but still
 * counted through IncrementNumOfItems. Library blocks are added with their file path and design
 * blocks with an empty one, and FormatString turns a path into the folder shown after the name.
 */
#include "librarybasics/controls/CBlockComboBox.h"

#include "librarybasics/libraries/CLibraryInfo.h"
#include "librarybasics/libraries/DesignAdditions.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/wistram/CAutoFileList.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CWildcard.h"
#include "platform/wistram/TextUtilities.h"

#include <filesystem>

namespace {
// The error_code overload reports a missing or unreadable path as false instead of throwing.
bool IsDirectory(const CString& path) {
    std::error_code error;
    return std::filesystem::is_directory(path.str(), error);
}

// The last folder of a path's folder part.
CString FolderName(const CString& path) {
    CString folder = CFilePath(path).GetDirectory();
    // A trailing separator would leave the last path component empty.
    while (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == '/' || folder[folder.GetLength() - 1] == '\\'))
        folder = folder.Left(folder.GetLength() - 1);
    // The extension is joined on again so that a folder such as "blocks.v2" keeps its full name.
    return CFilePath(folder).GetFileName() + CFilePath(folder).GetExtension();
}
} // namespace

CBlockComboBox::CBlockComboBox() = default;

bool CBlockComboBox::NameAccepted(const CString& name) const {
    const CWildcard filter(m_blockFilter);
    // A filter that is not a valid wildcard accepts every name.
    return !filter.IsValidWildcard() || filter.Match(name);
}

void CBlockComboBox::ListItemsInLibrary(const CString& library) {
    const CString expanded = ExpandVariables(library);
    if (!IsDirectory(expanded)) {
        ListItem(expanded);
        return;
    }
    CAutoFileList files;
    files.InsertDir(expanded, -1);
    files.SetExtension(CLibraryInfo::GetExtensionForLibrary(RUNTIME_CLASS(CScmBlockDocument)));
    files.Refresh();
    // Built from the unexpanded library, unlike the path that is opened; "blocks" becomes
    // "blocks/". Files that are not enabled are skipped without being counted.
    CString given = library;
    if (!given.IsEmpty() && given[given.GetLength() - 1] != '/' && given[given.GetLength() - 1] != '\\') given += "/";
    for (CString file = files.First(); !file.IsEmpty(); file = files.Next()) {
        // Enabled files are kept under the folder as the list gives it.
        CFilePath asGiven(file);
        asGiven.SetDirectory(given);
        if (CLibraryInfo::IsFileEnabled(asGiven.GetPath())) ListItem(file);
    }
}

// The name is tested first, which spares opening files the filter rejects. A pin count of -1
// accepts any block. Once read, the document is closed whether or not its block was added, and
// only after the block's pins have been read.
void CBlockComboBox::ListItem(const CString& file) {
    const CString name = CFilePath(file).GetFileName();
    if (!NameAccepted(name)) {
        IncrementNumOfItems();
        return;
    }
    CScmBlockDocument* document = ReadBlockDesign(file, false);
    if (!document) {
        IncrementNumOfItems();
        return;
    }
    const CDesign* design = document->GetDesign();
    const CBlock* block = design ? design->GetBlockInfo() : nullptr;
    if (!block || (m_blockPins != -1 && block->GetNumberOfPins() != m_blockPins)) IncrementNumOfItems();
    else AddName(name, file);
    document->Close();
}

void CBlockComboBox::ListItemsInDesign(CDesign* design) {
    if (!design) return;
    POSITION pos;
    for (CBlock* block = design->FirstBlock(pos); block; block = design->NextBlock(pos)) {
        if (NameAccepted(block->GetName()) && (m_blockPins < 0 || block->GetNumberOfPins() == m_blockPins))
            AddName(block->GetName(), CString());
        else
            IncrementNumOfItems();
    }
}

// With library names shown, "amp" from "/lib/blocks/amp" reads "amp {blocks}"; without a folder
// the bare name is returned.
CString CBlockComboBox::FormatString(const CString& name, const CString& library) const {
    if (!GetShowLibName()) return name;
    const CString folder = FolderName(library);
    return folder.IsEmpty() ? name : CString::Formatted("%s {%s}", name, folder);
}
