/*
 * Keeps the entries in reusable slots and orders them through a heap of small keys, so sifting
 * never moves an entry. Each key names its slot, and pop() gives the slot back for a later push().
 */
#include "router/routing/SearchFrontier.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::routing {

namespace {

// A sort value that is not a number is taken first.
double keyOf(double sortValue) {
    // Comparisons with a NaN are false both ways, which would break the strict ordering the heap
    // functions require.
    return std::isnan(sortValue) ? -std::numeric_limits<double>::infinity() : sortValue;
}

} // namespace

void SearchFrontier::clear() {
    heap_.clear();
    entries_.clear();
    freeSlots_.clear();
    nextOrder_ = 0;
}

void SearchFrontier::push(const FrontierEntry& entry) {
    std::uint32_t slot;
    if (freeSlots_.empty()) {
        slot = static_cast<std::uint32_t>(entries_.size());
        entries_.push_back(entry);
    } else {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        entries_[slot] = entry;
    }
    const std::uint64_t order = nextOrder_++;
    entries_[slot].order = order;
    heap_.push_back({keyOf(entry.sortValue), order, slot});
    std::push_heap(heap_.begin(), heap_.end(), later);
}

FrontierEntry SearchFrontier::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    const std::uint32_t slot = heap_.back().slot;
    heap_.pop_back();
    // The freed slot keeps its contents until a later push() reuses it, so the copy below is still
    // valid.
    freeSlots_.push_back(slot);
    return entries_[slot];
}

} // namespace marrowick::routing
