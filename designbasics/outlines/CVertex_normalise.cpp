// CVertex::Normalise: duplicate vertices removed, duplicate edges cancelled
// and every edge classed visible or hidden by the winding around its vertex.

#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/CVertexList.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// One edge of each of two nearby vertices, compared for being suppressed.
struct NearPair {
    CEdge* p = nullptr;
    CEdge* r = nullptr;
    bool Differs() const { return IsSuppressed(*p) != IsSuppressed(*r); }
    bool SharesSegment() const { return SameSegment(*p, *r); }
};

// In short mode only pieces of at most 500 units change.
bool MayChange(const NearPair& first, const NearPair& later, bool shortMode) {
    if (!shortMode) return true;
    for (const CEdge* x : {later.p, later.r, first.p, first.r})
        if (x->Segment().Length() > 500) return false;
    return true;
}

// The later pair becomes visible at both ends, the remembered one hidden.
void Exchange(const NearPair& first, const NearPair& later) {
    for (CEdge* x : {later.p, later.r}) {
        x->SetHidden(false);
        x->SetCancelled(false);
    }
    for (CEdge* x : {first.p, first.r}) x->SetHidden(true);
}

// The first pair of differing ends is remembered; a later differing pair
// with the opposite pattern (and, when given, passing the extra test) is
// inconsistent with it. True when an inconsistency was found, changed or not.
template <typename PartnerOf, typename Inconsistent>
bool SettlePairs(CVertex* v, PartnerOf partnerOf, Inconsistent inconsistent, bool shortMode) {
    NearPair first;
    POSITION p = nullptr;
    for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p)) {
        const NearPair pair{e, partnerOf(e)};
        if (!pair.r || !pair.Differs()) continue;
        if (!first.p) {
            first = pair;
            continue;
        }
        if (IsSuppressed(*pair.p) == IsSuppressed(*first.p) || !inconsistent(first, pair)) continue;
        if (MayChange(first, pair, shortMode)) Exchange(first, pair);
        return true;
    }
    return false;
}

} // namespace

// The two ends of a segment piece between nearby vertices must agree:
// first the segment's own two edges are compared, then edges of one shape
// leaving the two vertices in clearly different directions.
void CVertex::AgreeNearPair(CVertex* v, CVertex* w, bool shortMode) {
    const auto sameSegment = [w](CEdge* e) -> CEdge* {
        POSITION q = nullptr;
        for (CEdge* f = w->FirstEdge(q); f; f = w->NextEdge(q))
            if (SameSegment(*e, *f) && f->IsReversed() != e->IsReversed()) return f;
        return nullptr;
    };
    if (SettlePairs(v, sameSegment, [](const NearPair&, const NearPair&) { return true; }, shortMode)) return;
    const auto turnedAway = [w](CEdge* e) -> CEdge* {
        POSITION q = nullptr;
        for (CEdge* f = w->FirstEdge(q); f; f = w->NextEdge(q))
            if (f->GetShape() == e->GetShape() &&
                AngleDifference(e->GetAngle(), f->GetAngle()).Value() >= CAngle::kHalfTurn / 4)
                return f;
        return nullptr;
    };
    SettlePairs(v, turnedAway,
                [](const NearPair& first, const NearPair& later) {
                    return first.p->GetShape() != later.p->GetShape() &&
                           first.SharesSegment() != later.SharesSegment();
                },
                shortMode);
}

namespace {

// The edge of the far vertex on the shape and segment, in any state.
CEdge* EdgeOn(const CVertex* vertex, const CShape* shape, POSITION segment) {
    POSITION p = nullptr;
    for (CEdge* e = vertex->FirstEdge(p); e; e = vertex->NextEdge(p))
        if (e->GetShape() == shape && e->GetSegmentPos() == segment) return e;
    return nullptr;
}

// The segment after the edge's one in the edge's direction.
POSITION Onwards(const CEdge& e) {
    const CShape& shape = *e.GetShape();
    return e.IsReversed() ? shape.PrevPosn(e.GetSegmentPos(), true) : shape.NextPosn(e.GetSegmentPos(), true);
}

CPoint FarEndOf(const CEdge& e, POSITION segment) {
    const CSegment& s = e.GetShape()->GetSegment(segment);
    return e.IsReversed() ? s.Start() : s.End();
}

// Two coincident segments leaving the vertex side by side: seen from both
// ends they must agree, so either the roles change (one hidden, the other
// visible at both ends) or both are hidden at both ends.
void CheckCoincidentPairs(const CVertexList& list, CVertex* v, std::vector<CEdge*>& edges) {
    edges.clear();
    POSITION p = nullptr;
    for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p)) edges.push_back(e);
    const std::size_t n = edges.size();
    if (n < 2) return;
    for (std::size_t i = 0; i < n; ++i) {
        CEdge* a = edges[i];
        CEdge* b = edges[(i + 1) % n];
        if (i + 1 == n && n == 2) break; // one pair only
        if (!a->GetShape()->IsClosed() || !b->GetShape()->IsClosed()) continue;
        if (!AnglesWithin(a->GetAngle(), b->GetAngle(), CEdge::AngleTolerance.Value())) continue;
        POSITION segA = a->GetSegmentPos(), segB = b->GetSegmentPos();
        const CPoint farA = FarEndOf(*a, segA), farB = FarEndOf(*b, segB);
        CPoint far;
        if (farB == farA) {
            far = farA;
        } else if (FarEndOf(*b, Onwards(*b)) == farA) {
            segB = Onwards(*b);
            far = farA;
        } else if (const CPoint farA2 = FarEndOf(*a, Onwards(*a)); farA2 == farB || farA2 == FarEndOf(*b, Onwards(*b))) {
            if (farA2 != farB) segB = Onwards(*b);
            segA = Onwards(*a);
            far = farA2;
        } else {
            continue;
        }
        CVertex* w = CVertex::Find(list, far);
        if (!w || w->IsDeleted()) continue;
        CEdge* b2 = EdgeOn(w, b->GetShape(), segB);
        CEdge* a2 = EdgeOn(w, a->GetShape(), segA);
        if (!a2 || !b2) continue;
        const bool sa = IsSuppressed(*a), sb = IsSuppressed(*b), sa2 = IsSuppressed(*a2), sb2 = IsSuppressed(*b2);
        if (sb != sb2 && sa != sa2 && sb != sa && sa2 != sb2) {
            b->SetHidden(true);
            b2->SetHidden(true);
            for (CEdge* x : {a, a2}) {
                x->SetHidden(false);
                x->SetCancelled(false);
            }
        } else if (sb != sb2 && sa != sa2 && sb == sa && sa2 == sb2) {
            for (CEdge* x : {a, b, a2, b2}) x->SetHidden(true);
        }
    }
}

bool ComparedInFull(long dx, long dy) {
    return (dx > 4 && dx <= 64) || (dy > 2 && dy <= 64) || (dx > 4 && dx <= 96 && dy > 4 && dy <= 96);
}

// The live vertices of the graph in list order, and for each of their edges
// the vertices with an edge on its segment, ascending: a chain per segment
// through one array. The chains are found once, through a table
// open-addressed on the segment; the passes then walk the edges in the same
// order and take each edge's chain by its number, without a search. The
// table's order only finds the chains; every chain runs in vertex order.
class SegmentVertices {
public:
    // Of the vertices given in list order, those still live.
    explicit SegmentVertices(const std::vector<CVertex*>& given) {
        vertices.reserve(given.size());
        for (std::size_t i = 0; i < given.size(); ++i) {
            PrefetchAhead(given, i);
            if (!given[i]->IsDeleted()) vertices.push_back(given[i]);
        }
        std::size_t edges = 0;
        for (const CVertex* v : vertices) edges += static_cast<std::size_t>(v->GetEdgeCount());
        // Room for every edge on a segment of its own; as most segments
        // carry an edge at each end, the table stays under half full.
        std::size_t slots = 16;
        while (slots < edges + edges / 4) slots *= 2;
        const std::size_t mask = slots - 1;
        std::vector<Slot> table(slots);
        m_links.reserve(edges);
        m_chains.reserve(edges);
        for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
            PrefetchAhead(vertices, static_cast<std::size_t>(i));
            const CVertex* v = vertices[static_cast<std::size_t>(i)];
            POSITION p = nullptr;
            for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p)) {
                Slot& slot = table[SlotOf(table, mask, e->GetShape(), e->GetSegmentPos())];
                if (slot.head < 0) {
                    slot.shape = e->GetShape();
                    slot.segment = e->GetSegmentPos();
                }
                // A second edge of the vertex on the segment adds no link.
                if (slot.head < 0 || m_links[static_cast<std::size_t>(slot.tail)].vertex != i) {
                    const int link = static_cast<int>(m_links.size());
                    m_links.push_back({i, -1});
                    if (slot.head < 0) slot.head = link;
                    else m_links[static_cast<std::size_t>(slot.tail)].next = link;
                    slot.tail = link;
                }
                m_chains.push_back(slot.head);
            }
        }
    }

    // The vertices on the segment of the edge numbered so in the walk over
    // the vertices' edges in order, by index, ascending.
    template <typename Visit>
    void ForEachOn(std::size_t edge, Visit visit) const {
        for (int k = m_chains[edge]; k >= 0; k = m_links[static_cast<std::size_t>(k)].next)
            visit(m_links[static_cast<std::size_t>(k)].vertex);
    }

    std::vector<CVertex*> vertices;

private:
    struct Slot {
        const CShape* shape = nullptr;
        POSITION segment = nullptr;
        int head = -1;
        int tail = -1;
    };
    struct Link {
        int vertex;
        int next;
    };

    // The segment's slot, or the empty one where it would go.
    static std::size_t SlotOf(const std::vector<Slot>& table, std::size_t mask, const CShape* shape,
                              POSITION segment) {
        std::uint64_t h = reinterpret_cast<std::uintptr_t>(segment) * 0x9E3779B97F4A7C15ull;
        h ^= reinterpret_cast<std::uintptr_t>(shape) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        for (std::size_t k = static_cast<std::size_t>(h) & mask;; k = (k + 1) & mask) {
            const Slot& slot = table[k];
            if (slot.head < 0 || (slot.shape == shape && slot.segment == segment)) return k;
        }
    }

    std::vector<Link> m_links;
    // Per edge, in the walk's order, the first link of its segment's chain.
    std::vector<int> m_chains;
};

// A piece still seen differently from its two nearby ends: one end missed
// a shape that covers the piece (a vertex only counts the shapes passing
// through it, so it errs towards visible); the piece is hidden at both.
void HideDisagreeingPieces(const SegmentVertices& index) {
    const std::vector<CVertex*>& vertices = index.vertices;
    std::size_t edge = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        PrefetchAhead(vertices, i);
        CVertex* v = vertices[i];
        POSITION p = nullptr;
        for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p)) {
            index.ForEachOn(edge++, [&](int j) {
                CVertex* w = vertices[static_cast<std::size_t>(j)];
                if (w == v) return;
                const long dx = std::labs(static_cast<long>(v->GetPoint().x) - w->GetPoint().x);
                const long dy = std::labs(static_cast<long>(v->GetPoint().y) - w->GetPoint().y);
                if (!ComparedInFull(dx, dy)) return;
                POSITION q = nullptr;
                for (CEdge* f = w->FirstEdge(q); f; f = w->NextEdge(q)) {
                    if (!SameSegment(*e, *f) || f->IsReversed() == e->IsReversed()) continue;
                    if (IsSuppressed(*e) != IsSuppressed(*f)) {
                        e->SetHidden(true);
                        f->SetHidden(true);
                    }
                }
            });
        }
    }
}

void NearPairs(const CVertexList& list, const std::vector<CVertex*>& live) {
    // Only vertices sharing a segment can disagree about one: candidates by
    // segment, visited in list order.
    const SegmentVertices index(live);
    const std::vector<CVertex*>& vertices = index.vertices;
    std::vector<int> later;
    std::vector<CEdge*> edges;
    std::size_t edge = 0;
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i) {
        PrefetchAhead(vertices, static_cast<std::size_t>(i));
        CVertex* v = vertices[static_cast<std::size_t>(i)];
        CheckCoincidentPairs(list, v, edges);
        later.clear();
        POSITION p = nullptr;
        for (CEdge* e = v->FirstEdge(p); e; e = v->NextEdge(p))
            index.ForEachOn(edge++, [&](int j) {
                if (j > i) later.push_back(j);
            });
        std::sort(later.begin(), later.end());
        later.erase(std::unique(later.begin(), later.end()), later.end());
        for (int j : later) {
            CVertex* w = vertices[static_cast<std::size_t>(j)];
            const long dx = std::labs(static_cast<long>(v->GetPoint().x) - w->GetPoint().x);
            const long dy = std::labs(static_cast<long>(v->GetPoint().y) - w->GetPoint().y);
            if (ComparedInFull(dx, dy)) {
                CVertex::AgreeNearPair(v, w, false);
            } else if (!(dx > 112 && dy > 112) &&
                       ((v->GetPoint().x != w->GetPoint().x && dx <= 4) || (v->GetPoint().y != w->GetPoint().y && dy <= 4))) {
                CVertex::AgreeNearPair(v, w, true);
            }
        }
    }
    HideDisagreeingPieces(index);
}

} // namespace

namespace {

// Every edge's segment passes through the vertex's own point: the vertex is
// a true meeting point of its shapes, not a misplaced copy of another.
bool OnAllSegments(const CVertex& v) {
    POSITION p = nullptr;
    for (CEdge* e = v.FirstEdge(p); e; e = v.NextEdge(p))
        if (!CEdge::IsOnSegment(v.GetPoint(), e->Segment(), e->Segment().Centre(), true, 2)) return false;
    return true;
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
    // On the stack for the usual few edges: this runs once per vertex.
    boost::container::small_vector<CEdge*, 16> edges;
    boost::container::small_vector<CEdge*, 16> live;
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

    // Neighbours that end at the same far point but bend differently: the
    // one bending less goes first.
    const std::size_t n = edges.size();
    for (std::size_t i = 0; n > 1 && i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        if (i + 1 == n && n == 2) break;
        CEdge* a = edges[i];
        CEdge* b = edges[j];
        if (CEdge::FarEnd(*a) != CEdge::FarEnd(*b)) continue;
        if (std::labs(static_cast<long>(a->Segment().Sweep()) - b->Segment().Sweep()) <= CEdge::AngleTolerance.Value())
            continue;
        if (CompareCurvature(a->Segment().Radius(), a->EffectiveAntiClockwise(), b->Segment().Radius(),
                             b->EffectiveAntiClockwise(), 2) < 0) {
            std::swap(edges[i], edges[j]);
        }
    }
    // Two lines recorded at one angle whose pieces, anchored at the vertex,
    // leave it in slightly different directions: the one turned less far
    // anticlockwise goes first. The angles were taken from the whole
    // segments before a crossing within the tolerance moved the piece's end
    // onto this vertex; in the recorded order a slot narrower than the
    // tolerance between the two lost both its walls here.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        CEdge* a = edges[i];
        CEdge* b = edges[i + 1];
        if (a->Segment().IsArc() || b->Segment().IsArc()) continue;
        if (!AnglesWithin(a->GetAngle(), b->GetAngle(), CEdge::InsertTolerance.Value())) continue;
        if (PointsWithin(CEdge::FarEnd(*a), m_point, 10) || PointsWithin(CEdge::FarEnd(*b), m_point, 10)) continue;
        // Unsnapped: a piece bent a few units below east leaves at just
        // under a full turn, and belongs last, round the list's end.
        const CAngle ca = PointAngle(CEdge::FarEnd(*a), m_point);
        const CAngle cb = PointAngle(CEdge::FarEnd(*b), m_point);
        if (AngleDifference(cb, ca).Value() > CAngle::kHalfTurn) std::swap(edges[i], edges[i + 1]);
    }
    {
        POSITION at = m_edges.GetHeadPosition();
        for (CEdge* e : edges) {
            while (at && !m_edges.GetAt(at)) m_edges.GetNext(at);
            m_edges.SetAt(at, e);
            m_edges.GetNext(at);
        }
    }

    // Winding counts over the live edges in angle order.
    for (CEdge* e : edges)
        if (!e->IsCancelled()) live.push_back(e);
    // The counts before the first edge: each shape through the vertex adds
    // one where that sector lies inside it. Alone, a shape has an outside
    // sector next to every point of its outline, so its own running count
    // bottoms out at 0 there; the sum need not (three shapes crossing at one
    // point can cover every sector around it, and then no edge is visible).
    long pos = 0, neg = 0;
    bool anyPositive = false;
    for (std::size_t i = 0; i < live.size(); ++i) {
        const CEdge* first = live[i];
        anyPositive |= first->IsPositive();
        bool seen = false;
        for (std::size_t j = 0; j < i && !seen; ++j)
            seen = live[j]->GetShape() == first->GetShape() && live[j]->IsPositive() == first->IsPositive();
        if (seen) continue;
        long count = 0, lowest = 0;
        for (std::size_t j = i; j < live.size(); ++j) {
            const CEdge* e = live[j];
            if (e->GetShape() != first->GetShape() || e->IsPositive() != first->IsPositive()) continue;
            count += e->IsPositive() == e->IsReversed() ? -1 : 1;
            lowest = std::min(lowest, count);
        }
        (first->IsPositive() ? pos : neg) -= lowest;
    }
    const bool insidePositive = pos > 0, insideNegative = neg > 0;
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
    bool posState = insidePositive;
    bool negState = insideNegative;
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
    Normalise(list, sameSign, {});
}

void CVertex::Normalise(CVertexList& list, bool sameSign, const std::function<void(CVertexList&)>& classify) {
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
            // Two curves nearly touching cross twice close together: both
            // crossings stay when each lies on all its segments.
            if ((dx > 2 * VertexTolerance || dy > 2 * VertexTolerance) && OnAllSegments(*v) && OnAllSegments(*w))
                continue;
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
    // The live vertices once, in list order: the passes below walk an array
    // rather than the list's scattered nodes.
    std::vector<CVertex*> live;
    live.reserve(static_cast<std::size_t>(list.GetCount()));
    for (CVertex* v = list.First(pos); v; v = list.Next(pos))
        if (!v->m_deleted) live.push_back(v);
    // 2. Every vertex an end point of the segments through it, and 3. every
    // edge anchored there: what breaking does.
    BreakVertices(live);
    // 3. Cancellation and winding classification per vertex.
    for (std::size_t i = 0; i < live.size(); ++i) {
        PrefetchAhead(live, i);
        live[i]->CancelAndClassify(sameSign);
    }
    if (classify) {
        const int before = list.GetCount();
        classify(list);
        if (list.GetCount() != before) {
            // The caller's classing changed the graph: taken afresh.
            live.clear();
            for (CVertex* v = list.First(pos); v; v = list.Next(pos))
                if (!v->m_deleted) live.push_back(v);
        }
    }
    // 4. Nearby vertices joined by segments agree about them (those the
    // classing left live).
    NearPairs(list, live);
}
