#pragma once

#include "router/board/NetClass.h"

#include <mutex>
#include <span>
#include <string_view>
#include <vector>

namespace marrowick::board {

// The net classes of a board in order; index 0 is the default class. Each
// single operation is atomic; iterating over classes() is not protected.
class NetClassTable {
public:
    NetClassTable() = default;
    NetClassTable(const NetClassTable&) = delete;
    NetClassTable& operator=(const NetClassTable&) = delete;

    // Appends a class named by the locale's base word and the first number
    // 1, 2, ... that no class has yet.
    NetClassPtr appendNew(const Locale& locale, std::shared_ptr<const ClearanceTable> clearanceTable,
                          LayerStructurePtr layers);
    NetClassPtr add(std::string name, LayerStructurePtr layers, std::shared_ptr<const ClearanceTable> clearanceTable);
    int count() const;
    // The first class with that clearance class, that very via policy and the
    // half width on every layer; null when none.
    NetClassPtr findMatching(std::int32_t halfWidth, std::int32_t clearanceClass, const ViaPolicy* viaPolicy) const;
    // As findMatching with one half width per layer; a length other than the
    // layer count prints a warning and finds nothing.
    NetClassPtr findMatchingPerLayer(std::span<const std::int32_t> halfWidths, std::int32_t clearanceClass,
                                     const ViaPolicy* viaPolicy) const;
    // std::out_of_range outside 0..count-1.
    NetClassPtr get(int index) const;
    // Exact name; null when none.
    NetClassPtr findByName(std::string_view name) const;
    // The class numbered so by add; null when none is.
    NetClassPtr findByNumber(int number) const;
    // False when the class is not in the table.
    bool remove(const NetClass& netClass);

    // The first class, or a new one made by create() when there is none, in
    // one step.
    template <class Create>
    NetClassPtr firstOrCreate(Create&& create) {
        std::lock_guard lock(mutex_);
        if (classes_.empty()) appendLocked(create());
        return classes_.front();
    }

    // A copy of the list, in order.
    std::vector<NetClassPtr> classes() const;

private:
    friend class BoardSerializer;
    NetClassPtr appendLocked(NetClassPtr netClass);

    mutable std::mutex mutex_;
    std::vector<NetClassPtr> classes_;
    int lastNumber_ = 0;
};

} // namespace marrowick::board
