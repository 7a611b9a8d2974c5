#pragma once

#include <array>

namespace marrowick::interaction {

// The 15 switches that say which parts of the view a view snapshot
// restores, all on at first:
//   0 colour tables, 1 object visibility, 2 layer visibility, 3 the view
//   itself, 4 the interaction mode, 5 picking on all layers, 6 the selection
//   filter, 7 the current layer, 8 manual rules on or off, 9 the manual
//   rules, 10 pushing, 11 component dragging, 12 the tighten radius, 13 the
//   component grid, 14 the list windows.
class ItemVisibilityFlags {
public:
    static constexpr int COUNT = 15;

    ItemVisibilityFlags() { flags_.fill(true); }

    // False outside 0 .. COUNT - 1.
    bool get(int index) const { return inRange(index) && flags_[static_cast<std::size_t>(index)]; }
    // Nothing outside 0 .. COUNT - 1.
    void set(int index, bool on) {
        if (inRange(index)) flags_[static_cast<std::size_t>(index)] = on;
    }

    friend bool operator==(const ItemVisibilityFlags&, const ItemVisibilityFlags&) = default;

private:
    static bool inRange(int index) { return index >= 0 && index < COUNT; }

    std::array<bool, COUNT> flags_{};
};

} // namespace marrowick::interaction
