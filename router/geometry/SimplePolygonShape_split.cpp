#include "router/geometry/SimplePolygonShape.h"

#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/CornerClassifier.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/LinePiece.h"
#include "router/geometry/Random.h"

#include <string>

namespace marrowick::geometry {

namespace {

__int128 cross(const IntegerPoint& a, const IntegerPoint& b) {
    return static_cast<__int128>(a.x) * b.y - static_cast<__int128>(a.y) * b.x;
}

// cross(b - a, c - a): positive when c lies left of a -> b.
__int128 orientation(const IntegerPoint& a, const IntegerPoint& b, const IntegerPoint& c) {
    __int128 ux = static_cast<__int128>(b.x) - a.x, uy = static_cast<__int128>(b.y) - a.y;
    __int128 vx = static_cast<__int128>(c.x) - a.x, vy = static_cast<__int128>(c.y) - a.y;
    return ux * vy - uy * vx;
}

ConvexPolygonShapePtr triangleShape(const IntegerPoint& a, const IntegerPoint& b, const IntegerPoint& c) {
    return ConvexPolygonShape::fromCorners({Point(a), Point(b), Point(c)});
}

} // namespace

const std::vector<ConvexPolygonShapePtr>& SimplePolygonShape::pieces() const {
    piecesOnce_.call([this] { pieces_ = computePieces(); });
    return pieces_;
}

std::optional<std::vector<SimplePolygonShapePtr>> SimplePolygonShape::splitAtReflexCorner(Random& random) const {
    __int128 areaChange = 0;
    return split(random, areaChange);
}

std::optional<std::vector<SimplePolygonShapePtr>> SimplePolygonShape::split(Random& random,
                                                                           __int128& areaChange) const {
    std::vector<SimplePolygonShapePtr> result;
    // Depth first, the first side of every cut before the second: the same
    // order of draws and pieces as the recursive split.
    std::vector<SimplePolygonShapePtr> pending{self()};
    // A cut removes a reflex corner or splits its angle; more cuts than this
    // mean the split is going round in circles.
    const long limit = 4L * cornerCount() + 16;
    long steps = 0;
    while (!pending.empty()) {
        SimplePolygonShapePtr polygon = std::move(pending.back());
        pending.pop_back();
        const int n = polygon->cornerCount();
        const int start = static_cast<int>(random.below(static_cast<std::uint64_t>(n)));
        int reflex = -1;
        for (int k = 0; k < n && reflex < 0; ++k) {
            int i = (start + k) % n;
            if (polygon->isReflexCorner(i)) reflex = i;
        }
        if (reflex < 0) {
            result.push_back(std::move(polygon));
            continue;
        }
        if (++steps > limit) return std::nullopt;
        CornerClassifier record;
        CornerClassifier::findCut(reflex, *polygon, record);
        if (!record.hitPoint) return std::nullopt;
        const IntegerPoint hit = record.hitPoint->round();
        const int i = reflex;
        const int j = ((record.edgeIndex % n) + n) % n;
        const auto& corners = polygon->cornerPoints();
        const auto& grid = polygon->integerCorners();
        auto at = [n](int k) { return static_cast<std::size_t>(((k % n) + n) % n); };
        areaChange += cross(grid[at(j - 1)], hit) + cross(hit, grid[at(j)]) - cross(grid[at(j - 1)], grid[at(j)]);

        std::vector<Point> first;
        int firstCount = ((j - i) % n + n) % n;
        first.reserve(static_cast<std::size_t>(firstCount) + 1);
        for (int k = 0; k < firstCount; ++k) first.push_back(corners[at(i + k)]);
        first.emplace_back(hit);
        std::vector<Point> second;
        int secondCount = ((i - j) % n + n) % n + 1;
        second.reserve(static_cast<std::size_t>(secondCount) + 1);
        second.emplace_back(hit);
        for (int k = 0; k < secondCount; ++k) second.push_back(corners[at(j + k)]);

        pending.push_back(fromPolygon(std::span<const Point>(second)));
        pending.push_back(fromPolygon(std::span<const Point>(first)));
    }
    return result;
}

std::vector<ConvexPolygonShapePtr> SimplePolygonShape::computePieces() const {
    std::vector<ConvexPolygonShapePtr> result;
    if (corners_.empty()) return result;
    if (corners_.size() == 1) {
        result.push_back(ConvexPolygonShape::fromPoint(gridCorners_[0]));
        return result;
    }
    if (corners_.size() == 2) {
        // The segment itself, not the whole line through it.
        LineChain chain(gridCorners_[0], gridCorners_[1]);
        if (auto piece = LinePiece::fromPolyline(chain.lines(), 1)) result.push_back(piece->toConvexShape()->simplify());
        return result;
    }

    Random random(SPLIT_SEED);
    __int128 areaChange = 0;
    std::optional<std::vector<SimplePolygonShapePtr>> split = this->split(random, areaChange);
    bool sound = split.has_value();
    if (sound) {
        // The pieces must tile the polygon: their areas add up exactly to
        // its area plus what moving the cut ends onto the grid added.
        __int128 total = 0;
        for (const SimplePolygonShapePtr& piece : *split) total += piece->doubleArea();
        sound = total == doubleArea() + areaChange;
    }
    if (sound) {
        result.reserve(split->size());
        for (const SimplePolygonShapePtr& piece : *split) {
            if (piece->cornerCount() < 3) continue; // a sliver without area
            ConvexPolygonShapePtr shape = ConvexPolygonShape::fromCorners(piece->cornerPoints());
            if (shape->isEmpty() || !shape->isBounded()) {
                sound = false;
                break;
            }
            result.push_back(std::move(shape));
        }
    }
    if (sound) return result;

    // A failed split must not leave a shape that nothing overlaps.
    Diagnostics::line("geometry: convex split of a simple polygon with " + std::to_string(cornerCount()) +
                      " corners failed; triangulated instead");
    return triangulate();
}

std::vector<ConvexPolygonShapePtr> SimplePolygonShape::triangulate() const {
    std::vector<ConvexPolygonShapePtr> result;
    const int n = cornerCount();
    if (n < 3) return result;
    const std::vector<IntegerPoint>& p = gridCorners_;
    std::vector<int> prev(static_cast<std::size_t>(n)), next(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
        prev[static_cast<std::size_t>(k)] = (k + n - 1) % n;
        next[static_cast<std::size_t>(k)] = (k + 1) % n;
    }
    auto pt = [&](int k) -> const IntegerPoint& { return p[static_cast<std::size_t>(k)]; };
    auto before = [&](int k) { return prev[static_cast<std::size_t>(k)]; };
    auto after = [&](int k) { return next[static_cast<std::size_t>(k)]; };
    auto turn = [&](int k) { return orientation(pt(before(k)), pt(k), pt(after(k))); };
    auto unlink = [&](int k) {
        next[static_cast<std::size_t>(before(k))] = after(k);
        prev[static_cast<std::size_t>(after(k))] = before(k);
    };
    // A clockwise triangle comes from a part of the outline that winds the
    // other way; it is covered all the same.
    auto emit = [&](int a, int b, int c) {
        __int128 turn = orientation(pt(a), pt(b), pt(c));
        if (turn > 0) result.push_back(triangleShape(pt(a), pt(b), pt(c)));
        if (turn < 0) result.push_back(triangleShape(pt(a), pt(c), pt(b)));
    };
    // Only corners that do not turn left can lie inside an ear.
    auto isEar = [&](int v) {
        int a = before(v), c = after(v);
        if (turn(v) <= 0) return false;
        const IntegerPoint &pa = pt(a), &pv = pt(v), &pc = pt(c);
        for (int k = after(c); k != a; k = after(k)) {
            const IntegerPoint& q = pt(k);
            if (q == pa || q == pv || q == pc || turn(k) > 0) continue;
            if (orientation(pa, pv, q) >= 0 && orientation(pv, pc, q) >= 0 && orientation(pc, pa, q) >= 0)
                return false;
        }
        return true;
    };

    int remaining = n;
    int v = 0;
    int misses = 0;
    while (remaining > 3) {
        if (isEar(v)) {
            emit(before(v), v, after(v));
            int following = after(v);
            unlink(v);
            --remaining;
            v = following;
            misses = 0;
            continue;
        }
        v = after(v);
        if (++misses < remaining) continue;
        // No ear: the outline touches or crosses itself. Drop a straight
        // corner if there is one, else clip a left-turning corner anyway.
        int chosen = -1;
        int k = v;
        for (int m = 0; m < remaining && chosen < 0; ++m, k = after(k))
            if (turn(k) == 0) chosen = k;
        if (chosen < 0) {
            k = v;
            for (int m = 0; m < remaining && chosen < 0; ++m, k = after(k))
                if (turn(k) > 0) chosen = k;
            if (chosen >= 0) emit(before(chosen), chosen, after(chosen));
        }
        if (chosen < 0) chosen = v;
        v = after(chosen);
        unlink(chosen);
        --remaining;
        misses = 0;
    }
    emit(before(v), v, after(v));
    return result;
}

} // namespace marrowick::geometry
