/*
 * Keeps one colour per board layer for each item column, every column being a vector behind a
 * shared pointer. Readers take the pointer under the mutex and then read the vector without it.
 * Writers build a new vector and exchange the pointer, so a published vector must never be
 * modified in place. The layer names are set during construction and not changed afterwards, so
 * they are read without the lock.
 */
#include "router/board/output/ItemColourTable.h"

#include "router/board/output/Messages.h"

#include <stdexcept>

namespace marrowick::board {

namespace {

using C = ItemColorColumn;

constexpr std::array<Colour, 6> INNER_TRACE_COLOURS{
    Colour(0, 200, 255), Colour(0, 255, 0),     Colour(255, 255, 0),
    Colour(200, 100, 255), Colour(255, 150, 150), Colour(100, 150, 0)};

struct RowDefaults {
    Colour traces, pins, copperAreas, keepouts, placementKeepouts;
};

} // namespace

// Fills local columns that are still mutable, row by row, and publishes them as const vectors only
// at the end.
ItemColourTable::ItemColourTable(const LayerStructure& layers) {
    const int n = layers.layerCount();
    std::array<Colours, ITEM_COLOR_COLUMN_COUNT> columns;
    for (Colours& column : columns) column.resize(static_cast<std::size_t>(n));
    int signalLayers = 0;
    for (int i = 0; i < n; ++i) {
        const BoardLayer& layer = layers.layer(i);
        layerNames_.push_back(layer.name);
        RowDefaults row;
        // The first layer is tested before the last, so a board with a single layer gets the first
        // layer's colours.
        if (i == 0) {
            row = {Colour(255, 0, 0), Colour(150, 50, 0), Colour(0, 150, 0), Colour(0, 110, 110), Colour(150, 50, 0)};
        } else if (i == n - 1) {
            row = {Colour(0, 0, 255), Colour(160, 80, 0), Colour(100, 100, 0), Colour(0, 100, 160), Colour(160, 80, 0)};
        } else {
            // signalLayers counts the signal layers above this one, the first layer included. If
            // all layers are signal layers, layer 1 takes entry 1 and layer 2 entry 2; entry 0
            // comes up when no signal layer precedes, or after six of them.
            Colour trace = layer.isSignal ? INNER_TRACE_COLOURS[static_cast<std::size_t>(signalLayers % 6)] : Colour();
            row = {trace, Colour(255, 150, 0), Colour(0, 200, 60), Colour(0, 200, 200), Colour(150, 50, 0)};
        }
        const auto r = static_cast<std::size_t>(i);
        columns[columnIndex(C::TRACES)][r] = row.traces;
        columns[columnIndex(C::FIXED_TRACES)][r] = row.traces;
        columns[columnIndex(C::VIAS)][r] = Colour(200, 200, 0);
        columns[columnIndex(C::FIXED_VIAS)][r] = Colour(200, 200, 0);
        columns[columnIndex(C::PINS)][r] = row.pins;
        columns[columnIndex(C::COPPER_AREAS)][r] = row.copperAreas;
        columns[columnIndex(C::KEEPOUTS)][r] = row.keepouts;
        columns[columnIndex(C::VIA_KEEPOUTS)][r] = Colour(100, 100, 100);
        columns[columnIndex(C::PLACEMENT_KEEPOUTS)][r] = row.placementKeepouts;
        if (layer.isSignal) ++signalLayers;
    }
    for (std::size_t c = 0; c < columns.size(); ++c) columns_[c] = std::make_shared<const Colours>(std::move(columns[c]));
}

// Copies the pointers, not the colours: both tables share the vectors until one of them replaces a
// column of its own.
ItemColourTable::ItemColourTable(const ItemColourTable& other) : layerNames_(other.layerNames_) {
    std::lock_guard lock(other.mutex_);
    columns_ = other.columns_;
}

// Every access to a column goes through this check, which refuses LAYER_NAME because its texts are
// in layerNames_.
std::size_t ItemColourTable::columnIndex(ItemColorColumn column) {
    const int c = ordinal(column);
    if (c < 1 || c >= ITEM_COLOR_COLUMN_COUNT)
        throw std::out_of_range(Messages::join({"no colours in column ", name(column)}));
    return static_cast<std::size_t>(c);
}

Colour ItemColourTable::getColour(int row, ItemColorColumn column) const {
    // A negative row turns into a huge index in the cast, so at() throws for it as for a row past
    // the end.
    return getColumnColours(column)->at(static_cast<std::size_t>(row));
}

void ItemColourTable::setColour(int row, ItemColorColumn column, Colour colour) {
    const std::size_t c = columnIndex(column);
    std::lock_guard lock(mutex_);
    // The copy is made under the lock too; otherwise two threads changing different rows of one
    // column could each start from the same vector and lose one change. If at() throws for a bad
    // row, columns_ is still untouched.
    auto changed = std::make_shared<Colours>(*columns_[c]);
    changed->at(static_cast<std::size_t>(row)) = colour;
    columns_[c] = std::move(changed);
}

ItemColourTable::ColoursPtr ItemColourTable::getColumnColours(ItemColorColumn column) const {
    const std::size_t c = columnIndex(column);
    std::lock_guard lock(mutex_);
    return columns_[c];
}

void ItemColourTable::setColumnColours(std::span<const Colour> colours, ItemColorColumn column) {
    const std::size_t c = columnIndex(column);
    // The column has been checked by now, so LAYER_NAME throws even with an empty list. The return
    // also protects the modulo and back() below, which need at least one colour.
    if (colours.empty()) return;
    const std::size_t n = layerNames_.size();
    auto changed = std::make_shared<Colours>(n);
    // The test is i + 1 < n because n - 1 would wrap around for a table without layers. With five
    // layers and the colours a, b, c, rows 0 to 3 get a, b, c, a and the last row gets c.
    for (std::size_t i = 0; i + 1 < n; ++i) (*changed)[i] = colours[i % colours.size()];
    if (n > 0) (*changed)[n - 1] = colours.back();
    // The new vector takes nothing from the old one, so only the exchange needs the lock.
    std::lock_guard lock(mutex_);
    columns_[c] = std::move(changed);
}

void ItemColourTable::setTraceColours(bool fixed, std::span<const Colour> colours) {
    setColumnColours(colours, fixed ? C::FIXED_TRACES : C::TRACES);
}
void ItemColourTable::setViaColours(bool fixed, std::span<const Colour> colours) {
    setColumnColours(colours, fixed ? C::FIXED_VIAS : C::VIAS);
}
void ItemColourTable::setPinColours(std::span<const Colour> colours) { setColumnColours(colours, C::PINS); }
void ItemColourTable::setCopperAreaColours(std::span<const Colour> colours) {
    setColumnColours(colours, C::COPPER_AREAS);
}
void ItemColourTable::setKeepoutColours(std::span<const Colour> colours) { setColumnColours(colours, C::KEEPOUTS); }
void ItemColourTable::setViaKeepoutColours(std::span<const Colour> colours) {
    setColumnColours(colours, C::VIA_KEEPOUTS);
}
void ItemColourTable::setPlacementKeepoutColours(std::span<const Colour> colours) {
    setColumnColours(colours, C::PLACEMENT_KEEPOUTS);
}

} // namespace marrowick::board
