#pragma once

#include "router/board/BoardTraceTightener.h"

namespace marrowick::board {

// The tightener of boards whose traces run horizontally and vertically only:
// it flips the first L-step of a trace, removes pairs of lines that make a
// needless step, and moves lines towards the corners beyond their
// neighbours. It never changes trace ends on its own.
class OrthogonalTightener final : public BoardTraceTightener {
public:
    OrthogonalTightener(RouterBoard& board, const TightenOptions& options);

    // Passes of cutStartCorner, removeLinePairs and moveFirstMovableLine until
    // one changes nothing (at most MAX_PASSES).
    geometry::LineChainPtr tightenPolyline(const geometry::LineChainPtr& polyline) override;
    // Null: ends are left to the area run.
    geometry::LineChainPtr improveEnd(const PathTrace&) override { return nullptr; }
    geometry::LineChainPtr improveStart(const PathTrace&) override { return nullptr; }

    // Drops pairs of lines whose removal joins the lines around them.
    geometry::LineChainPtr removeLinePairs(const geometry::LineChainPtr& polyline);
    // Flips the first L-step so that one corner disappears.
    geometry::LineChainPtr cutStartCorner(const geometry::LineChainPtr& polyline);
};

} // namespace marrowick::board
