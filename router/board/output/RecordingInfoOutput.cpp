/*
 * Stores output calls as entries that hold both the rendered text and the raw data, and renders
 * the whole on demand. Most calls go through add, which reports success; text() joins the entries
 * in call order, and lines() splits that joined text again.
 */
#include "router/board/output/RecordingInfoOutput.h"

#include "router/geometry/Circle.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/PolygonalShape.h"
#include "router/geometry/RealPoint.h"

namespace marrowick::board {

bool RecordingInfoOutput::add(Kind kind, std::string text, double value) {
    entries_.push_back(Entry{kind, std::move(text), {}, {}, value});
    return true;
}

bool RecordingInfoOutput::appendLength(double boardLength) {
    // The text shows the scaled length while the entry keeps the unscaled one: with a factor of
    // 0.5, a length of 10 is rendered from 5 and stored as 10.
    return add(Kind::LENGTH, locale_.formatNumber(boardLength * lengthFactor_), boardLength);
}

bool RecordingInfoOutput::appendPoint(const geometry::RealPoint& point) {
    std::string text = "(";
    text += locale_.formatNumber(point.x * lengthFactor_);
    text += "; ";
    text += locale_.formatNumber(point.y * lengthFactor_);
    text += ')';
    // No value is passed, so it stays 0.0 and the coordinates survive as text only.
    return add(Kind::POINT, std::move(text));
}

bool RecordingInfoOutput::appendShape(const geometry::Shape& shape) {
    const auto* outline = dynamic_cast<const geometry::ConvexOutline*>(&shape);
    bool known = dynamic_cast<const geometry::Circle*>(&shape) || dynamic_cast<const geometry::PolygonalShape*>(&shape);
    // Refused shapes return false and leave no entry behind.
    if (!known) return false;
    return add(Kind::SHAPE, outline ? outline->toString() : std::string("polygon"));
}

bool RecordingInfoOutput::append(std::string_view text) { return add(Kind::TEXT, std::string(text)); }

bool RecordingInfoOutput::appendBold(std::string_view text) { return add(Kind::BOLD, std::string(text)); }

bool RecordingInfoOutput::appendLink(std::string_view linkText, std::string_view windowTitle, ObjectList objects) {
    // Bypasses add because a link also carries a title and its objects.
    entries_.push_back(Entry{Kind::LINK, std::string(linkText), std::string(windowTitle), std::move(objects), 0.0});
    return true;
}

bool RecordingInfoOutput::appendNumber(double value) {
    return add(Kind::NUMBER, locale_.formatNumber(value), value);
}

bool RecordingInfoOutput::appendSeparator() { return add(Kind::SEPARATOR, ", "); }

bool RecordingInfoOutput::newLine() { return add(Kind::NEW_LINE, "\n"); }

std::string RecordingInfoOutput::text() const {
    std::string result;
    for (const Entry& entry : entries_) {
        if (entry.kind != Kind::LINK) {
            result += entry.text;
            continue;
        }
        result += '[';
        result += entry.text;
        result += ']';
    }
    return result;
}

std::vector<std::string> RecordingInfoOutput::lines() const {
    std::vector<std::string> result;
    std::string all = text();
    std::size_t start = 0;
    // "a\nb" gives "a" and "b", and "a\n" gives just "a", because start then equals the size and
    // the loop ends. Two line ends in a row give an empty line, and an empty text gives no lines.
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) {
            result.push_back(all.substr(start));
            break;
        }
        result.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

std::vector<RecordingInfoOutput::Entry> RecordingInfoOutput::links() const {
    std::vector<Entry> result;
    for (const Entry& entry : entries_)
        if (entry.kind == Kind::LINK) result.push_back(entry);
    return result;
}

} // namespace marrowick::board
