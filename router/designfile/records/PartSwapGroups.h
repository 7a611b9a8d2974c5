#pragma once

#include "router/designfile/records/PartSwapGroup.h"

#include <mutex>
#include <string_view>
#include <vector>

namespace marrowick::designfile {

// All part swap groups of a board, numbered 1, 2, 3 ... in insertion order
// and never removed. Each operation is atomic.
class PartSwapGroups {
public:
    PartSwapGroups() = default;
    PartSwapGroups(const PartSwapGroups&) = delete;
    PartSwapGroups& operator=(const PartSwapGroups&) = delete;

    PartSwapGroupPtr add(std::string name, std::vector<OrderedIntEntry> pins);
    int count() const;
    // Null for a number outside 1 .. count.
    PartSwapGroupPtr get(int number) const;
    // The first group of that name, ignoring case; null when none.
    PartSwapGroupPtr find(std::string_view name) const;
    std::vector<PartSwapGroupPtr> all() const;

private:
    mutable std::mutex mutex_;
    std::vector<PartSwapGroupPtr> groups_;
};

} // namespace marrowick::designfile
