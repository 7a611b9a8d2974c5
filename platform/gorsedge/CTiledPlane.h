#pragma once

#include "platform/pellan/CBox.h"

#include <memory>
#include <vector>

// Items kept under their boxes and found again by a box. The plane does not
// own its items. Boxes meet when they overlap or touch; empty boxes are
// never found.
//
// Threads: a plane is built on one thread; once built, queries from several
// threads at once are safe (they change nothing).
class CTiledPlane {
public:
    // Called for each item found: its pointer and its number (the order in
    // which it was added, from 0). Returning false stops the search.
    using Visitor = bool (*)(void* context, void* item, int index);

    CTiledPlane();
    ~CTiledPlane();
    CTiledPlane(const CTiledPlane&) = delete;
    CTiledPlane& operator=(const CTiledPlane&) = delete;

    void AddItem(const CBox& box, void* item);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void* GetItem(int index) const { return m_items[static_cast<std::size_t>(index)].item; }
    const CBox& GetItemBox(int index) const { return m_items[static_cast<std::size_t>(index)].box; }

    // Visits the items whose boxes meet the box, in no particular order and
    // without allocating.
    void VisitItems(const CBox& box, Visitor visit, void* context) const;
    // The items whose boxes meet the box, in the order added (found is
    // emptied first).
    void FindItems(const CBox& box, std::vector<void*>& found) const;

private:
    struct Entry {
        CBox box;
        void* item;
    };
    struct Index;
    std::vector<Entry> m_items;
    std::unique_ptr<Index> m_index;
};
