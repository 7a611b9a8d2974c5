#pragma once

#include "designbasics/outlines/BoxIndex.h"
#include "platform/corlow/CBoundaryShape.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CEdge;
class CVertex;
class CVertexList;

// Steps shared by the outline operations of the complex shape: intersecting
// two shapes into the graph and tracing outlines through it. Internal to the
// library.
namespace OutlineTrace {

// How many steps a trace through the graph may take: every edge and every
// segment of the shapes it touches, each way. A trace that takes more is
// circling in an inconsistent graph and fails.
long StepLimit(const CVertexList& graph);

// Reverses the shape when it does not run the given way; an empty shape
// stays as it is.
void Orient(CShape* shape, bool anticlockwise);

// The cut-outs of a boundary, in order.
std::vector<CShape*> Cutouts(CBoundaryShape* boundary);

// The boxes of a shape's segments in order, with their positions and the
// box of them all; a long shape's are indexed.
struct ShapeSegments {
    static constexpr std::size_t kIndexFrom = 48;
    explicit ShapeSegments(const CShape& shape);

    // The ordinals, in order, of the segments whose boxes may meet the box:
    // a long shape's through its index, a short one's all.
    void Near(const CBox& box, std::vector<std::size_t>& out) const;

    std::vector<POSITION> positions;
    std::vector<CBox> boxes;
    CBox whole;
    std::optional<BoxIndex> index;
};

// The segment boxes of the shapes one search intersects, each found once.
// The shapes must not change while the cache lives (adding crossings to the
// graph leaves them as they are). Looked up by address only.
class SegmentCache {
public:
    const ShapeSegments& Of(const CShape* shape);

    // The working lists of IntersectPair, reused from pair to pair (one
    // search at a time: the cache lives for one call on its thread).
    struct Scratch {
        std::vector<POSITION> candidates;
        std::vector<std::size_t> ordinals;
        std::vector<std::size_t> meeting;
        std::vector<CLargePoint> found;
        std::vector<CPoint> points;
    };
    Scratch scratch;

private:
    std::unordered_map<const CShape*, std::unique_ptr<ShapeSegments>> m_shapes;
};

// Puts every point where the two shapes meet into the graph, with the two
// edges each shape gives there. Answers the number of points found. With a
// cache the segment boxes are taken from it.
int IntersectPair(bool positive1, bool inverted1, CShape* s1, bool positive2, bool inverted2, CShape* s2,
                  CVertexList& graph, SegmentCache* cache = nullptr);

// Appends the segment at pos of shape to result, run backwards when
// reversed, starting where result ends (at the segment's near end when
// result is empty). Answers the point where the segment ends as run.
CPoint AppendSegment(CShape& result, const CShape& shape, POSITION pos, bool reversed);

// A live edge at the vertex that runs along the shape's segment there when
// the segment's own edge is suppressed; null otherwise.
CEdge* LiveTwin(const CVertex& vertex, const CShape* shape, POSITION segment);

// Drops segments whose two ends lie within tol of each other (a lone
// circle stays), the next segment then starting where the dropped one did.
void DropTinySegments(CShape& shape, long tol);

// Traces one outline from the start edge, turning at every vertex to the
// angle-adjacent edge; false when the trace cannot be closed.
bool FollowShape(CVertexList& graph, CBoundaryShape* result, CEdge* start, bool turn, long maxSteps);

// Closes a traced outline: a last end within 2 of the start is moved onto
// it, a larger gap gets a closing line. False when nothing was traced.
bool CloseTrace(CShape& result);


// Holds the shape-info slot for one call when the caller does not: the
// slot is freed on every way out, so Allocate and Free stay paired.
class ShapeInfoHold {
public:
    ShapeInfoHold();
    ~ShapeInfoHold();
    ShapeInfoHold(const ShapeInfoHold&) = delete;
    ShapeInfoHold& operator=(const ShapeInfoHold&) = delete;

private:
    bool m_held;
};

} // namespace OutlineTrace
