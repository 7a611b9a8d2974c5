#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// The files that a pattern names: a folder and a file name with '*' and '?'
// ("models/*.stp"). Names, extensions included, match without regard to
// case, since the libraries' settings come from a world where case does not
// count. Files come in name order (without regard to case); with recursive
// the folders below are searched too, after the folder's own files.
class CFileFinder {
public:
    // filesOnly: folders are not given even when their names match.
    CFileFinder(const CString& pattern, bool filesOnly, bool recursive);

    // Full paths; empty at the end.
    CString FirstFile();
    CString NextFile();
    int GetCount() const { return static_cast<int>(m_files.size()); }

private:
    std::vector<CString> m_files;
    std::size_t m_next = 0;
};
