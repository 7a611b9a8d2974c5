/*
 * Looks after the state the board keeps beside its items: the connection router, the open changed
 * area and the record of the last failed push. Item changes reach the router through
 * onItemChanged, while changed points go into the region that changedRegionOf reads back by layer.
 * The router and the region can both be absent, so the methods test for them or open the region
 * first.
 */
#include "router/board/RouterBoard.h"

#include "router/board/CopperArea.h"
#include "router/board/SearchTreeSet.h"

namespace marrowick::board {

RouterBoard::RouterBoard(const geometry::AxisBox& boardBox, LayerStructurePtr layers,
                         std::vector<geometry::PolygonalShapePtr> outlineShapes, int outlineClearanceClass,
                         std::shared_ptr<RuleBook> rules, DesignContext designContext, DiagnosticsLevel testLevel)
    : BoardContainer(boardBox, std::move(layers), std::move(outlineShapes), outlineClearanceClass, std::move(rules),
                     std::move(designContext), testLevel) {}

RouterBoard::~RouterBoard() = default;

void RouterBoard::onItemChanged(BoardItem& item) {
    BoardContainer::onItemChanged(item);
    // Without a router that holds rooms, the item's connection cache is left as it is.
    if (!router_ || !router_->holdsRooms()) return;
    router_->forgetRoomsAt(item);
    item.clearConnectionCache();
}

void RouterBoard::setCopperAreasObstacle(bool obstacle) {
    RuleBook& book = rules();
    if (book.copperAreasAreObstacles() == obstacle) return;
    bool changed = false;
    for (const std::shared_ptr<CopperArea>& area : copperAreas()) {
        const int layer = area->getLayer();
        // The range test comes first because it guards the layer lookup after it.
        if (layer < 0 || layer >= layerCount() || !layers().layer(layer).isSignal) continue;
        if (area->isObstacle() == obstacle) continue;
        area->setIsObstacle(obstacle);
        changed = true;
    }
    book.setCopperAreasAreObstacles(obstacle);
    // One rebuild serves all changed areas. The rule book takes the new setting even when no area
    // changed.
    if (changed) searchTrees().rebuildAll();
}

void RouterBoard::releaseRouter() {
    if (!router_) return;
    // The handle must be told before reset destroys it.
    router_->release();
    router_.reset();
}

void RouterBoard::keepRouter(bool keep) {
    if (!keep) router_.reset();
}

void RouterBoard::openChangedArea() {
    // An open record is kept with its points, so repeated calls add to the same region.
    if (!changedArea_) changedArea_ = std::make_unique<DirtyRegion>(layerCount());
}

void RouterBoard::markChanged(int layer, const geometry::RealPoint& point) {
    if (changedArea_) changedArea_->addPoint(layer, point);
}

void RouterBoard::markWholeBoardChanged() {
    // Guarantees a region for the unchecked use in the loop below.
    openChangedArea();
    const geometry::AxisBox& box = getBoardBox();
    const geometry::RealPoint corners[4] = {geometry::RealPoint(box.lowerLeft()), geometry::RealPoint(box.upperRight()),
                                            geometry::RealPoint(box.lowerLeft().x, box.upperRight().y),
                                            geometry::RealPoint(box.upperRight().x, box.lowerLeft().y)};
    for (int layer = 0; layer < layerCount(); ++layer)
        for (const geometry::RealPoint& corner : corners) changedArea_->addPoint(layer, corner);
}

std::optional<geometry::OctagonBox> RouterBoard::changedRegionOf(int layer) const {
    if (!changedArea_) return std::nullopt;
    return changedArea_->octagonOf(layer);
}

void RouterBoard::resetPushRecord(RouterBoard& board) {
    board.lastObstacle_.reset();
    board.lastFailedLayer_ = -1;
}

} // namespace marrowick::board
