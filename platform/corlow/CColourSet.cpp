#include "platform/corlow/CColourSet.h"

#include <algorithm>

DWORD CColourSet::GetVisibility(const CRuntimeClass* itemClass, int category, bool) const {
    for (const Entry& e : m_entries)
        if (e.itemClass == itemClass && e.category == category) return e.word;
    return 0;
}

void CColourSet::SetVisibility(const CRuntimeClass* itemClass, DWORD word, int category) {
    for (Entry& e : m_entries)
        if (e.itemClass == itemClass && e.category == category) {
            e.word = word;
            return;
        }
    m_entries.push_back({itemClass, category, word});
}

bool CColourSet::IsVisible(int colourIndex) const {
    return std::find(m_hiddenIndices.begin(), m_hiddenIndices.end(), colourIndex) == m_hiddenIndices.end();
}

void CColourSet::SetVisible(int colourIndex, bool visible) {
    auto it = std::find(m_hiddenIndices.begin(), m_hiddenIndices.end(), colourIndex);
    if (visible && it != m_hiddenIndices.end()) m_hiddenIndices.erase(it);
    else if (!visible && it == m_hiddenIndices.end()) m_hiddenIndices.push_back(colourIndex);
}
