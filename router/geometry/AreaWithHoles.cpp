/*
 * Answers geometric questions about a border shape with other shapes cut out of it. Bounds,
 * dimension and emptiness are taken from the border alone, containment asks the border and then
 * the holes, and the nearest point goes through the convex pieces. Those pieces are split on first
 * need and shared by later calls, on whichever thread they run. Transformations build a new area
 * from the moved border and holes, and its pieces are computed afresh.
 */
#include "router/geometry/AreaWithHoles.h"

#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPieces.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/Shape.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/geometry/Vector.h"

#include <string>

namespace marrowick::geometry {

AreaWithHoles::AreaWithHoles(ShapePtr border, std::vector<ShapePtr> holes)
    : border_(std::move(border)), holes_(std::move(holes)) {}

// Ownership by a shared pointer from the start lets translatedBy hand back the same object for a
// zero vector.
AreaWithHolesPtr AreaWithHoles::create(ShapePtr border, std::vector<ShapePtr> holes) {
    return std::make_shared<const AreaWithHoles>(std::move(border), std::move(holes));
}

AxisBox AreaWithHoles::boundingBox() const { return border_->boundingBox(); }

OctagonBox AreaWithHoles::boundingOctagon() const { return border_->boundingOctagon(); }

namespace {

// Closed containment of a floating point: inside or on the outline.
bool coversClosed(const Shape& shape, const RealPoint& q) {
    if (const auto* circle = dynamic_cast<const Circle*>(&shape)) return circle->containsInside(q);
    // Only a point strictly to the left is outside; with tolerance 0.0, one exactly on the outline
    // still counts as covered.
    if (const auto* convex = dynamic_cast<const ConvexPolygonShape*>(&shape))
        return convex->sideOfPoint(q, 0.0) != LineSide::LEFT;
    if (const auto* polygon = dynamic_cast<const SimplePolygonShape*>(&shape))
        return convexpieces::coverClosed(polygon->pieces(), q);
    return convexpieces::coverClosed(shape.convexPieces(), q);
}

} // namespace

// A point on a hole's outline lies on the area's border: not inside.
bool AreaWithHoles::containsInside(const RealPoint& q) const {
    if (!border_->containsInside(q)) return false;
    for (const ShapePtr& hole : holes_)
        if (coversClosed(*hole, q)) return false;
    return true;
}

// Holes are tested open here but closed in containsInside. With a square border from 0 to 10 and a
// square hole from 4 to 6, the point (4, 5) is contained, yet not inside.
bool AreaWithHoles::contains(const Point& p) const {
    if (!border_->contains(p)) return false;
    for (const ShapePtr& hole : holes_)
        if (hole->containsInside(p)) return false;
    return true;
}

std::vector<RealPoint> AreaWithHoles::floatCorners() const {
    std::vector<RealPoint> result = border_->floatCorners();
    for (const ShapePtr& hole : holes_) {
        std::vector<RealPoint> corners = hole->floatCorners();
        result.insert(result.end(), corners.begin(), corners.end());
    }
    return result;
}

int AreaWithHoles::dimension() const { return border_->dimension(); }

bool AreaWithHoles::isBounded() const { return border_->isBounded(); }

// Holes only take points away, so a region that holds the border holds the area too.
bool AreaWithHoles::isContainedIn(const FixedSlopeShape& region) const { return border_->isContainedIn(region); }

bool AreaWithHoles::isEmpty() const { return border_->isEmpty(); }

std::optional<RealPoint> AreaWithHoles::nearestPoint(const RealPoint& q) const {
    return convexpieces::nearestPoint(pieces(), q);
}

// ---------------------------------------------------------------------------
// Convex pieces

const std::vector<ConvexPolygonShapePtr>& AreaWithHoles::pieces() const {
    if (!piecesReady_.load(std::memory_order_acquire)) {
        // Computed before taking the lock, so threads arriving together may each do the split; the
        // first to lock stores its result and the others drop theirs.
        std::optional<std::vector<ConvexPolygonShapePtr>> computed = computePieces(nullptr);
        std::lock_guard lock(piecesMutex_);
        // The mutex already orders this second look, so relaxed is enough. It keeps pieces_ from
        // being replaced while another caller holds a reference to it.
        if (!piecesReady_.load(std::memory_order_relaxed)) {
            pieces_ = std::move(*computed);
            // Set only after pieces_ is filled: the release pairs with the acquire above, so a
            // reader that sees true also sees the full vector.
            piecesReady_.store(true, std::memory_order_release);
        }
    }
    return pieces_;
}

std::optional<std::vector<ConvexPolygonShapePtr>> AreaWithHoles::splitToConvex(const StopCheck& stopCheck) const {
    if (piecesReady_.load(std::memory_order_acquire)) return pieces_;
    // An empty function is passed on as null, since calling it would throw.
    std::optional<std::vector<ConvexPolygonShapePtr>> computed = computePieces(stopCheck ? &stopCheck : nullptr);
    // Leaves the flag unset, so a later call starts the split again.
    if (!computed) return std::nullopt;
    std::lock_guard lock(piecesMutex_);
    if (!piecesReady_.load(std::memory_order_relaxed)) {
        pieces_ = std::move(*computed);
        piecesReady_.store(true, std::memory_order_release);
    }
    return pieces_;
}

// ---------------------------------------------------------------------------
// Transformations

template <class F>
AreaWithHolesPtr AreaWithHoles::transformed(F&& f) const {
    auto asShape = [](const AreaPtr& area) {
        ShapePtr shape = std::dynamic_pointer_cast<const Shape>(area);
        if (!shape) Diagnostics::line("geometry: a transformed hole or border is not a shape");
        return shape;
    };
    ShapePtr border = asShape(f(*border_));
    std::vector<ShapePtr> holes;
    holes.reserve(holes_.size());
    for (const ShapePtr& hole : holes_)
        if (ShapePtr moved = asShape(f(*hole))) holes.push_back(std::move(moved));
    if (!border) border = border_;
    return create(std::move(border), std::move(holes));
}

// Border and holes all get the same pole, which keeps their position relative to each other.
AreaWithHolesPtr AreaWithHoles::mirroredAtXAxis(const IntegerPoint& pole) const {
    return transformed([&](const Shape& s) { return s.mirrorAtXAxis(pole); });
}

AreaWithHolesPtr AreaWithHoles::mirroredAtYAxis(const IntegerPoint& pole) const {
    return transformed([&](const Shape& s) { return s.mirrorAtYAxis(pole); });
}

AreaWithHolesPtr AreaWithHoles::rotatedApprox(double angle, const RealPoint& pole) const {
    return transformed([&](const Shape& s) { return s.rotateApprox(angle, pole); });
}

AreaWithHolesPtr AreaWithHoles::translatedBy(const Vector& v) const {
    if (v.isZero()) {
        // Shares the owner's reference count, so the result keeps this object alive and retains
        // any pieces already computed. Without an owner, a new area over the same shapes is made.
        if (auto owner = weak_from_this().lock()) return AreaWithHolesPtr(owner, this);
        return create(border_, holes_);
    }
    return transformed([&](const Shape& s) { return s.translateBy(v); });
}

AreaWithHolesPtr AreaWithHoles::turned90Degree(int n, const IntegerPoint& pole) const {
    return transformed([&](const Shape& s) { return s.turn90Degree(n, pole); });
}

} // namespace marrowick::geometry
