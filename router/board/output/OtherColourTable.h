#pragma once

#include "router/board/output/Colour.h"
#include "router/board/output/DrawingKinds.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace marrowick::board {

// The further display colours (background, highlight, air lines,
// violations, board outline, component outlines, route markers). Readable
// from a painting thread while the display window changes them.
class OtherColourTable {
public:
    // The default colours.
    OtherColourTable();
    OtherColourTable(const OtherColourTable& other);
    OtherColourTable& operator=(const OtherColourTable&) = delete;

    Colour get(OtherColorKind kind) const;
    void set(OtherColorKind kind, Colour colour);

private:
    static std::uint32_t pack(Colour c) { return static_cast<std::uint32_t>(c.red) << 16 | c.green << 8 | c.blue; }
    static Colour unpack(std::uint32_t v) {
        return Colour(static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                      static_cast<std::uint8_t>(v));
    }

    std::array<std::atomic<std::uint32_t>, OTHER_COLOR_KIND_COUNT> colours_;
};

} // namespace marrowick::board
