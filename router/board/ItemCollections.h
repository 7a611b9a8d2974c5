#pragma once

#include <memory>
#include <set>
#include <vector>

namespace marrowick::board {

class BoardItem;

// Items are shared by the item store, the search trees, clones and every
// query result.
using BoardItemPtr = std::shared_ptr<BoardItem>;
using ItemList = std::vector<BoardItemPtr>;

// The order of item sets: highest id first, so that walks over sets are
// deterministic.
struct ItemOrder {
    bool operator()(const BoardItemPtr& a, const BoardItemPtr& b) const;
};
using ItemSet = std::set<BoardItemPtr, ItemOrder>;

} // namespace marrowick::board
