#pragma once

#include "router/board/AngleRule.h"
#include "router/board/BoardTraceTightener.h"

namespace marrowick::board {

// The tightener of boards whose traces run in multiples of 45 degrees: it
// swaps corner pairs where that removes a corner, cuts corners of 90 degrees
// and more by a 45-degree line, moves lines towards the corners beyond their
// neighbours, and pulls trace ends tight against the traces that continue
// them.
class DiagonalTightener final : public BoardTraceTightener {
public:
    DiagonalTightener(RouterBoard& board, const TightenOptions& options);

    static constexpr AngleRule angleRule() { return AngleRule::DIAGONAL_45; }

    // Passes of swapCornerPairs, chamferCorners and moveFirstMovableLine until
    // one changes nothing, at most MAX_PASSES.
    geometry::LineChainPtr tightenPolyline(const geometry::LineChainPtr& polyline) override;
    geometry::LineChainPtr improveEnd(const PathTrace& trace) override;
    geometry::LineChainPtr improveStart(const PathTrace& trace) override;

    // Replaces two middle corners of a window of four by the fourth corner of
    // their parallelogram where that removes a corner.
    geometry::LineChainPtr swapCornerPairs(const geometry::LineChainPtr& polyline);
    // A 45-degree cut of corner i (between lines i and i+1), moved as far
    // towards the corner's neighbours as the board allows; none when none fits.
    std::optional<geometry::Line> chamferCorner(int i, const std::vector<geometry::Line>& lines);
    // Cuts every corner that turns by 90 degrees or more, pass after pass.
    geometry::LineChainPtr chamferCorners(const geometry::LineChainPtr& polyline);
    // The cut of corner i through an integer point near it (the corner is off
    // the grid); none when the corner has no usable cut.
    std::optional<geometry::Line> integerChamferPoint(int i, const std::vector<geometry::Line>& lines) const;
    // The chamfer of a corner whose plain chamfer failed, limited by the
    // trace's width.
    std::optional<geometry::Line> chamferCornerAtIntegerPoint(int i, const std::vector<geometry::Line>& lines);

private:
    // The bisection of a chamfer cut between lines i and i+1 from the full
    // offset; the last free cut.
    std::optional<geometry::Line> searchChamfer(int i, const std::vector<geometry::Line>& lines,
                                                const geometry::Line& cut, double offset);
};

} // namespace marrowick::board
