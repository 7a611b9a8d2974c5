#pragma once

#include "platform/corlow/CColourSet.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/WinTypes.h"

#include <vector>

// The items the user has selected in a design's window, in the order
// selected; not owned.
class CSelectionOverview {
public:
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CDesignItem* GetItem(int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    void Add(CDesignItem* item) { m_items.push_back(item); }
    void Clear() { m_items.clear(); }

private:
    std::vector<CDesignItem*> m_items;
};

// Defaults new items of a design take: the appearance word of dimensions.
struct CDesignDefaults {
    UINT dimensionAppearance = 0;
};

// What a design keeps for its windows: the design colours (colour index 31:
// the pad shapes), the selection and the defaults (CDesign::GetDesignColours,
// GetSelectionOverview, GetDesignDefaults).
struct CDesignDisplay {
    CColourSet colours;
    CSelectionOverview selection;
    CDesignDefaults defaults;
};

// Construction lines of a drawing and breakouts of a routed component: kinds
// of item the display services name.
class CConstructionLine : public CDesignItem {};
class CBreakout : public CDesignItem {};
