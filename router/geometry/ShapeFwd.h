#pragma once

#include <memory>

// Forward declarations of the shape family and the shared pointers through
// which shapes are passed around. Shapes are immutable, so they are shared as
// pointers to const.
namespace marrowick::geometry {

class Area;
class Shape;
class ConvexOutline;
class PolygonalShape;
class ConvexPolygonShape;
class LineBoundedShape;
class FixedSlopeShape;
class AxisBox;
class OctagonBox;
class Circle;
class SimplePolygonShape;
class AreaWithHoles;
class BoundingScheme;

using AreaPtr = std::shared_ptr<const Area>;
using ShapePtr = std::shared_ptr<const Shape>;
using ConvexOutlinePtr = std::shared_ptr<const ConvexOutline>;
using PolygonalShapePtr = std::shared_ptr<const PolygonalShape>;
using ConvexPolygonShapePtr = std::shared_ptr<const ConvexPolygonShape>;
using LineBoundedShapePtr = std::shared_ptr<const LineBoundedShape>;
using FixedSlopeShapePtr = std::shared_ptr<const FixedSlopeShape>;
using AxisBoxPtr = std::shared_ptr<const AxisBox>;
using OctagonBoxPtr = std::shared_ptr<const OctagonBox>;
using CirclePtr = std::shared_ptr<const Circle>;
using SimplePolygonShapePtr = std::shared_ptr<const SimplePolygonShape>;
using AreaWithHolesPtr = std::shared_ptr<const AreaWithHoles>;

} // namespace marrowick::geometry
