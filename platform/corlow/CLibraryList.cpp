/*
 * Tells which library file of the list holds a named item, through a map from name key to a place
 * among the indexed files. Each lookup first compares the list's paths and file stamps with those
 * kept at the last build, and rebuilds the whole index on a difference.
 */
#include "platform/corlow/CLibraryList.h"

#include "platform/wistram/CRegistry.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CLibraryList, CAutoFileList)

int CLibraryList::m_IsSpeedupEnabled = -1;

void CLibraryList::CheckSpeedupEnabled() {
    CAppRegistry registry("Libraries");
    int enabled = 1;
    registry.GetValue("LibraryIndex", enabled);
    m_IsSpeedupEnabled = enabled != 0 ? 1 : 0;
}

bool CLibraryList::IndexIsCurrent() const {
    const std::vector<CString>& files = GetFiles();
    if (!m_indexBuilt || files.size() != m_indexedFiles.size()) return false;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (files[i] != m_indexedFiles[i].path || FileStamp::Of(files[i].str()) != m_indexedFiles[i].stamp)
            return false;
    return true;
}

void CLibraryList::RebuildIndex() {
    m_indexedFiles.clear();
    m_nameIndex.clear();
    for (const CString& file : GetFiles()) {
        const std::size_t place = m_indexedFiles.size();
        // Stamped before loading, a file that changes in between differs at the next lookup. A
        // file that fails to load still keeps its place, or the sizes would differ and each lookup
        // would rebuild.
        m_indexedFiles.push_back({file, FileStamp::Of(file.str())});
        std::string error;
        auto content = CLibraryContent::Load(file.str(), error);
        if (!content) continue;
        // The earlier file keeps a name both hold.
        for (const CLibraryContent::Entry& entry : content->Entries()) m_nameIndex.emplace(LibraryForm::NameKey(entry.name.str()), place);
    }
    m_indexBuilt = true;
}

CString CLibraryList::FindLibraryForNamedItem(const CString& name) {
    if (!IndexIsCurrent()) RebuildIndex();
    auto it = m_nameIndex.find(LibraryForm::NameKey(name.str()));
    return it == m_nameIndex.end() ? CString() : m_indexedFiles[it->second].path;
}
