/*
 * Turns snapshot bytes back into board values: class names, numbers, points, lines and areas.
 * Plain fields go straight to in_, and composite ones are put together from them in the order
 * SnapshotItemOutput wrote them. The bytes carry no field names, so a caller must ask for the
 * fields in the order they were written. Every list count is checked against the bytes left before
 * its vector is sized, and a value that breaks the format ends the read through fail.
 */
#include "router/interaction/SnapshotItemInput.h"

#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/ExactVector.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/SnapshotItemOutput.h"

#include <climits>

namespace marrowick::interaction {

using Shape = SnapshotItemCodes::Shape;

void SnapshotItemInput::fail(std::string_view what) const { in_.fail(what); }

std::string SnapshotItemInput::beginItem() {
    const std::uint8_t code = in_.readByte();
    const auto& names = SnapshotItemCodes::CLASS_NAMES;
    // Code 0 is refused as well, since codes start at 1 and code - 1 indexes the table: 1 gives
    // BoardBoundary, 9 gives ComponentBodyOutline, 10 fails.
    if (code < 1 || code > names.size()) fail("an item of the unknown class code " + std::to_string(code));
    return std::string(names[code - 1]);
}

std::int64_t SnapshotItemInput::readInt() { return in_.readVarint(); }

double SnapshotItemInput::readDouble() { return in_.readDouble(); }

bool SnapshotItemInput::readBool() { return in_.readBool(); }

std::string SnapshotItemInput::readText() { return in_.readText(); }

int SnapshotItemInput::readCount(std::size_t bytesPerEntry) { return in_.readVarintCount(bytesPerEntry); }

std::vector<int> SnapshotItemInput::readInts() {
    // A varint takes at least one byte, so a damaged count cannot ask for more entries than the
    // section has bytes.
    std::vector<int> values(static_cast<std::size_t>(in_.readVarintCount(1)));
    for (int& value : values) value = readIntIn(INT32_MIN, INT32_MAX, "a number");
    return values;
}

std::int32_t SnapshotItemInput::readCoordinate() {
    return readIntIn(-COORDINATE_LIMIT, COORDINATE_LIMIT, "coordinate");
}

geometry::IntegerPoint SnapshotItemInput::readIntegerPoint() {
    const std::int32_t x = readCoordinate();
    return {x, readCoordinate()};
}

geometry::BigInteger SnapshotItemInput::readBig() {
    const std::string text = in_.readText();
    // The index of the first digit, 1 after a minus sign. A lone "-" fails because its size 1 is
    // not above 1, an empty text because 0 is not above 0; the sign does not count towards
    // MAX_DIGITS.
    const std::size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    bool valid = text.size() > digits && text.size() - digits <= MAX_DIGITS;
    for (std::size_t i = digits; valid && i < text.size(); ++i) valid = text[i] >= '0' && text[i] <= '9';
    if (!valid) fail("an exact coordinate that is no number");
    return geometry::BigInteger::fromString(text);
}

geometry::Point SnapshotItemInput::readPoint() {
    const std::uint8_t kind = in_.readByte();
    if (kind == SnapshotItemCodes::INTEGER) return readIntegerPoint();
    if (kind != SnapshotItemCodes::EXACT) fail("a point of the unknown kind " + std::to_string(kind));
    return readExact<geometry::ExactPoint>();
}

geometry::Vector SnapshotItemInput::readVector() {
    const std::uint8_t kind = in_.readByte();
    if (kind == SnapshotItemCodes::INTEGER) {
        const geometry::IntegerPoint p = readIntegerPoint();
        return geometry::IntegerVector{p.x, p.y};
    }
    if (kind != SnapshotItemCodes::EXACT) fail("a vector of the unknown kind " + std::to_string(kind));
    return readExact<geometry::ExactVector>();
}

std::vector<geometry::Line> SnapshotItemInput::readLines() {
    // Four varints a line, hence at least four bytes.
    std::vector<geometry::Line> lines(static_cast<std::size_t>(in_.readVarintCount(4)));
    for (geometry::Line& line : lines) {
        const geometry::IntegerPoint a = readIntegerPoint();
        const geometry::IntegerPoint b = readIntegerPoint();
        if (a == b) fail("a line through one point only");
        line = geometry::Line(a, b);
    }
    return lines;
}

geometry::ShapePtr SnapshotItemInput::readShape() {
    const std::uint8_t kind = in_.readByte();
    switch (static_cast<Shape>(kind)) {
    case Shape::AXIS_BOX: {
        // Read in its own statement because function arguments are evaluated in no fixed order;
        // two reads inside the call could swap the corners.
        const geometry::IntegerPoint lowerLeft = readIntegerPoint();
        return std::make_shared<const geometry::AxisBox>(lowerLeft, readIntegerPoint());
    }
    case Shape::OCTAGON: {
        std::int32_t b[8];
        // The order is that of writeArea: minX, minY, maxX, maxY, minDiff, maxDiff, minSum,
        // maxSum.
        for (std::int32_t& bound : b) bound = readCoordinate();
        return std::make_shared<const geometry::OctagonBox>(b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7]);
    }
    case Shape::LINE_BOUNDED:
        return std::make_shared<const geometry::LineBoundedShape>(readLines());
    case Shape::CIRCLE: {
        const geometry::IntegerPoint centre = readIntegerPoint();
        return std::make_shared<const geometry::Circle>(centre, readIntIn(0, COORDINATE_LIMIT, "radius"));
    }
    case Shape::POLYGON: {
        // A corner takes at least three bytes: its kind and two varints.
        std::vector<geometry::Point> corners(static_cast<std::size_t>(in_.readVarintCount(3)));
        if (corners.size() < 3) fail("a polygon of fewer than three corners");
        for (geometry::Point& corner : corners) corner = readPoint();
        return geometry::SimplePolygonShape::fromPolygon(std::span<const geometry::Point>(corners));
    }
    // These two kinds belong to readArea. Here they fail like an unknown byte, so a border or a
    // hole can be neither absent nor holed itself, and the reading cannot nest without end.
    case Shape::NONE:
    case Shape::WITH_HOLES:
        break;
    }
    fail("a shape of the unknown kind " + std::to_string(kind));
}

geometry::AreaPtr SnapshotItemInput::readArea() {
    const std::uint8_t kind = in_.readByte();
    if (kind == static_cast<std::uint8_t>(Shape::NONE)) return nullptr;
    if (kind != static_cast<std::uint8_t>(Shape::WITH_HOLES)) {
        // Gives the kind byte back, because readShape reads it again to choose the shape.
        in_.unread(1);
        return readShape();
    }
    geometry::ShapePtr border = readShape();
    // The smallest shape is two bytes: a kind and the count of an empty line list.
    std::vector<geometry::ShapePtr> holes(static_cast<std::size_t>(in_.readVarintCount(2)));
    for (geometry::ShapePtr& hole : holes) hole = readShape();
    return geometry::AreaWithHoles::create(std::move(border), std::move(holes));
}

} // namespace marrowick::interaction
