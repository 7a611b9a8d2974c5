#pragma once

#include "router/board/LengthUnit.h"
#include "router/designfile/FileLayerStructure.h"

#include <iosfwd>
#include <string>
#include <string_view>

namespace marrowick::board {
class ComponentPin;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::designfile {

class TokenSource;

// Turns a routing result file into a command text, one command per line,
// that another design program runs to apply the router's work: placement,
// pin exchanges, vias and wires. What the result file does not hold (layer
// names, padstacks, the board box, exchanged pins) comes from the board in
// memory. Lives for one conversion.
class ResultScriptConverter {
public:
    // Texts of the command language.
    static constexpr std::string_view COMMAND_END = ";\n";
    static constexpr std::string_view POINT_LIST_OPEN = "(";
    static constexpr std::string_view POINT_SEPARATOR = ") (";
    static constexpr std::string_view POINT_LIST_CLOSE = ")";
    // Layer names are cut at this text; via padstack names are split at the
    // via style separator.
    static constexpr std::string_view LAYER_SEPARATOR = "#";
    static constexpr std::string_view VIA_STYLE_SEPARATOR = "_";
    static constexpr std::string_view DEFAULT_VIA_STYLE = "default";
    static constexpr std::string_view UNKNOWN_LAYER = "unknown";

    // False at once without an output stream; false after a message when
    // the result file cannot be read. What was converted stays in the output.
    static bool convert(std::istream* input, std::ostream* output, const board::RouterBoard& board,
                        std::string sourceName = "routing result");

    ResultScriptConverter(TokenSource& tokens, std::ostream& out, const board::RouterBoard& board);

    bool convertFile();
    bool readPlacement();
    bool readComponents();
    bool swapPinsOfComponent(int componentNo);
    void writePinSwap(const board::ComponentPin& a, const board::ComponentPin& b);
    bool readRoutes();
    bool readNetwork();
    bool readNet();
    bool convertVia(const std::string& netName);
    bool convertWire(const std::string& netName);
    std::string layerText(int layerIndex) const;

    // A name between single quotes, inner single quotes doubled, so that no
    // name can end a command early.
    static std::string quoted(std::string_view name);

private:
    void writePoint(double x, double y);
    void writeReal(double value);

    TokenSource& tokens_;
    std::ostream& out_;
    const board::RouterBoard& board_;
    FileLayerStructure layers_;
    board::LengthUnit unit_;
    double resolution_;
    double fileUnitsPerBoardUnit_;
};

} // namespace marrowick::designfile
