#pragma once

#include "router/designfile/LexicalState.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace marrowick::designfile {

class Keyword;
class ReadContext;

// Every keyword of the design text format and of the files that share its
// syntax (rule set file, routing result file). The brackets are keywords too.
enum class KeywordId : std::uint8_t {
    // Brackets and switch values
    OPEN_SCOPE,
    CLOSE_SCOPE,
    ON_KEYWORD,
    OFF_KEYWORD,

    // Scopes that read themselves
    DESIGN_KEYWORD,
    FORMAT_OPTIONS_KEYWORD,
    RESOLUTION_KEYWORD,
    STRUCTURE_KEYWORD,
    PLANE_KEYWORD,
    PLACEMENT_KEYWORD,
    PLACEMENT_OPTION_KEYWORD,
    COMPONENT_KEYWORD,
    LIBRARY_KEYWORD,
    NET_LIST_KEYWORD,
    PART_SWAP_KEYWORD,
    ROUTED_WIRES_KEYWORD,

    // Format options
    NAME_PAIR_KEYWORD,
    FORMAT_FLAG_CLEAR_KEYWORD,
    HOST_PROGRAM_KEYWORD,
    HOST_VERSION_KEYWORD,
    QUOTE_CHAR_KEYWORD,
    NAME_NUMBER_KEYWORD,

    // Board structure
    BOUNDARY_KEYWORD,
    LAYER_KEYWORD,
    TYPE_KEYWORD,
    LAYER_TYPE_POWER_KEYWORD,
    LAYER_TYPE_SIGNAL_KEYWORD,
    LAYER_TYPE_MIXED_KEYWORD,
    LAYER_TYPE_JUMPER_KEYWORD,
    LAYER_NAMES_KEYWORD,
    VIA_KEYWORD,
    VIA_LIST_ENTRY_KEYWORD,
    RULE_KEYWORD,
    KEEPOUT_KEYWORD,
    VIA_KEEPOUT_KEYWORD,
    PLACEMENT_KEEPOUT_KEYWORD,
    ROUTER_SETTINGS_KEYWORD,
    VIA_OPTIONS_KEYWORD,
    ATTACH_TO_PINS_KEYWORD,
    PLACEMENT_FLAG_KEYWORD,
    PLACEMENT_FLAG_VALUE_KEYWORD,
    PLACEMENT_FLAG_OTHER_VALUE_KEYWORD,
    ANGLE_RULE_KEYWORD,
    ANGLE_90_KEYWORD,
    ANGLE_45_KEYWORD,
    ANGLE_ANY_KEYWORD,
    CLEARANCE_CLASS_KEYWORD,

    // Shapes
    RECTANGLE_KEYWORD,
    CIRCLE_KEYWORD,
    POLYGON_KEYWORD,
    PATH_KEYWORD,
    POLYGON_PATH_KEYWORD,
    WINDOW_KEYWORD,

    // Router settings (this program's own entries)
    FANOUT_KEYWORD,
    AUTOROUTE_KEYWORD,
    OPTIMIZE_KEYWORD,
    VIAS_ALLOWED_KEYWORD,
    VIA_COST_KEYWORD,
    SECOND_VIA_COST_KEYWORD,
    START_RIPUP_COST_KEYWORD,
    START_PASS_KEYWORD,
    LAYER_SETTINGS_KEYWORD,
    ACTIVE_KEYWORD,
    PREFERRED_DIRECTION_KEYWORD,
    VERTICAL_KEYWORD,
    HORIZONTAL_KEYWORD,
    PREFERRED_COST_KEYWORD,
    AGAINST_COST_KEYWORD,

    // Placement, library, net list, part swap groups
    PLACE_LOCK_KEYWORD,
    PLACE_LOCK_VALUE_KEYWORD,
    PLACE_KEYWORD,
    BACK_KEYWORD,
    FRONT_KEYWORD,
    PIN_KEYWORD,
    PACKAGE_KEYWORD,
    OUTLINE_KEYWORD,
    ROTATE_KEYWORD,
    PACKAGE_SIDE_KEYWORD,
    PADSTACK_KEYWORD,
    PAD_SHAPE_KEYWORD,
    LAYERS_FIXED_KEYWORD,
    ATTACH_KEYWORD,
    NET_ENTRY_KEYWORD,
    SUBNET_PINS_KEYWORD,
    ORDERED_PINS_KEYWORD,
    NET_PINS_KEYWORD,
    NET_CLASS_PAIR_KEYWORD,
    VIA_RULE_KEYWORD,
    NET_CLASS_KEYWORD,
    NET_CLASS_OPTIONS_KEYWORD,
    CLASS_NAMES_KEYWORD,
    LENGTH_LIMITS_KEYWORD,
    ROUTING_FLAG_KEYWORD,
    USABLE_LAYERS_KEYWORD,
    CLASS_VIAS_KEYWORD,
    SWAP_GROUP_COMPONENTS_KEYWORD,
    PIN_SWAP_GROUP_KEYWORD,

    // Wires, rules, rule set file and routing result file
    WIRE_KEYWORD,
    LOCK_SYSTEM_KEYWORD,
    LOCK_NONE_KEYWORD,
    LOCK_PUSH_KEYWORD,
    CLEARANCE_KEYWORD,
    WIDTH_KEYWORD,
    RULES_FILE_KEYWORD,
    RESULT_FILE_KEYWORD,
    DESIGN_REFERENCE_KEYWORD,
    PIN_SWAP_SCOPE_KEYWORD,
    ROUTES_SCOPE_KEYWORD,
    LIBRARY_ADDITIONS_KEYWORD,
    NETWORK_SCOPE_KEYWORD,
};

inline constexpr std::size_t KEYWORD_COUNT = static_cast<std::size_t>(KeywordId::NETWORK_SCOPE_KEYWORD) + 1;

// Reads the rest of a scope after its keyword, up to and including the
// scope's closing bracket; false ends the whole read.
using ScopeReadFunction = bool (*)(const Keyword& keyword, ReadContext& context);

// One keyword of the format: a singleton for the whole run, compared by
// identity (or by id). It has one text that every writer uses and at most one
// further spelling that other programs write and the scanner also accepts.
class Keyword {
public:
    constexpr Keyword(KeywordId id, std::string_view name, std::string_view alias = {},
                      int stateAfter = NO_SWITCH, ScopeReadFunction reader = nullptr)
        : id_(id), stateAfter_(static_cast<std::int8_t>(stateAfter)), name_(name), alias_(alias),
          reader_(reader) {}

    constexpr KeywordId id() const { return id_; }
    // The text every writer uses.
    constexpr std::string_view name() const { return name_; }
    // The further spelling accepted when reading (empty when none).
    constexpr std::string_view alias() const { return alias_; }

    // The scanner switches to this state after returning the keyword in
    // NORMAL, so that the name after it is not taken for a keyword or number.
    bool switchesState() const { return stateAfter_ != NO_SWITCH; }
    LexicalState stateAfter() const { return static_cast<LexicalState>(stateAfter_); }

    // Scope keywords read their own scope; the others are skipped by readers
    // that do not know them.
    bool readsScope() const { return reader_ != nullptr; }
    // Reads the scope after this keyword. Nesting of self-reading scopes is
    // bounded (a hostile file must not exhaust the stack).
    bool readScope(ReadContext& context) const;

    static const Keyword& get(KeywordId id);
    // The keyword spelled exactly so (name or alias), or null. The brackets
    // are not words and are not found here.
    static const Keyword* find(std::string_view text);
    static std::span<const Keyword> all();

    static constexpr int NO_SWITCH = -1;

private:
    KeywordId id_;
    std::int8_t stateAfter_;
    std::string_view name_;
    std::string_view alias_;
    ScopeReadFunction reader_;
};

// The text the writers put for a keyword.
inline std::string_view word(KeywordId id) { return Keyword::get(id).name(); }

} // namespace marrowick::designfile
