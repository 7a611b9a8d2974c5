#pragma once

#include "router/board/output/Colour.h"
#include "router/board/output/Graphics.h"
#include "router/board/output/ItemColourTable.h"
#include "router/board/core/LayerStructure.h"
#include "router/board/output/Locale.h"
#include "router/board/output/ObjectVisibilityFactors.h"
#include "router/board/output/OtherColourTable.h"
#include "router/board/output/ViewTransform.h"
#include "router/geometry/ShapeFwd.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::geometry {
class Ellipse;
}

namespace marrowick::board {

// Everything the router draws on a board surface goes through one drawing
// context per board: the board-to-screen mapping, the display colours, the
// visibility factors of object kinds and of layers, and the primitives that
// board items, the router and the interaction states draw with. Callers
// multiply the factors that apply and pass the product as intensity.
//
// A painting thread reads the context while the display windows change it:
// the view transform is replaced whole, colour columns are replaced whole,
// and the factors are atomic.
class DrawingContext {
public:
    using ColoursPtr = ItemColourTable::ColoursPtr;

    DrawingContext(const geometry::AxisBox& designBox, PanelSize panelSize, const LayerStructure& layers,
                   Locale locale);
    // A copy with its own tables; the other-layers factor is 0.7 and the
    // current layer 0 whatever the source held.
    DrawingContext(const DrawingContext& other);
    DrawingContext& operator=(const DrawingContext&) = delete;

    // A new transform when the box differs (rotation and mirroring back to
    // their defaults).
    void setDesignBox(const geometry::AxisBox& box);
    // A new transform that keeps the rotation and both mirror flags.
    void setPanelSize(PanelSize size);
    std::shared_ptr<const ViewTransform> getViewTransform() const;
    // Changes the view (rotation, mirroring) by replacing the transform.
    void setViewTransform(const ViewTransform& transform);

    // The primitives. Nothing is drawn without graphics or without a colour.
    void drawLines(std::span<const geometry::RealPoint> points, double halfWidth, std::optional<Colour> colour,
                   Graphics* graphics, double intensity) const;
    void drawAreaBorder(const geometry::Area& area, double halfWidth, std::optional<Colour> colour,
                        Graphics* graphics, double intensity) const;
    // A circle as a circle, a polygonal shape as its closed corner line;
    // nothing for a null shape or another kind.
    void drawShapeBorder(const geometry::Shape* shape, double halfWidth, std::optional<Colour> colour,
                         Graphics* graphics, double intensity) const;
    void drawCircle(const geometry::RealPoint& centre, double radius, double halfWidth,
                    std::optional<Colour> colour, Graphics* graphics, double intensity) const;
    void drawRectangle(const geometry::RealPoint& cornerA, const geometry::RealPoint& cornerB, double halfWidth,
                       std::optional<Colour> colour, Graphics* graphics, double intensity) const;
    // A circle, or a bounded polygonal border with its holes; an unbounded
    // border prints a warning and draws nothing.
    void fillArea(const geometry::Area& area, Graphics* graphics, std::optional<Colour> colour,
                  double intensity) const;
    // Closed corner lists in board coordinates, filled with the even-odd rule.
    void fillPolygons(std::span<const std::vector<geometry::RealPoint>> polygons, Graphics* graphics,
                      std::optional<Colour> colour, double intensity) const;
    void fillPolygon(std::span<const geometry::RealPoint> corners, Graphics* graphics,
                     std::optional<Colour> colour, double intensity) const;
    void fillCircle(const geometry::Circle& circle, Graphics* graphics, std::optional<Colour> colour,
                    double intensity) const;
    void fillEllipse(const geometry::Ellipse& ellipse, Graphics* graphics, std::optional<Colour> colour,
                     double intensity) const;
    void fillEllipses(std::span<const geometry::Ellipse> ellipses, Graphics* graphics, std::optional<Colour> colour,
                      double intensity) const;

    // Colours, as the tables hold them at the call.
    Colour getBackgroundColour() const;
    // Element 0 for the front, element 1 for the back.
    std::array<Colour, 2> getComponentOutlineColours() const;
    Colour getHighlightColour() const;
    Colour getAirLineColour() const;
    Colour getBoardOutlineColour() const;
    Colour getViolationColour() const;
    Colour getRouteMarkerColour() const;
    ColoursPtr getTraceColours(bool fixed) const;
    ColoursPtr getViaColours(bool fixed) const;
    ColoursPtr getPinColours() const;
    ColoursPtr getCopperAreaColours() const;
    ColoursPtr getKeepoutColours() const;
    ColoursPtr getViaKeepoutColours() const;
    ColoursPtr getPlacementKeepoutColours() const;

    // The visibility factors of the object kinds.
    double getTraceFactor() const { return objectVisibility_.get(ObjectKind::TRACES); }
    void setTraceFactor(double v) { objectVisibility_.set(ObjectKind::TRACES, v); }
    double getViaFactor() const { return objectVisibility_.get(ObjectKind::VIAS); }
    void setViaFactor(double v) { objectVisibility_.set(ObjectKind::VIAS, v); }
    double getPinFactor() const { return objectVisibility_.get(ObjectKind::PINS); }
    void setPinFactor(double v) { objectVisibility_.set(ObjectKind::PINS, v); }
    double getCopperAreaFactor() const { return objectVisibility_.get(ObjectKind::COPPER_AREAS); }
    void setCopperAreaFactor(double v) { objectVisibility_.set(ObjectKind::COPPER_AREAS, v); }
    double getKeepoutFactor() const { return objectVisibility_.get(ObjectKind::KEEPOUTS); }
    void setKeepoutFactor(double v) { objectVisibility_.set(ObjectKind::KEEPOUTS, v); }
    double getViaKeepoutFactor() const { return objectVisibility_.get(ObjectKind::VIA_KEEPOUTS); }
    void setViaKeepoutFactor(double v) { objectVisibility_.set(ObjectKind::VIA_KEEPOUTS, v); }
    double getPlacementKeepoutFactor() const { return objectVisibility_.get(ObjectKind::PLACEMENT_KEEPOUTS); }
    void setPlacementKeepoutFactor(double v) { objectVisibility_.set(ObjectKind::PLACEMENT_KEEPOUTS, v); }
    double getComponentOutlineFactor() const { return objectVisibility_.get(ObjectKind::COMPONENT_OUTLINES); }
    void setComponentOutlineFactor(double v) { objectVisibility_.set(ObjectKind::COMPONENT_OUTLINES, v); }
    double getHighlightFactor() const { return objectVisibility_.get(ObjectKind::HIGHLIGHT); }
    void setHighlightFactor(double v) { objectVisibility_.set(ObjectKind::HIGHLIGHT, v); }
    double getIncompleteFactor() const { return objectVisibility_.get(ObjectKind::INCOMPLETE_CONNECTIONS); }
    void setIncompleteFactor(double v) { objectVisibility_.set(ObjectKind::INCOMPLETE_CONNECTIONS, v); }
    double getRouteMarkerFactor() const { return objectVisibility_.get(ObjectKind::ROUTE_MARKERS); }
    void setRouteMarkerFactor(double v) { objectVisibility_.set(ObjectKind::ROUTE_MARKERS, v); }

    // The factor of a layer: its own on the current layer, times the
    // other-layers factor elsewhere; 0 for a layer outside the array.
    double getLayerFactor(int layer) const;
    double getRawLayerFactor(int layer) const;
    // Clamped into [0, 1]; a layer outside the array is ignored.
    void setLayerFactor(int layer, double factor);
    // Takes as many factors as the board has layers (no clamping).
    void setLayerFactors(std::span<const double> factors);
    std::vector<double> getLayerVisibilityArray() const;
    double getOtherLayersFactor() const { return otherLayersFactor_.load(std::memory_order_relaxed); }
    void setOtherLayersFactor(double factor) { otherLayersFactor_.store(factor, std::memory_order_relaxed); }
    int getCurrentLayer() const { return currentLayer_.load(std::memory_order_relaxed); }
    void setCurrentLayer(int layer) { currentLayer_.store(layer, std::memory_order_relaxed); }
    int layerCount() const { return static_cast<int>(layerFactors_.size()); }

    PanelSize getPanelSize() const { return getViewTransform()->panelSize(); }
    ScreenRectangle designScreenRectangle() const;
    // The screen position of the display box's centre.
    geometry::RealPoint displayCentre() const;
    const Locale& locale() const { return locale_; }

    ItemColourTable& getItemColours() { return itemColours_; }
    const ItemColourTable& getItemColours() const { return itemColours_; }
    OtherColourTable& getOtherColours() { return otherColours_; }
    const OtherColourTable& getOtherColours() const { return otherColours_; }
    ObjectVisibilityFactors& getObjectVisibility() { return objectVisibility_; }
    const ObjectVisibilityFactors& getObjectVisibility() const { return objectVisibility_; }

    // Whether the segment lies wholly beyond the box enlarged by margin (a
    // missing point counts as beyond).
    static bool segmentOutsideBox(const geometry::RealPoint* p1, const geometry::RealPoint* p2, double margin,
                                  const geometry::AxisBox& box);
    // Whether the bounding square of the circle touches the rectangle.
    static bool circleMeetsRectangle(double cx, double cy, double radius, const ScreenRectangle& rectangle);

    static constexpr double DEFAULT_OTHER_LAYERS_FACTOR = 0.7;

private:
    geometry::AxisBox clipBox(const ViewTransform& transform, const Graphics& graphics) const;
    void fillScreenEllipses(std::span<const ScreenEllipse> ellipses, const ViewTransform& transform,
                            Graphics& graphics, Colour colour, double intensity) const;

    ItemColourTable itemColours_;
    std::atomic<double> otherLayersFactor_{DEFAULT_OTHER_LAYERS_FACTOR};
    OtherColourTable otherColours_;
    ObjectVisibilityFactors objectVisibility_;
    mutable std::mutex transformMutex_;
    std::shared_ptr<const ViewTransform> viewTransform_;
    std::vector<std::atomic<double>> layerFactors_;
    std::atomic<int> currentLayer_{0};
    Locale locale_;
};

} // namespace marrowick::board
