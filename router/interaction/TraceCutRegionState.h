#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/PathTrace.h"
#include "router/interaction/RectangleInputState.h"

#include <vector>

namespace marrowick::interaction {

// A rectangle cut out of the given traces: the parts of each trace inside
// it, grown for the trace's width, are removed, and the pieces outside stay
// as new traces.
class TraceCutRegionState final : public RectangleInputState {
public:
    // The path traces among the items that are not user locked; logs
    // TRACE_CUT_REGION and the corner.
    static std::shared_ptr<TraceCutRegionState> start(const geometry::RealPoint& corner, const board::ItemSet& items,
                                                      StatePtr returnState, BoardController& controller,
                                                      ActionLogFile* actionLog);
    // As start, the first corner still to be dragged: the keyword is logged
    // now and the corner when it comes, so that a replay reads both.
    static std::shared_ptr<TraceCutRegionState> startWithoutCorner(const board::ItemSet& items, StatePtr returnState,
                                                                   BoardController& controller,
                                                                   ActionLogFile* actionLog);

    StatePtr complete() override;
    // The traces and then the rectangle.
    void draw(board::Graphics* graphics) override;
    void cutTraces();

    const std::vector<board::PathTracePtr>& traces() const { return traces_; }

private:
    TraceCutRegionState(std::optional<geometry::RealPoint> corner, const board::ItemSet& items, StatePtr returnState,
                        BoardController& controller, ActionLogFile* actionLog);

    std::vector<board::PathTracePtr> traces_;
};

} // namespace marrowick::interaction
