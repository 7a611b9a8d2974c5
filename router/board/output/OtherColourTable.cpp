/*
 * Holds the further display colours, each packed into one atomic value, so that a colour is read
 * or replaced as a whole without a lock. set() packs and get() unpacks, and the constructor fills
 * the table through set().
 */
#include "router/board/output/OtherColourTable.h"

namespace marrowick::board {

OtherColourTable::OtherColourTable() {
    using K = OtherColorKind;
    set(K::BACKGROUND, Colour(70, 70, 70));
    set(K::HIGHLIGHT, Colour(255, 255, 255));
    set(K::INCOMPLETE_CONNECTIONS, Colour(255, 255, 255));
    set(K::VIOLATIONS, Colour(255, 0, 255));
    set(K::BOARD_OUTLINE, Colour(100, 150, 255));
    set(K::COMPONENT_OUTLINES_BACK, Colour(0, 0, 255));
    set(K::COMPONENT_OUTLINES_FRONT, Colour(255, 0, 0));
    set(K::ROUTE_MARKERS, Colour(0, 255, 0));
}

// Atomics cannot be copied, so each is loaded and stored singly; a copy made during changes may
// mix older and newer entries.
OtherColourTable::OtherColourTable(const OtherColourTable& other) {
    for (std::size_t i = 0; i < colours_.size(); ++i) colours_[i].store(other.colours_[i].load());
}

Colour OtherColourTable::get(OtherColorKind kind) const {
    return unpack(colours_.at(static_cast<std::size_t>(ordinal(kind))).load(std::memory_order_relaxed));
}

void OtherColourTable::set(OtherColorKind kind, Colour colour) {
    colours_.at(static_cast<std::size_t>(ordinal(kind))).store(pack(colour), std::memory_order_relaxed);
}

} // namespace marrowick::board
