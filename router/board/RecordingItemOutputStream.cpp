/*
 * Turns each written value into one readable text line. The write methods hand their line to add,
 * which alone decides whether it is kept or the stream fails.
 */
#include "router/board/RecordingItemOutputStream.h"

#include "router/board/output/Messages.h"
#include "router/geometry/Area.h"
#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/Vector.h"

namespace marrowick::board {

void RecordingItemOutputStream::add(std::string line) {
    // A failure is permanent, so the kept lines are an unbroken run from the first write.
    if (failed_) return;
    // A negative limit never fails. With a limit of 2, two lines are kept and the third write sets
    // failed_ and is dropped. The begin and end lines count too.
    if (failAfter_ >= 0 && static_cast<int>(lines_.size()) >= failAfter_) {
        failed_ = true;
        return;
    }
    lines_.push_back(std::move(line));
}

void RecordingItemOutputStream::beginItem(std::string_view className) { add("begin " + std::string(className)); }

void RecordingItemOutputStream::writeInt(std::int64_t value) { add("int " + std::to_string(value)); }

// std::to_string writes six decimals, so 0.5 becomes "double 0.500000" and smaller differences are
// lost.
void RecordingItemOutputStream::writeDouble(double value) { add("double " + std::to_string(value)); }

void RecordingItemOutputStream::writeBool(bool value) { add(value ? "bool true" : "bool false"); }

void RecordingItemOutputStream::writeText(std::string_view text) { add("text " + std::string(text)); }

void RecordingItemOutputStream::writeInts(std::span<const int> values) {
    std::string line = "ints";
    for (int value : values) {
        line += ' ';
        line += std::to_string(value);
    }
    add(std::move(line));
}

void RecordingItemOutputStream::writePoint(const geometry::Point& point) { add("point " + point.toString()); }

void RecordingItemOutputStream::writeVector(const geometry::Vector& vector) { add("vector " + vector.toString()); }

void RecordingItemOutputStream::writeLines(std::span<const geometry::Line> lines) {
    // Only the count is kept, so two lists of equal length record alike.
    add("lines " + std::to_string(lines.size()));
}

void RecordingItemOutputStream::writeArea(const geometry::Area* area) {
    if (!area) {
        // A null area gets its own line, distinct from the bare "area" of one without corners.
        add("area none");
        return;
    }
    std::string line = "area";
    for (const geometry::RealPoint& corner : area->floatCorners())
        line += Messages::join({" (", std::to_string(corner.x), " ", std::to_string(corner.y), ")"});
    add(std::move(line));
}

void RecordingItemOutputStream::endItem() { add("end"); }

} // namespace marrowick::board
