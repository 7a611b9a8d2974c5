#pragma once

#include "router/geometry/Area.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace marrowick::geometry {

// A region with holes: an outer border shape and shapes cut out of it, as
// copper areas and keepouts with cut-outs have them. Containment comes from
// the border and the holes directly; everything else from the convex pieces:
// the border's pieces, cut successively by the pieces of every hole.
//
// The holes are expected to lie inside the border; nothing checks this.
// Immutable; the pieces are computed once and published thread-safely.
class AreaWithHoles final : public Area {
public:
    // Asked for every hole piece and every piece it cuts; true abandons the split.
    using StopCheck = std::function<bool()>;

    // No more pieces than this: further hole pieces are not cut.
    static constexpr std::size_t PIECE_LIMIT = 10000;

    AreaWithHoles(ShapePtr border, std::vector<ShapePtr> holes);
    static AreaWithHolesPtr create(ShapePtr border, std::vector<ShapePtr> holes);

    AreaWithHoles(const AreaWithHoles&) = delete;
    AreaWithHoles& operator=(const AreaWithHoles&) = delete;

    const ShapePtr& borderShape() const { return border_; }
    const std::vector<ShapePtr>& holeShapes() const { return holes_; }

    // The split into convex pieces; none when the stop check ended it (then
    // nothing is cached). The cached pieces when they are ready.
    std::optional<std::vector<ConvexPolygonShapePtr>> splitToConvex(const StopCheck& stopCheck) const;
    // The cached pieces without a copy.
    const std::vector<ConvexPolygonShapePtr>& pieces() const;

    // Appends the pieces of shape outside cutter that have area.
    static void visitAreaPieces(const ConvexPolygonShape& shape, const ConvexPolygonShape& cutter,
                                std::vector<ConvexPolygonShapePtr>& collection);

    // Typed forms of the transformations.
    AreaWithHolesPtr mirroredAtXAxis(const IntegerPoint& pole) const;
    AreaWithHolesPtr mirroredAtYAxis(const IntegerPoint& pole) const;
    AreaWithHolesPtr rotatedApprox(double angle, const RealPoint& pole) const;
    AreaWithHolesPtr translatedBy(const Vector& v) const;
    AreaWithHolesPtr turned90Degree(int n, const IntegerPoint& pole) const;

    // Area
    AxisBox boundingBox() const override;
    OctagonBox boundingOctagon() const override;
    bool containsInside(const RealPoint& q) const override;
    // On a hole's outline counts as contained.
    bool contains(const Point& p) const override;
    // The border's floating corners, then those of every hole.
    std::vector<RealPoint> floatCorners() const override;
    int dimension() const override;
    ShapePtr border() const override { return border_; }
    std::vector<ShapePtr> holes() const override { return holes_; }
    bool isBounded() const override;
    bool isContainedIn(const FixedSlopeShape& region) const override;
    bool isEmpty() const override;
    AreaPtr mirrorAtXAxis(const IntegerPoint& pole) const override { return mirroredAtXAxis(pole); }
    AreaPtr mirrorAtYAxis(const IntegerPoint& pole) const override { return mirroredAtYAxis(pole); }
    std::optional<RealPoint> nearestPoint(const RealPoint& q) const override;
    AreaPtr rotateApprox(double angle, const RealPoint& pole) const override { return rotatedApprox(angle, pole); }
    std::vector<ConvexPolygonShapePtr> convexPieces() const override { return pieces(); }
    AreaPtr translateBy(const Vector& v) const override { return translatedBy(v); }
    AreaPtr turn90Degree(int n, const IntegerPoint& pole) const override { return turned90Degree(n, pole); }

private:
    template <class F>
    AreaWithHolesPtr transformed(F&& f) const;
    std::optional<std::vector<ConvexPolygonShapePtr>> computePieces(const StopCheck* stopCheck) const;

    ShapePtr border_;
    std::vector<ShapePtr> holes_;

    mutable std::mutex piecesMutex_;
    mutable std::atomic<bool> piecesReady_{false};
    mutable std::vector<ConvexPolygonShapePtr> pieces_;
};

} // namespace marrowick::geometry
