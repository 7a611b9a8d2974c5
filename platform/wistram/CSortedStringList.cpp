/*
 * Keeps strings sorted as they are added and walks them with a POSITION that holds a plain index.
 */
#include "platform/wistram/CSortedStringList.h"

#include <algorithm>

bool CSortedStringList::Less(const CString& a, const CString& b) {
    int r = a.CompareNoCase(b);
    if (r != 0) return r < 0;
    return a.Compare(b) < 0;
}

void CSortedStringList::Add(const CString& text) {
    // upper_bound lands after equal strings, so duplicates stay, in the order added.
    m_strings.insert(std::upper_bound(m_strings.begin(), m_strings.end(), text, &Less), text);
}

const CString* CSortedStringList::FirstString(POSITION& pos) const {
    // Here 0 is the first string, not the end.
    pos = reinterpret_cast<POSITION>(std::uintptr_t{0});
    return NextString(pos);
}

const CString* CSortedStringList::NextString(POSITION& pos) const {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= m_strings.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return &m_strings[index];
}
