#pragma once

#include "router/board/BoardItem.h"
#include "router/board/Component.h"
#include "router/board/PushLimits.h"
#include "router/board/TidyOptions.h"
#include "router/geometry/IntegerVector.h"

#include <vector>

namespace marrowick::board {

class RouterBoard;

// One item of a component move with its place in the order: items that lie
// furthest ahead in the direction of the move have the smallest key.
struct MoveStep {
    BoardItemPtr item;
    double key = 0.0;

    // 1 when this key is larger, -1 when smaller, 0 when equal.
    int compareTo(const MoveStep& other) const { return key > other.key ? 1 : key < other.key ? -1 : 0; }
};

// One drag step of a component (or of a lone via or keepout): the items,
// ordered front first, are checked for a move by the vector, pushing traces
// and vias of other nets aside, and then moved. Built for one step, checked,
// and moved at most once after a successful check; the dragging tool takes
// an undo snapshot around each step.
class ComponentMove {
public:
    // The whole check of one step.
    static constexpr int CHECK_TIME_LIMIT_MS = 3000;
    // The tidy-up after each drilled item's move.
    static constexpr int TIDY_TIME_LIMIT_MS = 1000;

    // Every item of the dragged item's component (the item alone without
    // one). A user-locked item, a trace or the board outline among them, or
    // an item that is not on the board, makes the move invalid.
    ComponentMove(RouterBoard& board, BoardItem& item, geometry::IntegerVector moveVector, const PushLimits& limits);

    // Whether every item can move by the vector; changes nothing.
    bool canMove() const;
    // Moves the component and its items, tidying after each drilled item's
    // move (at most TIDY_TIME_LIMIT_MS each); false when a step fails
    // underway (the component's placement is moved back, the items moved so
    // far stay: the caller restores its snapshot).
    bool move(const TidyOptions& tidy);

    bool isValid() const { return valid_; }
    const std::vector<MoveStep>& steps() const { return steps_; }
    // Null when the dragged item belongs to no component.
    const ComponentPtr& component() const { return component_; }

private:
    geometry::IntegerVector moveVector_;
    PushLimits limits_;
    RouterBoard* board_;
    std::vector<MoveStep> steps_;
    ComponentPtr component_;
    bool valid_ = true;
};

} // namespace marrowick::board
