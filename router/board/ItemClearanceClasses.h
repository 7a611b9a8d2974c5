#pragma once

#include "router/board/ItemTypeRule.h"

#include <array>
#include <cstdint>

namespace marrowick::board {

// The clearance class per item kind of one net class. The NONE slot is never
// written and stays 0; the others start at the default class 1.
class ItemClearanceClasses {
public:
    ItemClearanceClasses() : classes_{0, 1, 1, 1, 1, 1} {}
    // Copies the slots of the item kinds; NONE stays 0.
    ItemClearanceClasses(const ItemClearanceClasses& other) : classes_(other.classes_) { classes_[0] = 0; }
    ItemClearanceClasses& operator=(const ItemClearanceClasses& other) {
        classes_ = other.classes_;
        classes_[0] = 0;
        return *this;
    }

    std::int32_t get(ItemTypeRule rule) const { return classes_[ordinal(rule)]; }
    void set(ItemTypeRule rule, std::int32_t value) { classes_[ordinal(rule)] = value; }
    // Every item kind, NONE untouched.
    void setAll(std::int32_t value) {
        for (std::size_t i = 1; i < classes_.size(); ++i) classes_[i] = value;
    }

    friend bool operator==(const ItemClearanceClasses&, const ItemClearanceClasses&) = default;

private:
    std::array<std::int32_t, 6> classes_;
};

} // namespace marrowick::board
