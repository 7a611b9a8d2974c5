#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// The TrueType fonts a file names, by their index in the file: a name per
// index (empty where the file gave none).
class CTypeFontList {
public:
    void SetFont(int index, const CString& name) {
        if (index < 0) return;
        if (static_cast<std::size_t>(index) >= m_names.size()) m_names.resize(static_cast<std::size_t>(index) + 1);
        m_names[static_cast<std::size_t>(index)] = name;
    }
    // Empty for an index without a font.
    CString GetFont(int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= m_names.size()) return CString();
        return m_names[static_cast<std::size_t>(index)];
    }
    int GetCount() const { return static_cast<int>(m_names.size()); }
    void RemoveAll() { m_names.clear(); }

private:
    std::vector<CString> m_names;
};
