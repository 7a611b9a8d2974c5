#include "router/geometry/AreaWithHoles.h"

#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/Shape.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/geometry/Vector.h"

#include <limits>
#include <string>

namespace marrowick::geometry {

AreaWithHoles::AreaWithHoles(ShapePtr border, std::vector<ShapePtr> holes)
    : border_(std::move(border)), holes_(std::move(holes)) {}

AreaWithHolesPtr AreaWithHoles::create(ShapePtr border, std::vector<ShapePtr> holes) {
    return std::make_shared<const AreaWithHoles>(std::move(border), std::move(holes));
}

AxisBox AreaWithHoles::boundingBox() const { return border_->boundingBox(); }

OctagonBox AreaWithHoles::boundingOctagon() const { return border_->boundingOctagon(); }

namespace {

// Closed containment of a floating point: inside or on the outline.
bool coversClosed(const Shape& shape, const RealPoint& q) {
    if (const auto* circle = dynamic_cast<const Circle*>(&shape)) return circle->containsInside(q);
    if (const auto* convex = dynamic_cast<const ConvexPolygonShape*>(&shape))
        return convex->sideOfPoint(q, 0.0) != LineSide::LEFT;
    if (const auto* polygon = dynamic_cast<const SimplePolygonShape*>(&shape)) {
        for (const ConvexPolygonShapePtr& piece : polygon->pieces())
            if (piece->sideOfPoint(q, 0.0) != LineSide::LEFT) return true;
        return false;
    }
    for (const ConvexPolygonShapePtr& piece : shape.convexPieces())
        if (piece->sideOfPoint(q, 0.0) != LineSide::LEFT) return true;
    return false;
}

} // namespace

// A point on a hole's outline lies on the area's border: not inside.
bool AreaWithHoles::containsInside(const RealPoint& q) const {
    if (!border_->containsInside(q)) return false;
    for (const ShapePtr& hole : holes_)
        if (coversClosed(*hole, q)) return false;
    return true;
}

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

bool AreaWithHoles::isContainedIn(const FixedSlopeShape& region) const { return border_->isContainedIn(region); }

bool AreaWithHoles::isEmpty() const { return border_->isEmpty(); }

std::optional<RealPoint> AreaWithHoles::nearestPoint(const RealPoint& q) const {
    std::optional<RealPoint> best;
    double bestDistance = std::numeric_limits<double>::max();
    for (const ConvexPolygonShapePtr& piece : pieces()) {
        std::optional<RealPoint> p = piece->nearestPoint(q);
        if (!p) continue;
        double d = p->distanceSquare(q);
        if (d < bestDistance) {
            best = p;
            bestDistance = d;
        }
    }
    return best;
}

// ---------------------------------------------------------------------------
// Convex pieces

void AreaWithHoles::visitAreaPieces(const ConvexPolygonShape& shape, const ConvexPolygonShape& cutter,
                                    std::vector<ConvexPolygonShapePtr>& collection) {
    for (ConvexPolygonShapePtr& piece : shape.cutout(cutter))
        if (piece && piece->dimension() == 2) collection.push_back(std::move(piece));
}

const std::vector<ConvexPolygonShapePtr>& AreaWithHoles::pieces() const {
    if (!piecesReady_.load(std::memory_order_acquire)) {
        std::optional<std::vector<ConvexPolygonShapePtr>> computed = computePieces(nullptr);
        std::lock_guard lock(piecesMutex_);
        if (!piecesReady_.load(std::memory_order_relaxed)) {
            pieces_ = std::move(*computed);
            piecesReady_.store(true, std::memory_order_release);
        }
    }
    return pieces_;
}

std::optional<std::vector<ConvexPolygonShapePtr>> AreaWithHoles::splitToConvex(const StopCheck& stopCheck) const {
    if (piecesReady_.load(std::memory_order_acquire)) return pieces_;
    std::optional<std::vector<ConvexPolygonShapePtr>> computed = computePieces(stopCheck ? &stopCheck : nullptr);
    if (!computed) return std::nullopt;
    std::lock_guard lock(piecesMutex_);
    if (!piecesReady_.load(std::memory_order_relaxed)) {
        pieces_ = std::move(*computed);
        piecesReady_.store(true, std::memory_order_release);
    }
    return pieces_;
}

std::optional<std::vector<ConvexPolygonShapePtr>> AreaWithHoles::computePieces(const StopCheck* stopCheck) const {
    std::vector<ConvexPolygonShapePtr> current = border_->convexPieces();
    std::vector<AxisBox> boxes;
    boxes.reserve(current.size());
    for (const ConvexPolygonShapePtr& piece : current) boxes.push_back(piece->boundingBox());
    std::vector<ConvexPolygonShapePtr> next;
    std::vector<AxisBox> nextBoxes;
    bool limitReported = false;
    bool filtered = false;
    for (const ShapePtr& hole : holes_) {
        if (hole->dimension() < 2) {
            Diagnostics::line("geometry: a hole without area is ignored");
            continue;
        }
        for (const ConvexPolygonShapePtr& cutter : hole->convexPieces()) {
            if (cutter->dimension() < 2) continue; // cuts nothing
            if (current.size() >= PIECE_LIMIT) {
                if (!limitReported)
                    Diagnostics::line("geometry: area split stopped cutting holes at " +
                                      std::to_string(current.size()) + " pieces");
                limitReported = true;
                continue;
            }
            const AxisBox cutterBox = cutter->boundingBox();
            next.clear();
            nextBoxes.clear();
            if (next.capacity() < current.size() + 8) {
                next.reserve(2 * current.size() + 8);
                nextBoxes.reserve(2 * current.size() + 8);
            }
            for (std::size_t i = 0; i < current.size(); ++i) {
                if (stopCheck && (*stopCheck)()) return std::nullopt;
                const ConvexPolygonShapePtr& piece = current[i];
                // A piece whose box interior misses the cutter's keeps its
                // shape: their common part has no area.
                if (!boxes[i].intersects(cutterBox)) {
                    if (filtered || piece->dimension() == 2) {
                        next.push_back(piece);
                        nextBoxes.push_back(boxes[i]);
                    }
                    continue;
                }
                std::size_t first = next.size();
                visitAreaPieces(*piece, *cutter, next);
                for (std::size_t k = first; k < next.size(); ++k) nextBoxes.push_back(next[k]->boundingBox());
            }
            current.swap(next);
            boxes.swap(nextBoxes);
            filtered = true; // every piece left has area
        }
    }
    return current;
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
    if (v.isZero()) return sharedSelf(*this);
    return transformed([&](const Shape& s) { return s.translateBy(v); });
}

AreaWithHolesPtr AreaWithHoles::turned90Degree(int n, const IntegerPoint& pole) const {
    return transformed([&](const Shape& s) { return s.turn90Degree(n, pole); });
}

} // namespace marrowick::geometry
