#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// An associative map walked with POSITION values (GetStartPosition, then
// GetNextAssoc until the position is null). Unlike the class library's hash
// maps it walks its entries in the order they were first added, so that
// results never depend on hashing. Keys need operator<.
template <typename KEY, typename ARG_KEY, typename VALUE, typename ARG_VALUE>
class CMap {
public:
    CMap() = default;
    explicit CMap(int /*blockSize*/) {}
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;

    // Accepted for the class library's sake; the map needs no hash table.
    void InitHashTable(UINT /*size*/, bool /*allocNow*/ = true) {}

    int GetCount() const { return static_cast<int>(m_entries.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_entries.empty(); }

    bool Lookup(const KEY& key, VALUE& value) const {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        value = m_entries[it->second].second;
        return true;
    }
    // The value of the key, added as VALUE() when missing.
    VALUE& operator[](const KEY& key) {
        auto [it, added] = m_index.try_emplace(key, m_entries.size());
        if (added) m_entries.emplace_back(key, VALUE());
        return m_entries[it->second].second;
    }
    void SetAt(const KEY& key, const VALUE& value) { (*this)[key] = value; }
    bool RemoveKey(const KEY& key) {
        auto it = m_index.find(key);
        if (it == m_index.end()) return false;
        const std::size_t removed = it->second;
        m_index.erase(it);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(removed));
        for (auto& entry : m_index)
            if (entry.second > removed) --entry.second;
        return true;
    }
    void RemoveAll() {
        m_index.clear();
        m_entries.clear();
    }

    POSITION GetStartPosition() const { return ToPosition(0); }
    void GetNextAssoc(POSITION& position, KEY& key, VALUE& value) const {
        const std::size_t i = reinterpret_cast<std::uintptr_t>(position) - 1;
        key = m_entries.at(i).first;
        value = m_entries.at(i).second;
        position = ToPosition(i + 1);
    }

private:
    // Positions are entry numbers plus one, so that null ends the walk.
    POSITION ToPosition(std::size_t i) const {
        return i < m_entries.size() ? reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(i + 1)) : nullptr;
    }

    std::map<KEY, std::size_t> m_index;
    std::vector<std::pair<KEY, VALUE>> m_entries;
};

class CMapStringToString : public CMap<CString, LPCSTR, CString, LPCSTR> {};
class CMapStringToPtr : public CMap<CString, LPCSTR, void*, void*> {};
