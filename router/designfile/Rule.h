#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace marrowick::geometry {
class IdentifierWriter;
class ScopedTextWriter;
} // namespace marrowick::geometry

namespace marrowick::board {
class NetClass;
}

namespace marrowick::designfile {

class TokenSource;
struct WriteContext;

// A width entry: the full trace width in file units.
struct WidthRule {
    double width = 0.0;
    friend bool operator==(const WidthRule&, const WidthRule&) = default;
};

// A clearance entry: the value in file units and the clearance class pairs
// (or the extra clearance word) it applies to; no types: the default
// clearance.
struct ClearanceRule {
    double value = 0.0;
    std::vector<std::string> types;
    // Where the entry stands, for messages while the board is built.
    long line = 0;
    friend bool operator==(const ClearanceRule&, const ClearanceRule&) = default;
};

using RuleEntry = std::variant<WidthRule, ClearanceRule>;

// Rules for the named layers.
struct LayerRuleEntry {
    std::vector<std::string> layerNames;
    std::vector<RuleEntry> rules;
};

// The rule scope, shared by the structure scope, the layer entries, the net
// classes and the rule set file: reading and writing. The scope that holds
// the rules decides what they apply to.
class Rule {
public:
    // Joins two clearance class names into one class-pair type.
    static constexpr std::string_view PAIR_SEPARATOR = "_";
    // The type of the rule book's extra clearance at pin exits.
    static constexpr std::string_view EXTRA_CLEARANCE_TYPE = "smd_to_turn_gap";

    // After the rule keyword, up to the scope's closing bracket: the width
    // and clearance entries in file order; an entry that fails is left out
    // (after its message). None at the end of the input.
    static std::optional<std::vector<RuleEntry>> readRuleScope(TokenSource& tokens);
    static std::optional<WidthRule> readWidthRule(TokenSource& tokens);
    static std::optional<ClearanceRule> readClearanceRule(TokenSource& tokens);
    // Layer names, then one or more rule scopes, up to the entry's closing
    // bracket.
    static std::optional<LayerRuleEntry> readLayerRules(TokenSource& tokens);

    // The board's rule scope for one layer: the default net class's trace
    // width, the default clearance, the extra clearance, and every class pair
    // whose clearance differs from the default.
    static void writeRules(WriteContext& context, int layer);
    // The pairs (firstClass, j) for j = firstClass .. classCount - 1 whose
    // clearance on the layer differs from defaultValue.
    static void writeClearancePairs(WriteContext& context, int layer, int firstClass, int classCount,
                                    int defaultValue);
    // The net class's width, and a layer entry for every layer whose width
    // differs from layer 0.
    static void writeNetClassRules(const board::NetClass& netClass, WriteContext& context);
    static void writeLayerNetClassRules(const board::NetClass& netClass, int layer, WriteContext& context);
    // The clearance class entry of an item.
    static void writeClearanceClass(std::string_view name, geometry::ScopedTextWriter& writer,
                                    const geometry::IdentifierWriter& identifiers);

    // A class-pair type split into its two class names; a name that starts
    // with the quote text runs to its closing quote (backslash escapes as the
    // identifier writer writes them) and may hold the separator. None when
    // the type does not split into two names.
    static std::optional<std::pair<std::string, std::string>> splitClassPair(std::string_view type,
                                                                            std::string_view quote);
};

} // namespace marrowick::designfile
