#pragma once

#include "router/board/DiagnosticsLevel.h"
#include "router/board/PlaneFill.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/Vector.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace marrowick::board {
class RouterBoard;
}
namespace marrowick::geometry {
class Clock;
}

namespace marrowick::routing {

// A board's state as the typed fields of the board serializer, kept in
// memory, from which boards equal to the original (items, ids, rules,
// library, the last id handed out) are built: the optimiser tries its
// reroutings on such copies. Shapes are immutable and shared with the
// original, not written out, and so are the pours of the copper areas
// (computed once here instead of once per copy).
//
// Threads: take reads the board (the caller holds its read lock); build may
// run on several threads at once.
class BoardCopy {
public:
    // Null after a message when the board holds what the serializer cannot
    // write.
    static std::optional<BoardCopy> take(const board::RouterBoard& board);

    // A new board of the saved state, with the original's clock and the
    // given diagnostics level; nobody else sees it.
    std::shared_ptr<board::RouterBoard> build(board::DiagnosticsLevel level) const;

    // The number of fields kept.
    std::size_t fieldCount() const { return fields_ ? fields_->size() : 0; }

    // One field of the serializer's stream.
    struct ItemStart {
        std::string className;
    };
    struct ItemEnd {};
    using Field = std::variant<ItemStart, ItemEnd, std::int64_t, double, bool, std::string, std::vector<int>,
                               geometry::Point, geometry::Vector, std::vector<geometry::Line>, geometry::AreaPtr>;

private:
    std::shared_ptr<const std::vector<Field>> fields_;
    // By copper area id.
    std::vector<std::pair<int, board::PlaneFill::Poured>> pours_;
    const geometry::Clock* clock_ = nullptr;
};

} // namespace marrowick::routing
