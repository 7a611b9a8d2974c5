#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

// The part mapping of an import: each (part name, footprint) pair that a
// file names, and the pair it is to become in the design. A mapping pass
// fills it, the user edits it, the import pass maps through it. Names are
// compared exactly (part names are case-sensitive).
class CPartMapList : public CObject {
    DECLARE_DYNAMIC(CPartMapList)
public:
    struct Map {
        CString part;
        CString footprint;
        CString mappedPart;
        CString mappedFootprint;
    };

    // Adds the pair, mapped to itself, unless it is there already; the
    // index of its entry.
    int AddMap(const CString& part, const CString& footprint);
    // Changes what the entry maps to.
    void SetMap(int index, const CString& mappedPart, const CString& mappedFootprint);
    // Replaces part and footprint by their mapping; false (nothing changed)
    // when the pair has no entry.
    bool MapPart(CString& part, CString& footprint) const;

    int GetCount() const { return static_cast<int>(m_maps.size()); }
    const Map& GetAt(int index) const { return m_maps.at(static_cast<std::size_t>(index)); }

private:
    int Find(const CString& part, const CString& footprint) const;

    std::vector<Map> m_maps;
    std::map<std::pair<std::string, std::string>, int> m_index;
};
