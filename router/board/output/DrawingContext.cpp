/*
 * Turns board geometry into screen strokes and fills on a Graphics, and holds the colours and
 * visibility factors from which callers work out colour and intensity. A primitive takes a
 * snapshot of the view transform, converts its points and lengths with it and passes the result on
 * in one call; several first drop what lies outside the clip area. Area and shape functions break
 * their input down and delegate to the simpler primitives. The transform is shared as const and
 * swapped whole under a mutex, so a conversion under way keeps its mapping while the view changes.
 * Layer factors are separate atomics.
 */
#include "router/board/output/DrawingContext.h"

#include "router/geometry/Area.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Ellipse.h"
#include "router/geometry/PolygonalShape.h"

#include <algorithm>
#include <cmath>

namespace marrowick::board {

namespace {

// Segments farther than this beyond the clip area are not stroked.
constexpr double CLIP_MARGIN = 10000;

using geometry::RealPoint;

// Scratch buffers of the painting thread, so that drawing a trace does not
// allocate.
std::vector<ScreenSegment>& segmentBuffer() {
    // Clearing keeps the capacity, so later calls on the same thread reuse the memory. The
    // returned reference is to one buffer per thread, and the next call empties it, so a caller
    // must be done with its segments before anything else on that thread asks for the buffer.
    thread_local std::vector<ScreenSegment> buffer;
    buffer.clear();
    return buffer;
}

// Callers give half widths in board units, while the stroke needs the full width on screen. A half
// width that maps to 5 gives a stroke of 10, and a negative result becomes 0.
double strokeWidth(const ViewTransform& transform, double halfWidth) {
    return std::max(0.0, 2 * transform.boardLengthToScreen(halfWidth));
}

// Halves go upwards on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2. std::round would
// take -2.5 to -3, so the rounding step would change direction at the screen origin.
RealPoint roundedToPixel(const RealPoint& p) { return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)}; }

// The first corner is repeated at the end, so a triangle gives four points. A single corner gives
// two equal points, and an empty list stays empty.
std::vector<RealPoint> closedCorners(const geometry::PolygonalShape& shape) {
    std::vector<RealPoint> corners = shape.floatCorners();
    if (!corners.empty()) corners.push_back(corners.front());
    return corners;
}

} // namespace

// The factor vector gets its final size here, because atomics can be neither copied nor moved and
// the vector could not grow later. The setters only store into existing elements.
DrawingContext::DrawingContext(const geometry::AxisBox& designBox, PanelSize panelSize, const LayerStructure& layers,
                               Locale locale)
    : itemColours_(layers), viewTransform_(std::make_shared<const ViewTransform>(designBox, panelSize)),
      layerFactors_(static_cast<std::size_t>(layers.layerCount())), locale_(locale) {
    // Plane layers start hidden.
    for (int i = 0; i < layers.layerCount(); ++i)
        layerFactors_[static_cast<std::size_t>(i)].store(layers.layer(i).isSignal ? 1.0 : 0.0);
}

// The source's transform is read through its locking getter, as another thread may be replacing
// it. Both contexts may then share the same transform object, since it is const and a view change
// in one only swaps that context's own pointer.
DrawingContext::DrawingContext(const DrawingContext& other)
    : itemColours_(other.itemColours_), otherColours_(other.otherColours_),
      objectVisibility_(other.objectVisibility_), viewTransform_(other.getViewTransform()),
      layerFactors_(other.layerFactors_.size()), locale_(other.locale_) {
    // Atomics cannot be copied along with their vector, so the values move over one at a time.
    for (std::size_t i = 0; i < layerFactors_.size(); ++i) layerFactors_[i].store(other.layerFactors_[i].load());
}

// The caller gets shared ownership, so the transform it draws with stays alive even if a new one
// is installed meanwhile.
std::shared_ptr<const ViewTransform> DrawingContext::getViewTransform() const {
    std::lock_guard lock(transformMutex_);
    return viewTransform_;
}

void DrawingContext::setViewTransform(const ViewTransform& transform) {
    // The new transform is built before the lock is taken, so a painting thread waits only for the
    // pointer assignment and not for the copy.
    auto replacement = std::make_shared<const ViewTransform>(transform);
    std::lock_guard lock(transformMutex_);
    viewTransform_ = std::move(replacement);
}

void DrawingContext::setDesignBox(const geometry::AxisBox& box) {
    std::shared_ptr<const ViewTransform> current = getViewTransform();
    // An equal box must return here, because building a new transform would reset rotation and
    // mirroring for no reason.
    if (box == current->designBox()) return;
    setViewTransform(ViewTransform(box, current->panelSize()));
}

void DrawingContext::setPanelSize(PanelSize size) {
    std::shared_ptr<const ViewTransform> current = getViewTransform();
    // The new transform starts with default view settings, so each one has to be carried over by
    // hand. A setting added to the view later needs a line here too, or resizing the panel would
    // drop it.
    ViewTransform replacement(current->designBox(), size);
    replacement.setRotation(current->getRotation());
    replacement.setMirrorLeftRight(current->isMirrorLeftRight());
    replacement.setMirrorTopBottom(current->isMirrorTopBottom());
    setViewTransform(replacement);
}

// The clip area is taken back into board units, so geometry can be rejected before the work of
// converting it.
geometry::AxisBox DrawingContext::clipBox(const ViewTransform& transform, const Graphics& graphics) const {
    return transform.screenRectToBoardBox(graphics.clipBounds());
}

void DrawingContext::drawLines(std::span<const RealPoint> points, double halfWidth, std::optional<Colour> colour,
                               Graphics* graphics, double intensity) const {
    if (!colour || !graphics || points.size() < 2) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    const geometry::AxisBox clip = clipBox(*transform, *graphics);
    std::vector<ScreenSegment>& segments = segmentBuffer();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        // The test looks at the centre line, so the half width is added to the margin. With a half
        // width of 100 and a clip box starting at x = 0, a segment is skipped on the left only if
        // both ends lie below -10100. Each segment is judged alone and is not cut at the clip
        // edge.
        if (segmentOutsideBox(&points[i], &points[i + 1], halfWidth + CLIP_MARGIN, clip)) continue;
        segments.push_back({transform->boardToScreen(points[i]), transform->boardToScreen(points[i + 1])});
    }
    if (segments.empty()) return;
    graphics->strokeSegments(segments, strokeWidth(*transform, halfWidth), Paint::of(*colour, intensity));
}

// Holes are stroked with the same width and colour as the outer border, each as a closed line of
// its own.
void DrawingContext::drawAreaBorder(const geometry::Area& area, double halfWidth, std::optional<Colour> colour,
                                    Graphics* graphics, double intensity) const {
    if (!colour || !graphics) return;
    drawShapeBorder(area.border().get(), halfWidth, colour, graphics, intensity);
    for (const geometry::ShapePtr& hole : area.holes()) drawShapeBorder(hole.get(), halfWidth, colour, graphics, intensity);
}

void DrawingContext::drawShapeBorder(const geometry::Shape* shape, double halfWidth, std::optional<Colour> colour,
                                     Graphics* graphics, double intensity) const {
    if (!shape || !colour || !graphics) return;
    if (const auto* circle = dynamic_cast<const geometry::Circle*>(shape)) {
        const geometry::IntegerPoint c = circle->centre();
        drawCircle(RealPoint(c.x, c.y), circle->radius(), halfWidth, colour, graphics, intensity);
        return;
    }
    const auto* polygon = dynamic_cast<const geometry::PolygonalShape*>(shape);
    if (!polygon) return;
    std::vector<RealPoint> corners = closedCorners(*polygon);
    if (corners.size() <= 2) return; // one corner, repeated
    drawLines(corners, halfWidth, colour, graphics, intensity);
}

// The radius is a length, so only the scale applies to it and not the position or rotation of the
// view. There is no clip test here: a circle outside the view still reaches the graphics.
void DrawingContext::drawCircle(const RealPoint& centre, double radius, double halfWidth,
                                std::optional<Colour> colour, Graphics* graphics, double intensity) const {
    if (!colour || !graphics) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    const double r = transform->boardLengthToScreen(radius);
    graphics->strokeEllipse({transform->boardToScreen(centre), r, r, 0.0}, strokeWidth(*transform, halfWidth),
                            Paint::of(*colour, intensity));
}

void DrawingContext::drawRectangle(const RealPoint& cornerA, const RealPoint& cornerB, double halfWidth,
                                   std::optional<Colour> colour, Graphics* graphics, double intensity) const {
    if (!colour || !graphics) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    const RealPoint a = transform->boardToScreen(cornerA), b = transform->boardToScreen(cornerB);
    // Mirroring can swap which corner is left or upper, and callers may pass the corners in either
    // order, so the rectangle is rebuilt from minimum and distance. Screen corners (300, 40) and
    // (100, 90) give x 100, y 40, width 200 and height 50.
    graphics->strokeRectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x), std::abs(a.y - b.y),
                              strokeWidth(*transform, halfWidth), Paint::of(*colour, intensity));
}

void DrawingContext::fillArea(const geometry::Area& area, Graphics* graphics, std::optional<Colour> colour,
                              double intensity) const {
    if (!colour || !graphics || area.isEmpty()) return;
    if (const auto* circle = dynamic_cast<const geometry::Circle*>(&area)) {
        fillCircle(*circle, graphics, colour, intensity);
        return;
    }
    // The pointer is kept in a local so that the border outlives the raw polygon pointer taken
    // from it.
    const geometry::ShapePtr border = area.border();
    const auto* polygon = dynamic_cast<const geometry::PolygonalShape*>(border.get());
    if (!polygon) return;
    // An unbounded border has no closed outline, so it must be turned away before its box and
    // corners are used below.
    if (!polygon->isBounded()) {
        geometry::Diagnostics::line("Drawing: an unbounded area cannot be filled");
        return;
    }
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    // The border's box decides for the holes as well. No margin is needed, as a fill has no stroke
    // width reaching past the border.
    if (!polygon->boundingBox().overlaps(clipBox(*transform, *graphics))) return;
    std::vector<std::vector<RealPoint>> polygons;
    // Border and holes go into one list because the even-odd rule needs them in the same fill. A
    // point inside a hole is enclosed twice, by border and hole, and stays unpainted; filled one
    // by one, the holes would be painted too.
    polygons.push_back(closedCorners(*polygon));
    for (const geometry::ShapePtr& hole : area.holes())
        if (const auto* holePolygon = dynamic_cast<const geometry::PolygonalShape*>(hole.get()))
            polygons.push_back(closedCorners(*holePolygon));
    fillPolygons(polygons, graphics, colour, intensity);
}

void DrawingContext::fillPolygons(std::span<const std::vector<RealPoint>> polygons, Graphics* graphics,
                                  std::optional<Colour> colour, double intensity) const {
    if (!colour || !graphics || polygons.empty()) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    std::vector<std::vector<RealPoint>> screen;
    screen.reserve(polygons.size());
    for (const std::vector<RealPoint>& polygon : polygons) {
        std::vector<RealPoint>& corners = screen.emplace_back();
        corners.reserve(polygon.size());
        // The corners are rounded one by one, so a closing corner lands on the same pixel as the
        // first and the outline stays closed.
        for (const RealPoint& p : polygon) corners.push_back(roundedToPixel(transform->boardToScreen(p)));
    }
    graphics->fillPolygons(screen, Paint::of(*colour, intensity));
}

// The corners are copied only to fit the list-of-polygons form. They are passed on as given, with
// no closing corner added.
void DrawingContext::fillPolygon(std::span<const RealPoint> corners, Graphics* graphics,
                                 std::optional<Colour> colour, double intensity) const {
    const std::vector<RealPoint> polygon(corners.begin(), corners.end());
    fillPolygons(std::span<const std::vector<RealPoint>>(&polygon, 1), graphics, colour, intensity);
}

void DrawingContext::fillCircle(const geometry::Circle& circle, Graphics* graphics, std::optional<Colour> colour,
                                double intensity) const {
    if (!colour || !graphics) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    const geometry::IntegerPoint c = circle.centre();
    const RealPoint centre = transform->boardToScreen(RealPoint(c.x, c.y));
    const double r = transform->boardLengthToScreen(circle.radius());
    // This clip test runs in screen units, after centre and radius are converted, unlike the one
    // for lines, which compares in board units.
    if (!circleMeetsRectangle(centre.x, centre.y, r, graphics->clipBounds())) return;
    const ScreenEllipse disc{centre, r, r, 0.0};
    graphics->fillEllipses(std::span<const ScreenEllipse>(&disc, 1), Paint::of(*colour, intensity));
}

void DrawingContext::fillEllipse(const geometry::Ellipse& ellipse, Graphics* graphics, std::optional<Colour> colour,
                                 double intensity) const {
    fillEllipses(std::span<const geometry::Ellipse>(&ellipse, 1), graphics, colour, intensity);
}

void DrawingContext::fillEllipses(std::span<const geometry::Ellipse> ellipses, Graphics* graphics,
                                  std::optional<Colour> colour, double intensity) const {
    if (!colour || !graphics || ellipses.empty()) return;
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    const ScreenRectangle clip = graphics->clipBounds();
    std::vector<ScreenEllipse> screen;
    for (const geometry::Ellipse& ellipse : ellipses) {
        const RealPoint centre = transform->boardToScreen(ellipse.centre());
        const double r1 = transform->boardLengthToScreen(ellipse.radius1());
        const double r2 = transform->boardLengthToScreen(ellipse.radius2());
        // The larger radius stands for the whole ellipse, so the test holds at any rotation: radii
        // of 40 and 10 are tested as a circle of 40. At worst an ellipse just outside the view is
        // kept.
        if (!circleMeetsRectangle(centre.x, centre.y, std::max(r1, r2), clip)) continue;
        // The angle is converted as well, because rotating or mirroring the view turns the ellipse
        // on screen.
        screen.push_back({centre, r1, r2, transform->screenAngle(ellipse.rotation())});
    }
    if (screen.empty()) return;
    graphics->fillEllipses(screen, Paint::of(*colour, intensity));
}

Colour DrawingContext::getBackgroundColour() const { return otherColours_.get(OtherColorKind::BACKGROUND); }
std::array<Colour, 2> DrawingContext::getComponentOutlineColours() const {
    return {otherColours_.get(OtherColorKind::COMPONENT_OUTLINES_FRONT),
            otherColours_.get(OtherColorKind::COMPONENT_OUTLINES_BACK)};
}
Colour DrawingContext::getHighlightColour() const { return otherColours_.get(OtherColorKind::HIGHLIGHT); }
Colour DrawingContext::getAirLineColour() const { return otherColours_.get(OtherColorKind::INCOMPLETE_CONNECTIONS); }
Colour DrawingContext::getBoardOutlineColour() const { return otherColours_.get(OtherColorKind::BOARD_OUTLINE); }
Colour DrawingContext::getViolationColour() const { return otherColours_.get(OtherColorKind::VIOLATIONS); }
Colour DrawingContext::getRouteMarkerColour() const { return otherColours_.get(OtherColorKind::ROUTE_MARKERS); }

// Fixed traces have a colour column of their own, so the flag selects a column rather than
// altering a colour.
DrawingContext::ColoursPtr DrawingContext::getTraceColours(bool fixed) const {
    return itemColours_.getColumnColours(fixed ? ItemColorColumn::FIXED_TRACES : ItemColorColumn::TRACES);
}
DrawingContext::ColoursPtr DrawingContext::getViaColours(bool fixed) const {
    return itemColours_.getColumnColours(fixed ? ItemColorColumn::FIXED_VIAS : ItemColorColumn::VIAS);
}
DrawingContext::ColoursPtr DrawingContext::getPinColours() const {
    return itemColours_.getColumnColours(ItemColorColumn::PINS);
}
DrawingContext::ColoursPtr DrawingContext::getCopperAreaColours() const {
    return itemColours_.getColumnColours(ItemColorColumn::COPPER_AREAS);
}
DrawingContext::ColoursPtr DrawingContext::getKeepoutColours() const {
    return itemColours_.getColumnColours(ItemColorColumn::KEEPOUTS);
}
DrawingContext::ColoursPtr DrawingContext::getViaKeepoutColours() const {
    return itemColours_.getColumnColours(ItemColorColumn::VIA_KEEPOUTS);
}
DrawingContext::ColoursPtr DrawingContext::getPlacementKeepoutColours() const {
    return itemColours_.getColumnColours(ItemColorColumn::PLACEMENT_KEEPOUTS);
}

// With a raw factor of 0.5 and an other-layers factor of 0.7, the layer gets 0.5 while it is
// current and 0.35 otherwise. A raw factor of 0 stays 0 even on the current layer.
double DrawingContext::getLayerFactor(int layer) const {
    const double raw = getRawLayerFactor(layer);
    return layer == getCurrentLayer() ? raw : raw * getOtherLayersFactor();
}

double DrawingContext::getRawLayerFactor(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0;
    // Relaxed order is enough, since a factor stands for itself and no other data is published
    // through it.
    return layerFactors_[static_cast<std::size_t>(layer)].load(std::memory_order_relaxed);
}

void DrawingContext::setLayerFactor(int layer, double factor) {
    if (layer < 0 || layer >= layerCount()) return;
    layerFactors_[static_cast<std::size_t>(layer)].store(std::clamp(factor, 0.0, 1.0), std::memory_order_relaxed);
}

// A shorter list leaves the remaining layers as they were, and surplus values are ignored. Each
// store is atomic but the set is not, so a painting thread may see new factors on some layers and
// old ones on others for a moment.
void DrawingContext::setLayerFactors(std::span<const double> factors) {
    const std::size_t n = std::min(factors.size(), layerFactors_.size());
    for (std::size_t i = 0; i < n; ++i) layerFactors_[i].store(factors[i], std::memory_order_relaxed);
}

// Returns the raw factors, without the other-layers factor, so the result can be given back to
// setLayerFactors to restore the same state.
std::vector<double> DrawingContext::getLayerVisibilityArray() const {
    std::vector<double> result;
    result.reserve(layerFactors_.size());
    for (const auto& factor : layerFactors_) result.push_back(factor.load(std::memory_order_relaxed));
    return result;
}

ScreenRectangle DrawingContext::designScreenRectangle() const {
    // Box and mapping must come from the same snapshot; two getter calls could pair the box of one
    // transform with the mapping of another.
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    return transform->boardBoxToScreen(transform->designBox());
}

RealPoint DrawingContext::displayCentre() const {
    std::shared_ptr<const ViewTransform> transform = getViewTransform();
    return transform->boardToScreen(transform->displayBox().centre());
}

// True only if both ends lie beyond the same side. For a box from 0 to 100 and a margin of 10, x
// values of -20 and -15 are outside, while -20 and 5 are not. A diagonal that passes a corner
// without touching the box may be kept, which costs a needless stroke but loses nothing visible.
bool DrawingContext::segmentOutsideBox(const RealPoint* p1, const RealPoint* p2, double margin,
                                       const geometry::AxisBox& box) {
    if (!p1 || !p2) return true;
    const geometry::IntegerPoint ll = box.lowerLeft(), ur = box.upperRight();
    return std::max(p1->x, p2->x) < ll.x - margin || std::max(p1->y, p2->y) < ll.y - margin ||
           std::min(p1->x, p2->x) > ur.x + margin || std::min(p1->y, p2->y) > ur.y + margin;
}

// The rectangle is widened by the radius on all sides and the centre tested against it, with
// touching counted as meeting. For x 0, width 100 and radius 5, a centre at x = 105 still passes
// and 106 does not.
bool DrawingContext::circleMeetsRectangle(double cx, double cy, double radius, const ScreenRectangle& r) {
    return !(r.x - radius > cx || r.y - radius > cy || cx > radius + r.x + r.width || cy > radius + r.y + r.height);
}

} // namespace marrowick::board
