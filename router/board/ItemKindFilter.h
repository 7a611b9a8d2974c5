#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/ItemKind.h"

#include <array>
#include <initializer_list>
#include <span>

namespace marrowick::board {

// Which kinds of items a pick or a selection takes: one flag per ItemKind.
class ItemKindFilter {
public:
    // Traces, vias, pins, locked and unlocked: no area item, no outline.
    ItemKindFilter();
    // Only that kind, locked or not.
    explicit ItemKindFilter(ItemKind kind);
    // Only those kinds, locked or not.
    explicit ItemKindFilter(std::span<const ItemKind> kinds);
    ItemKindFilter(std::initializer_list<ItemKind> kinds);
    ItemKindFilter(const ItemKindFilter&) = default;
    ItemKindFilter& operator=(const ItemKindFilter&) = default;

    // The single-kind filters of pins and of vias.
    static ItemKindFilter pins() { return ItemKindFilter(ItemKind::PINS); }
    static ItemKindFilter vias() { return ItemKindFilter(ItemKind::VIAS); }
    // Keepouts, via keepouts and copper areas.
    static ItemKindFilter keepoutsAndCopperAreas() {
        return ItemKindFilter({ItemKind::KEEPOUTS, ItemKind::VIA_KEEPOUTS, ItemKind::COPPER_AREAS});
    }

    void clearAll() { selected_.fill(false); }
    void setAll() { selected_.fill(true); }
    bool isSet(ItemKind kind) const { return selected_[static_cast<std::size_t>(ordinal(kind))]; }
    void set(ItemKind kind, bool on) { selected_[static_cast<std::size_t>(ordinal(kind))] = on; }
    const std::array<bool, ITEM_KIND_COUNT>& selected() const { return selected_; }

    // The items that this filter selects (BoardItem::isSelectedBy).
    ItemSet filterItems(std::span<const BoardItemPtr> items) const;
    ItemSet filterItems(const ItemSet& items) const;

    friend bool operator==(const ItemKindFilter&, const ItemKindFilter&) = default;

private:
    std::array<bool, ITEM_KIND_COUNT> selected_{};
};

} // namespace marrowick::board
