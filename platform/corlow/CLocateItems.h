#pragma once

#include "platform/pellan/CBox.h"

#include <memory>
#include <vector>

class CDesign;
class CDesignItem;
class CLayer;

// Finds the items of a board's layer whose extents meet a box: free copper
// and drawing, coppers, tracks, board outlines, areas, free texts, pads,
// vias and junctions. Items on no layer (or on the layer for all layers)
// stand on every layer. The index is built once, when the locator is made,
// through a spatial index per layer; the board must not change while the
// locator is used.
//
// Threads: one thread at a time, like the board it indexes.
class CLocateItems {
public:
    // The flags are the host's choices of what else to index (selected
    // items only, component items, hidden layers); none is needed here.
    CLocateItems(CDesign* design, bool selectedOnly, bool componentItems, bool hiddenLayers);
    ~CLocateItems();
    CLocateItems(const CLocateItems&) = delete;
    CLocateItems& operator=(const CLocateItems&) = delete;

    // Appends to out the items on the layer whose extents meet the box
    // (touching counts), in the order the board holds them.
    void Locate(const CLayer* layer, const CBox& box, std::vector<CDesignItem*>& out) const;

private:
    struct Index;
    std::unique_ptr<Index> m_index;
};
