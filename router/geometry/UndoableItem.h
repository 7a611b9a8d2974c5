#pragma once

#include <concepts>
#include <memory>

namespace marrowick::geometry {

// What an undo store keeps: objects that can copy their state and that are
// totally ordered, an object and its clones comparing equal (board items by
// id, components by name). compareTo answers negative, zero or positive and
// must only read fields that never change (it is called while another
// thread may change the object's other state).
template <class T>
concept UndoableItem = requires(const T& item, const T& other) {
    { item.clone() } -> std::convertible_to<std::shared_ptr<T>>;
    { item.compareTo(other) } -> std::convertible_to<int>;
};

} // namespace marrowick::geometry
