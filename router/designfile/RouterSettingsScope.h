#pragma once

#include "router/board/RoutingJobSettings.h"

#include <optional>

namespace marrowick::geometry {
class IdentifierWriter;
class ScopedTextWriter;
} // namespace marrowick::geometry

namespace marrowick::board {
class LayerStructure;
}

namespace marrowick::designfile {

class FileLayerStructure;
class TokenSource;

// The router settings entry of the structure scope and of the rule set
// file: which stages of the automatic router run, via and rip-up costs, the
// start pass, and per layer whether it is used, its preferred direction and
// its two trace costs.
class RouterSettingsScope {
public:
    // After the keyword, up to the entry's closing bracket. The settings have
    // one slot per layer of the table (none without a table). None, after a
    // message, at the end of the input, at a layer the table does not hold or
    // at a bad direction; the rest of the entry is then skipped.
    static std::optional<board::RoutingJobSettings> read(const FileLayerStructure* layers, TokenSource& tokens);
    // One layer entry after its keyword; false (after a message, the rest of
    // the layer entry consumed) at a layer the table does not hold or a bad
    // direction.
    static bool readLayerSettings(board::RoutingJobSettings& settings, const FileLayerStructure* layers,
                                  TokenSource& tokens);
    // A phase value: an integer, -1 for off, 0 for anything else; the rest
    // of the entry is skipped.
    static int readIntegerOrOff(TokenSource& tokens);

    // Phases as on or off, the costs and the start pass, then one layer entry
    // per board layer. Costs are written to single precision.
    static void write(const geometry::IdentifierWriter& identifiers, const board::LayerStructure& layers,
                      const board::RoutingJobSettings& settings, geometry::ScopedTextWriter& writer);
};

} // namespace marrowick::designfile
