/*
 * Gives each length unit its three texts and converts lengths between units. All text functions,
 * lookups included, go through one table indexed by the unit's ordinal.
 */
#include "router/board/LengthUnit.h"

#include "router/board/output/Messages.h"

#include <stdexcept>
#include <string>

namespace marrowick::board {

namespace {

struct UnitTexts {
    std::string_view constant;
    std::string_view display;
    std::string_view file;
};

// Rows follow the enum's order. Only the micrometer has a display text that differs from its file
// text: the micro sign is shown, plain "um" is stored.
constexpr std::array<UnitTexts, 4> TEXTS{{
    {"MIL", "mil", "mil"},
    {"INCH", "inch", "inch"},
    {"MILLIMETER", "mm", "mm"},
    {"MICROMETER", "\u00B5m", "um"},
}};

const UnitTexts& unitTexts(LengthUnit unit) { return TEXTS[static_cast<std::size_t>(ordinal(unit))]; }

} // namespace

std::string_view name(LengthUnit unit) { return unitTexts(unit).constant; }

std::string_view toString(LengthUnit unit) { return unitTexts(unit).display; }

std::string_view nameText(LengthUnit unit) { return unitTexts(unit).file; }

std::optional<LengthUnit> lengthUnitFromName(std::string_view text) {
    // Compares the file text exactly, so "um" is found, but "UM" and the displayed micro sign form
    // are not.
    for (LengthUnit unit : lengthUnitValues())
        if (nameText(unit) == text) return unit;
    return std::nullopt;
}

LengthUnit lengthUnitValueOf(std::string_view constantName) {
    for (LengthUnit unit : lengthUnitValues())
        if (name(unit) == constantName) return unit;
    throw std::invalid_argument(Messages::join({"no length unit named ", constantName}));
}

// Equal units return first, so each inner default stands for the one target left: micrometer, or
// millimeter when converting from micrometer. For example, 100 mil to millimeter is 100 * 25.4 /
// 1000 = 2.54.
double convertLength(double value, LengthUnit from, LengthUnit to) {
    if (from == to) return value;
    using U = LengthUnit;
    switch (from) {
    case U::MIL:
        switch (to) {
        case U::INCH: return value / 1000;
        case U::MILLIMETER: return value * 25.4 / 1000;
        default: return value * 25.4;
        }
    case U::INCH:
        switch (to) {
        case U::MIL: return value * 1000;
        case U::MILLIMETER: return value * 25.4;
        default: return value * 25.4 * 1000;
        }
    case U::MILLIMETER:
        switch (to) {
        case U::MIL: return value * 1000 / 25.4;
        case U::INCH: return value / 25.4;
        default: return value * 1000;
        }
    case U::MICROMETER:
        switch (to) {
        case U::MIL: return value / 25.4;
        case U::INCH: return value / 25400;
        default: return value / 1000;
        }
    }
    // Reached only when from holds none of the four constants; the value then passes through
    // unchanged.
    return value;
}

} // namespace marrowick::board
