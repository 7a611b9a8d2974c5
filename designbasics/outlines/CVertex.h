#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/outlines/CEdge.h"

#include <cstddef>
#include <functional>
#include <vector>

class CVertexList;

// A node of the planar graph the outline operations build: a point and the
// edges that leave it, kept in ascending angle order. The vertex owns its
// edges.
class FENMARCH_API CVertex {
public:
    explicit CVertex(const CPoint& point);
    virtual ~CVertex();
    CVertex(const CVertex&) = delete;
    CVertex& operator=(const CVertex&) = delete;

    // Vertices, like edges, are carved from blocks of the thread that makes
    // them, freed when its last vertex goes. A vertex is made and deleted on
    // one thread.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // The graph's point tolerance.
    static const long VertexTolerance;

    bool IsProcessed() const { return m_processed; }
    void IsProcessed(bool processed) { m_processed = processed; }
    bool IsDeleted() const { return m_deleted; }
    void SetIsDeleted(bool deleted) { m_deleted = deleted; }
    bool IsLeftSide() const { return m_leftSide; }
    void SetIsLeftSide(bool leftSide) { m_leftSide = leftSide; }
    const CPoint& GetPoint() const { return m_point; }
    int GetEdgeCount() const { return m_edges.GetCount(); }
    CTypedItemPtrList<CEdge*>& Edges() { return m_edges; }
    const CTypedItemPtrList<CEdge*>& Edges() const { return m_edges; }

    CEdge* FirstEdge(POSITION& pos) const { return m_edges.First(pos); }
    CEdge* NextEdge(POSITION& pos) const { return m_edges.Next(pos); }
    CEdge* LastEdge(POSITION& pos) const { return m_edges.Last(pos); }
    CEdge* PrevEdge(POSITION& pos) const { return m_edges.Prev(pos); }
    CTypedListIterator<CEdge*> EdgeIterator() const { return CTypedListIterator<CEdge*>(m_edges); }

    // Searches of the list.
    // The vertex within the tolerance (8) of the point, or null.
    static CVertex* Find(const CVertexList& list, const CPoint& point);
    // The raw answer: a vertex within tol of the point, or the last vertex
    // before it (the insertion anchor), or null; pos is its position.
    static CVertex* Find(const CVertexList& list, const CPoint& point, POSITION& pos, bool, long tol = 8);
    // The first vertex in list order with an edge on the shape.
    static CVertex* FindShape(const CVertexList& list, const CShape* shape);

    // Edge lookups at this vertex.
    // The first edge that is suppressed or whose angle is not less than a.
    CEdge* Find(CAngle a) const;
    CEdge* Find(CAngle a, POSITION& out) const;
    CEdge* Find(const CShape* shape) const;
    // The arrival lookup: the live edge of the shape's segment, or the first
    // later live edge coinciding with it when it is suppressed.
    CEdge* Find(const CShape* shape, POSITION segment) const;
    CEdge* Find(const CShape* shape, POSITION segment, POSITION& out, bool& shapeAbsent) const;

    // Building.
    // Puts the point into the graph (when vertex is null) and adds the two
    // edges the shape's segment gives there.
    static void Add(CVertex*& vertex, CVertexList& list, bool positive, bool inverted, CShape* shape,
                    POSITION segmentPos, const CPoint& point, bool atEnd);
    // A new vertex at the source's point, at the list's tail, with copies of
    // its edges.
    static CVertex* Copy(CVertexList& list, CVertex* source);
    void AddEdges(const CVertex* source);
    // Moves the vertex: every edge is taken out, its angle found again at
    // the new point and put back in order.
    void ResetPoint(const CPoint& point);

    // Following.
    CEdge* StartEdge();
    CEdge* NextEdge(CShape* shape, POSITION segmentPos, bool& shapeAbsent, bool turn);

    // Cleaning.
    static void Normalise(CVertexList& list, bool sameSign);
    // The same, with the caller's own classing of the edges (hiding those
    // its shapes bury) run after the winding and before nearby vertices are
    // made to agree, so that they agree with it.
    static void Normalise(CVertexList& list, bool sameSign, const std::function<void(CVertexList&)>& classify);
    // Makes every vertex an end point of each segment passing through it.
    static void Break(CVertexList& list);
    // Normalise's last pass on two nearby vertices: the two ends of a
    // segment piece between them end up agreeing in being hidden.
    static void AgreeNearPair(CVertex* v, CVertex* w, bool shortMode);

private:
    friend class CVertexList;
    // Break over the live vertices, given in list order.
    static void BreakVertices(const std::vector<CVertex*>& live);
    static CVertex* FindVertex(const CVertexList& list, const CPoint& point, POSITION& outPos, long tol);
    // The edges this vertex has on the shape and segment, for the covering
    // test of Normalise.
    bool Covers(const CVertex& other) const;
    bool HasExactEnd() const;
    void CancelAndClassify(bool sameSign);
    void SnapSegments();
    void MarkSurplusEdge();
    void AnchorEdges();
    void AlignFlattenedEdges();

    bool m_processed = false;
    bool m_deleted = false;
    bool m_leftSide = false;
    CPoint m_point;
    CTypedItemPtrList<CEdge*> m_edges;
    CVertexList* m_list = nullptr;
};
