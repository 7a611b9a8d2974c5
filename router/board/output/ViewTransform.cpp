/*
 * Maps points, boxes and angles between board and screen. The constructor derives the display box
 * first, then the scale from it and the offsets from both. The forward mapping rotates, then
 * mirrors and scales, and the way back undoes this in reverse order.
 */
#include "router/board/output/ViewTransform.h"

#include "router/geometry/IntegerMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace marrowick::board {

namespace {

// 0.3 * 2^25: a design reaching beyond gets no margin in its display box.
constexpr double MARGIN_LIMIT = 10066329.6;

} // namespace

ViewTransform::ViewTransform(const geometry::AxisBox& designBox, PanelSize panelSize)
    : designBox_(designBox), panelSize_(panelSize), rotationCentre_(designBox.centre()) {
    const geometry::IntegerPoint ll = designBox.lowerLeft(), ur = designBox.upperRight();
    // The largest magnitude of a coordinate in the box, on either axis.
    const double m = std::max(std::abs(static_cast<double>(std::min(ll.x, ll.y))),
                              std::abs(static_cast<double>(std::max(ur.x, ur.y))));
    // The longer side is added on all four sides: 1000 x 500 at the origin becomes -1000, -1000 to
    // 2000, 1500.
    displayBox_ = m <= MARGIN_LIMIT ? designBox.enlarged(std::max(designBox.width(), designBox.height())) : designBox;
    // The smaller ratio makes the whole display box fit the panel on both axes.
    scale_ = std::min(static_cast<double>(panelSize.width) / displayBox_.width(),
                      static_cast<double>(panelSize.height) / displayBox_.height());
    offsetX_ = scale_ * displayBox_.lowerLeft().x;
    offsetY_ = scale_ * displayBox_.lowerLeft().y;
}

geometry::RealPoint ViewTransform::boardToScreen(const geometry::RealPoint& p) const {
    const geometry::RealPoint r = rotation_ == 0 ? p : p.rotate(rotation_, rotationCentre_);
    const double w = displayBox_.width(), h = displayBox_.height();
    const double x = mirrorLeftRight_ ? (w - r.x - 1) * scale_ + offsetX_ : r.x * scale_ - offsetX_;
    // With y up, the box's lower edge lands at (h - 1) * scale and its upper edge at -scale. The
    // offset changes sign with the direction, as it does for x.
    const double y = yUp_ ? (h - r.y - 1) * scale_ + offsetY_ : r.y * scale_ - offsetY_;
    return {x, y};
}

geometry::RealPoint ViewTransform::screenToBoard(const geometry::RealPoint& s) const {
    const double w = displayBox_.width(), h = displayBox_.height();
    const double x = mirrorLeftRight_ ? w - (s.x - offsetX_) / scale_ - 1 : (s.x + offsetX_) / scale_;
    const double y = yUp_ ? h - (s.y - offsetY_) / scale_ - 1 : (s.y + offsetY_) / scale_;
    const geometry::RealPoint r(x, y);
    return rotation_ == 0 ? r : r.rotate(-rotation_, rotationCentre_);
}

ScreenRectangle ViewTransform::boardBoxToScreen(const geometry::AxisBox& box) const {
    using M = geometry::IntegerMath;
    // Mirroring or a turn can swap the two corners, hence the min and abs below.
    const geometry::RealPoint a = boardToScreen(geometry::RealPoint(box.lowerLeft()));
    const geometry::RealPoint b = boardToScreen(geometry::RealPoint(box.upperRight()));
    return {M::floorSaturating(std::min(a.x, b.x)), M::floorSaturating(std::min(a.y, b.y)),
            M::ceilSaturating(std::abs(a.x - b.x)), M::ceilSaturating(std::abs(a.y - b.y))};
}

geometry::AxisBox ViewTransform::screenRectToBoardBox(const ScreenRectangle& r) const {
    using M = geometry::IntegerMath;
    const geometry::RealPoint a = screenToBoard(geometry::RealPoint(r.x, r.y));
    // Adding in double keeps x + width from overflowing int.
    const geometry::RealPoint b =
        screenToBoard(geometry::RealPoint(static_cast<double>(r.x) + r.width, static_cast<double>(r.y) + r.height));
    // Rounds outwards, so the box covers the mapped corners.
    return geometry::AxisBox(geometry::IntegerPoint::unchecked(M::floorSaturating(std::min(a.x, b.x)),
                                                               M::floorSaturating(std::min(a.y, b.y))),
                             geometry::IntegerPoint::unchecked(M::ceilSaturating(std::max(a.x, b.x)),
                                                               M::ceilSaturating(std::max(a.y, b.y))));
}

double ViewTransform::screenAngle(double angle) const {
    constexpr double TURN = 2 * std::numbers::pi;
    double result = angle + rotation_;
    // The order matches boardToScreen: rotation, left-right mirror, then the y flip.
    if (mirrorLeftRight_) result = std::numbers::pi - result;
    if (yUp_) result = -result;
    result = std::fmod(result, TURN);
    if (result < 0) result += TURN;
    // Adding a turn to a tiny negative value can round to exactly one turn, which must become 0.
    if (result >= TURN) result -= TURN;
    return result;
}

int ViewTransform::quarterTurns() const {
    // Rounds to the nearest quarter: -90 degrees gives -1, which the wrap below turns into 3.
    const double turns = std::floor(rotation_ * 180 / std::numbers::pi / 90 + 0.5);
    // Converting NaN or infinity to int would be undefined behaviour.
    if (!std::isfinite(turns)) return 0;
    int n = static_cast<int>(std::fmod(turns, 4.0));
    if (n < 0) n += 4;
    return n;
}

} // namespace marrowick::board
