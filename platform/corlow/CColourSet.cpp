/*
 * Keeps visibility words in short lists searched from the front: one by item class and category,
 * one by colour type and one by attribute name. A fourth list holds the hidden colour indices. The
 * setters overwrite a match and append only when there is none, so a key stands once and the
 * getters can stop at the first hit.
 */
#include "platform/corlow/CColourSet.h"

#include <algorithm>

DWORD CColourSet::GetVisibility(const CRuntimeClass* itemClass, int category, bool) const {
    // The class must be the very one that was set: a word given to a base class does not reach the
    // classes derived from it.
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
    // An index is listed only while hidden, so colours never mentioned count as visible. Hiding
    // twice adds nothing, which is why one erase is enough to show it again.
    if (visible && it != m_hiddenIndices.end()) m_hiddenIndices.erase(it);
    else if (!visible && it == m_hiddenIndices.end()) m_hiddenIndices.push_back(colourIndex);
}

DWORD CColourSet::GetVisibility(int colourType) const {
    for (const auto& [type, word] : m_typeWords)
        if (type == colourType) return word;
    return 0;
}

void CColourSet::SetVisibility(int colourType, DWORD word) {
    for (auto& [type, held] : m_typeWords)
        if (type == colourType) {
            held = word;
            return;
        }
    m_typeWords.emplace_back(colourType, word);
}

DWORD CColourSet::GetVisibility(const CString& attributeName) const {
    for (const auto& [name, word] : m_attributeWords)
        if (name.CompareNoCase(attributeName) == 0) return word;
    return 0;
}

void CColourSet::SetVisibility(const CString& attributeName, DWORD word) {
    for (auto& [name, held] : m_attributeWords)
        if (name.CompareNoCase(attributeName) == 0) {
            held = word;
            return;
        }
    m_attributeWords.emplace_back(attributeName, word);
}

std::vector<CColourSet::ClassWord> CColourSet::GetClassWords() const {
    std::vector<ClassWord> words;
    for (const Entry& e : m_entries) words.push_back({e.itemClass, e.category, e.word});
    return words;
}
