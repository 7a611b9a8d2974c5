/*
 * Turns a board into plain values that push tests can compare before and after an operation. The
 * text dump, the breach total, the traces of a net and the group counts are each read from the
 * board passed in, and nothing is kept between calls, so a test calls them again after each
 * change.
 */
#include "router/board/tests/PushFixtures.h"

#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"
#include "router/board/RecordingItemOutputStream.h"

namespace marrowick::board::testing {

std::vector<std::string> canonicalDump(const RouterBoard& board) {
    RecordingItemOutputStream stream;
    std::vector<std::string> lines;
    board.forEachItem([&](const BoardItemPtr& item) {
        item->writeTo(stream);
        // The stream gives line counts only: the geometry goes in here.
        std::string geometry = "item " + std::to_string(item->getId()) + " box " + item->boundingBox().toString();
        // The bounding box alone would not tell apart two traces bending differently inside the
        // same box, so the corners are added.
        if (item->isTrace()) {
            for (const geometry::Point& corner : static_cast<const PathTrace&>(*item).getPolyline()->corners())
                geometry += " " + corner.toFloat().toString();
        } else if (item->isDrilledItem()) {
            geometry += " centre " + geometry::RealPoint(static_cast<const DrilledItem&>(*item).getCentre()).toString();
        }
        lines.push_back(std::move(geometry));
    });
    // Stream lines follow the geometry lines of all items, so one item's two parts are not
    // adjacent.
    lines.insert(lines.end(), stream.lines().begin(), stream.lines().end());
    return lines;
}

int breachCount(const RouterBoard& board) {
    int count = 0;
    board.forEachItem([&count](const BoardItemPtr& item) { count += item->violationCount(); });
    return count;
}

std::vector<PathTracePtr> tracesOfNet(const RouterBoard& board, int net) {
    std::vector<PathTracePtr> result;
    for (const BoardItemPtr& item : board.itemsOfNet(net))
        if (item->isTrace()) result.push_back(std::static_pointer_cast<PathTrace>(item));
    return result;
}

std::vector<int> groupCounts(const RouterBoard& board, int netCount) {
    std::vector<int> result;
    // Nets count from 1 but the result from 0: net 3 is at index 2.
    for (int net = 1; net <= netCount; ++net) result.push_back(static_cast<int>(board.connectedGroupsOfNet(net).size()));
    return result;
}

} // namespace marrowick::board::testing
