/*
 * Keeps a list of file types, turns it into the filter text of a file dialog and remembers what
 * the user chose. AddFilter fills the list; SelectFile and SelectFiles both build their dialog
 * through MakeDialog, which takes its filters from MakeFilterText. The single picker stores a
 * path, its extension and m_current, which steers the next dialog, while the multiple picker
 * stores only paths and walks them by position.
 */
#include "padstranslator/export/CFileSearch.h"

#include "padstranslator/OrliskStrings.h"
#include "platform/mfc/CFileDialog.h"
#include "platform/mfc/MessageBox.h"
#include "platform/wistram/FileExtensions.h"

#include <cstdint>

SelectItem_tag& CFileSearch::AddFilter(int key, int flags, const CString& description, const CString& extension,
                                       const CString& defaultName) {
    auto item = std::make_unique<SelectItem_tag>();
    item->key = key;
    item->flags = flags;
    item->description = description;
    item->extension = NormaliseExtension(extension);
    item->defaultName = defaultName;
    // Each entry has its own allocation, so the returned reference stays valid while later calls
    // grow the vector.
    m_filters.push_back(std::move(item));
    return *m_filters.back();
}

namespace {

// "Description|*.ext|"; the extension keeps its point.
CString FilterPair(const SelectItem_tag& item) {
    return item.description + "|*" + item.extension + "|";
}

} // namespace

CString CFileSearch::MakeFilterText(int key) const {
    CString text;
    // m_current can lie outside the list, as when the all-files entry was picked, and it is 0 even
    // for an empty list, so it must be checked before use as an index.
    const bool currentValid = m_current >= 0 && m_current < CountFilters();
    if (currentValid && (key == 0 || m_filters[m_current]->key == key)) text += FilterPair(*m_filters[m_current]);
    for (int i = 0; i < CountFilters(); ++i) {
        if (i == m_current) continue;
        const SelectItem_tag& item = *m_filters[i];
        // With the mask at its initial 0 no entry passes here, which leaves the current one and
        // all files.
        if ((item.flags & m_flagsMask) != 0 && (key == 0 || item.key == key)) text += FilterPair(item);
    }
    CString allFiles;
    allFiles.LoadString(IDS_ALL_FILES);
    return text + allFiles + " (*.*)|*.*||";
}

std::unique_ptr<CFileDialog> CFileSearch::MakeDialog(int key, bool open, const CString& initialName, bool several) const {
    const bool currentValid = m_current >= 0 && m_current < CountFilters();
    DWORD options = open ? (OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT) : OFN_OVERWRITEPROMPT;
    if (several) options |= OFN_ALLOWMULTISELECT;
    CString defaultExt, name;
    if (!open) {
        // The extension without its point, as the dialog adds one.
        if (currentValid) defaultExt = m_filters[m_current]->extension.Mid(m_filters[m_current]->extension.Left(1) == "." ? 1 : 0);
        name = initialName;
    }
    const CString filter = MakeFilterText(key);
    return std::make_unique<CFileDialog>(open, defaultExt.IsEmpty() ? nullptr : defaultExt.GetString(),
                                         name.IsEmpty() ? nullptr : name.GetString(), options, filter.GetString(),
                                         nullptr, 0, TRUE);
}

bool CFileSearch::SelectFile(int key, bool open, const CString& initialName) {
    std::unique_ptr<CFileDialog> dialog = MakeDialog(key, open, initialName, false);
    if (dialog->DoModal() != IDOK) return false;
    m_path = dialog->GetPathName();
    m_extension = NormaliseExtension(dialog->GetFileExt());
    m_current = dialog->GetFilterIndex() - 1;
    return true;
}

bool CMultipleFileSearch::SelectFiles(int key, bool open, const CString& initialName) {
    // The dialog hands over the whole selection, however long its paths.
    std::unique_ptr<CFileDialog> dialog = MakeDialog(key, open, initialName, true);
    if (dialog->DoModal() != IDOK) return false;
    POSITION position = dialog->GetStartPosition();
    while (position) m_paths.push_back(dialog->GetNextPathName(position));
    return true;
}

// Positions are the index of the next path plus one.
void CMultipleFileSearch::FirstPath(CString& path, POSITION& position) const {
    // One stands for index 0, because a null position has to mean the end.
    position = reinterpret_cast<POSITION>(std::uintptr_t{1});
    NextPath(path, position);
}

void CMultipleFileSearch::NextPath(CString& path, POSITION& position) const {
    const auto index = reinterpret_cast<std::uintptr_t>(position);
    // With two paths, positions 1 and 2 yield them and leave 3; the next call empties the text and
    // sets null. A loop must therefore test the text, as the position is not yet null after the
    // last path.
    if (index == 0 || index > m_paths.size()) {
        path.Empty();
        position = nullptr;
        return;
    }
    path = m_paths[index - 1];
    position = reinterpret_cast<POSITION>(index + 1);
}
