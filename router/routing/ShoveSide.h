#pragma once

#include <array>
#include <cstdint>

namespace marrowick::routing {

// The side to which obstacle traces have been pushed on a search path.
enum class ShoveSide : std::uint8_t { NONE, FIRST_SIDE, SECOND_SIDE };

constexpr int ordinal(ShoveSide s) { return static_cast<int>(s); }
constexpr std::array<ShoveSide, 3> shoveSideValues() {
    return {ShoveSide::NONE, ShoveSide::FIRST_SIDE, ShoveSide::SECOND_SIDE};
}

} // namespace marrowick::routing
