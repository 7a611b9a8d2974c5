#pragma once

#include "router/board/output/ViewTransform.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::ui {

// The view of the board canvas as plain numbers: the size of the virtual
// drawing panel (the zoom), the view position on it (the scroll) and the
// extent of the visible part. Zoom, centring, wheel, region zoom and panning
// live here; the canvas only mirrors the result into its scroll bars.
//
// Points are panel pixels. The view position stays within
// [0, panel size - extent] (at 0 where the panel is smaller).
class ViewGeometry {
public:
    // The larger side of the panel grows no further than this.
    static constexpr double MAX_PANEL_SIDE = 10000000.0;

    ViewGeometry(board::PanelSize panel, board::PanelSize extent);

    board::PanelSize panel() const { return panel_; }
    board::PanelSize extent() const { return extent_; }
    geometry::IntegerPoint viewPosition() const { return position_; }

    void setPanel(board::PanelSize panel);
    void setExtent(board::PanelSize extent);
    void setViewPosition(geometry::IntegerPoint position);

    // The view position plus the middle of the visible part.
    geometry::RealPoint viewCentre() const;
    // Centres the view on the point as far as the panel allows; answers how
    // far the view stayed short of it.
    geometry::IntegerPoint centreViewOn(const geometry::RealPoint& point);
    // Grows the panel by the factor, keeping the point at its place in the
    // window; answers where the point now lies on the panel. A factor that
    // would grow the larger side beyond MAX_PANEL_SIDE is cut down to reach
    // it; one that would shrink a side below one pixel changes nothing.
    geometry::RealPoint zoom(double factor, const geometry::RealPoint& point);
    // Whole notches of the wheel: +1 zooms by 0.9, -1 by 1.1, never below
    // 0.5. Nothing for 0 or while panning.
    void zoomWithWheel(const geometry::RealPoint& point, int rotation, bool panning);
    // Shows the rectangle of the two corners as large as it fits. A region
    // without extent (the same point twice) changes nothing.
    void zoomToRegion(const geometry::RealPoint& a, const geometry::RealPoint& b);
    // A middle-button drag: the view moves by the whole distance from the
    // press point.
    void panByDrag(geometry::IntegerPoint dragStart, geometry::IntegerPoint point);
    // The view scrolls as little as needed to show the rectangle.
    void ensureVisible(const board::ScreenRectangle& rectangle);

private:
    geometry::IntegerPoint clamped(double x, double y) const;

    board::PanelSize panel_;
    board::PanelSize extent_;
    geometry::IntegerPoint position_;
};

} // namespace marrowick::ui
