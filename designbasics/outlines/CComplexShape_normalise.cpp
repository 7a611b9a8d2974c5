// Cleaning of a complex shape's boundaries: orientation by sign, dropping of
// redundant negative boundaries and nesting of holes into their outlines.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/BoxIndex.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/CShapeTree.h"
#include "designbasics/outlines/CVertex.h"
#include "designbasics/outlines/OutlineTrace.h"
#include "designbasics/outlines/ShapeCover.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

CBox ExtentsOf(CShape* shape) {
    return CShapeInfo::GetExtents(shape, CShapeInfo::CreateShapeInfo(shape));
}

// Every side of outer lies outside inner's, on one side by more than 2.
bool EnclosesStrictly(const CBox& outer, const CBox& inner) {
    if (outer.left >= inner.left || outer.bottom >= inner.bottom || outer.right <= inner.right ||
        outer.top <= inner.top)
        return false;
    return inner.left - static_cast<long long>(outer.left) > 2 || inner.bottom - static_cast<long long>(outer.bottom) > 2 ||
           outer.right - static_cast<long long>(inner.right) > 2 || outer.top - static_cast<long long>(inner.top) > 2;
}

// How far the negative outline n covers b: 2 wholly, 1 when one of its holes
// takes part of b, 0 not.
int NegativeCover(CBoundaryShape* n, CShape* b, bool bInverted) {
    if (n->Covers(*b) != 2) return 0;
    int answer = 2;
    for (CShape* k : OutlineTrace::Cutouts(n)) {
        const int c = k->Covers(*b);
        if (c == 2) return 0;
        if (c == 1 || (c == 3 && !bInverted)) answer = 1;
    }
    return answer;
}

// Whether the region of n (its outline less its cut-outs) holds b: 2 when
// wholly, else the outline's own answer, 1 where a cut-out meets b. With a
// cover the outline is asked through its segment index.
int RegionCovers(CBoundaryShape* n, CShape* b, const ShapeCover* cover = nullptr) {
    const int outline = cover ? cover->Covers(*b) : n->Covers(*b);
    if (outline != 2) return outline;
    for (CShape* k : OutlineTrace::Cutouts(n))
        if (k->Box().Covers(b->Box()) != 0 && k->Covers(*b) != 0) return 1;
    return 2;
}

// An outline of the source of NormaliseCutouts with its record and extents.
struct CutoutSource {
    CBoundaryShape* n;
    bool positive;
    bool inverted;
    CBox extents;
};

// Past the vertex tolerance twice over: a real hole bounded in part by the
// outline runs along it, within rounding on either side.
double HoleClearance() { return 2.0 * CVertex::VertexTolerance; }

// Every end and middle of the hole's segments lies clear of the outline.
bool ClearOfOutline(const CShape& hole, const CShape& outline) {
    POSITION pos = nullptr;
    for (const CSegment* s = hole.FirstSegment(pos); s; s = hole.NextSegment(pos))
        for (const CLargePoint& p : {CLargePoint(s->Start()), s->MidPoint()}) {
            CLargePoint nearest;
            POSITION segment = nullptr;
            if (outline.NearPoint(p, nearest, segment) <= HoleClearance()) return false;
        }
    return true;
}

// Whether the middle of one of the hole's segments lies outside the outline
// (neither inside nor on it): the outline then does not hold the hole. The
// pieces of the outline among the hole's sides lie on it, the others off it.
bool OutsideAt(const CShape& outline, const CShape& hole, const ShapeCover* cover) {
    POSITION pos = nullptr;
    for (const CSegment* s = hole.FirstSegment(pos); s; s = hole.NextSegment(pos))
        if (cover ? !cover->HoldsOrTouches(s->MidPoint()) : !outline.Contains(s->MidPoint(), true)) return true;
    return false;
}

// A hole's sides are pieces of the sources' outlines, so nearly every source
// is clear of it: a point of the hole outside a short source settles that
// before its full cover test (a long one's cover test is indexed already).
// Short sources are asked often, by every hole around them: from a few
// segments on they are indexed too.
bool ShortSourceMissesHole(const CShape& source, const CShape& hole, ShapeCovers& covers) {
    return source.CountSegments() < ShapeCover::kWorthFrom &&
           OutsideAt(source, hole, covers.Of(source, ShapeCover::kAskedOftenFrom));
}

// A hole of a positive outline that one positive source outline covers
// wholly is no hole of the union: where shapes meet inside another that
// passes none of their crossings, the graph cannot see the cover, and a loop
// traced there came back as a hole.
void DropCoveredHoles(CBoundaryShape* b, const std::vector<CutoutSource>& sources, const BoxIndex& sourceIndex,
                      ShapeCovers& covers) {
    std::vector<std::size_t> meeting;
    for (POSITION pos = b->FirstCutoutPosn(); pos;) {
        const POSITION here = pos;
        CShape* k = const_cast<CShape*>(b->NextCutout(pos));
        const CBox ek = k->Box();
        sourceIndex.Meeting(ek, 0, meeting);
        for (const std::size_t m : meeting) {
            const CutoutSource& src = sources[m];
            if (!src.positive || src.inverted || src.extents.Covers(ek) != 2) continue;
            if (ShortSourceMissesHole(*src.n, *k, covers)) continue;
            const ShapeCover* cover = covers.Of(*src.n);
            if (RegionCovers(src.n, k, cover) != 2) continue;
            if (cover ? !cover->ClearOf(*k, HoleClearance()) : !ClearOfOutline(*k, *src.n)) continue;
            b->DeleteCutout(here);
            break;
        }
    }
}

} // namespace

void CComplexShape::Normalise() {
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        // Empty segments give a vertex edges without a direction.
        b->Tidy(false, false, true);
        for (CShape* k : OutlineTrace::Cutouts(b)) k->Tidy(false, false, true);
        const CShapeInfo* r = CShapeInfo::GetShapeInfo(b);
        const bool eq = CShapeInfo::IsPositive(r) == CShapeInfo::IsInverted(r);
        OutlineTrace::Orient(b, !eq);
        if (CShapeInfo::IsCutout(r)) OutlineTrace::Orient(b, eq);
        for (CShape* k : OutlineTrace::Cutouts(b)) OutlineTrace::Orient(k, eq);
    }
}

void CComplexShape::NormaliseCutouts(CComplexShape* source, bool flag) {
    // The source's outlines with their records and extents, read once.
    std::vector<CutoutSource> sources;
    POSITION np = nullptr;
    for (CBoundaryShape* n = source->FirstBoundary(np); n; n = source->NextBoundary(np)) {
        CShapeInfo* rn = CShapeInfo::GetShapeInfo(n);
        if (CShapeInfo::IsCutout(rn)) continue;
        sources.push_back({n, CShapeInfo::IsPositive(rn), CShapeInfo::IsInverted(rn), ExtentsOf(n)});
    }

    // Only the sources whose extents meet a boundary's can change what
    // happens to it: those are looked up, in source order.
    std::vector<CBox> sourceBoxes;
    sourceBoxes.reserve(sources.size());
    for (const CutoutSource& src : sources) sourceBoxes.push_back(src.extents);
    const BoxIndex sourceIndex(sourceBoxes);
    ShapeCovers covers;
    std::vector<std::size_t> meeting;

    std::vector<POSITION> dropped;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        Tick();
        const POSITION here = pos;
        CShapeInfo* rb = CShapeInfo::GetShapeInfo(b);
        const bool bPositive = CShapeInfo::IsPositive(rb);
        const bool bInverted = CShapeInfo::IsInverted(rb);
        const CBox eb = ExtentsOf(b);
        if (eb.IsEmpty()) {
            meeting.resize(sources.size());
            for (std::size_t k = 0; k < meeting.size(); ++k) meeting[k] = k;
        } else {
            sourceIndex.Meeting(eb, 0, meeting);
        }
        bool drop = false;
        int i = 0, j = 0;
        for (const std::size_t m : meeting) {
            const CutoutSource& src = sources[m];
            if (drop) break;
            CBoundaryShape* n = src.n;
            const bool nPositive = src.positive;
            const bool nInverted = src.inverted;
            const CBox& x = src.extents;
            if (bPositive) {
                drop = !nInverted && (!nPositive || (flag && bInverted)) && x.Covers(eb) == 2;
                drop = drop && !ShortSourceMissesHole(*n, *b, covers) &&
                       RegionCovers(n, b, covers.Of(*n, ShapeCover::kAskedOftenFrom)) == 2;
                continue;
            }
            bool nextN = false;
            if (bInverted || EnclosesStrictly(x, eb)) {
                if (!nPositive && !nInverted && x.Covers(eb) == 2) {
                    const int answer = NegativeCover(n, b, bInverted);
                    if (answer == 2) drop = true;
                    else if (answer == 1) {
                        bool allCover = true;
                        for (CShape* k : OutlineTrace::Cutouts(n))
                            if (k->Box().Covers(eb) != 2) allCover = false;
                        drop = allCover;
                    }
                    if (drop) break;
                }
                if (bInverted) {
                    if (!nPositive) nextN = true;
                    else if (!nInverted && eb.Covers(x) == 2 && b->Covers(*n) == 2) ++j;
                }
            }
            if (nextN) continue;
            if (nPositive && !nInverted && x.Covers(eb) != 0 && n->Covers(*b) != 0) ++i;
        }
        if (!bPositive && !drop) drop = i == 0 || j >= i;
        if (drop) dropped.push_back(here);
        else if (bPositive && !bInverted) DropCoveredHoles(b, sources, sourceIndex, covers);
    }
    for (POSITION p : dropped) DeleteBoundary(p);
}

void CComplexShape::NormaliseBoundaries() {
    CShapeTree tree;
    // Where each boundary stands, for deleting the holes and the dropped
    // (looked up by address only, never walked).
    std::unordered_map<const CBoundaryShape*, POSITION> positions;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        Tick();
        tree.Add(b);
        positions.emplace(b, pos);
    }
    tree.Flatten();
    CTreeNode* root = tree.Tree();
    for (POSITION rp = root->GetFirstChildPosition(); rp;) {
        CTreeNode* node = root->GetNextChild(rp);
        CBoundaryShape* outline = CShapeTree::BoundaryOf(node);
        if (CShapeInfo::IsDeleted(CShapeInfo::GetShapeInfo(outline))) {
            DeleteBoundary(positions.at(outline));
            positions.erase(outline);
            continue;
        }
        for (POSITION cp = node->GetFirstChildPosition(); cp;) {
            CBoundaryShape* hole = CShapeTree::BoundaryOf(node->GetNextChild(cp));
            outline->AddCutout(*hole);
            DeleteBoundary(positions.at(hole));
            positions.erase(hole);
        }
    }
}

namespace {

// An outline that passes one point twice: a keyhole, or one that touches
// or crosses itself at a corner.
bool RevisitsAPoint(const CShape& shape) {
    std::vector<std::pair<int, int>> starts;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        starts.emplace_back(s->Start().x, s->Start().y);
    std::sort(starts.begin(), starts.end());
    return std::adjacent_find(starts.begin(), starts.end()) != starts.end();
}

// Cut-outs that overlap one another, or that do not lie inside the outline.
bool HasMessyCutouts(CBoundaryShape* b) {
    if (RevisitsAPoint(*b)) return true;
    const std::vector<CShape*> cutouts = OutlineTrace::Cutouts(b);
    if (cutouts.empty()) return false;
    std::vector<CBox> boxes;
    for (CShape* k : cutouts) boxes.push_back(k->Box());
    for (std::size_t i = 0; i < cutouts.size(); ++i) {
        if (b->Covers(*cutouts[i]) != 2) return true;
        for (std::size_t j = i + 1; j < cutouts.size(); ++j)
            if (boxes[i].Covers(boxes[j]) != 0 && cutouts[i]->Covers(*cutouts[j]) != 0) return true;
    }
    return false;
}

} // namespace

void CComplexShape::ResolveMessyCutouts() {
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        if (!HasMessyCutouts(b)) continue;
        const POSITION here = pos;
        CShapeInfo* r = CShapeInfo::GetShapeInfo(b);
        const bool positive = CShapeInfo::IsPositive(r);
        const bool cutout = CShapeInfo::IsCutout(r);
        // The region alone: the outline less every cut-out as a negative
        // outline.
        CComplexShape region;
        if (RevisitsAPoint(*b)) {
            // Its loops first: those inside the outline running the other
            // way are its holes.
            region.RemoveSelfIntersects(b);
        } else {
            const POSITION outline = region.AddShape(static_cast<const CShape&>(*b));
            CShapeInfo::SetPositive(region.ThisBoundary(outline), true);
            for (CShape* k : OutlineTrace::Cutouts(b)) {
                const POSITION at = region.AddShape(*k);
                CShapeInfo::SetPositive(region.ThisBoundary(at), false);
            }
            region.Merge();
        }
        POSITION after = here;
        POSITION rp = nullptr;
        for (CBoundaryShape* piece = region.FirstBoundary(rp); piece; piece = region.NextBoundary(rp)) {
            after = AddBoundary(after, *piece);
            CBoundaryShape* added = ThisBoundary(after);
            CShapeInfo::SetPositive(added, positive);
            CShapeInfo::SetInverted(added, false);
            CShapeInfo::SetCutout(added, cutout);
        }
        pos = after;
        DeleteBoundary(here);
    }
}
