/*
 * Ends an edit by tightening the traces in the changed area, folding the area's box into the
 * board's bounding box and dropping the area. Removing items feeds the same path: their shapes are
 * added to the area before the remaining traces are combined and tidied.
 */
#include "router/board/RouterBoard.h"

#include "router/board/BoardTraceTightener.h"

#include <set>

namespace marrowick::board {

void RouterBoard::tightenChangedArea(const TightenOptions& options, LayerTraceCostList layerTraceCosts) {
    if (!changedArea_) return;
    if (!options.clip || !options.clip->isEmpty())
        BoardTraceTightener::create(*this, options)->tightenRegion(layerTraceCosts);
    // Tested again because the tightener works on this board and may have closed the area itself.
    if (!changedArea_) return;
    extendBoundingBox(changedArea_->boundingBox());
    changedArea_.reset();
}

bool RouterBoard::removeItemsAndTidy(const ItemSet& items, bool includingFixed, const TidyOptions& tidy) {
    openChangedArea();
    // The clip grows by every removed shape.
    std::optional<geometry::OctagonBox> clip;
    if (!tidy.isWholeArea()) clip = geometry::OctagonBox::EMPTY;
    const int tidyWidth = tidy.isNone() ? 0 : tidy.width;
    bool allRemoved = true;
    std::set<int> nets;
    for (const BoardItemPtr& item : items) {
        if (!item->isOnBoard()) continue;
        if ((!includingFixed && item->isUndeletable()) || item->isUserLocked()) {
            allRemoved = false;
            continue;
        }
        // The shapes must be recorded while the item is still on the board.
        for (int i = 0; i < item->treeShapeCount(); ++i) {
            const geometry::ConvexPolygonShapePtr shape = item->treeShape(i);
            if (!shape || shape->isEmpty()) continue;
            changedArea_->addShape(item->shapeLayer(i), *shape);
            if (clip && tidyWidth > 0) clip = clip->unionWith(shape->boundingOctagon());
        }
        nets.insert(item->nets().begin(), item->nets().end());
        removeItem(item);
    }
    // Combining waits until all items are gone, so each affected net is handled once, in its final
    // state.
    for (int net : nets) combineTraces(net);
    if (clip && tidyWidth > 0 && !clip->isEmpty()) clip = clip->normalize().enlarged(tidyWidth);
    tidyChangedArea(clip, tidy);
    return allRemoved;
}

} // namespace marrowick::board
