#pragma once

#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

class CTypedDocTemplate;

// One filter entry of a file picker: its key (0 for none), flags, the
// description shown, the extension (normalised, with its point) and a
// default name. The document opener also keeps the document template.
struct SelectItem_tag {
    int key = 0;
    int flags = 0;
    CString description;
    CString extension;
    CString defaultName;
    const CTypedDocTemplate* docTemplate = nullptr;
};

// A file picker with a list of file types. The picking itself belongs to
// the transfer dialog; the document opener uses the list of file types.
class CFileSearch {
public:
    CFileSearch() = default;
    virtual ~CFileSearch() = default;
    CFileSearch(const CFileSearch&) = delete;
    CFileSearch& operator=(const CFileSearch&) = delete;

    SelectItem_tag& AddFilter(int key, int flags, const CString& description, const CString& extension,
                              const CString& defaultName);
    int CountFilters() const { return static_cast<int>(m_filters.size()); }
    const SelectItem_tag& GetFilter(int index) const { return *m_filters[index]; }

private:
    std::vector<std::unique_ptr<SelectItem_tag>> m_filters;
};

// A picker of several files.
class CMultipleFileSearch : public CFileSearch {
public:
    const std::vector<CString>& Paths() const { return m_paths; }

private:
    std::vector<CString> m_paths;
};
