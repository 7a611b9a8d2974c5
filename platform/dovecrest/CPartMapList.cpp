/*
 * Keeps the mappings in a vector, in the order added, with an index from the original pair to its
 * position.
 */
#include "platform/dovecrest/CPartMapList.h"

IMPLEMENT_DYNAMIC(CPartMapList, CObject)

int CPartMapList::Find(const CString& part, const CString& footprint) const {
    auto it = m_index.find({part.str(), footprint.str()});
    return it == m_index.end() ? -1 : it->second;
}

// Until SetMap changes it, a new entry maps to itself, so MapPart succeeds and alters nothing.
int CPartMapList::AddMap(const CString& part, const CString& footprint) {
    int index = Find(part, footprint);
    if (index >= 0) return index;
    m_maps.push_back({part, footprint, part, footprint});
    m_index[{part.str(), footprint.str()}] = GetCount() - 1;
    return GetCount() - 1;
}

// The original pair stays, so m_index remains valid; an index out of range throws
// std::out_of_range.
void CPartMapList::SetMap(int index, const CString& mappedPart, const CString& mappedFootprint) {
    Map& map = m_maps.at(static_cast<std::size_t>(index));
    map.mappedPart = mappedPart;
    map.mappedFootprint = mappedFootprint;
}

bool CPartMapList::MapPart(CString& part, CString& footprint) const {
    int index = Find(part, footprint);
    if (index < 0) return false;
    part = m_maps[static_cast<std::size_t>(index)].mappedPart;
    footprint = m_maps[static_cast<std::size_t>(index)].mappedFootprint;
    return true;
}
