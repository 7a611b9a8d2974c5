#pragma once

#include "router/board/BoardTraceTightener.h"

namespace marrowick::board {

// The tightener of boards whose traces may run at any angle: it moves lines
// onto the corners of detours, skips lines, straightens corners through
// rounded points, moves lines parallel by any offset and cuts corners in the
// direction halfway between their segments. It works on floating corners.
class FreeAngleTightener final : public BoardTraceTightener {
public:
    // A last (first) segment shorter than this, squared, counts as too short
    // to pull the end tight along.
    static constexpr double SHORT_END_DISTANCE_SQUARE = 10.0;

    FreeAngleTightener(RouterBoard& board, const TightenOptions& options);

    // Passes of all steps until one changes nothing, at most MAX_PASSES.
    geometry::LineChainPtr tightenPolyline(const geometry::LineChainPtr& polyline) override;
    // The replacement for line k+2, moved towards the nearer of its outer
    // corners; on success the lines next to it that had to follow are
    // updated in lines.
    std::optional<geometry::Line> moveLine(std::vector<geometry::Line>& lines, int k) override;
    geometry::LineChainPtr moveFirstMovableLine(const geometry::LineChainPtr& polyline) override;
    geometry::LineChainPtr improveEnd(const PathTrace& trace) override;
    geometry::LineChainPtr improveStart(const PathTrace& trace) override;

    // Lines through rounded corner points that make the path shorter.
    geometry::LineChainPtr straightenCorners(const geometry::LineChainPtr& polyline);
    // Detour segments moved onto the nearer of their outer corners.
    geometry::LineChainPtr moveLinesOntoCorners(const geometry::LineChainPtr& polyline);
    // One or two lines skipped where their neighbours can meet directly.
    geometry::LineChainPtr skipLines(const geometry::LineChainPtr& polyline);
    // A cut of corner i+1 (between lines i+1 and i+2); none when none fits.
    std::optional<geometry::Line> chamferCorner(int i, const std::vector<geometry::Line>& lines);
    geometry::LineChainPtr chamferCorners(const geometry::LineChainPtr& polyline);

private:
    // The changed chain `after`, or null when a segment it does not share
    // with `before` cannot be placed. The cut across a junction's end
    // claims to stay within the copper of the two traces, which holds only
    // when the cut is short; at any angle the trace may meet the one it
    // continues at nearly a right angle, and the cut then runs along the
    // whole last line and swings it sideways.
    geometry::LineChainPtr clearOrNull(const geometry::LineChain& before, const geometry::LineChainPtr& after) const;
    // moveLine moves line k + 2.
    int moveLineArgument(int lineIndex) const override { return lineIndex - 2; }
};

} // namespace marrowick::board
