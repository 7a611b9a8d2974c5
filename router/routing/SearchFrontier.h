#pragma once

#include "router/routing/FrontierEntry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace marrowick::routing {

// The frontier of the cell path search: the entry with the smallest sort
// value comes first, and among equal values the one added first. A sort
// value that is not a number counts as the smallest. A binary heap over a
// vector that keeps its memory from one connection to the next.
class SearchFrontier {
public:
    SearchFrontier() = default;
    SearchFrontier(const SearchFrontier&) = delete;
    SearchFrontier& operator=(const SearchFrontier&) = delete;
    // Movable, so that a router that goes can hand its grown buffers on.
    SearchFrontier(SearchFrontier&&) noexcept = default;
    SearchFrontier& operator=(SearchFrontier&&) noexcept = default;

    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    // Entries the frontier holds room for without allocating.
    std::size_t capacity() const { return entries_.capacity(); }
    // Drops every entry; the memory stays.
    void clear();
    // Adds a copy of the entry, numbered in insertion order.
    void push(const FrontierEntry& entry);
    // Removes and returns the first entry; the frontier must not be empty.
    FrontierEntry pop();
    // The first entry without removing it; the frontier must not be empty.
    const FrontierEntry& top() const { return entries_[heap_.front().slot]; }

private:
    // The heap holds small keys; the entries stay in their slots.
    struct Key {
        double value;
        std::uint64_t order;
        std::uint32_t slot;
    };
    // The heap's order: true when a comes after b.
    static bool later(const Key& a, const Key& b) { return a.value != b.value ? a.value > b.value : a.order > b.order; }

    std::vector<Key> heap_;
    std::vector<FrontierEntry> entries_;
    std::vector<std::uint32_t> freeSlots_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace marrowick::routing
