#pragma once

#include "router/board/output/Colour.h"
#include "router/board/output/DrawingKinds.h"
#include "router/board/core/LayerStructure.h"

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace marrowick::board {

// The display colours per board layer (row) and item kind (column 1 to 9;
// column 0 is the layer name). Painting threads read whole columns while the
// display windows change cells: every change replaces the column, so a
// column once read stays as it was.
class ItemColourTable {
public:
    using Colours = std::vector<Colour>;
    using ColoursPtr = std::shared_ptr<const Colours>;

    // The default colours for the layers: first and last layer apart, inner
    // signal layers in turn from a list of six trace colours, plane layers
    // with black traces.
    explicit ItemColourTable(const LayerStructure& layers);
    ItemColourTable(const ItemColourTable& other);
    ItemColourTable& operator=(const ItemColourTable&) = delete;

    int rowCount() const { return static_cast<int>(layerNames_.size()); }
    const std::string& layerName(int row) const { return layerNames_.at(static_cast<std::size_t>(row)); }

    // The colour of one cell (column 1 .. 9); std::out_of_range outside.
    Colour getColour(int row, ItemColorColumn column) const;
    void setColour(int row, ItemColorColumn column, Colour colour);

    // One colour per layer (column 1 .. 9).
    ColoursPtr getColumnColours(ItemColorColumn column) const;
    // Rows 0 .. n - 2 take colours[i mod size], the last row the last colour;
    // an empty list changes nothing.
    void setColumnColours(std::span<const Colour> colours, ItemColorColumn column);

    void setTraceColours(bool fixed, std::span<const Colour> colours);
    void setViaColours(bool fixed, std::span<const Colour> colours);
    void setPinColours(std::span<const Colour> colours);
    void setCopperAreaColours(std::span<const Colour> colours);
    void setKeepoutColours(std::span<const Colour> colours);
    void setViaKeepoutColours(std::span<const Colour> colours);
    void setPlacementKeepoutColours(std::span<const Colour> colours);

private:
    static std::size_t columnIndex(ItemColorColumn column);

    std::vector<std::string> layerNames_;
    mutable std::mutex mutex_;
    std::array<ColoursPtr, ITEM_COLOR_COLUMN_COUNT> columns_;
};

} // namespace marrowick::board
