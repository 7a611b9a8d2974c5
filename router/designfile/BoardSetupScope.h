#pragma once

#include "router/board/AngleRule.h"
#include "router/designfile/ItemLockLevel.h"
#include "router/designfile/KeepoutKind.h"
#include "router/designfile/Rule.h"
#include "router/designfile/StructureData.h"
#include "router/designfile/records/FileCoordinateMap.h"
#include "router/geometry/ShapeFwd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {
class RuleBook;
}

namespace marrowick::geometry {
class ScopedTextWriter;
}

namespace marrowick::designfile {

class DesignBuildContext;
struct WriteContext;
class TokenSource;
class Keyword;
class ReadContext;

// The board box is the outline's box grown by this margin when the board is
// read; the writer gives back the outline's box, so that reading the file
// again makes the same board box.
inline constexpr double BOARD_BOX_MARGIN = 1000.0;

// The structure scope: the layers, outline, rules, keepouts, planes, via
// names, angle rule and router settings of the board. Reading collects them
// in a StructureData record; the board is made from the records after the
// whole file is read: the first structure scope creates it, every one adds
// its keepouts.
class BoardSetupScope {
public:
    // The clearance classes made for the item kinds when a rule names a
    // surface-mount pad class, and the names with a fixed meaning.
    static constexpr std::string_view VIA_CLASS = "via";
    static constexpr std::string_view PIN_CLASS = "pin";
    static constexpr std::string_view SMD_CLASS = "smd";
    static constexpr std::string_view AREA_CLASS = "area";
    // A type of this name sets every class pair.
    static constexpr std::string_view ALL_CLASSES_TYPE = "all";
    // Types with this prefix or suffix ask for the four standard classes.
    static constexpr std::string_view STANDARD_PREFIX = "smd_";
    static constexpr std::string_view STANDARD_SUFFIX = "_smd";
    // Bounds that keep a hostile file from making the board grow faster
    // than the file: keepouts on the signal layers and cut-outs are made
    // once per layer, the clearance table holds classes x classes x layers
    // values and is copied whenever a class is added.
    static constexpr int MAX_LAYERS = 256;
    static constexpr int MAX_CLEARANCE_CLASSES = 512;
    static constexpr std::int64_t MAX_CLEARANCE_VALUES = std::int64_t{1} << 20;

    // Keeps the holes of planes from a host that writes them wrongly.
    static bool suppressesPlaneHoles(const std::optional<std::string>& hostName);

    // After the keyword, up to the scope's closing bracket; false at the end
    // of the input or at a malformed layer entry.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // The snap angle entry after its keyword, up to its closing bracket:
    // none (after a message) for a value that is no angle rule;
    // endOfInput is set when the input ends inside the entry.
    static std::optional<board::AngleRule> readAngleRule(TokenSource& tokens, bool& endOfInput);
    // The snap angle entry on a new line.
    static void writeAngleRule(board::AngleRule rule, geometry::ScopedTextWriter& writer);

    // The board from the first structure scope (layers, scale, outline and
    // cut-outs, rule book, design context); false when it cannot be made, or
    // when a keepout or plane of any structure scope fails the read (they
    // are planned first, so that a failed read makes no board).
    static bool createBoard(const StructureData& data, DesignBuildContext& context);
    // The keepouts of every structure scope, the planes and the planes of
    // power layers, as items to make; false when one fails the read.
    static bool planItems(DesignBuildContext& context);
    // After the board exists: the placement flag, the planned items, the
    // manual trace widths and the router settings.
    static bool finishBoard(DesignBuildContext& context);

    // Removes from the list every shape that lies inside another one and
    // gives them back: the holes of the board.
    static std::vector<geometry::PolygonalShapePtr> separateCutouts(std::vector<geometry::PolygonalShapePtr>& outlines);
    static void applyStructureRules(const StructureData& data, board::RuleBook& rules, DesignBuildContext& context);
    // On one layer, or on all for layer -1. Messages name the source.
    static void applyClearanceRule(std::string_view quote, board::RuleBook& rules, const FileCoordinateMap& map,
                                   int layer, const ClearanceRule& rule, std::string_view sourceName);
    // The index of the new class; -1 when the table would grow beyond
    // MAX_CLEARANCE_CLASSES or MAX_CLEARANCE_VALUES.
    static int createClearanceClass(std::string_view name, board::RuleBook& rules);
    static bool needsStandardClasses(std::span<const std::string> types);
    static void createStandardClasses(board::RuleBook& rules);

    // The keepout on its layers, or on every signal layer; false (after a
    // message) for a keepout on all layers. Areas that are no areas are left
    // out with a message.
    static bool insertKeepout(ItemLockLevel lock, KeepoutKind kind, DesignBuildContext& context,
                              const NamedShape& area);
    static void insertKeepoutOnLayer(ItemLockLevel lock, KeepoutKind kind, const NamedShape& source, int layer,
                                     const geometry::AreaPtr& area, DesignBuildContext& context);
    static bool insertPlane(const PlaneRecord& plane, DesignBuildContext& context);
    static void addPowerLayerPlanes(const StructureData& data, DesignBuildContext& context);

    // The whole scope from the board. False (the writer's error set) when the
    // board has no outline: such a file could not be read again.
    static bool write(WriteContext& context);
};

} // namespace marrowick::designfile
