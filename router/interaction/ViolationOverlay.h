#pragma once

#include "router/board/BoardItem.h"
#include "router/board/ItemCollections.h"

#include <span>
#include <vector>

namespace marrowick::board {
class DrawingContext;
class Graphics;
class RuleBook;
} // namespace marrowick::board

namespace marrowick::interaction {

// The clearance violations the user asked to see, drawn over the board: each
// violation's shape filled in the violation colour, with a circle around it
// so that small ones are found.
class ViolationOverlay {
public:
    // Every item's clearance violations, in the items' order (each violation
    // between two items comes once from each side).
    ViolationOverlay& collect(std::span<const board::BoardItemPtr> items);
    const board::ClearanceBreachList& violations() const { return violations_; }
    // The number of violations, each counted once: (records + 1) / 2.
    int violationCount() const { return (static_cast<int>(violations_.size()) + 1) / 2; }

    // referenceWidth: the rule book's smallest trace half width; the circles
    // have five times its radius.
    void draw(board::Graphics* graphics, const board::DrawingContext& context, double referenceWidth) const;

private:
    board::ClearanceBreachList violations_;
};

} // namespace marrowick::interaction
