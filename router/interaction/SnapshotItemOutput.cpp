/*
 * Writes board values into a snapshot in the layout that SnapshotItemInput reads back. Scalars
 * pass straight to out_; lists put their count first, while points, vectors and areas put a kind
 * byte first, so that the reader knows what follows. An unknown class or area sets failed_ instead
 * of throwing. Nothing clears that flag and later writes still append, so the caller has to ask
 * failed() before it uses the bytes.
 */
#include "router/interaction/SnapshotItemOutput.h"

#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ExactPoint.h"
#include "router/geometry/ExactVector.h"
#include "router/geometry/LineBoundedShape.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/SimplePolygonShape.h"
#include "router/interaction/SnapshotFile.h"

#include <algorithm>

namespace marrowick::interaction {

using Shape = SnapshotItemCodes::Shape;

void SnapshotItemOutput::beginItem(std::string_view className) {
    const auto& names = SnapshotItemCodes::CLASS_NAMES;
    const auto found = std::find(names.begin(), names.end(), className);
    if (found == names.end()) {
        failed_ = true;
        return;
    }
    // The position in CLASS_NAMES is the stored code: PathTrace at index 1 is written as 2.
    // Reordering the table, or inserting a name before its end, would change the meaning of files
    // already saved.
    out_.writeByte(static_cast<std::uint8_t>(found - names.begin() + 1));
}

void SnapshotItemOutput::writeInt(std::int64_t value) { out_.writeVarint(value); }

void SnapshotItemOutput::writeDouble(double value) { out_.writeDouble(value); }

void SnapshotItemOutput::writeBool(bool value) { out_.writeBool(value); }

void SnapshotItemOutput::writeText(std::string_view text) { out_.writeText(text); }

void SnapshotItemOutput::writeInts(std::span<const int> values) {
    // The count comes first because readInts sizes its vector from it before it reads a value.
    out_.writeVarint(static_cast<std::int64_t>(values.size()));
    for (int value : values) out_.writeVarint(value);
}

namespace {

// Integer points and vectors as two varints, exact ones as their three
// numbers in decimal.
template <class Value>
void writeEitherKind(SnapshotOutput& out, const Value& value) {
    if (const auto* integer = value.asInteger()) {
        out.writeByte(SnapshotItemCodes::INTEGER);
        out.writeVarint(integer->x);
        out.writeVarint(integer->y);
        return;
    }
    // What is not integer is taken to be exact; the pointer is used without a further test. The
    // numbers go out as text since they may be too large for a varint, and in the order x, y, z
    // that readExact expects.
    const auto* exact = value.asExact();
    out.writeByte(SnapshotItemCodes::EXACT);
    out.writeText(exact->x().toString());
    out.writeText(exact->y().toString());
    out.writeText(exact->z().toString());
}

} // namespace

void SnapshotItemOutput::writePoint(const geometry::Point& point) { writeEitherKind(out_, point); }

void SnapshotItemOutput::writeVector(const geometry::Vector& vector) { writeEitherKind(out_, vector); }

void SnapshotItemOutput::writeLines(std::span<const geometry::Line> lines) {
    out_.writeVarint(static_cast<std::int64_t>(lines.size()));
    for (const geometry::Line& line : lines) {
        out_.writeVarint(line.a().x);
        out_.writeVarint(line.a().y);
        out_.writeVarint(line.b().x);
        out_.writeVarint(line.b().y);
    }
}

// The first cast that succeeds decides the kind, so a class derived from another one in this chain
// must be tested before it. Each branch writes its fields in the order readShape or readArea takes
// them.
void SnapshotItemOutput::writeArea(const geometry::Area* area) {
    auto kind = [&](Shape shape) { out_.writeByte(static_cast<std::uint8_t>(shape)); };
    if (!area) {
        kind(Shape::NONE);
    } else if (const auto* box = dynamic_cast<const geometry::AxisBox*>(area)) {
        kind(Shape::AXIS_BOX);
        // A box from (0, 0) to (10, 5) takes five bytes: kind 1 and four varints of one byte each.
        for (std::int32_t v : {box->lowerLeft().x, box->lowerLeft().y, box->upperRight().x, box->upperRight().y})
            out_.writeVarint(v);
    } else if (const auto* octagon = dynamic_cast<const geometry::OctagonBox*>(area)) {
        kind(Shape::OCTAGON);
        for (std::int32_t v : {octagon->minX(), octagon->minY(), octagon->maxX(), octagon->maxY(), octagon->minDiff(),
                               octagon->maxDiff(), octagon->minSum(), octagon->maxSum()})
            out_.writeVarint(v);
    } else if (const auto* tile = dynamic_cast<const geometry::LineBoundedShape*>(area)) {
        kind(Shape::LINE_BOUNDED);
        writeLines(tile->borderLines());
    } else if (const auto* circle = dynamic_cast<const geometry::Circle*>(area)) {
        kind(Shape::CIRCLE);
        out_.writeVarint(circle->centre().x);
        out_.writeVarint(circle->centre().y);
        out_.writeVarint(circle->radius());
    } else if (const auto* polygon = dynamic_cast<const geometry::SimplePolygonShape*>(area)) {
        kind(Shape::POLYGON);
        // Must equal the number of points in cornerPoints, because the reader takes exactly this
        // many corners before it goes on to the next field.
        out_.writeVarint(polygon->cornerCount());
        for (const geometry::Point& corner : polygon->cornerPoints()) writePoint(corner);
    } else if (const auto* holed = dynamic_cast<const geometry::AreaWithHoles*>(area)) {
        kind(Shape::WITH_HOLES);
        // Border and holes go through writeArea again, each with its own kind byte. They have to
        // be plain shapes: a null or holed one would be written here but refused by readShape.
        writeArea(holed->border().get());
        const std::vector<geometry::ShapePtr> holes = holed->holes();
        out_.writeVarint(static_cast<std::int64_t>(holes.size()));
        for (const geometry::ShapePtr& hole : holes) writeArea(hole.get());
    } else {
        // No kind byte is written here, so the bytes after this point no longer line up for a
        // reader.
        failed_ = true;
    }
}

} // namespace marrowick::interaction
