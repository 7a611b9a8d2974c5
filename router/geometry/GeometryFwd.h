#pragma once

// Forward declarations of the geometry kernel's value types and shapes, for
// headers that only name them.
namespace marrowick::geometry {

class BigInteger;
struct IntegerPoint;
class ExactPoint;
class Point;
class RealPoint;
struct IntegerVector;
class ExactVector;
class Vector;
struct IntegerDirection;
class RationalDirection;
class Direction;
class Line;
class RealLine;
class LinePiece;
class LineChain;

class AxisBox;
class OctagonBox;
class PolygonalShape;
class ConvexPolygonShape;
class LineBoundedShape;

} // namespace marrowick::geometry
