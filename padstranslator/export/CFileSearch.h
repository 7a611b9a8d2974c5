#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

class CFileDialog;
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

// A file picker with a list of file types: one file, save-as style, through
// the class library's file dialog. The document opener uses the list of
// file types only.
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

    // The filter text of the dialog: the current entry first, then the other
    // entries of the key whose flags meet the mask, then all files.
    CString MakeFilterText(int key) const;
    // The file dialog for the key (the caller owns it).
    std::unique_ptr<CFileDialog> MakeDialog(int key, bool open, const CString& initialName, bool several) const;
    // Shows the dialog and keeps the chosen path; true on OK.
    bool SelectFile(int key, bool open, const CString& initialName);

    const CString& GetPath() const { return m_path; }
    const CString& GetExtension() const { return m_extension; }
    int GetCurrentIndex() const { return m_current; }
    void SetFlagsMask(int mask) { m_flagsMask = mask; }

protected:
    CString m_path;
    CString m_extension;

private:
    std::vector<std::unique_ptr<SelectItem_tag>> m_filters;
    int m_current = 0;
    int m_flagsMask = 0;
};

// A picker of several files, open style. A selection may hold any number
// of paths.
class CMultipleFileSearch : public CFileSearch {
public:
    // Shows the dialog; true with every chosen path kept, in order.
    bool SelectFiles(int key, bool open, const CString& initialName);
    const std::vector<CString>& Paths() const { return m_paths; }
    // Walks the chosen paths; the text is empty after the last.
    void FirstPath(CString& path, POSITION& position) const;
    void NextPath(CString& path, POSITION& position) const;

private:
    std::vector<CString> m_paths;
};
