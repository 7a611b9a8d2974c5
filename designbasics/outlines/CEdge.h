#pragma once

#include "designbasics/outlines/CTypedItemPtrList.h"

#include "platform/corlow/CShape.h"
#include "platform/pellan/CAngle.h"

#include <cstddef>

// One half of a shape segment as seen from a vertex of the graph: which
// segment leaves the vertex, in which direction and at which angle, and how
// the outline operations classed it.
class CEdge {
public:
    CEdge(const CPoint& point, bool positive, bool inverted, CShape* shape, POSITION segment, bool reversed,
          CAngle angle, const CLargePoint& centre)
        : m_point(point), m_positive(positive), m_inverted(inverted), m_shape(shape), m_segment(segment),
          m_reversed(reversed), m_angle(angle), m_centre(centre) {}
    virtual ~CEdge() = default;

    // Edges come and go by the hundred thousand in one merge: they are
    // carved from blocks of the thread that makes them, freed when its last
    // edge goes. An edge is made and deleted on one thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    const CPoint& GetPoint() const { return m_point; }
    bool IsFollowed() const { return m_followed; }
    void SetFollowed(bool v) { m_followed = v; }
    bool IsHidden() const { return m_hidden; }
    void SetHidden(bool v) { m_hidden = v; }
    bool IsCancelled() const { return m_cancelled; }
    void SetCancelled(bool v) { m_cancelled = v; }
    bool IsPositive() const { return m_positive; }
    bool IsInverted() const { return m_inverted; }
    CShape* GetShape() const { return m_shape; }
    POSITION GetSegmentPos() const { return m_segment; }
    void SetSegmentPos(POSITION pos) { m_segment = pos; }
    const CSegment& Segment() const { return m_shape->GetSegment(m_segment); }
    bool IsReversed() const { return m_reversed; }
    CAngle GetAngle() const { return m_angle; }
    const CLargePoint& GetCentre() const { return m_centre; }

    // The segment's arc direction as the edge runs: inverted for a reversed
    // edge.
    bool EffectiveAntiClockwise() const { return Segment().IsAntiClockwise() != m_reversed; }

    // Graph tolerances: the angle tolerance (0.025 degree) and the insertion
    // tolerance (twice that), fixed when the library loads.
    static const CAngle AngleTolerance;
    static const CAngle InsertTolerance;

    // The direction in which the segment leaves the point.
    static CAngle DirectionAt(const CSegment& segment, const CPoint& point, bool reversed);
    // The direction on the chord, for tie-breaks.
    static CAngle ChordDirectionAt(const CSegment& segment, const CPoint& point, bool reversed);
    static int CompareCurvatureAt(const CSegment& s1, const CPoint& point, bool end1, bool anticlockwise1,
                                  const CSegment& s2, bool end2, bool anticlockwise2);
    // Same angle and the same two segment ends (either order).
    static bool Coincides(const CEdge& a, const CEdge& b);
    static bool IsOnSegment(const CPoint& point, const CSegment& segment, const CLargePoint& centre, bool withEnds,
                            long tolerance);
    // The segment's end at the vertex.
    static CPoint NearEnd(const CEdge& edge);
    // The far end of the edge's segment.
    static CPoint FarEnd(const CEdge& edge);
    static int Orientation(const CPoint& p, const CPoint& q, const CPoint& r);
    // Inserts a new edge in angle order; false when it is a duplicate (not
    // inserted).
    static bool InsertOrdered(CTypedItemPtrList<CEdge*>& edges, const CPoint& point, bool positive, bool inverted,
                              CShape* shape, POSITION segment, bool reversed, CAngle angle, const CLargePoint& centre);
    // True when every edge lies on the shape (also for no edges).
    static bool OnlyShape(const CTypedItemPtrList<CEdge*>& edges, const CShape* shape);

private:
    CPoint m_point;
    bool m_followed = false;
    bool m_hidden = false;
    bool m_cancelled = false;
    bool m_positive;
    bool m_inverted;
    CShape* m_shape;
    POSITION m_segment;
    bool m_reversed;
    CAngle m_angle;
    CLargePoint m_centre;
};

inline bool IsSuppressed(const CEdge& edge) {
    return edge.IsHidden() || edge.IsCancelled();
}
