#pragma once

#include "router/geometry/GeometryFwd.h"
#include "router/geometry/ShapeFwd.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace marrowick::board {

// Where board items write their state for a board snapshot: a typed field
// writer. The snapshot file format implements it; items write their fields
// in a fixed order between beginItem and endItem. Once a write fails the
// stream stays failed and further writes do nothing.
class ItemOutputStream {
public:
    virtual ~ItemOutputStream() = default;

    virtual void beginItem(std::string_view className) = 0;
    virtual void writeInt(std::int64_t value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeText(std::string_view text) = 0;
    virtual void writeInts(std::span<const int> values) = 0;
    // An integer or exact point.
    virtual void writePoint(const geometry::Point& point) = 0;
    virtual void writeVector(const geometry::Vector& vector) = 0;
    virtual void writeLines(std::span<const geometry::Line> lines) = 0;
    // Any area of the geometry kernel; null writes the absent area.
    virtual void writeArea(const geometry::Area* area) = 0;
    virtual void endItem() = 0;
    // True once a write has failed.
    virtual bool failed() const = 0;

protected:
    ItemOutputStream() = default;
    ItemOutputStream(const ItemOutputStream&) = default;
    ItemOutputStream& operator=(const ItemOutputStream&) = default;
};

} // namespace marrowick::board
