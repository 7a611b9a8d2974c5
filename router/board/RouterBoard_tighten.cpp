#include "router/board/RouterBoard.h"

#include "router/board/BoardTraceTightener.h"

#include <set>

namespace marrowick::board {

namespace {

// The time limit of the tidy-up after an interactive deletion.
constexpr int DELETION_TIDY_TIME_LIMIT_MS = 2000;

} // namespace

void RouterBoard::tightenChangedArea(std::span<const int> netFilter, const std::optional<geometry::OctagonBox>& clip,
                                     int accuracy, LayerTraceCostList layerTraceCosts, const StopHandle* stopHandle,
                                     int timeLimitMs, std::optional<geometry::IntegerPoint> keepPoint, int keepLayer) {
    if (!changedArea_) return;
    if (!clip || !clip->isEmpty()) {
        const std::unique_ptr<BoardTraceTightener> tightener = BoardTraceTightener::create(
            *this, netFilter, clip, accuracy, stopHandle, timeLimitMs, keepPoint, keepLayer);
        tightener->tightenRegion(layerTraceCosts);
    }
    if (!changedArea_) return;
    extendBoundingBox(changedArea_->boundingBox());
    changedArea_.reset();
}

void RouterBoard::tightenChangedAreaDefault(const std::optional<geometry::OctagonBox>& clip, int accuracy,
                                            LayerTraceCostList layerTraceCosts, const StopHandle* stopHandle,
                                            int timeLimitMs) {
    tightenChangedArea({}, clip, accuracy, layerTraceCosts, stopHandle, timeLimitMs, std::nullopt, -1);
}

bool RouterBoard::removeItemsAndTidy(const ItemSet& items, bool includingFixed, int tidyWidth, int accuracy) {
    openChangedArea();
    std::optional<geometry::OctagonBox> clip;
    if (tidyWidth != NO_CLIP) clip = geometry::OctagonBox::EMPTY;
    bool allRemoved = true;
    std::set<int> nets;
    for (const BoardItemPtr& item : items) {
        if (!item->isOnBoard()) continue;
        if ((!includingFixed && item->isUndeletable()) || item->isUserLocked()) {
            allRemoved = false;
            continue;
        }
        for (int i = 0; i < item->treeShapeCount(); ++i) {
            const geometry::ConvexPolygonShapePtr shape = item->treeShape(i);
            if (!shape || shape->isEmpty()) continue;
            changedArea_->addShape(item->shapeLayer(i), *shape);
            if (clip && tidyWidth > 0) clip = clip->unionWith(shape->boundingOctagon());
        }
        nets.insert(item->nets().begin(), item->nets().end());
        removeItem(item);
    }
    for (int net : nets) combineTraces(net);
    if (clip && tidyWidth > 0 && !clip->isEmpty()) clip = clip->normalize().enlarged(tidyWidth);
    tightenChangedAreaDefault(clip, accuracy, {}, nullptr, DELETION_TIDY_TIME_LIMIT_MS);
    return allRemoved;
}

} // namespace marrowick::board
