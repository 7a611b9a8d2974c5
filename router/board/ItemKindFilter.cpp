/*
 * Builds kind filters and applies them to items: each item decides through isSelectedBy whether
 * the flags take it, and the chosen ones are gathered in an ItemSet.
 */
#include "router/board/ItemKindFilter.h"

#include "router/board/BoardItem.h"

namespace marrowick::board {

ItemKindFilter::ItemKindFilter() {
    setAll();
    for (ItemKind kind : {ItemKind::COPPER_AREAS, ItemKind::KEEPOUTS, ItemKind::VIA_KEEPOUTS,
                          ItemKind::PLACEMENT_KEEPOUTS, ItemKind::BOARD_OUTLINE})
        set(kind, false);
}

ItemKindFilter::ItemKindFilter(ItemKind kind) : ItemKindFilter(std::span<const ItemKind>(&kind, 1)) {}

ItemKindFilter::ItemKindFilter(std::initializer_list<ItemKind> kinds)
    : ItemKindFilter(std::span<const ItemKind>(kinds.begin(), kinds.size())) {}

// The flags start out false, so an empty list leaves just the two lock states set.
ItemKindFilter::ItemKindFilter(std::span<const ItemKind> kinds) {
    for (ItemKind kind : kinds) set(kind, true);
    set(ItemKind::LOCKED, true);
    set(ItemKind::UNLOCKED, true);
}

ItemSet ItemKindFilter::filterItems(std::span<const BoardItemPtr> items) const {
    ItemSet result;
    for (const BoardItemPtr& item : items)
        if (item && item->isSelectedBy(*this)) result.insert(item);
    return result;
}

ItemSet ItemKindFilter::filterItems(const ItemSet& items) const {
    ItemSet result;
    // The items come in set order already, so each belongs at the end and the hint saves a search.
    for (const BoardItemPtr& item : items)
        if (item->isSelectedBy(*this)) result.insert(result.end(), item);
    return result;
}

} // namespace marrowick::board
