/*
 * Chooses the track and via styles for a net from an ordered table of entries, each limited by net
 * class, layer or layer span, and area. The Match methods test one condition each, the
 * IsMatchedFor methods combine them and mostly ask that the entry has something to give, and the
 * table's Find methods return the first entry that passes. Order is therefore precedence: a
 * general entry placed before a narrower one hides it. The table owns its entries, and the design
 * makes the table when it is first asked for.
 */
#include "platform/corlow/CNetStyles.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/VectorPositions.h"

#include <algorithm>
#include <climits>

CPadStyle* CNetStyles::FirstNetViaStyle(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextNetViaStyle(pos);
}

CPadStyle* CNetStyles::NextNetViaStyle(POSITION& pos) const {
    // The result points to the element, so null here means the end of the list.
    CPadStyle* const* style = vector_positions::NextIn(netViaStyles, pos);
    return style ? *style : nullptr;
}

bool CNetStyles::MatchNetClassName(const CString& name) const {
    return netClassName.IsEmpty() || netClassName.CompareNoCase(name) == 0;
}

// The id and the name must both fit, and each has its own wildcard, -1 and the empty name. An
// entry with id -1 and name "Power" fits "POWER" under any id; one with id 3 and no name fits id 3
// under any name.
bool CNetStyles::MatchNetClass(const CString& name, int id) const {
    return (netClassId == -1 || netClassId == id) && MatchNetClassName(name);
}

bool CNetStyles::MatchLayer(int key, const CString& name) const {
    return (layerKey == kAnyLayerKey || layerKey == key) && (layerName.IsEmpty() || layerName.CompareNoCase(name) == 0);
}

// Unlike the class and layer names, an empty area is no wildcard: such an entry fits only a query
// without an area. Styles for a named area thus need an entry that names it.
bool CNetStyles::MatchArea(const CString& area) const {
    return areaName.IsEmpty() ? area.IsEmpty() : areaName.CompareNoCase(area) == 0;
}

// An entry without a track style is passed over even when its conditions fit, so the search goes
// on to a later one. Track and via styles of one net can therefore come from different entries.
bool CNetStyles::IsMatchedForTrackStyle(const CString& name, int id, int key, const CString& layer) const {
    return (defaultTrackStyle || alternateTrackStyle) && MatchNetClass(name, id) && MatchLayer(key, layer);
}

bool CNetStyles::IsMatchedForTrackStyle(const CString& name, int id, int key, const CString& layer,
                                        const CString& area) const {
    return MatchArea(area) && IsMatchedForTrackStyle(name, id, key, layer);
}

bool CNetStyles::IsMatchedForViaStyle(const CString& name, int id, const CLayerSpan* span) const {
    return (viaStyle || !netViaStyles.empty()) && MatchNetClass(name, id) && MatchSpan(span);
}

bool CNetStyles::IsMatchedForViaStyle(const CString& name, int id, const CLayerSpan* span, const CString& area) const {
    return MatchArea(area) && IsMatchedForViaStyle(name, id, span);
}

bool CNetStyles::IsMatchedForViaProtection(const CString& name, int id, const CLayerSpan* span) const {
    // Here -1 means that the entry says nothing about protection; 0 counts as a setting.
    return viaProtection != -1 && MatchNetClass(name, id) && MatchSpan(span);
}

bool CNetStyles::IsMatchedForViaProtection(const CString& name, int id, const CLayerSpan* span,
                                           const CString& area) const {
    return MatchArea(area) && IsMatchedForViaProtection(name, id, span);
}

CNetStyles* CNetStylesTable::FirstNetStyles(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextNetStyles(pos);
}

CNetStyles* CNetStylesTable::NextNetStyles(POSITION& pos) const {
    return vector_positions::NextOwned(m_entries, pos);
}

int CNetStylesTable::GetNetStylesOrder(const CNetStyles* entry) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].get() == entry) return static_cast<int>(i);
    // An entry that is not in the table ranks behind all that are.
    return INT_MAX;
}

CNetStyles* CNetStylesTable::FindNetStylesForTrackStyle(const CString& name, int id, int key, const CString& layer,
                                                        const CString& area) const {
    for (const auto& e : m_entries)
        if (e->IsMatchedForTrackStyle(name, id, key, layer, area)) return e.get();
    return nullptr;
}

CNetStyles* CNetStylesTable::FindNetStylesForViaStyle(const CString& name, int id, const CLayerSpan* span,
                                                      const CString& area) const {
    for (const auto& e : m_entries)
        if (e->IsMatchedForViaStyle(name, id, span, area)) return e.get();
    return nullptr;
}

CNetStyles* CNetStylesTable::FindNetStylesForNoVias(const CString& name, int id, const CLayerSpan* span,
                                                    const CString& area) const {
    // No style is asked for here, so an entry that fits by area, class and span is returned even
    // if it has no via style.
    for (const auto& e : m_entries)
        if (e->MatchArea(area) && e->MatchNetClass(name, id) && e->MatchSpan(span)) return e.get();
    return nullptr;
}

CNetStyles* CNetStylesTable::FindNetStyles(const CString& name, int id, int key, const CString& layer,
                                           const CLayerSpan* span, const CString& area, int) const {
    // Looks for the entry with these very conditions, not one that covers them: wildcards are
    // compared as plain values, so id -1 finds only an entry whose id is -1. Names ignore case,
    // spans are compared by pointer, and the last argument is not used.
    for (const auto& e : m_entries)
        if (e->netClassName.CompareNoCase(name) == 0 && e->netClassId == id && e->layerKey == key &&
            e->layerName.CompareNoCase(layer) == 0 && e->layerSpan == span && e->areaName.CompareNoCase(area) == 0)
            return e.get();
    return nullptr;
}

CNetStyles* CNetStylesTable::AddNetStyles(CTrackStyle* alternate, CTrackStyle* defaultStyle, CPadStyle* via,
                                          const CString& name, int id, int key, CLayerSpan* span,
                                          const CString& layer, const CString& area) {
    CNetStyles entry;
    entry.alternateTrackStyle = alternate;
    entry.defaultTrackStyle = defaultStyle;
    entry.viaStyle = via;
    entry.netClassName = name;
    entry.netClassId = id;
    entry.layerKey = key;
    entry.layerSpan = span;
    entry.layerName = layer;
    entry.areaName = area;
    // The highest rank puts the entry last, where it gives way to every earlier one that fits. No
    // search for an equal entry is made first.
    return InsertNetStyles(INT_MAX, entry);
}

CNetStyles* CNetStylesTable::InsertNetStyles(int rank, const CNetStyles& entry) {
    // Ranks are clamped: with three entries, -2 gives 0, 1 stays 1 and 10 gives 3. The negative
    // test must precede the cast, which would turn -2 into a huge number and so into the end.
    const std::size_t at = rank < 0 ? 0 : std::min(static_cast<std::size_t>(rank), m_entries.size());
    // The table stores its own copy on the heap, so the returned pointer survives later insertions
    // and ends with the entry's deletion.
    auto it = m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), std::make_unique<CNetStyles>(entry));
    return it->get();
}

void CNetStylesTable::DeleteNetStyles(CNetStyles* entry) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->get() == entry) {
            // Later entries move up one rank and the caller's pointer is dead from here on.
            // Erasing also invalidates the iterator, so the loop must not continue.
            m_entries.erase(it);
            return;
        }
}

CNetStylesTable& CDesign::NetStyles() {
    // Made on first use, so callers get a table, at first an empty one, without having to test for
    // null.
    if (!m_netStyles) m_netStyles = std::make_shared<CNetStylesTable>();
    return *m_netStyles;
}
