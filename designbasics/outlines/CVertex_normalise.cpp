// CVertex::Normalise: duplicate vertices removed, duplicate edges cancelled
// and every edge classed visible or hidden by the winding around its vertex.

#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr long kDuplicateWindow = 64;

bool SameSegment(const CEdge& a, const CEdge& b) {
    return a.GetShape() == b.GetShape() && a.GetSegmentPos() == b.GetSegmentPos();
}

// How far the recorded angle strays from the segment's direction now.
bool Strays(const CEdge& e) {
    return !AnglesWithin(e.GetAngle(), CEdge::DirectionAt(e.Segment(), e.GetPoint(), e.IsReversed()),
                         CEdge::AngleTolerance.Value());
}

} // namespace

bool CVertex::Covers(const CVertex& other) const {
    POSITION p = nullptr;
    for (CEdge* e = other.m_edges.First(p); e; e = other.m_edges.Next(p)) {
        bool found = false;
        POSITION q = nullptr;
        for (CEdge* f = m_edges.First(q); f && !found; f = m_edges.Next(q))
            found = !IsSuppressed(*f) && SameSegment(*e, *f);
        if (!found) return false;
    }
    return true;
}

bool CVertex::HasExactEnd() const {
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) {
        const CSegment& s = e->Segment();
        if (s.Start() == m_point || s.End() == m_point) return true;
    }
    return false;
}

void CVertex::CancelAndClassify(bool sameSign) {
    // Two edges of one segment pointing the same way: one is a duplicate.
    std::vector<CEdge*> edges;
    POSITION p = nullptr;
    for (CEdge* e = m_edges.First(p); e; e = m_edges.Next(p)) edges.push_back(e);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        for (std::size_t j = i + 1; j < edges.size(); ++j) {
            CEdge* a = edges[i];
            CEdge* b = edges[j];
            if (a->IsCancelled() || b->IsCancelled() || !SameSegment(*a, *b)) continue;
            const long d = AngleDifference(a->GetAngle(), b->GetAngle()).Value();
            if (d >= CAngle::kQuarterTurn && d <= 3 * CAngle::kQuarterTurn) continue;
            (Strays(*a) ? a : b)->SetCancelled(true);
        }
    }

    // Winding counts over the live edges in angle order.
    std::vector<CEdge*> live;
    for (CEdge* e : edges)
        if (!e->IsCancelled()) live.push_back(e);
    long pos = 0, neg = 0, minPos = 0, minNeg = 0;
    bool anyPositive = false;
    for (CEdge* e : live) {
        if (e->IsPositive()) {
            anyPositive = true;
            pos += e->IsReversed() ? -1 : 1;
            minPos = std::min(minPos, pos);
        } else {
            neg += e->IsReversed() ? 1 : -1;
            minNeg = std::min(minNeg, neg);
        }
    }
    pos = -minPos;
    neg = -minNeg;
    for (CEdge* e : live) {
        if (e->IsPositive()) {
            const bool visible = e->IsReversed() ? pos == 1 : pos == 0;
            e->SetHidden(!visible);
            pos += e->IsReversed() ? -1 : 1;
        } else {
            const bool visible = e->IsReversed() ? neg == 0 : neg == 1;
            e->SetHidden(!visible);
            neg += e->IsReversed() ? 1 : -1;
        }
    }
    if (sameSign) return;

    // Mixed signs: positive edges inside negative areas and negative edges
    // outside positive ones go; coincident visible pairs cancel.
    bool posState = minPos < 0;
    bool negState = minNeg < 0;
    CEdge* previous = nullptr;
    for (CEdge* e : live) {
        if (e->IsHidden()) continue;
        if (e->IsPositive()) {
            if (negState) e->SetHidden(true);
            posState = !e->IsReversed();
        } else {
            if (anyPositive && !posState) e->SetHidden(true);
            negState = e->IsReversed();
        }
        if (e->IsHidden()) continue;
        if (previous && AnglesWithin(e->GetAngle(), previous->GetAngle(), CEdge::InsertTolerance.Value()) &&
            CompareCurvature(e->Segment().Radius(), e->EffectiveAntiClockwise(), previous->Segment().Radius(),
                             previous->EffectiveAntiClockwise(), 2) == 0) {
            e->SetHidden(true);
            previous->SetHidden(true);
            previous = nullptr;
            continue;
        }
        previous = e;
    }
}

void CVertex::Normalise(CVertexList& list, bool sameSign) {
    // 1. Duplicate vertices near each other.
    POSITION pos = nullptr;
    for (CVertex* v = list.First(pos); v; v = list.Next(pos)) {
        if (v->m_deleted) continue;
        POSITION later = pos;
        for (CVertex* w = list.Next(later); w; w = list.Next(later)) {
            const long dx = std::labs(static_cast<long>(v->m_point.x) - w->m_point.x);
            const long dy = std::labs(static_cast<long>(v->m_point.y) - w->m_point.y);
            if (dx > kDuplicateWindow && dy > kDuplicateWindow) break;
            if (w->m_deleted || dx > kDuplicateWindow || dy > kDuplicateWindow) continue;
            const bool equalCounts = v->GetEdgeCount() == w->GetEdgeCount();
            if (v->Covers(*w)) {
                if (equalCounts && v->HasExactEnd() && !w->HasExactEnd()) v->m_deleted = true;
                else w->m_deleted = true;
                break;
            }
            if (w->Covers(*v)) {
                if (equalCounts && w->HasExactEnd() && !v->HasExactEnd()) w->m_deleted = true;
                else v->m_deleted = true;
                break;
            }
        }
    }
    // 3. Cancellation and winding classification per vertex.
    for (CVertex* v = list.First(pos); v; v = list.Next(pos))
        if (!v->m_deleted) v->CancelAndClassify(sameSign);
}
