#pragma once

#include "platform/corlow/CLibraryContent.h"
#include "platform/wistram/CAutoFileList.h"

#include <string>
#include <unordered_map>
#include <vector>

// A list of library folders and the library files of one kind in them.
class CLibraryList : public CAutoFileList {
    DECLARE_DYNAMIC(CLibraryList)
public:
    // The first file of the list, in list order, that holds an item of the
    // name (without regard to case); empty when none does. Answered from a
    // name index of the whole list, built on first use and built again when
    // the list's files or any of those files changed. Files that cannot be
    // read are passed over.
    CString FindLibraryForNamedItem(const CString& name);

    // Whether lookups may use the name index: -1 until CheckSpeedupEnabled
    // has decided it from the setting "LibraryIndex" of section "Libraries"
    // (on unless it is 0).
    static int m_IsSpeedupEnabled;
    static void CheckSpeedupEnabled();

private:
    struct IndexedFile {
        CString path;
        FileStamp stamp;
    };
    bool IndexIsCurrent() const;
    void RebuildIndex();

    std::vector<IndexedFile> m_indexedFiles;
    std::unordered_map<std::string, std::size_t> m_nameIndex; // lower-case name to file
    bool m_indexBuilt = false;
};
