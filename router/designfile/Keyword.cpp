/*
 * Holds the fixed table of the format's keywords and two ways into it: by id, as a plain array
 * index, and by spelling, through a hash index built on first use. A row gives the spelling, an
 * optional second spelling, the scanner state that follows the keyword and the function that reads
 * its scope. A word found here becomes a keyword, and readScope passes the rest of its scope to
 * the row's reader or skips it. The rows must stand in the order of KeywordId, which is checked at
 * compile time.
 */
#include "router/designfile/Keyword.h"

#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/ComponentScope.h"
#include "router/designfile/FootprintLibraryScope.h"
#include "router/designfile/FormatOptionsScope.h"
#include "router/designfile/NetListScope.h"
#include "router/designfile/LocationOptionScope.h"
#include "router/designfile/PartSwapGroupScope.h"
#include "router/designfile/PlaneScope.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/RoutedWiresScope.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/UnitScope.h"

#include <array>
#include <cstring>
#include <string>

namespace marrowick::designfile {

namespace {

using K = KeywordId;
// Short names for the state column of the table, as int because the Keyword constructor takes an
// int that can also be NO_SWITCH. With NAME after "layer", a layer called "power" is read as a
// name and not as the keyword of that spelling.
constexpr int NAME = static_cast<int>(LexicalState::NAME_NEXT);
constexpr int LAYER = static_cast<int>(LexicalState::LAYER_NEXT);
constexpr int QUOTE = static_cast<int>(LexicalState::QUOTE_CHAR_NEXT);
constexpr int NONE = Keyword::NO_SWITCH;

// The generic body reads the self-reading scopes inside a scope and skips
// everything else; scopes whose own reader is not built yet use it too.
constexpr ScopeReadFunction GENERIC = &ScopeReaderKeyword::readScope;

// The texts are the standard spellings of this public exchange format, as
// other PCB programs write them; the router settings and the format flag are
// this program's own entries. In KeywordId order.
constexpr std::array<Keyword, KEYWORD_COUNT> TABLE{{
    {K::OPEN_SCOPE, "("},
    {K::CLOSE_SCOPE, ")"},
    {K::ON_KEYWORD, "on"},
    {K::OFF_KEYWORD, "off"},

    {K::DESIGN_KEYWORD, "pcb", {}, NONE, GENERIC},
    {K::FORMAT_OPTIONS_KEYWORD, "parser", {}, NONE, &FormatOptionsScope::readScope},
    {K::RESOLUTION_KEYWORD, "resolution", {}, NONE, &UnitScope::readScope},
    {K::STRUCTURE_KEYWORD, "structure", {}, NONE, &BoardSetupScope::readScope},
    {K::PLANE_KEYWORD, "plane", {}, NAME, &PlaneScope::readScope},
    {K::PLACEMENT_KEYWORD, "placement", {}, NONE, GENERIC},
    {K::PLACEMENT_OPTION_KEYWORD, "place_control", {}, NONE, &LocationOptionScope::readScope},
    {K::COMPONENT_KEYWORD, "component", {}, NAME, &ComponentScope::readScope},
    {K::LIBRARY_KEYWORD, "library", {}, NONE, &FootprintLibraryScope::readScope},
    {K::NET_LIST_KEYWORD, "network", {}, NONE, &NetListScope::readScope},
    {K::PART_SWAP_KEYWORD, "part_library", {}, NONE, &PartSwapGroupScope::readScope},
    {K::ROUTED_WIRES_KEYWORD, "wiring", {}, NONE, &RoutedWiresScope::readScope},

    {K::NAME_PAIR_KEYWORD, "constant"},
    {K::FORMAT_FLAG_CLEAR_KEYWORD, "written_by_router"},
    {K::HOST_PROGRAM_KEYWORD, "host_cad", {}, NAME},
    {K::HOST_VERSION_KEYWORD, "host_version", {}, NAME},
    {K::QUOTE_CHAR_KEYWORD, "string_quote", {}, QUOTE},
    {K::NAME_NUMBER_KEYWORD, "write_resolution"},

    {K::BOUNDARY_KEYWORD, "boundary"},
    {K::LAYER_KEYWORD, "layer", {}, NAME},
    {K::TYPE_KEYWORD, "type"},
    {K::LAYER_TYPE_POWER_KEYWORD, "power"},
    {K::LAYER_TYPE_SIGNAL_KEYWORD, "signal"},
    {K::LAYER_TYPE_MIXED_KEYWORD, "mixed"},
    {K::LAYER_TYPE_JUMPER_KEYWORD, "jumper", {}, NAME},
    {K::LAYER_NAMES_KEYWORD, "use_net"},
    {K::VIA_KEYWORD, "via", {}, NAME},
    {K::VIA_LIST_ENTRY_KEYWORD, "spare"},
    {K::RULE_KEYWORD, "rule"},
    {K::KEEPOUT_KEYWORD, "keepout", {}, NAME},
    {K::VIA_KEEPOUT_KEYWORD, "via_keepout", {}, NAME},
    {K::PLACEMENT_KEEPOUT_KEYWORD, "place_keepout", {}, NAME},
    {K::ROUTER_SETTINGS_KEYWORD, "router_settings"},
    {K::VIA_OPTIONS_KEYWORD, "control"},
    {K::ATTACH_TO_PINS_KEYWORD, "via_at_smd"},
    {K::PLACEMENT_FLAG_KEYWORD, "flip_style"},
    {K::PLACEMENT_FLAG_VALUE_KEYWORD, "rotate_first"},
    {K::PLACEMENT_FLAG_OTHER_VALUE_KEYWORD, "mirror_first"},
    {K::ANGLE_RULE_KEYWORD, "snap_angle"},
    {K::ANGLE_90_KEYWORD, "ninety_degree"},
    {K::ANGLE_45_KEYWORD, "fortyfive_degree"},
    {K::ANGLE_ANY_KEYWORD, "none"},
    {K::CLEARANCE_CLASS_KEYWORD, "clearance_class", {}, NAME},

    {K::RECTANGLE_KEYWORD, "rect", {}, LAYER},
    {K::CIRCLE_KEYWORD, "circle", {}, LAYER},
    {K::POLYGON_KEYWORD, "polygon", "poly", LAYER},
    {K::PATH_KEYWORD, "path", {}, LAYER},
    {K::POLYGON_PATH_KEYWORD, "polyline_path", {}, LAYER},
    {K::WINDOW_KEYWORD, "window"},

    {K::FANOUT_KEYWORD, "fanout"},
    {K::AUTOROUTE_KEYWORD, "autoroute"},
    {K::OPTIMIZE_KEYWORD, "optimize"},
    {K::VIAS_ALLOWED_KEYWORD, "vias_allowed"},
    {K::VIA_COST_KEYWORD, "via_cost"},
    {K::SECOND_VIA_COST_KEYWORD, "plane_via_cost"},
    {K::START_RIPUP_COST_KEYWORD, "start_ripup_cost"},
    {K::START_PASS_KEYWORD, "start_pass"},
    {K::LAYER_SETTINGS_KEYWORD, "layer_rule", {}, NAME},
    {K::ACTIVE_KEYWORD, "active"},
    {K::PREFERRED_DIRECTION_KEYWORD, "preferred_direction"},
    {K::VERTICAL_KEYWORD, "vertical"},
    {K::HORIZONTAL_KEYWORD, "horizontal"},
    {K::PREFERRED_COST_KEYWORD, "preferred_cost"},
    {K::AGAINST_COST_KEYWORD, "against_cost"},

    // No switch after lock_type: its value must come back as the keyword.
    {K::PLACE_LOCK_KEYWORD, "lock_type"},
    {K::PLACE_LOCK_VALUE_KEYWORD, "position"},
    {K::PLACE_KEYWORD, "place", {}, NAME},
    {K::BACK_KEYWORD, "back"},
    {K::FRONT_KEYWORD, "front"},
    {K::PIN_KEYWORD, "pin"},
    {K::PACKAGE_KEYWORD, "image", {}, NAME},
    {K::OUTLINE_KEYWORD, "outline"},
    {K::ROTATE_KEYWORD, "rotate"},
    {K::PACKAGE_SIDE_KEYWORD, "side"},
    {K::PADSTACK_KEYWORD, "padstack", {}, NAME},
    {K::PAD_SHAPE_KEYWORD, "shape"},
    {K::LAYERS_FIXED_KEYWORD, "absolute"},
    {K::ATTACH_KEYWORD, "attach"},
    {K::NET_ENTRY_KEYWORD, "net", {}, NAME},
    {K::SUBNET_PINS_KEYWORD, "subnets"},
    {K::ORDERED_PINS_KEYWORD, "order"},
    {K::NET_PINS_KEYWORD, "pins"},
    {K::NET_CLASS_PAIR_KEYWORD, "class_class"},
    {K::VIA_RULE_KEYWORD, "via_rule"},
    {K::NET_CLASS_KEYWORD, "class", {}, NAME},
    {K::NET_CLASS_OPTIONS_KEYWORD, "circuit"},
    {K::CLASS_NAMES_KEYWORD, "classes"},
    {K::LENGTH_LIMITS_KEYWORD, "length"},
    {K::ROUTING_FLAG_KEYWORD, "pull_tight"},
    {K::USABLE_LAYERS_KEYWORD, "use_layer", {}, NAME},
    {K::CLASS_VIAS_KEYWORD, "use_via", {}, NAME},
    {K::SWAP_GROUP_COMPONENTS_KEYWORD, "logical_part_mapping", {}, NAME},
    {K::PIN_SWAP_GROUP_KEYWORD, "logical_part", {}, NAME},

    {K::WIRE_KEYWORD, "wire", {}, NAME},
    {K::LOCK_SYSTEM_KEYWORD, "fix"},
    // Real files mark ordinary routed wires with "route".
    {K::LOCK_NONE_KEYWORD, "route", "normal"},
    {K::LOCK_PUSH_KEYWORD, "shove_fixed"},
    {K::CLEARANCE_KEYWORD, "clearance"},
    {K::WIDTH_KEYWORD, "width"},
    {K::RULES_FILE_KEYWORD, "rules"},
    {K::RESULT_FILE_KEYWORD, "session"},
    {K::DESIGN_REFERENCE_KEYWORD, "base_design"},
    {K::PIN_SWAP_SCOPE_KEYWORD, "was_is"},
    {K::ROUTES_SCOPE_KEYWORD, "routes"},
    {K::LIBRARY_ADDITIONS_KEYWORD, "library_out"},
    {K::NETWORK_SCOPE_KEYWORD, "network_out"},
}};

// Keyword::get uses the id as an index, so a row in the wrong place would return another keyword.
// If "on" and "off" changed places, index 2 would hold id 3 and the check would fail. A missing
// row does not compile either, as Keyword has no default constructor.
constexpr bool tableInIdOrder() {
    for (std::size_t i = 0; i < TABLE.size(); ++i) {
        if (static_cast<std::size_t>(TABLE[i].id()) != i) return false;
    }
    return true;
}
// A new keyword needs an enumerator and a row at the same position; this stops the build when the
// two disagree.
static_assert(tableInIdOrder(), "keyword table out of KeywordId order");

// Open addressing over every spelling; built once, read by every scanner.
class KeywordIndex {
public:
    // Enters each spelling once, so a keyword with an alias takes two slots: "polygon" and "poly"
    // both lead to the same Keyword object.
    KeywordIndex() {
        slots_.fill(nullptr);
        for (const Keyword& keyword : TABLE) {
            // The brackets keep their table rows for get, but find must not return them as words.
            if (keyword.id() == KeywordId::OPEN_SCOPE || keyword.id() == KeywordId::CLOSE_SCOPE) continue;
            insert(keyword.name(), keyword);
            if (!keyword.alias().empty()) insert(keyword.alias(), keyword);
        }
    }

    // Starts at the slot the hash gives and walks on until the text matches or a free slot shows
    // that it was never entered. The comparison is exact, so "PCB" does not find "pcb". If two
    // rows shared a spelling, the earlier row would win, since it was inserted first.
    const Keyword* find(std::string_view text) const {
        // Text longer than the longest spelling cannot match, so long names are turned away before
        // any hashing.
        if (text.empty() || text.size() > maxLength_) return nullptr;
        // The loop has no other bound than a free slot. It ends because the table is far from
        // full: about 110 spellings in 512 slots.
        for (std::size_t slot = hash(text) & MASK;; slot = (slot + 1) & MASK) {
            const Entry* entry = slots_[slot];
            if (!entry) return nullptr;
            // Equal lengths are required first, so memcmp stays inside both texts and "pin" does
            // not match "pins".
            if (entry->text.size() == text.size() &&
                std::memcmp(entry->text.data(), text.data(), text.size()) == 0) {
                return entry->keyword;
            }
        }
    }

private:
    struct Entry {
        // A view of a string literal in TABLE, which lives as long as the program, so nothing is
        // copied.
        std::string_view text;
        const Keyword* keyword;
    };
    // Must be a power of two for MASK to work, and larger than the number of spellings, or find
    // and insert could loop forever.
    static constexpr std::size_t SIZE = 512;
    // Wraps a probe round to the start: after slot 511, (511 + 1) & 511 gives slot 0.
    static constexpr std::size_t MASK = SIZE - 1;

    // The 32-bit product wraps by design. MASK keeps only the low nine bits, so the last step
    // folds higher bits into them. Taking the characters as unsigned gives the same hash whether
    // plain char is signed or not.
    static std::size_t hash(std::string_view text) {
        std::uint32_t h = 2166136261u;
        for (unsigned char c : text) h = (h ^ c) * 16777619u;
        return h ^ (h >> 15);
    }

    // Uses the same hash and the same step as find; a change to one must be made in the other, or
    // entered words would no longer be found.
    void insert(std::string_view text, const Keyword& keyword) {
        Entry& entry = entries_[count_++];
        entry = {text, &keyword};
        if (text.size() > maxLength_) maxLength_ = text.size();
        std::size_t slot = hash(text) & MASK;
        while (slots_[slot]) slot = (slot + 1) & MASK;
        // The slot points into entries_, a fixed array whose elements do not move. A copied index
        // would still point into the original, so the object is used by reference only.
        slots_[slot] = &entry;
    }

    // Room for a name and an alias for every keyword, so count_ cannot run past the end.
    std::array<Entry, 2 * KEYWORD_COUNT> entries_{};
    std::array<const Entry*, SIZE> slots_{};
    std::size_t count_ = 0;
    // Grows with each insert; at present "logical_part_mapping" sets it to 20.
    std::size_t maxLength_ = 0;
};

// Built at the first call. The language makes this initialization safe when several threads arrive
// together, and afterwards the index is only read.
const KeywordIndex& index() {
    static const KeywordIndex instance;
    return instance;
}

} // namespace

// There is no range check: the id must be one of the enumerators.
const Keyword& Keyword::get(KeywordId id) { return TABLE[static_cast<std::size_t>(id)]; }

const Keyword* Keyword::find(std::string_view text) { return index().find(text); }

// A view of the constant table in id order, brackets included; an alias does not add an entry.
std::span<const Keyword> Keyword::all() { return TABLE; }

// To be called once the keyword itself has been taken from the input. The result is the reader's
// own, and false ends the whole read.
bool Keyword::readScope(ReadContext& context) const {
    // A keyword without a reader, such as "boundary", has its scope skipped here, before any
    // nesting is counted.
    if (!reader_) return ScopeReaderKeyword::skipScope(context.tokens);
    // A named local, so that it spans the call of the reader below; a temporary would be gone
    // before the nested scopes are read.
    ReadContext::NestedScope nested(context, *this);
    // The nesting limit is reached: the reader is not called, and the failure goes up through the
    // enclosing scopes.
    if (!nested.entered()) return false;
    return reader_(*this, context);
}

} // namespace marrowick::designfile
