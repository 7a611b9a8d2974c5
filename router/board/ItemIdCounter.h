#pragma once

#include "router/board/ItemIdSource.h"

namespace marrowick::board {

// Ids 1, 2, 3 ...; past 2^30 - 1 every id prints a warning and counting goes
// on. Used under the board's lock.
class ItemIdCounter final : public ItemIdSource {
public:
    ItemIdCounter() = default;
    explicit ItemIdCounter(int lastId) : lastId_(lastId) {}

    int lastId() const override { return lastId_; }
    int nextId() override;

    static constexpr int WARNING_LIMIT = 1073741823;

private:
    int lastId_ = 0;
};

} // namespace marrowick::board
