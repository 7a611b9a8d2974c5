#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace marrowick::geometry {

// Where a point lies relative to a directed line.
enum class LineSide : std::uint8_t { LEFT, RIGHT, ON_LINE };

// LEFT for v > 0, RIGHT for v < 0, ON_LINE for zero and NaN.
constexpr LineSide lineSideOf(double v) {
    return v > 0 ? LineSide::LEFT : v < 0 ? LineSide::RIGHT : LineSide::ON_LINE;
}

// The same decision on the sign of an exact value.
template <typename Int>
constexpr LineSide lineSideOfSign(Int v) {
    return v > 0 ? LineSide::LEFT : v < 0 ? LineSide::RIGHT : LineSide::ON_LINE;
}

constexpr LineSide negate(LineSide s) {
    return s == LineSide::LEFT ? LineSide::RIGHT : s == LineSide::RIGHT ? LineSide::LEFT : LineSide::ON_LINE;
}

constexpr int ordinal(LineSide s) { return static_cast<int>(s); }
constexpr std::array<LineSide, 3> lineSideValues() { return {LineSide::LEFT, LineSide::RIGHT, LineSide::ON_LINE}; }
std::string_view toString(LineSide s);

} // namespace marrowick::geometry
