/*
 * Keeps the open connections of each net as one entry and answers board-wide questions by running
 * over the entries. The constructor builds all nets from the board, and the recompute methods
 * replace one entry. Counts and air lines are read from what was stored at that time, so a net
 * edited on the board shows its old state until it is rebuilt.
 */
#include "router/routing/RatsNest.h"

#include "router/board/BoardContainer.h"
#include "router/board/BoardItem.h"
#include "router/board/CopperArea.h"
#include "router/board/NetTable.h"
#include "router/board/RuleBook.h"

#include <algorithm>

namespace marrowick::routing {

namespace {

// The items of the net to join: a plane poured to nothing has no copper to
// join (the host has no fill there either).
board::ItemList itemsToJoin(const board::BoardContainer& board, int net) {
    board::ItemList items = board.connectableItemsOfNet(net);
    std::erase_if(items, [](const board::BoardItemPtr& item) { return board::isPouredToNothing(*item); });
    return items;
}

} // namespace

RatsNest::RatsNest(const board::BoardContainer& board) {
    // The same item order as a single net's rebuild, so that both give the
    // same air lines.
    const int count = board.rules().netTable().count();
    // Without the floor of 0, a negative count would become a huge size in the cast.
    nets_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int net = 1; net <= count; ++net) nets_.emplace_back(net, itemsToJoin(board, net), board);
}

int RatsNest::incompleteCount() const {
    int count = 0;
    for (const NetRatsNest& n : nets_) count += n.airLineCount();
    return count;
}

int RatsNest::incompleteCountOf(int net) const { return inRange(net) ? nets_[net - 1].airLineCount() : 0; }

std::vector<AirLine> RatsNest::allAirLines() const {
    std::vector<AirLine> lines;
    for (const NetRatsNest& n : nets_) lines.insert(lines.end(), n.airLines().begin(), n.airLines().end());
    return lines;
}

const NetRatsNest* RatsNest::netNest(int net) const { return inRange(net) ? &nets_[net - 1] : nullptr; }

void RatsNest::recomputeNet(int net, const board::BoardContainer& board) {
    if (!inRange(net)) return;
    recomputeNetFromItems(net, itemsToJoin(board, net), board);
}

void RatsNest::recomputeNetFromItems(int net, std::span<const board::BoardItemPtr> items,
                                     const board::BoardContainer& board) {
    if (!inRange(net)) return;
    // The entry is assigned in place and the vector does not grow, so a pointer got earlier from
    // netNest stays usable and now shows the rebuilt net.
    nets_[net - 1] = NetRatsNest(net, items, board);
}

double RatsNest::lengthViolationOf(int net) const { return inRange(net) ? nets_[net - 1].lengthViolation() : 0.0; }

int RatsNest::lengthViolationCount() const {
    int count = 0;
    for (const NetRatsNest& n : nets_)
        if (n.lengthViolation() != 0.0) ++count;
    return count;
}

bool RatsNest::updateLengthViolations(const board::BoardContainer& board) {
    bool changed = false;
    // The update stands left of the ||, so it runs for every net; the other way round, the first
    // change would skip the rest.
    for (NetRatsNest& n : nets_) changed = n.updateLengthViolation(board) || changed;
    return changed;
}

} // namespace marrowick::routing
