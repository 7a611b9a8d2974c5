#pragma once

#include "router/geometry/Line.h"
#include "router/geometry/Point.h"
#include "router/geometry/ShapeFwd.h"
#include "router/geometry/Vector.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

// The reading side of ItemOutputStream: the fields of a board snapshot in the
// order they were written. The snapshot file format implements it. A value
// that cannot be read (the data ends, a shape that is no shape) and every
// check of the board reader end in fail, which throws; the message names
// where in the file the reader stood.
class ItemInputStream {
public:
    virtual ~ItemInputStream() = default;

    // The class name of the next item.
    virtual std::string beginItem() = 0;
    virtual std::int64_t readInt() = 0;
    virtual double readDouble() = 0;
    virtual bool readBool() = 0;
    virtual std::string readText() = 0;
    virtual std::vector<int> readInts() = 0;
    virtual geometry::Point readPoint() = 0;
    virtual geometry::Vector readVector() = 0;
    virtual std::vector<geometry::Line> readLines() = 0;
    // Null for the absent area.
    virtual geometry::AreaPtr readArea() = 0;
    virtual void endItem() = 0;
    // A count of entries that take at least bytesPerEntry bytes each; fails
    // when the rest of the data cannot hold that many.
    virtual int readCount(std::size_t bytesPerEntry) = 0;
    [[noreturn]] virtual void fail(std::string_view what) const = 0;

    // An integer in lowest .. highest; fails naming what it is otherwise.
    int readIntIn(std::int64_t lowest, std::int64_t highest, std::string_view what) {
        const std::int64_t value = readInt();
        if (value < lowest || value > highest)
            fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + " .. " +
                 std::to_string(highest));
        return static_cast<int>(value);
    }

protected:
    ItemInputStream() = default;
    ItemInputStream(const ItemInputStream&) = default;
    ItemInputStream& operator=(const ItemInputStream&) = default;
};

} // namespace marrowick::board
