#pragma once

#include "router/board/ItemOutputStream.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::interaction {

class SnapshotOutput;

// How the board's fields are laid out in a snapshot (SnapshotItemInput reads
// them): integers as zigzag varints, items opened by a one-byte class code,
// points and vectors by a byte that says integer or exact, areas by a byte
// naming the shape kind.
struct SnapshotItemCodes {
    // Index + 1 is the code of the class.
    static constexpr std::array<std::string_view, 9> CLASS_NAMES = {
        "BoardBoundary", "PathTrace",      "Via",        "ComponentPin", "KeepoutArea", "ViaKeepoutArea",
        "PlacementKeepoutArea", "CopperArea", "ComponentBodyOutline"};
    enum class Shape : std::uint8_t { NONE, AXIS_BOX, OCTAGON, LINE_BOUNDED, CIRCLE, POLYGON, WITH_HOLES };
    static constexpr std::uint8_t INTEGER = 0;
    static constexpr std::uint8_t EXACT = 1;
};

// The board's field writer over a snapshot. An item class or a shape kind
// the format does not know fails the stream.
class SnapshotItemOutput final : public board::ItemOutputStream {
public:
    explicit SnapshotItemOutput(SnapshotOutput& out) : out_(out) {}

    void beginItem(std::string_view className) override;
    void writeInt(std::int64_t value) override;
    void writeDouble(double value) override;
    void writeBool(bool value) override;
    void writeText(std::string_view text) override;
    void writeInts(std::span<const int> values) override;
    void writePoint(const geometry::Point& point) override;
    void writeVector(const geometry::Vector& vector) override;
    void writeLines(std::span<const geometry::Line> lines) override;
    void writeArea(const geometry::Area* area) override;
    void endItem() override {}
    bool failed() const override { return failed_; }

private:
    SnapshotOutput& out_;
    bool failed_ = false;
};

} // namespace marrowick::interaction
