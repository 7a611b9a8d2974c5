#include "router/routing/CellSplitter.h"

#include "router/routing/CellArena.h"
#include "router/routing/CellGrower.h"
#include "router/routing/CellHost.h"
#include "router/routing/GrowingCell.h"
#include "router/routing/MaximalCell.h"
#include "router/board/BoardItem.h"
#include "router/board/DiagonalItemTree.h"
#include "router/board/OrthogonalItemTree.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/ShapeTreeNode.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace marrowick::routing {

namespace {

using geometry::AxisBox;
using geometry::ConvexPolygonShape;
using geometry::ConvexPolygonShapePtr;
using geometry::OctagonBox;
using Limits = geometry::CoordinateLimits;

const AxisBox& limitBox() {
    static const AxisBox box(-Limits::LIMIT, -Limits::LIMIT, Limits::LIMIT, Limits::LIMIT);
    return box;
}

// The box grown by margin on every side, within the coordinate limits.
AxisBox grownWithinLimits(const AxisBox& box, double margin) {
    if (box.isEmpty()) return box;
    const auto grow = [&](std::int64_t v, int sign) {
        const std::int64_t moved = v + sign * static_cast<std::int64_t>(std::ceil(margin));
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, -Limits::LIMIT, Limits::LIMIT));
    };
    return AxisBox(grow(box.lowerLeft().x, -1), grow(box.lowerLeft().y, -1), grow(box.upperRight().x, 1),
                   grow(box.upperRight().y, 1));
}

// A shape that reaches beyond the coordinate limits (or has no bound)
// clipped to them.
ConvexPolygonShapePtr bounded(const ConvexPolygonShape& shape) {
    if (shape.isBounded()) {
        const auto within = [](const geometry::RealPoint& p) {
            return std::fabs(p.x) <= Limits::LIMIT && std::fabs(p.y) <= Limits::LIMIT;
        };
        const std::vector<geometry::RealPoint> corners = shape.floatCorners();
        if (std::all_of(corners.begin(), corners.end(), within)) return shape.sharedConvex();
    }
    return shape.intersection(limitBox());
}

// Pieces of axis boxes: an obstacle's four sides cut the region.
struct BoxPieces {
    using Region = AxisBox;
    static constexpr int CUTS = 4;

    static Region of(const ConvexPolygonShape& shape) {
        if (const AxisBox* box = shape.asAxisBox()) return *box;
        return bounded(shape)->boundingBox();
    }
    static std::optional<Region> ofLeaf(const geometry::ShapeTreeLeaf*, bool) { return std::nullopt; }
    // The part of s outside side k of o (0 bottom, 1 right, 2 top, 3 left).
    static Region cut(const Region& s, const Region& o, int k) {
        geometry::IntegerPoint ll = s.lowerLeft(), ur = s.upperRight();
        switch (k) {
        case 0: ur.y = std::min(ur.y, o.lowerLeft().y); break;
        case 1: ll.x = std::max(ll.x, o.upperRight().x); break;
        case 2: ll.y = std::max(ll.y, o.upperRight().y); break;
        default: ur.x = std::min(ur.x, o.lowerLeft().x); break;
        }
        if (ur.x < ll.x || ur.y < ll.y) return AxisBox::EMPTY;
        return AxisBox(ll, ur);
    }
    static bool keeps(const Region& c, const Region& o, int k) { return cut(c, o, k) == c; }
    static auto sideTest(const Region& c) { return [&c](const Region& o, int k) { return keeps(c, o, k); }; }
    static bool interiorsMeet(const Region& s, const Region& o) { return s.intersects(o); }
    static int dimension(const Region& r) { return r.dimension(); }
    static double area(const Region& r) { return r.area(); }
    static bool same(const Region& a, const Region& b) { return a == b; }
    static double gap(const Region& o, const Region& c) { return o.weightedDistance(c, 1.0, 1.0); }
    static ConvexPolygonShapePtr shape(const Region& r) { return std::make_shared<const AxisBox>(r); }
    static const AxisBox& queryShape(const Region& r) { return r; }
    static double extent(const Region& r) { return std::max<double>(r.width(), r.height()); }
    static Region window(const Region& s, const Region& c, double margin) {
        return s.intersection(grownWithinLimits(c, margin));
    }
    static bool containedIn(const Region& a, const Region& b) { return a.isContainedIn(b); }
};

// An octagon as its eight bounds in OctagonBox's order: the splitter makes
// and drops octagons by the million, and a shape object costs far more to
// build and destroy than its numbers.
struct PlainOctagon {
    OctagonBox::Bounds b;

    std::int32_t minX() const { return b[0]; }
    std::int32_t minY() const { return b[1]; }
    std::int32_t maxX() const { return b[2]; }
    std::int32_t maxY() const { return b[3]; }
    std::int32_t minDiff() const { return b[4]; }
    std::int32_t maxDiff() const { return b[5]; }
    std::int32_t minSum() const { return b[6]; }
    std::int32_t maxSum() const { return b[7]; }
    OctagonBox box() const { return OctagonBox(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]); }
    geometry::AxisBox::Bounds axisBounds() const { return {b[0], b[1], b[2], b[3]}; }
    friend bool operator==(const PlainOctagon& p, const PlainOctagon& q) { return OctagonBox::sameBounds(p.b, q.b); }
};

// Pieces of octagons: an obstacle's eight sides cut the region.
struct OctagonPieces {
    using Region = PlainOctagon;
    static constexpr int CUTS = 8;

    static Region normalized(const OctagonBox::Bounds& b) { return {OctagonBox::normalizedBounds(b)}; }
    static Region of(const ConvexPolygonShape& shape) {
        if (const OctagonBox* octagon = shape.asOctagonBox()) return normalized(octagon->bounds());
        if (const AxisBox* box = shape.asAxisBox()) return normalized(box->toOctagon().bounds());
        return {bounded(shape)->boundingOctagon().normalize().bounds()};
    }
    // An octagon tree keeps a box's or an octagon's normalised octagon as
    // the leaf's bounds: of() of the stored shape, worked out when stored.
    static std::optional<Region> ofLeaf(const geometry::ShapeTreeLeaf* leaf, bool octagonTree) {
        if (!leaf || !octagonTree || leaf->shapeKind() == geometry::TreeShapeKind::GENERAL) return std::nullopt;
        return Region{leaf->bounds().b};
    }
    // The bounds of s with side k of o cut off, before normalising.
    static OctagonBox::Bounds cutBounds(const Region& s, const Region& o, int k) {
        OctagonBox::Bounds b = s.b;
        switch (k) {
        case 0: b[3] = std::min(b[3], o.minY()); break;
        case 1: b[4] = std::max(b[4], o.maxDiff()); break;
        case 2: b[0] = std::max(b[0], o.maxX()); break;
        case 3: b[6] = std::max(b[6], o.maxSum()); break;
        case 4: b[1] = std::max(b[1], o.maxY()); break;
        case 5: b[5] = std::min(b[5], o.minDiff()); break;
        case 6: b[2] = std::min(b[2], o.minX()); break;
        default: b[7] = std::min(b[7], o.minSum()); break;
        }
        return b;
    }
    // The part of s outside side k of o, in the side order of octagons.
    static Region cut(const Region& s, const Region& o, int k) { return normalized(cutBounds(s, o, k)); }
    static bool keeps(const Region& c, const Region& o, int k) { return cut(c, o, k) == c; }
    // keeps for one c against many sides without normalising for each:
    // normalising only tightens bounds, so a cut that moves a bound of c
    // leaves another octagon, and one that moves none leaves c's normal
    // form, which is c exactly when c is normalised. EMPTY, which every
    // empty cut gives, takes the long way.
    static auto sideTest(const Region& c) {
        const bool normal = normalized(c.b) == c;
        const bool empty = OctagonBox::isEmptyBounds(c.b);
        return [&c, normal, empty](const Region& o, int k) {
            if (empty) return keeps(c, o, k);
            return normal && OctagonBox::sameBounds(cutBounds(c, o, k), c.b);
        };
    }
    // The common region, normalised.
    static Region intersection(const Region& s, const Region& o) {
        return normalized({std::max(s.minX(), o.minX()), std::max(s.minY(), o.minY()), std::min(s.maxX(), o.maxX()),
                           std::min(s.maxY(), o.maxY()), std::max(s.minDiff(), o.minDiff()),
                           std::min(s.maxDiff(), o.maxDiff()), std::max(s.minSum(), o.minSum()),
                           std::min(s.maxSum(), o.maxSum())});
    }
    // Normalising only tightens bounds: where a pair of bounds does not
    // overlap strictly the common region has no interior.
    // Inlined: the restraining walk tests every obstacle left against
    // every piece, most of them apart.
    [[gnu::always_inline]] static bool interiorsMeet(const Region& s, const Region& o) {
        const std::int64_t minX = std::max(s.minX(), o.minX()), maxX = std::min(s.maxX(), o.maxX());
        const std::int64_t minY = std::max(s.minY(), o.minY()), maxY = std::min(s.maxY(), o.maxY());
        const std::int64_t minDiff = std::max(s.minDiff(), o.minDiff()), maxDiff = std::min(s.maxDiff(), o.maxDiff());
        const std::int64_t minSum = std::max(s.minSum(), o.minSum()), maxSum = std::min(s.maxSum(), o.maxSum());
        if (minX >= maxX || minY >= maxY || minDiff >= maxDiff || minSum >= maxSum) return false;
        // The centre of the common box strictly inside both diagonal strips
        // is an inner point of the common region; normalising only tightens
        // bounds that region keeps, so it has area too. Most overlaps end
        // here, without normalising (coordinates doubled).
        const std::int64_t x2 = minX + maxX, y2 = minY + maxY;
        if (2 * minDiff < x2 - y2 && x2 - y2 < 2 * maxDiff && 2 * minSum < x2 + y2 && x2 + y2 < 2 * maxSum)
            return true;
        return dimension(intersection(s, o)) == 2;
    }
    static int dimension(const Region& r) { return OctagonBox::dimensionOf(r.b); }
    static double area(const Region& r) { return OctagonBox::areaOf(r.b); }
    static bool same(const Region& a, const Region& b) { return a == b; }
    static double gap(const Region& o, const Region& c) {
        return AxisBox::weightedDistanceOf(o.axisBounds(), c.axisBounds(), 1.0, 1.0);
    }
    static ConvexPolygonShapePtr shape(const Region& r) { return std::make_shared<const OctagonBox>(r.box()); }
    // The shape a tree query asks about, without a heap copy: it lives for
    // the query only.
    static OctagonBox queryShape(const Region& r) { return r.box(); }
    static double extent(const Region& r) {
        using M = geometry::IntegerMath;
        return std::max<double>(M::wrapSub(r.maxX(), r.minX()), M::wrapSub(r.maxY(), r.minY()));
    }
    static Region window(const Region& s, const Region& c, double margin) {
        return intersection(s, {grownWithinLimits(c.box().toAxisBox(), margin).toOctagon().bounds()});
    }
    // Closed, bound by bound, as OctagonBox::isContainedInOctagon.
    static bool containedIn(const Region& a, const Region& b) {
        return a.minX() >= b.minX() && a.minY() >= b.minY() && b.maxX() >= a.maxX() && b.maxY() >= a.maxY() &&
               a.minSum() >= b.minSum() && a.minDiff() >= b.minDiff() && b.maxDiff() >= a.maxDiff() &&
               b.maxSum() >= a.maxSum();
    }
};

// Pieces of general convex shapes: each border line of an obstacle cuts.
struct PolygonPieces {
    using Region = ConvexPolygonShapePtr;
    static constexpr int CUTS = -1; // the obstacle's border line count

    static Region of(const ConvexPolygonShape& shape) { return bounded(shape); }
    static std::optional<Region> ofLeaf(const geometry::ShapeTreeLeaf*, bool) { return std::nullopt; }
    static int cutCount(const Region& o) { return o->borderLineCount(); }
    static Region cut(const Region& s, const Region& o, int k) {
        auto outside = geometry::LineBoundedShape::fromBorderLines({o->borderLine(k).opposite()});
        return s->intersection(*outside);
    }
    // No corner of c lies inside border line k of o.
    static bool keeps(const Region& c, const Region& o, int k) { return o->borderLine(k).hasShapeOnRight(*c); }
    static auto sideTest(const Region& c) { return [&c](const Region& o, int k) { return keeps(c, o, k); }; }
    static bool interiorsMeet(const Region& s, const Region& o) {
        // Most obstacles of the tree's answer lie clear of s: their bounding
        // boxes (cached) tell so without intersecting the lines.
        if (boxesApart(s->boundingBox(), o->boundingBox())) return false;
        return s->intersection(*o)->dimension() == 2;
    }
    // Boxes rounded outwards from floating corners, apart by more than the
    // rounding error of those corners.
    static bool boxesApart(const AxisBox& a, const AxisBox& b) {
        if (a.isEmpty() || b.isEmpty()) return false;
        constexpr std::int64_t slack = 4;
        const auto apart = [](std::int64_t hi, std::int64_t lo) { return hi + slack < lo; };
        return apart(a.upperRight().x, b.lowerLeft().x) || apart(b.upperRight().x, a.lowerLeft().x) ||
               apart(a.upperRight().y, b.lowerLeft().y) || apart(b.upperRight().y, a.lowerLeft().y);
    }
    static int dimension(const Region& r) { return r->dimension(); }
    static double area(const Region& r) { return r->area(); }
    static bool same(const Region& a, const Region& b) { return a->corners() == b->corners(); }
    static double gap(const Region& o, const Region& c) {
        return o->boundingBox().weightedDistance(c->boundingBox(), 1.0, 1.0);
    }
    static ConvexPolygonShapePtr shape(const Region& r) { return r; }
    static const ConvexPolygonShape& queryShape(const Region& r) { return *r; }
    static double extent(const Region& r) { return BoxPieces::extent(r->boundingBox()); }
    static Region window(const Region& s, const Region& c, double margin) {
        return s->intersection(grownWithinLimits(c->boundingBox(), margin));
    }
    static bool containedIn(const Region& a, const Region& b) { return b->contains(*a); }
};

template <class P>
int cutCount(const typename P::Region& o) {
    if constexpr (P::CUTS > 0) {
        return P::CUTS;
    } else {
        return P::cutCount(o);
    }
}

// Spare vectors of the calling thread: the splits of every cell grown take
// their lists from here and give them back, so that they keep their memory.
template <class T>
class SpareVectors {
public:
    static std::vector<T> take() {
        std::vector<std::vector<T>>& spare = list();
        if (spare.empty()) return {};
        std::vector<T> v = std::move(spare.back());
        spare.pop_back();
        return v;
    }
    static void give(std::vector<T>&& v) {
        std::vector<std::vector<T>>& spare = list();
        v.clear();
        if (spare.size() < MAX_SPARE && v.capacity() > 0) spare.push_back(std::move(v));
    }

private:
    // More than the deepest nesting of splits.
    static constexpr std::size_t MAX_SPARE = 32;
    static std::vector<std::vector<T>>& list() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
};

template <class P>
class Split {
public:
    using Region = typename P::Region;
    struct Piece {
        Region shape;
        Region contained;
    };

    Split(std::vector<Region> obstacles)
        : obstacles_(std::move(obstacles)), pieces_(SpareVectors<Piece>::take()) {}
    ~Split() {
        SpareVectors<Region>::give(std::move(obstacles_));
        SpareVectors<Piece>::give(std::move(pieces_));
    }
    Split(const Split&) = delete;
    Split& operator=(const Split&) = delete;

    // Cuts s at the first obstacle from `from` on that meets it and goes on
    // with the rest; c is the shape the piece must still contain.
    void restrain(const Region& s, const Region& c, std::size_t from) {
        if (static_cast<int>(pieces_.size()) >= CellSplitter::MAX_PIECES) return;
        // Sharing the contained shape out branches at every obstacle; among
        // many small obstacles (a dense board's pads) the branches end in
        // the same few pieces, and the walk of all of them took minutes
        // for one cell. Past the step limit the pieces found so far stand.
        if (++steps_ > MAX_STEPS) return;
        std::size_t j = from;
        while (j < obstacles_.size() && !P::interiorsMeet(s, obstacles_[j])) ++j;
        if (j == obstacles_.size()) {
            for (const Piece& p : pieces_) {
                if (P::same(p.shape, s) && P::same(p.contained, c)) return;
            }
            pieces_.push_back({s, c});
            return;
        }
        const Region& o = obstacles_[j];
        const int n = cutCount<P>(o);
        // The largest piece that keeps all of c.
        std::optional<Region> best;
        double bestArea = -1.0;
        const auto keepsC = P::sideTest(c);
        for (int k = 0; k < n; ++k) {
            // The side test first: cutting a free-angle shape costs far more.
            if (!keepsC(o, k)) continue;
            Region piece = P::cut(s, o, k);
            if (P::dimension(piece) < 2) continue;
            const double a = P::area(piece);
            if (a > bestArea) {
                bestArea = a;
                best = piece;
            }
        }
        if (best) {
            restrain(*best, c, j + 1);
            return;
        }
        // No piece keeps all of c: share it out.
        for (int k = 0; k < n; ++k) {
            Region piece = P::cut(s, o, k);
            if (P::dimension(piece) < 2) continue;
            Region part = P::cut(c, o, k);
            if (P::dimension(part) < 0) continue;
            restrain(piece, part, j + 1);
        }
    }

    const std::vector<Piece>& pieces() const { return pieces_; }

private:
    static constexpr int MAX_STEPS = 64 * CellSplitter::MAX_PIECES;

    std::vector<Region> obstacles_;
    std::vector<Piece> pieces_;
    int steps_ = 0;
};

// An obstacle's place in the order of obstacles: by gap, ties in the tree's
// leaf order (each hit is a leaf of its own).
struct ObstacleGap {
    double gap;
    const geometry::ShapeTreeLeaf* leaf;
    std::size_t index;

    static bool before(const ObstacleGap& a, const ObstacleGap& b) {
        if (a.gap < b.gap) return true;
        if (b.gap < a.gap) return false;
        return geometry::ShapeTreeLeaf::less(a.leaf, b.leaf);
    }
};

// How many hits ahead obstaclesIn starts loading an object.
constexpr std::size_t PREFETCH_AHEAD = 4;

// The obstacles among the tree's entries over the query shape whose
// interior meets s, nearest to c first.
template <class P>
std::vector<typename P::Region> obstaclesIn(CellHost& host, const ConvexPolygonShape& query, int layer, int net,
                                            const MaximalCell* neighbour, const typename P::Region& s,
                                            const typename P::Region& c) {
    using Region = typename P::Region;
    board::ItemSearchTree& tree = *host.tree();
    const bool octagonTree = tree.usesOctagons();
    CellArena& arena = host.arena();
    CellArena::HitBuffer hits(arena);
    ++arena.counters().treeQueries;
    // The sort below orders the hits completely, so the tree need not.
    tree.collectHits(query, layer, {}, *hits, geometry::LeafOrder::ANY);
    // Kept per thread between calls: this runs for every piece of every
    // cell grown.
    thread_local std::vector<Region> regions;
    thread_local std::vector<ObstacleGap> order;
    regions.clear();
    order.clear();
    const std::vector<geometry::TreeSearchHit>& found = *hits;
    for (std::size_t i = 0; i < found.size(); ++i) {
        const geometry::TreeSearchHit& hit = found[i];
        // The objects lie all over the heap: start loading a later hit's.
        if (i + PREFETCH_AHEAD < found.size()) __builtin_prefetch(found[i + PREFETCH_AHEAD].object);
        if (hit.object == static_cast<const geometry::TreeStorable*>(neighbour)) continue;
        // Where the leaf's bounds are the region, they decide first, before
        // the object is read: they lie beside the hit, the object (and an
        // item's nets) do not, and a quarter of the hits only touch s. The
        // tree's hits all carry their stored shape.
        std::optional<Region> o;
        if (hit.shape) {
            o = P::ofLeaf(hit.leaf, octagonTree);
            if (o && !P::interiorsMeet(s, *o)) continue;
        }
        board::BoardItem* item = CellGrower::itemOf(hit);
        const MaximalCell* cell = item ? nullptr : MaximalCell::from(hit.object);
        if (!item && !cell) continue;
        if (cell && !hit.shape) {
            o = P::ofLeaf(hit.leaf, octagonTree);
            if (o && !P::interiorsMeet(s, *o)) continue;
        }
        if (item && !item->isTraceObstacleForNet(net)) continue;
        if (!o) {
            // Items' tree shapes are convex polygons; the hit holds the one
            // the tree stored, so the item's shape cache is not searched. A
            // cell lives in the arena past this call: no count taken.
            ConvexPolygonShapePtr kept;
            const ConvexPolygonShape* shape = nullptr;
            if (cell) {
                shape = cell->shape().get();
            } else if (hit.shape) {
                shape = hit.shape->asConvexPolygonShape();
            } else {
                kept = item->treeShapeIn(tree, hit.shapeIndex);
                shape = kept.get();
            }
            if (!shape) continue;
            o = P::of(*shape);
            if (!P::interiorsMeet(s, *o)) continue;
        }
        order.push_back({P::gap(*o, c), hit.leaf, regions.size()});
        regions.push_back(std::move(*o));
    }
    std::sort(order.begin(), order.end(), ObstacleGap::before);
    std::vector<Region> sorted = SpareVectors<Region>::take();
    sorted.reserve(regions.size());
    for (const ObstacleGap& entry : order) sorted.push_back(std::move(regions[entry.index]));
    return sorted;
}

// A split that asks the tree about a window around the contained shape
// first: pieces that reach beyond the window are split again in a window four
// times as wide, until a window holds them (or the whole piece is asked about),
// so that the tree is never asked about a large region full of obstacles.
template <class P>
class WindowedSplit {
public:
    using Region = typename P::Region;
    using Piece = typename Split<P>::Piece;

    WindowedSplit(CellHost& host, int layer, int net, const MaximalCell* neighbour)
        : host_(host), layer_(layer), net_(net), neighbour_(neighbour) {}

    void refine(const Region& s, const Region& c, double margin, int depth) {
        const Region window = P::window(s, c, margin);
        const bool whole = depth >= MAX_DEPTH || P::containedIn(s, window);
        const auto& query = P::queryShape(whole ? s : window);
        Split<P> split(obstaclesIn<P>(host_, query, layer_, net_, neighbour_, s, c));
        split.restrain(s, c, 0);
        for (const Piece& piece : split.pieces()) {
            if (whole || (P::dimension(window) == 2 && P::containedIn(piece.shape, window))) {
                emit(piece);
            } else {
                refine(piece.shape, piece.contained, 4.0 * margin, depth + 1);
            }
        }
    }

    const std::vector<Piece>& result() const { return result_; }

private:
    // Beyond this the window would cover the coordinate limits anyway.
    static constexpr int MAX_DEPTH = 12;

    void emit(const Piece& piece) {
        if (static_cast<int>(result_.size()) >= CellSplitter::MAX_PIECES) return;
        for (const Piece& p : result_) {
            if (P::same(p.shape, piece.shape) && P::same(p.contained, piece.contained)) return;
        }
        result_.push_back(piece);
    }

    CellHost& host_;
    int layer_;
    int net_;
    const MaximalCell* neighbour_;
    std::vector<Piece> result_;
};

template <class P>
void splitAs(CellHost& host, const ConvexPolygonShape& cellShape, const ConvexPolygonShape& containedShape, int layer,
             int net, const MaximalCell* neighbour, std::vector<GrowingCell*>& pieces) {
    using Region = typename P::Region;
    const Region s = P::of(cellShape);
    const Region c = P::of(containedShape);
    if (P::dimension(s) < 2 || P::dimension(c) < 0) return;
    const double margin = std::max(2.0 * P::extent(c), static_cast<double>(host.board().getValue1000()));
    WindowedSplit<P> split(host, layer, net, neighbour);
    split.refine(s, c, margin, 0);
    CellArena& arena = host.arena();
    for (const auto& piece : split.result())
        pieces.push_back(&arena.newGrowingCell(P::shape(piece.shape), layer, P::shape(piece.contained)));
}

} // namespace

void CellSplitter::splitGrowingCell(CellHost& host, const GrowingCell& cell, int net, const MaximalCell* neighbour,
                                    const ConvexPolygonShape* /*neighbourOverlap*/, std::vector<GrowingCell*>& pieces) {
    pieces.clear();
    board::ItemSearchTree* tree = host.tree();
    const board::DiagnosticsLevel level = host.board().getTestLevel();
    if (!tree || !cell.shape()) return;
    if (!cell.containedShape() || cell.containedShape()->isEmpty()) {
        if (level == board::DiagnosticsLevel::VERBOSE)
            geometry::Diagnostics::line("CellSplitter.splitGrowingCell: the cell has nothing to contain");
        return;
    }
    const ConvexPolygonShape& shape = *cell.shape();
    const ConvexPolygonShape& contained = *cell.containedShape();
    using Form = board::ItemSearchTree::Form;
    if (tree->form() == Form::OCTAGONS) {
        // Octagon rooms only: an octilinear shape is an octagon; any other
        // shape is bounded by its octagon only on a quiet board.
        if (!shape.isOctilinear() && level != board::DiagnosticsLevel::QUIET) {
            geometry::Diagnostics::line("CellSplitter.splitGrowingCell: the cell of a diagonal tree is no octagon");
            return;
        }
        splitAs<OctagonPieces>(host, shape, contained, cell.layer(), net, neighbour, pieces);
    } else if (tree->form() == Form::BOXES) {
        splitAs<BoxPieces>(host, shape, contained, cell.layer(), net, neighbour, pieces);
    } else {
        splitAs<PolygonPieces>(host, shape, contained, cell.layer(), net, neighbour, pieces);
    }
}

std::vector<GrowingCell*> CellSplitter::splitGrowingCell(CellHost& host, const GrowingCell& cell, int net,
                                                         const MaximalCell* neighbour,
                                                         const ConvexPolygonShape* neighbourOverlap) {
    std::vector<GrowingCell*> pieces;
    splitGrowingCell(host, cell, net, neighbour, neighbourOverlap, pieces);
    return pieces;
}

} // namespace marrowick::routing
