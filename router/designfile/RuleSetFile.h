#pragma once

#include "router/designfile/Rule.h"
#include "router/designfile/records/FileCoordinateMap.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {
class RouterBoard;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::designfile {

class TokenSource;
struct WriteContext;

// The rule set file: the routing rules of one design kept apart from the
// design file, so that rules changed in the router survive a new export of
// the design. Same syntax as the design file; its header names the design
// it belongs to.
class RuleSetFile {
public:
    // Appended to the design's base name.
    static constexpr std::string_view FILE_SUFFIX = ".rules";

    // Reads the rules into the board and, when given, the routing-job
    // settings. False after a message when the header does not belong to
    // the design (nothing changed) or the file ends early (what was applied
    // stays applied).
    static bool read(std::istream& input, std::string sourceName, std::string_view expectedDesignName,
                     board::RouterBoard& board, board::RoutingJobSettings* settings);
    static bool read(TokenSource& tokens, std::string_view expectedDesignName, board::RouterBoard& board,
                     board::RoutingJobSettings* settings);
    // Writes the rule set of the board; false when writing failed.
    static bool write(const board::RouterBoard& board, const board::RoutingJobSettings* settings,
                      std::ostream& output, std::string_view designName);
    static void writeBody(WriteContext& context, std::string_view designName);

    // A layer entry after its keyword: the layer name, then rule scopes for
    // that layer. False at the end of the input or a stray token.
    static bool readLayerEntry(board::RouterBoard& board, TokenSource& tokens);
    // To every layer, or to the named one (an unknown name: every layer,
    // after a message).
    static void applyRules(const std::vector<RuleEntry>& rules, board::RouterBoard& board,
                           std::optional<std::string_view> layerName, std::string_view sourceName);
};

} // namespace marrowick::designfile
