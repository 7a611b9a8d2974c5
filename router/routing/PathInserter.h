#pragma once

#include "router/geometry/IntegerPoint.h"

#include <memory>
#include <optional>
#include <span>

namespace marrowick::board {
class ComponentPin;
class RouterBoard;
struct ViaExit;
} // namespace marrowick::board

namespace marrowick::routing {

class PathTracer;
struct PathSegment;
class RouteParameters;

// Puts a traced path into the board: a via wherever the path changes layer,
// the traces of each layer segment through the board's insertion with
// pushing, narrower neck-down pieces at pins when the parameters ask for
// them, and the joining of the path's ends to traces it starts or ends on.
//
// What went in before a failure stays on the board; the caller undoes to its
// snapshot or leaves the pieces to the next tidy-up.
class PathInserter {
public:
    // Inserts the whole path; null when a via or a segment failed. The board
    // and the parameters must outlive the returned inserter.
    static std::unique_ptr<PathInserter> insert(const PathTracer* path, board::RouterBoard& board,
                                                const RouteParameters& parameters);

    PathInserter(board::RouterBoard& board, const RouteParameters& parameters);

    // A via of the first via type of the policy that spans both layers and
    // fits at the point (pushing obstacles aside); true without a via for
    // equal layers. exits: where the path's traces leave the via, so that
    // pushed traces go round it on the other side.
    bool insertVia(geometry::IntegerPoint point, int fromLayer, int toLayer, std::span<const board::ViaExit> exits = {});
    // The segment's corners as traces of the net, piece by piece with
    // pushing; true when all of them went in and stayed.
    bool insertTraceSegment(const PathSegment& segment);
    // The trace from farEnd to pinEnd, at full width as far as it goes, then
    // at the pin's neck width; the point reached, or none.
    std::optional<geometry::IntegerPoint> insertNeckDown(const board::ComponentPin& pin, int layer,
                                                         geometry::IntegerPoint pinEnd,
                                                         geometry::IntegerPoint farEnd);
    // Finishes a piece whose full-width insertion stopped at stopCorner with
    // a neck-down at the start or the end pin.
    bool tryNeckDown(geometry::IntegerPoint stopCorner, geometry::IntegerPoint lastCorner, int layer,
                     const board::ComponentPin* startPin, const board::ComponentPin* endPin);

    // The last corner of the last inserted segment.
    geometry::IntegerPoint lastCorner() const { return lastCorner_; }
    // The first corner of the first inserted segment; none before.
    std::optional<geometry::IntegerPoint> firstCorner() const { return firstCorner_; }

private:
    bool verbose(int levelOrdinal) const;

    board::RouterBoard* board_;
    const RouteParameters* parameters_;
    geometry::IntegerPoint lastCorner_;
    std::optional<geometry::IntegerPoint> firstCorner_;
};

} // namespace marrowick::routing
