#pragma once

#include "platform/mfc/WinTypes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// POSITION walks over the data model's vectors: a position is the one-based
// index of the next item, so that a walk that has ended is null.
namespace vector_positions {

inline POSITION Head() {
    return reinterpret_cast<POSITION>(std::uintptr_t{1});
}

// The item at pos of a vector of values, pos moved on; null at the end.
template <class T>
T* NextIn(const std::vector<T>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return const_cast<T*>(&items[index - 1]);
}

// The same over a vector of owned items.
template <class T>
T* NextOwned(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    const std::unique_ptr<T>* entry = NextIn(items, pos);
    return entry ? entry->get() : nullptr;
}

// Frees an owned item and takes it out; false when the vector lacks it.
template <class T>
bool EraseOwned(std::vector<std::unique_ptr<T>>& items, const T* item) {
    auto it = std::find_if(items.begin(), items.end(), [item](const auto& owned) { return owned.get() == item; });
    if (it == items.end()) return false;
    items.erase(it);
    return true;
}

} // namespace vector_positions
