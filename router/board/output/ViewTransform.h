#pragma once

#include "router/geometry/AxisBox.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::board {

// The size of the drawing panel in pixels.
struct PanelSize {
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(PanelSize, PanelSize) = default;
};

// A rectangle of whole screen pixels.
struct ScreenRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend constexpr bool operator==(ScreenRectangle, ScreenRectangle) = default;
};

// The mapping between board coordinates and screen pixels: a display box
// around the design scaled into the panel, a view rotation about the design's
// centre and two mirror flags. A plain value; the drawing context replaces
// its transform when the design box or the panel size changes.
class ViewTransform {
public:
    ViewTransform(const geometry::AxisBox& designBox, PanelSize panelSize);

    const geometry::AxisBox& designBox() const { return designBox_; }
    const geometry::AxisBox& displayBox() const { return displayBox_; }
    PanelSize panelSize() const { return panelSize_; }
    double scale() const { return scale_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    const geometry::RealPoint& rotationCentre() const { return rotationCentre_; }

    double boardLengthToScreen(double d) const { return d * scale_; }
    double screenLengthToBoard(double d) const { return d / scale_; }
    geometry::RealPoint boardToScreen(const geometry::RealPoint& p) const;
    geometry::RealPoint screenToBoard(const geometry::RealPoint& s) const;
    ScreenRectangle boardBoxToScreen(const geometry::AxisBox& box) const;
    geometry::AxisBox screenRectToBoardBox(const ScreenRectangle& r) const;
    // The screen angle of a board angle, in [0, 2 pi).
    double screenAngle(double angle) const;
    // The view rotation in quarter turns, 0 .. 3.
    int quarterTurns() const;

    double getRotation() const { return rotation_; }
    void setRotation(double angle) { rotation_ = angle; }
    bool isMirrorLeftRight() const { return mirrorLeftRight_; }
    void setMirrorLeftRight(bool b) { mirrorLeftRight_ = b; }
    bool isMirrorTopBottom() const { return !yUp_; }
    void setMirrorTopBottom(bool b) { yUp_ = !b; }

private:
    geometry::AxisBox designBox_;
    double scale_ = 1.0;
    double offsetX_ = 0.0;
    double offsetY_ = 0.0;
    double rotation_ = 0.0;
    geometry::AxisBox displayBox_;
    PanelSize panelSize_;
    geometry::RealPoint rotationCentre_;
    bool mirrorLeftRight_ = false;
    bool yUp_ = true;
};

} // namespace marrowick::board
