/*
 * Builds padstacks for tests from pad sizes alone, with no real outline geometry behind them. The
 * padstack function makes one pad object for each layer in a range and hands the list, with a null
 * entry for each layer outside it, to a new Padstack. A pad answers questions about its size and a
 * few fixed properties; the remaining geometric queries throw, so a test that strays into real
 * geometry stops there instead of working on invented shapes. The padstacks share one running
 * number, so a padstack's number depends on how many were made before it in the same process.
 */
#pragma once

// Pads of a given size and padstacks spanning given layers.

#include "router/designfile/records/Padstack.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/RealPoint.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace marrowick::board::testing {

// A pad known only by its size measure: the rule book asks nothing else of it.
class SizedPad final : public geometry::ConvexOutline {
public:
    explicit SizedPad(double size) : size_(size) {}

    // Both extents give the same number, so code under test gets the same size whichever of the
    // two measures it reads.
    double maxExtent() const override { return size_; }
    double minExtent() const override { return size_; }
    std::string toString() const override { return "pad " + std::to_string(size_); }

    // Nothing else is asked of a pad by the rules.
    [[noreturn]] static void unused() { throw std::logic_error("not used by the rule book"); }
    // Since unused() is marked noreturn, these bodies need no return value; a call ends in
    // std::logic_error.
    geometry::AxisBox boundingBox() const override { unused(); }
    geometry::OctagonBox boundingOctagon() const override { unused(); }
    bool containsInside(const geometry::RealPoint&) const override { unused(); }
    bool contains(const geometry::Point&) const override { unused(); }
    std::vector<geometry::RealPoint> floatCorners() const override { unused(); }
    // The fixed answers here and below hold for any size: a pad of size 0 still reports dimension
    // 2 and is not empty.
    int dimension() const override { return 2; }
    geometry::ShapePtr border() const override { unused(); }
    std::vector<geometry::ShapePtr> holes() const override { return {}; }
    bool isBounded() const override { return true; }
    bool isContainedIn(const geometry::FixedSlopeShape&) const override { unused(); }
    bool isEmpty() const override { return false; }
    geometry::AreaPtr mirrorAtXAxis(const geometry::IntegerPoint&) const override { unused(); }
    geometry::AreaPtr mirrorAtYAxis(const geometry::IntegerPoint&) const override { unused(); }
    std::optional<geometry::RealPoint> nearestPoint(const geometry::RealPoint&) const override { unused(); }
    geometry::AreaPtr rotateApprox(double, const geometry::RealPoint&) const override { unused(); }
    std::vector<geometry::ConvexPolygonShapePtr> convexPieces() const override { unused(); }
    geometry::AreaPtr translateBy(const geometry::Vector&) const override { unused(); }
    geometry::AreaPtr turn90Degree(int, const geometry::IntegerPoint&) const override { unused(); }
    double area() const override { unused(); }
    double borderDistance(const geometry::RealPoint&) const override { unused(); }
    geometry::FixedSlopeShapePtr boundingShape(const geometry::BoundingScheme&) const override { unused(); }
    geometry::ConvexPolygonShapePtr convexHull() const override { unused(); }
    geometry::RealPoint centreOfGravity() const override { unused(); }
    double circumference() const override { unused(); }
    bool containsInside(const geometry::Point&) const override { unused(); }
    bool isOnBorder(const geometry::Point&) const override { unused(); }
    double distance(const geometry::RealPoint&) const override { unused(); }
    geometry::ShapePtr enlargeOctilinear(double) const override { unused(); }
    bool overlapsCircle(const geometry::Circle&) const override { unused(); }
    bool overlapsBox(const geometry::AxisBox&) const override { unused(); }
    bool overlapsOctagon(const geometry::OctagonBox&) const override { unused(); }
    bool overlaps(const geometry::Shape&) const override { unused(); }
    bool overlapsLineBounded(const geometry::LineBoundedShape&) const override { unused(); }
    bool isOutside(const geometry::Point&) const override { unused(); }
    double centreToBorderDistance() const override { unused(); }
    geometry::ConvexOutlinePtr enlarge(double) const override { unused(); }
    geometry::ConvexOutlinePtr shrinkKeepingCentre(double) const override { unused(); }

private:
    double size_;
};

// A padstack with a pad of size on each layer first..last of a stack of
// layerCount layers; lastSize, when given, is the size on the last layer.
inline designfile::PadstackPtr padstack(std::string name, int layerCount, int first, int last, double size,
                                        double lastSize = -1.0) {
    // The entries start as null pointers, and layers outside first..last stay so. The indexing
    // below is unchecked, so first must be at least 0 and last less than layerCount.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(layerCount));
    // A negative lastSize means none was given, so 0 counts as a real size. With layerCount 4,
    // first 1, last 2, size 500 and lastSize 300 the entries are null, 500, 300, null. If first
    // equals last, a given lastSize replaces size on that single layer; if first is greater than
    // last, no layer gets a pad.
    for (int i = first; i <= last; ++i)
        shapes[static_cast<std::size_t>(i)] =
            std::make_shared<SizedPad>(i == last && lastSize >= 0.0 ? lastSize : size);
    // It keeps its value between calls, so the first padstack gets 1 and two of the same name
    // still differ in number.
    static int number = 0;
    return std::make_shared<const designfile::Padstack>(std::move(name), ++number, std::move(shapes), true, false,
                                                        nullptr);
}

} // namespace marrowick::board::testing
