#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <vector>

// Strings kept in order: without regard to case, then by their characters,
// then in the order added. Read with FirstString and NextString.
class CSortedStringList {
public:
    // Sort mode 2, the order above, is the one mode there is; the callers
    // that name it keep their spelling.
    CSortedStringList() = default;
    explicit CSortedStringList(int sortMode) : m_sortMode(sortMode) {}
    int GetSortMode() const { return m_sortMode; }

    void Add(const CString& text);
    int GetCount() const { return static_cast<int>(m_strings.size()); }
    bool IsEmpty() const { return m_strings.empty(); }
    void RemoveAll() { m_strings.clear(); }

    // The first string, or null when the list is empty; pos then walks on.
    const CString* FirstString(POSITION& pos) const;
    // The string at pos, or null after the last.
    const CString* NextString(POSITION& pos) const;

    static bool Less(const CString& a, const CString& b);

private:
    std::vector<CString> m_strings;
    int m_sortMode = 2;
};
