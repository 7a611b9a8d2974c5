#pragma once

#include "platform/mfc/WinTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

// Walks over the items a design or item owns in a vector: POSITION holds
// the index of the next item (null before the first). Internal to Corlow.
namespace owned_items {

template <class T>
T* Next(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= items.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return items[index].get();
}

template <class T>
T* Add(std::vector<std::unique_ptr<T>>& items) {
    items.push_back(std::make_unique<T>());
    return items.back().get();
}

} // namespace owned_items
