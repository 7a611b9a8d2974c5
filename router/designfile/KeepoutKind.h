#pragma once

#include <array>
#include <string_view>

namespace marrowick::designfile {

// The three kinds of keepout areas, in ordinal order.
enum class KeepoutKind { KEEPOUT, VIA_KEEPOUT, PLACEMENT_KEEPOUT };

inline constexpr std::array<KeepoutKind, 3> KEEPOUT_KINDS = {KeepoutKind::KEEPOUT, KeepoutKind::VIA_KEEPOUT,
                                                             KeepoutKind::PLACEMENT_KEEPOUT};

constexpr int ordinal(KeepoutKind kind) { return static_cast<int>(kind); }

// For messages: "keepout", "via keepout", "placement keepout".
constexpr std::string_view describe(KeepoutKind kind) {
    switch (kind) {
    case KeepoutKind::KEEPOUT:
        return "keepout";
    case KeepoutKind::VIA_KEEPOUT:
        return "via keepout";
    case KeepoutKind::PLACEMENT_KEEPOUT:
        return "placement keepout";
    }
    return "keepout";
}

} // namespace marrowick::designfile
