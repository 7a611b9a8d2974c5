#pragma once

#include "router/board/ItemInputStream.h"
#include "router/geometry/BigInteger.h"

namespace marrowick::interaction {

class SnapshotInput;

// The board's field reader over a snapshot (the layout of
// SnapshotItemOutput). Coordinates beyond 2^30, exact numbers of more than
// MAX_DIGITS digits and shapes that are no shapes (a border line of one
// point, a polygon of fewer than three corners) fail the read.
class SnapshotItemInput final : public board::ItemInputStream {
public:
    static constexpr std::int64_t COORDINATE_LIMIT = std::int64_t{1} << 30;
    static constexpr std::size_t MAX_DIGITS = 100;

    explicit SnapshotItemInput(SnapshotInput& in) : in_(in) {}

    std::string beginItem() override;
    std::int64_t readInt() override;
    double readDouble() override;
    bool readBool() override;
    std::string readText() override;
    std::vector<int> readInts() override;
    geometry::Point readPoint() override;
    geometry::Vector readVector() override;
    std::vector<geometry::Line> readLines() override;
    geometry::AreaPtr readArea() override;
    void endItem() override {}
    int readCount(std::size_t bytesPerEntry) override;
    [[noreturn]] void fail(std::string_view what) const override;

private:
    std::int32_t readCoordinate();
    geometry::IntegerPoint readIntegerPoint();
    geometry::BigInteger readBig();
    // The three numbers of an exact point or vector; the denominator is
    // positive.
    template <class Exact>
    Exact readExact() {
        geometry::BigInteger x = readBig(), y = readBig(), z = readBig();
        if (z.signum() <= 0) fail("an exact number without a positive denominator");
        return Exact(std::move(x), std::move(y), std::move(z));
    }
    geometry::ShapePtr readShape();

    SnapshotInput& in_;
};

} // namespace marrowick::interaction
