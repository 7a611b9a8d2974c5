/*
 * Counts stray traces through a callback that delivers only a flag, so the report can say how many
 * there are but not which.
 */
#include "router/board/BoardDiagnostics.h"

#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::board {

void BoardDiagnostics::checkTraces(std::string_view message, const PathTraceSurvey& board) {
    int count = 0;
    board.forEachPathTrace([&count](bool octilinear) {
        if (!octilinear) ++count;
    });
    // A single stray trace is tolerated.
    if (count >= 2) {
        // Message "after routing" with three strays prints "after routing 3 traces are not
        // octilinear".
        std::string text(message);
        text += ' ';
        text += std::to_string(count);
        text += " traces are not octilinear";
        geometry::Diagnostics::line(text);
    }
}

} // namespace marrowick::board
