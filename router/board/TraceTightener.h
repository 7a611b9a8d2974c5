#pragma once

#include "router/board/ItemCollections.h"
#include "router/geometry/LineChain.h"

#include <cstddef>
#include <span>
#include <vector>

namespace marrowick::board {

// What a path trace asks of a trace tightener when it has itself tightened:
// the tighteners of the board (one per angle rule) derive from it.
class TraceTightener {
public:
    virtual ~TraceTightener() = default;

    // When not empty, only traces carrying exactly these nets are tightened.
    virtual std::span<const int> netFilter() const = 0;
    // The tightened centre line of a trace with these properties, keeping
    // clear of everything but ignoreItems; the same object when nothing
    // changed.
    virtual geometry::LineChainPtr tighten(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                           std::span<const int> nets, int clearanceClass,
                                           const ItemSet& ignoreItems) = 0;

protected:
    TraceTightener() = default;
    TraceTightener(const TraceTightener&) = default;
    TraceTightener& operator=(const TraceTightener&) = default;
};

// Line i of a trace's lines; the tighteners count corners with signed
// indices.
inline const geometry::Line& lineAt(const std::vector<geometry::Line>& lines, int i) {
    return lines[static_cast<std::size_t>(i)];
}

} // namespace marrowick::board
