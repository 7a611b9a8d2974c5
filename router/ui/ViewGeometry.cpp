/*
 * Keeps the scroll position of the canvas valid while the panel is resized, zoomed, centred or
 * dragged. Every change of position goes through clamped, which holds it inside the panel. Zooming
 * builds on centreViewOn, and region and wheel zoom build on zoom, so the limits on panel size are
 * checked in one place.
 */
#include "router/ui/ViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marrowick::ui {

namespace {

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2.
long long roundHalfUp(double v) { return static_cast<long long>(std::floor(v + 0.5)); }

} // namespace

ViewGeometry::ViewGeometry(board::PanelSize panel, board::PanelSize extent) : panel_(panel), extent_(extent) {}

void ViewGeometry::setPanel(board::PanelSize panel) {
    panel_ = panel;
    position_ = clamped(position_.x, position_.y);
}

void ViewGeometry::setExtent(board::PanelSize extent) {
    extent_ = extent;
    position_ = clamped(position_.x, position_.y);
}

void ViewGeometry::setViewPosition(geometry::IntegerPoint position) { position_ = clamped(position.x, position.y); }

// The upper limits are at least 0, as std::clamp needs a range that is not reversed. Limiting in
// double before the cast keeps far-off values within int.
geometry::IntegerPoint ViewGeometry::clamped(double x, double y) const {
    const double maxX = std::max(0, panel_.width - extent_.width);
    const double maxY = std::max(0, panel_.height - extent_.height);
    return geometry::IntegerPoint(static_cast<int>(std::clamp(x, 0.0, maxX)),
                                  static_cast<int>(std::clamp(y, 0.0, maxY)));
}

geometry::RealPoint ViewGeometry::viewCentre() const {
    return geometry::RealPoint(position_.x + extent_.width / 2.0, position_.y + extent_.height / 2.0);
}

// The answer is the reached position minus the wanted one. With an extent of 200 and point.x = 50,
// the wanted x is -50, the view stops at 0 and the answer is 50.
geometry::IntegerPoint ViewGeometry::centreViewOn(const geometry::RealPoint& point) {
    const double x0 = point.x - extent_.width / 2.0;
    const double y0 = point.y - extent_.height / 2.0;
    position_ = clamped(x0, y0);
    return geometry::IntegerPoint(static_cast<int>(position_.x - x0), static_cast<int>(position_.y - y0));
}

geometry::RealPoint ViewGeometry::zoom(double factor, const geometry::RealPoint& point) {
    // Written as a negation so that NaN is turned away as well.
    if (!(factor > 0.0) || !std::isfinite(factor)) return point;
    const double largest = std::max(panel_.width, panel_.height);
    if (factor > 1.0) {
        if (largest >= MAX_PANEL_SIDE) return point;
        // A larger side of 8000000 and a factor of 2 give 1.25, which lands exactly on the limit.
        factor = std::min(factor, MAX_PANEL_SIDE / largest);
    }
    const long long width = roundHalfUp(panel_.width * factor);
    const long long height = roundHalfUp(panel_.height * factor);
    // A panel of no pixels has no scale to map the board with.
    if (width < 1 || height < 1) return point;
    // Must be read before centreViewOn moves the position.
    const geometry::RealPoint centre = viewCentre();
    panel_ = board::PanelSize{static_cast<int>(width), static_cast<int>(height)};
    const geometry::RealPoint moved(point.x * factor, point.y * factor);
    const geometry::IntegerPoint residual =
        centreViewOn(geometry::RealPoint(centre.x + moved.x - point.x, centre.y + moved.y - point.y));
    return geometry::RealPoint(std::floor(moved.x + residual.x + 0.5), std::floor(moved.y + residual.y + 0.5));
}

void ViewGeometry::zoomWithWheel(const geometry::RealPoint& point, int rotation, bool panning) {
    if (panning || rotation == 0) return;
    // Three notches back (-3) give 1.3; eight forward would give 0.2 and are held at 0.5.
    const double factor = std::max(1.0 - 0.1 * rotation, 0.5);
    zoom(factor, point);
}

void ViewGeometry::zoomToRegion(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    const double x = std::min(a.x, b.x);
    const double y = std::min(a.y, b.y);
    const double dx = std::abs(a.x - b.x);
    const double dy = std::abs(a.y - b.y);
    if (!(dx > 0.0) && !(dy > 0.0)) return;
    const geometry::RealPoint middle(x + dx / 2.0, y + dy / 2.0);
    // A side without extent does not limit the factor.
    const double infinite = std::numeric_limits<double>::infinity();
    // The tighter side decides: a 100 by 200 region in an 800 by 600 extent allows 8 and 3, so the
    // factor is 3.
    const double factor = std::min(dx > 0.0 ? extent_.width / dx : infinite, dy > 0.0 ? extent_.height / dy : infinite);
    centreViewOn(zoom(factor, middle));
}

void ViewGeometry::panByDrag(geometry::IntegerPoint dragStart, geometry::IntegerPoint point) {
    // Dragging left from 300 to 280 moves the view 20 to the right. The sum is done in double so
    // it cannot overflow int.
    const double x = static_cast<double>(position_.x) + dragStart.x - point.x;
    const double y = static_cast<double>(position_.y) + dragStart.y - point.y;
    position_ = clamped(x, y);
}

void ViewGeometry::ensureVisible(const board::ScreenRectangle& r) {
    double x = position_.x;
    double y = position_.y;
    // The right edge is handled before the left, so for a rectangle wider than the extent the left
    // edge wins. With extent 100, r.x = 50 and width 300, x becomes 250 and then 50.
    if (r.x + r.width > x + extent_.width) x = r.x + r.width - extent_.width;
    if (r.x < x) x = r.x;
    if (r.y + r.height > y + extent_.height) y = r.y + r.height - extent_.height;
    if (r.y < y) y = r.y;
    position_ = clamped(x, y);
}

} // namespace marrowick::ui
