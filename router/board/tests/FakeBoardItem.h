/*
 * Answers the questions the board item base class asks with values fixed at construction, so its
 * decisions can be tested without a board. The overrides for moving, turning and changing side do
 * nothing, and the item reports no shapes and an empty bounding box. Nets and lock level are kept
 * in the base class and may change later; copy() reads them from there.
 */
#pragma once

#include "router/board/BoardItem.h"

#include <vector>

namespace marrowick::board::testing {

// A board item of any type without geometry, for tests of what the base class
// decides from the type, the nets, the layers and the lock level alone.
class FakeBoardItem final : public BoardItem {
public:
    FakeBoardItem(ItemType type, std::vector<int> nets, int id, int firstLayer = 0, int lastLayer = 0,
                  bool attachAllowed = false, int componentNo = 0, LockLevel lock = LockLevel::NOT_LOCKED)
        : BoardItem(nets, 1, id, componentNo, lock, nullptr), type_(type), firstLayer_(firstLayer),
          lastLayer_(lastLayer), attachAllowed_(attachAllowed) {}

    ItemType type() const override { return type_; }
    // Takes the nets and lock level as they are now, not as constructed, so a copy made after
    // removeNet() or setLockLevel() carries the change.
    std::shared_ptr<BoardItem> copy(int id) const override {
        return std::make_shared<FakeBoardItem>(type_, std::vector<int>(nets().begin(), nets().end()), id, firstLayer_,
                                               lastLayer_, attachAllowed_, getComponentNo(), getLockLevel());
    }
    bool isAttachAllowed() const override { return attachAllowed_; }
    int firstLayer() const override { return firstLayer_; }
    int lastLayer() const override { return lastLayer_; }
    // Both ends belong to the range: an item on 0..3 is on layers 0 and 3 but not on 4.
    bool isOnLayer(int layer) const override { return layer >= firstLayer_ && layer <= lastLayer_; }
    geometry::AxisBox boundingBox() const override { return geometry::AxisBox::EMPTY; }
    void moveBy(geometry::IntegerVector) override {}
    void rotate(int, geometry::IntegerPoint) override {}
    void rotateByAngle(double, geometry::IntegerPoint) override {}
    void changeSide(geometry::IntegerPoint) override {}
    // Agrees with the empty result of computeTreeShapes(); with no shapes there is no valid index
    // for shapeLayer(), which therefore ignores its argument.
    int treeShapeCount() const override { return 0; }
    int shapeLayer(int) const override { return firstLayer_; }
    TreeShapes computeTreeShapes(const ItemSearchTree&) const override { return {}; }
    void drawWithColours(Graphics*, const ItemColourTable::Colours&, double, const DrawingContext&) const override {}
    ItemColourTable::ColoursPtr drawColours(const DrawingContext&) const override { return nullptr; }
    double drawIntensity(const DrawingContext&) const override { return 1.0; }
    int drawPriority() const override { return 3; }
    bool writeTo(ItemOutputStream&) const override { return true; }
    void printInfo(InfoOutput&, const Locale&) const override {}

private:
    ItemType type_;
    int firstLayer_;
    int lastLayer_;
    bool attachAllowed_;
};

} // namespace marrowick::board::testing
