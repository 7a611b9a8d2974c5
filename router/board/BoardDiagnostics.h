#pragma once

#include "router/board/AngleRule.h"
#include "router/board/DiagnosticsLevel.h"

#include <functional>
#include <string_view>

namespace marrowick::board {

// What the trace check reads of a board. The board container implements it
// by walking all its items and reporting each path trace.
class PathTraceSurvey {
public:
    virtual ~PathTraceSurvey() = default;
    // Calls visit once per path trace of the board, with whether its centre
    // line is octilinear (every line orthogonal or diagonal).
    virtual void forEachPathTrace(const std::function<void(bool octilinear)>& visit) const = 0;

protected:
    PathTraceSurvey() = default;
    PathTraceSurvey(const PathTraceSurvey&) = default;
    PathTraceSurvey& operator=(const PathTraceSurvey&) = default;
};

// The board's self-check of routed traces, printed as diagnostic lines.
class BoardDiagnostics {
public:
    BoardDiagnostics() = delete;

    // Counts the path traces that leave the 45-degree grid and prints one line
    // (message, count, fixed text) when there are two or more. Changes nothing.
    static void checkTraces(std::string_view message, const PathTraceSurvey& board);

    // Whether the routing worker runs checkTraces after a task: only under
    // DIAGONAL_45 and above QUIET.
    static constexpr bool wantsTraceCheck(DiagnosticsLevel level, AngleRule rule) {
        return level != DiagnosticsLevel::QUIET && rule == AngleRule::DIAGONAL_45;
    }
};

} // namespace marrowick::board
