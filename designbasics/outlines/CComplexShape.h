#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/outlines/CTypedItemPtrList.h"
#include "platform/corlow/CBoundaryShape.h"

#include <vector>

class CEdge;
class CVertexList;
namespace OutlineTrace {
class SegmentCache;
}

// A set of closed outlines, each with its cut-outs: the unit the outline
// operations work on. Every boundary added is a copy owned by the complex
// shape; positions stay valid until their boundary is deleted.
class FENMARCH_API CComplexShape {
public:
    // (data, true, n >= 0) announces n steps; (data, true, -1) advances one;
    // (data, false, -1) only keeps the caller's window alive.
    using ProgressCallback = void (*)(void* data, bool step, int value);

    CComplexShape();
    explicit CComplexShape(const CBoundaryShape& boundary);
    // Copies the boundaries, not the progress callback.
    CComplexShape(const CComplexShape& other);
    CComplexShape& operator=(const CComplexShape& other);
    virtual ~CComplexShape();

    void Empty();

    POSITION AddBoundary(const CBoundaryShape& boundary);
    // Inserted after the position; a null position appends.
    POSITION AddBoundary(POSITION after, const CBoundaryShape& boundary);
    POSITION AddBoundary();
    POSITION AddShape(const CShape& shape);
    POSITION AddShape(POSITION after, const CShape& shape);
    void DeleteBoundary(POSITION pos);

    CBoundaryShape* FirstBoundary(POSITION& pos) const { return m_boundaries.First(pos); }
    CBoundaryShape* NextBoundary(POSITION& pos) const { return m_boundaries.Next(pos); }
    CBoundaryShape* LastBoundary(POSITION& pos) const { return m_boundaries.Last(pos); }
    CBoundaryShape* PrevBoundary(POSITION& pos) const { return m_boundaries.Prev(pos); }
    CBoundaryShape* ThisBoundary(POSITION pos) const { return m_boundaries.This(pos); }
    POSITION FindBoundary(const CBoundaryShape* boundary) const;
    CTypedListIterator<CBoundaryShape*> BoundaryIterator() const { return CTypedListIterator<CBoundaryShape*>(m_boundaries); }
    int GetCount() const { return m_boundaries.GetCount(); }

    // The nearest point of all outlines and cut-outs to p (the first
    // boundary on a tie; the walk stops at distance 0) and its rounded
    // distance; -1 with the outputs unchanged when there is no boundary.
    long NearPoint(const CPoint& p, CPoint& nearest, CBoundaryShape*& boundary, CShape*& shape,
                   POSITION& segment) const;

    void SetProgressCallback(ProgressCallback callback, void* data);

    // Merging: the union of the positive boundaries less the negative ones,
    // as disjoint outlines with their holes. Answers the number of results
    // of an area over 10.
    int Merge();
    // How the last Merge went: the traces through the graph that could not
    // be closed, those of them that may have lost part of the result, and
    // the groups of inputs united again on flattened outlines for them
    // (their outlines come without arcs).
    struct TraceReport {
        int failed = 0;
        int lost = 0;
        int groupsRedone = 0;
    };
    const TraceReport& LastTraceReport() const { return m_traceReport; }
    // Traces the outlines of a prepared graph and appends them; answers how
    // many have an area over 10.
    int Merge(CVertexList& graph, bool turn);
    void FindIntersections(CVertexList& graph, bool sameSign, bool positiveWanted);
    // Splits the shape's segment at p; answers the position of the piece
    // that starts at p.
    static POSITION InsertIntPoint(CShape* shape, const CPoint& p, CSegment* segment, POSITION pos);
    // Orientation by sign: positive outlines anticlockwise, their cut-outs
    // and negative outlines clockwise (inverted ones the other way).
    void Normalise();
    void NormaliseCutouts(CComplexShape* source, bool flag);
    // Nests the boundaries by containment: holes become cut-outs of their
    // outlines, covered and dropped boundaries go.
    void NormaliseBoundaries();

    // Growth: the outlines of shape grown by width (its cut-outs shrink by
    // the same), cleaned where the offsets cross. A negative width shrinks.
    void Grow(CBoundaryShape* shape, long width, bool negative, UINT style);
    void RemoveSelfIntersects(CBoundaryShape* shape);
    static void FindSelfIntersections(CShape* s, bool positive, bool anticlockwise, bool inverted,
                                      CVertexList& graph, bool all);
    // result becomes the closed band of half-width width with round ends
    // around source's segments from `from` (the first when null) up to, not
    // including, `to` (the end when null).
    static void SelectedGrow(CShape* result, CShape* source, POSITION from, POSITION to, long width);

    // Breaking: outlines without cut-outs covering the same area as shape
    // (keyhole outlines through horizontal slits), appended.
    void BreakCutouts(CBoundaryShape* shape);
    // The positive boundaries cut where the negative ones cross them.
    void Break();

private:
    bool FindBoundIntersections(bool positive1, bool inverted1, CBoundaryShape* b1, bool positive2, bool inverted2,
                                CBoundaryShape* b2, CVertexList& graph, OutlineTrace::SegmentCache* cache = nullptr);
    bool FindIntersections(bool positive1, bool inverted1, CShape* s1, bool positive2, bool inverted2, CShape* s2,
                           CVertexList& graph, OutlineTrace::SegmentCache* cache = nullptr);
    static bool FollowShape(CVertexList& graph, CBoundaryShape* result, CEdge* start, bool turn);
    static bool FollowEdge(CVertexList& graph, CBoundaryShape* result, CEdge* start);
    // Boundaries whose cut-outs overlap one another or reach past the
    // outline are replaced by their region resolved into clean outlines
    // with clean holes.
    void ResolveMessyCutouts();
    // The closed outlines with their signs, as the merge begins.
    struct SignedOutline {
        CBoundaryShape boundary;
        bool positive;
    };
    std::vector<SignedOutline> SignedOutlines() const;
    // After a merge whose tracing failed at the points failedAt (each
    // within its box of failedAround): in each group of meeting input
    // outlines where a trace failed and the traced outlines cover less or
    // more than the union of the group, they are replaced by that union on
    // flattened outlines. Answers the count of results over area 10 (traced
    // of them before).
    int KeepWhatTracingLost(const std::vector<SignedOutline>& input, const std::vector<CPoint>& failedAt,
                            const std::vector<CBox>& failedAround, int traced);
    // Merges the loops of an offset and appends the results.
    void TraceCleaned(CComplexShape& loops);

    POSITION Insert(POSITION after, CBoundaryShape* boundary);
    void SetRange(int steps);
    void StepIt();
    void Tick();
    void Init();

    CTypedItemPtrList<CBoundaryShape*> m_boundaries;
    ProgressCallback m_progress = nullptr;
    // A trace of Merge (graph) that could not be closed: where it started
    // and how far it came.
    struct FailedTrace {
        CPoint at;
        CShape partial;
    };
    // Whether a failed trace ran only through the inside of positive input
    // outlines, clear of every edge: it then lost nothing of the result.
    static bool RanInside(const FailedTrace& trace, const std::vector<SignedOutline>& input,
                          const class BoxIndex& inputBoxes);
    // The failed traces since the last reset.
    std::vector<FailedTrace> m_failedAt;
    TraceReport m_traceReport;
    void* m_progressData = nullptr;
};
