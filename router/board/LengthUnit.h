#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace marrowick::board {

// The units in which people read and type lengths, in ordinal order.
enum class LengthUnit { MIL, INCH, MILLIMETER, MICROMETER };

constexpr int ordinal(LengthUnit unit) { return static_cast<int>(unit); }
constexpr std::array<LengthUnit, 4> lengthUnitValues() {
    return {LengthUnit::MIL, LengthUnit::INCH, LengthUnit::MILLIMETER, LengthUnit::MICROMETER};
}
// The constant's name ("MIL", ...).
std::string_view name(LengthUnit unit);
// The display text ("mil", "inch", "mm", "µm").
std::string_view toString(LengthUnit unit);
// The text used in files and typed input ("mil", "inch", "mm", "um").
std::string_view nameText(LengthUnit unit);
// The unit whose name text equals the text exactly; none when no unit has it.
std::optional<LengthUnit> lengthUnitFromName(std::string_view text);
// The unit with that constant name; an unknown name is an invalid-argument
// error.
LengthUnit lengthUnitValueOf(std::string_view constantName);
// value converted from one unit into another, the factors applied left to
// right in doubles (millimetre to mil: value * 1000 / 25.4).
double convertLength(double value, LengthUnit from, LengthUnit to);

} // namespace marrowick::board
