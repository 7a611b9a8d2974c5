#include "designbasics/outlines/CVertex.h"

#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"
#include "designbasics/outlines/ThreadBlockPool.h"

#include <cstdlib>

const long CVertex::VertexTolerance = 8;

namespace {

using VertexPool = ThreadBlockPool<sizeof(CVertex), alignof(CVertex)>;

} // namespace

void* CVertex::operator new(std::size_t size) { return VertexPool::AllocateSized(size); }

void CVertex::operator delete(void* p, std::size_t size) noexcept { VertexPool::FreeSized(p, size); }

CVertex::CVertex(const CPoint& point) : m_point(point) {}

CVertex::~CVertex() {
    m_edges.DeleteAll();
}

CVertex* CVertex::FindVertex(const CVertexList& list, const CPoint& point, POSITION& outPos, long tol) {
    outPos = nullptr;
    CVertex* best = nullptr;
    POSITION pos = list.StartFor(point.x, 2 * tol);
    if (!pos) pos = list.GetHeadPosition();
    bool final = false;
    while (pos && !final) {
        const POSITION here = pos;
        CVertex* v = list.GetNext(pos);
        if (!v) continue;
        const long vx = v->m_point.x, vy = v->m_point.y;
        // A new vertex goes in after the search's anchor, which can stand
        // before neighbours up to the tolerance further right: the scan looks
        // that far past the window, so that a vertex within the tolerance
        // behind such a neighbour is still found (stopping at the window's
        // edge missed it and made a second vertex for the same point).
        if (vx > point.x + 3 * tol) break;
        if (vx > point.x + tol || v->m_deleted) continue;
        bool take = false;
        if (vx < point.x - tol) {
            take = true;
        } else if (std::labs(vx - point.x) <= tol && vy <= point.y + tol) {
            take = true;
            if (best && best->m_point.x >= vx - tol && best->m_point.y >= vy && best->m_point.y > vy + tol) take = false;
        }
        if (take) {
            best = v;
            outPos = here;
            final = PointsWithin(v->m_point, point, tol);
        }
    }
    return best;
}

CVertex* CVertex::Find(const CVertexList& list, const CPoint& point) {
    POSITION pos = nullptr;
    CVertex* v = FindVertex(list, point, pos, VertexTolerance);
    return v && PointsWithin(v->m_point, point, VertexTolerance) ? v : nullptr;
}

CVertex* CVertex::Find(const CVertexList& list, const CPoint& point, POSITION& pos, bool, long tol) {
    return FindVertex(list, point, pos, tol);
}

CVertex* CVertex::FindShape(const CVertexList& list, const CShape* shape) {
    POSITION pos = nullptr;
    for (CVertex* v = list.First(pos); v; v = list.Next(pos))
        if (v->Find(shape)) return v;
    return nullptr;
}

CEdge* CVertex::Find(CAngle a) const {
    POSITION out = nullptr;
    return Find(a, out);
}

CEdge* CVertex::Find(CAngle a, POSITION& out) const {
    for (CEdge* e = m_edges.First(out); e; e = m_edges.Next(out))
        if (IsSuppressed(*e) || e->GetAngle().Value() >= a.Value()) return e;
    return nullptr;
}

CEdge* CVertex::Find(const CShape* shape) const {
    POSITION pos = nullptr;
    for (CEdge* e = m_edges.First(pos); e; e = m_edges.Next(pos))
        if (e->GetShape() == shape) return e;
    return nullptr;
}

CEdge* CVertex::Find(const CShape* shape, POSITION segment) const {
    POSITION out = nullptr;
    bool absent = true;
    return Find(shape, segment, out, absent);
}

CEdge* CVertex::Find(const CShape* shape, POSITION segment, POSITION& out, bool& shapeAbsent) const {
    shapeAbsent = true;
    for (CEdge* e = m_edges.First(out); e; e = m_edges.Next(out)) {
        if (e->GetShape() != shape) continue;
        if (e->GetSegmentPos() == segment) {
            shapeAbsent = false;
            if (!IsSuppressed(*e)) return e;
            // Suppressed: a later live edge on the same place stands in.
            POSITION later = out;
            for (CEdge* f = m_edges.Next(later); f; f = m_edges.Next(later)) {
                if (!IsSuppressed(*f) && CEdge::Coincides(*e, *f)) {
                    out = later;
                    return f;
                }
            }
            out = nullptr;
            return nullptr;
        }
        if (!IsSuppressed(*e)) shapeAbsent = false;
    }
    out = nullptr;
    return nullptr;
}

namespace {

bool Degenerate(const CSegment& s) {
    return PointsWithin(s.Start(), s.End(), CVertex::VertexTolerance);
}

// The neighbour of the segment at pos in the given direction (wrapping on
// closed shapes), skipping one degenerate segment; null when there is none.
POSITION Neighbour(const CShape& shape, POSITION pos, bool forwards) {
    auto step = [&](POSITION p) { return forwards ? shape.NextPosn(p, shape.IsClosed()) : shape.PrevPosn(p, shape.IsClosed()); };
    POSITION n = step(pos);
    if (n && n != pos && Degenerate(shape.GetSegment(n))) {
        const POSITION beyond = step(n);
        if (beyond && beyond != pos) n = beyond;
    }
    return n == pos ? nullptr : n;
}

bool InsertEdge(CVertex* vertex, bool positive, bool inverted, CShape* shape, POSITION pos, bool reversed) {
    const CSegment& seg = shape->GetSegment(pos);
    return CEdge::InsertOrdered(vertex->Edges(), vertex->GetPoint(), positive, inverted, shape, pos, reversed,
                         CEdge::DirectionAt(seg, vertex->GetPoint(), reversed), seg.Centre());
}

} // namespace

void CVertex::Add(CVertex*& vertex, CVertexList& list, bool positive, bool inverted, CShape* shape,
                  POSITION segmentPos, const CPoint& point, bool atEnd) {
    if (!vertex) {
        POSITION pos = nullptr;
        CVertex* found = FindVertex(list, point, pos, VertexTolerance);
        if (found && PointsWithin(found->m_point, point, VertexTolerance)) {
            vertex = found;
        } else {
            auto* fresh = new CVertex(point);
            list.InsertVertex(pos, fresh);
            vertex = fresh;
        }
    }
    const CSegment& s = shape->GetSegment(segmentPos);
    const bool degenerate = Degenerate(s);
    const long tol = VertexTolerance;

    // An end of the segment within the tolerance of the point: the piece up
    // to it is no edge of its own, the neighbour past that end takes its
    // place. (Kept up to 4 units only, a corner 8 units from a crossing left
    // a piece that ran back to the corner; where a crossing on the
    // neighbour near the same corner joined the vertex, the shape left it
    // four times and the traces round the corner failed.)
    // The edge in the segment's own direction (reversed = atEnd)...
    POSITION first = segmentPos;
    if (!atEnd) {
        if (PointsWithin(s.End(), point, tol) && !degenerate && !PointsWithin(s.Start(), vertex->m_point, tol))
            first = Neighbour(*shape, segmentPos, true);
    } else if (PointsWithin(s.Start(), point, tol) && !degenerate) {
        first = Neighbour(*shape, segmentPos, false);
    }
    if (first && InsertEdge(vertex, positive, inverted, shape, first, atEnd)) list.NoteShape(shape);

    // ...and the one against it.
    POSITION second = segmentPos;
    if (!atEnd) {
        if (PointsWithin(s.Start(), point, tol) && !degenerate)
            second = Neighbour(*shape, segmentPos, false);
    } else if (PointsWithin(s.End(), point, tol) && !degenerate) {
        second = Neighbour(*shape, segmentPos, true);
    }
    if (second && InsertEdge(vertex, positive, inverted, shape, second, !atEnd)) list.NoteShape(shape);
}

CVertex* CVertex::Copy(CVertexList& list, CVertex* source) {
    auto* copy = new CVertex(source->m_point);
    list.AppendVertex(copy);
    copy->AddEdges(source);
    return copy;
}

void CVertex::AddEdges(const CVertex* source) {
    POSITION pos = nullptr;
    for (CEdge* e = source->m_edges.First(pos); e; e = source->m_edges.Next(pos)) {
        // Flags and all travel with the copy: inserted in order, then marked.
        const int before = m_edges.GetCount();
        CEdge::InsertOrdered(m_edges, e->GetPoint(), e->IsPositive(), e->IsInverted(), e->GetShape(),
                             e->GetSegmentPos(), e->IsReversed(), e->GetAngle(), e->GetCentre());
        if (m_edges.GetCount() == before) continue;
        POSITION p = nullptr;
        for (CEdge* n = m_edges.First(p); n; n = m_edges.Next(p)) {
            if (n->GetShape() == e->GetShape() && n->GetSegmentPos() == e->GetSegmentPos() &&
                n->IsReversed() == e->IsReversed() && n->GetAngle().Value() == e->GetAngle().Value()) {
                n->SetFollowed(e->IsFollowed());
                n->SetHidden(e->IsHidden());
                n->SetCancelled(e->IsCancelled());
                break;
            }
        }
    }
}

void CVertex::ResetPoint(const CPoint& point) {
    m_point = point;
    if (m_list) m_list->IndexChanged();
    CTypedItemPtrList<CEdge*> old;
    while (!m_edges.IsEmpty()) old.AddTail(m_edges.RemoveHead());
    POSITION pos = nullptr;
    for (CEdge* e = old.First(pos); e; e = old.Next(pos)) {
        const CSegment& seg = e->Segment();
        CEdge::InsertOrdered(m_edges, point, e->IsPositive(), e->IsInverted(), e->GetShape(), e->GetSegmentPos(),
                             e->IsReversed(), CEdge::DirectionAt(seg, point, e->IsReversed()), e->GetCentre());
    }
    // old deletes the former edge objects.
}

CEdge* CVertex::StartEdge() {
    if (m_deleted) return nullptr;
    POSITION pos = nullptr;
    for (CEdge* e = m_edges.First(pos); e; e = m_edges.Next(pos)) {
        if (!e->IsHidden() && !e->IsCancelled() && e->IsReversed() && !e->IsFollowed()) {
            e->SetFollowed(true);
            m_processed = true;
            return e;
        }
    }
    return nullptr;
}

CEdge* CVertex::NextEdge(CShape* shape, POSITION segmentPos, bool& shapeAbsent, bool turn) {
    POSITION pos = nullptr;
    CEdge* arrival = Find(shape, segmentPos, pos, shapeAbsent);
    if (!arrival) return nullptr;
    m_processed = true;
    arrival->SetFollowed(true);
    const bool backwards = arrival->IsReversed() == turn;
    POSITION p = pos;
    for (int guard = m_edges.GetCount(); guard > 0; --guard) {
        CEdge* e = backwards ? m_edges.Prev(p, true) : m_edges.Next(p, true);
        if (!e || e == arrival) return nullptr;
        if (IsSuppressed(*e)) continue;
        if (e->IsFollowed()) return nullptr;
        e->SetFollowed(true);
        return e;
    }
    return nullptr;
}
