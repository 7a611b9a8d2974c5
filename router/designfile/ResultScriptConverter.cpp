/*
 * Turns a routing result into layout commands in one pass over its tokens, with the board
 * supplying layers, padstacks and pin exchanges. The static entry sets up the scanner; convertFile
 * writes the header commands and hands placement and routes scopes to their readers, which descend
 * to components or to the vias and wires of a net. Commands are streamed as entries are read, so
 * they follow the input's order and a failed conversion can leave partial text. Lengths from the
 * result are divided by the resolution, whereas board lengths are multiplied by the file units per
 * board unit.
 */
#include "router/designfile/ResultScriptConverter.h"

#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/ComponentScope.h"
#include "router/designfile/DesignScanError.h"
#include "router/designfile/DesignScanner.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/records/Padstack.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Circle.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>

namespace marrowick::designfile {

namespace {

// The opening and closing lines and the fixed commands of the text.
constexpr std::string_view CMD_UNIT = "UNIT ";
constexpr std::string_view CMD_LAYER_DEFINE = "DEFINE_LAYER ";
// Holds one finished command and the start of a second, which convertFile completes with the
// corner list of the board box.
constexpr std::string_view CMD_SETUP = "SET CHECKS OFF;\nBOARD_AREA ";
constexpr std::string_view CMD_PLACE = "PLACE ";
constexpr std::string_view CMD_PLACE_AS = " AS ";
constexpr std::string_view CMD_PLACE_AT = " AT ";
constexpr std::string_view CMD_SELECT_LAYER = "SELECT_LAYER ";
constexpr std::string_view CMD_PIN_SWAP = "PINSWAP ";
constexpr std::string_view CMD_VIA_STYLE = "VIA_STYLE ";
constexpr std::string_view CMD_VIA = "VIA ";
constexpr std::string_view CMD_WIRE = "WIRE ";
constexpr std::string_view CMD_EPILOGUE = "END";
constexpr std::string_view SHAPE_ROUND = "round";
constexpr std::string_view SHAPE_OCTAGON = "octagon";
constexpr std::string_view SHAPE_SQUARE = "square";
constexpr std::string_view LAYER_SPAN_SEPARATOR = "-";

} // namespace

// Doubles a quote inside the name so that it does not end the quoted text early: O'Neil becomes
// 'O''Neil'. An empty name gives two quotes.
std::string ResultScriptConverter::quoted(std::string_view name) {
    std::string text = "'";
    for (char c : name) {
        if (c == '\'') text += '\'';
        text += c;
    }
    text += '\'';
    return text;
}

// False without an output, without an input, after a scan error, or when the stream has failed by
// the end. Text already written is not taken back, so the caller must not use the output after
// false.
bool ResultScriptConverter::convert(std::istream* input, std::ostream* output, const board::RouterBoard& board,
                                    std::string sourceName) {
    if (!output) return false;
    if (!input) {
        geometry::Diagnostics::line(sourceName + ": no routing result to convert");
        return false;
    }
    bool ok = false;
    try {
        DesignScanner scanner(*input, std::move(sourceName));
        ResultScriptConverter converter(scanner, *output, board);
        ok = converter.convertFile();
    } catch (const DesignScanError& error) {
        geometry::Diagnostics::line(error.what());
        ok = false;
    }
    // Flushed before the test because a write error may show only when buffered text leaves the
    // stream. This runs after a failed conversion as well.
    output->flush();
    if (!*output) {
        geometry::Diagnostics::line("the command text could not be written");
        return false;
    }
    return ok;
}

// The resolution is a divisor for every length read from the result, so a value of zero or less is
// replaced by 1. The layer table comes from the board, which lets wire paths look up their layers
// there.
ResultScriptConverter::ResultScriptConverter(TokenSource& tokens, std::ostream& out, const board::RouterBoard& board)
    : tokens_(tokens), out_(out), board_(board), layers_(FileLayerStructure::fromBoard(board.layers())),
      unit_(board.designContext().unit()),
      resolution_(board.designContext().resolution() > 0 ? board.designContext().resolution() : 1.0),
      fileUnitsPerBoardUnit_(1.0 / board.designContext().coordinateMap().scale) {}

void ResultScriptConverter::writeReal(double value) { out_ << NumberText::real(value).view(); }

void ResultScriptConverter::writePoint(double x, double y) {
    writeReal(x);
    out_ << ' ';
    writeReal(y);
}

// Gives the part of the layer name before the first separator, or the whole name when it has none.
// An index outside the board's layers yields the unknown-layer text instead of an invalid lookup.
std::string ResultScriptConverter::layerText(int layerIndex) const {
    if (layerIndex < 0 || layerIndex >= board_.layerCount()) return std::string(UNKNOWN_LAYER);
    const std::string& name = board_.layers().layer(layerIndex).name;
    return name.substr(0, name.find(LAYER_SEPARATOR));
}

bool ResultScriptConverter::convertFile() {
    const Token open = tokens_.nextToken();
    if (!open.isOpen()) {
        tokens_.report("'(' expected at the start of a routing result, found " + open.describe());
        return false;
    }
    const Token keyword = tokens_.nextToken();
    if (!keyword.is(KeywordId::RESULT_FILE_KEYWORD)) {
        tokens_.report(std::string("'") + std::string(Keyword::get(KeywordId::RESULT_FILE_KEYWORD).name()) +
                       "' expected at the start of a routing result, found " + keyword.describe());
        return false;
    }
    // Has to come directly before the fetch, because it applies to the token scanned next. The
    // name itself is only checked for presence and does not reach the output.
    tokens_.setLexicalState(LexicalState::NAME_NEXT);
    const Token name = tokens_.nextToken();
    if (name.isEnd() || name.isOpen() || name.isClose()) {
        tokens_.report("the name of the routing result expected, found " + name.describe());
        return false;
    }

    out_ << CMD_UNIT << board::nameText(unit_) << COMMAND_END;
    for (int layer = 0; layer < board_.layerCount(); ++layer)
        out_ << CMD_LAYER_DEFINE << quoted(layerText(layer)) << COMMAND_END;
    const geometry::AxisBox& box = board_.getBoardBox();
    // Board area corners go out in single precision, unlike the other coordinates, which pass
    // through writeReal.
    const auto single = [&](double boardValue) {
        out_ << NumberText::singlePrecision(static_cast<float>(boardValue * fileUnitsPerBoardUnit_)).view();
    };
    out_ << CMD_SETUP << POINT_LIST_OPEN;
    // The area is one board unit larger than the board box on each side. With a box from 0 0 to
    // 1000 500 and 0.1 file units per board unit, the corners are -0.1 -0.1 and 100.1 50.1.
    single(static_cast<double>(box.lowerLeft().x) - 1.0);
    out_ << ' ';
    single(static_cast<double>(box.lowerLeft().y) - 1.0);
    out_ << POINT_SEPARATOR;
    single(static_cast<double>(box.upperRight().x) + 1.0);
    out_ << ' ';
    single(static_cast<double>(box.upperRight().y) + 1.0);
    out_ << POINT_LIST_CLOSE << COMMAND_END;

    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) return true;
        if (token.isClose()) {
            out_ << CMD_EPILOGUE << COMMAND_END;
            return true;
        }
        // Loose tokens between entries are passed over; only an opening bracket starts something
        // to read.
        if (!token.isOpen()) continue;
        const Token scope = tokens_.nextToken();
        if (scope.is(KeywordId::PLACEMENT_KEYWORD)) {
            if (!readPlacement()) return false;
        } else if (scope.is(KeywordId::ROUTES_SCOPE_KEYWORD)) {
            if (!readRoutes()) return false;
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, scope)) {
            return true;
        }
    }
}

// Writes the placements as they are read and the pin swaps after the closing bracket, so that
// every PLACE command of this scope precedes the swaps that refer to pin positions.
bool ResultScriptConverter::readPlacement() {
    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) {
            tokens_.report("the routing result ends inside the placement scope");
            return false;
        }
        if (token.isClose()) break;
        if (!token.isOpen()) continue;
        const Token scope = tokens_.nextToken();
        if (scope.is(KeywordId::COMPONENT_KEYWORD)) {
            if (!readComponents()) return false;
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, scope)) {
            tokens_.report("the routing result ends inside the placement scope");
            return false;
        }
    }
    // Only components with exchanged pins, found in one pass over the pins.
    std::set<int> exchanged;
    // A pin that was not exchanged names itself as its swap partner. The set keeps each component
    // once, in ascending number, however many of its pins were exchanged.
    for (const board::ComponentPinPtr& pin : board_.allPins())
        if (pin->swapPartnerKey() != pin->key()) exchanged.insert(pin->getComponentNo());
    for (int no : exchanged)
        if (!swapPinsOfComponent(no)) return false;
    return true;
}

bool ResultScriptConverter::readComponents() {
    const std::optional<ComponentPlacementList> list = ComponentScope::readComponentList(tokens_);
    if (!list) return false;
    for (const ComponentPlacement& placement : list->placements) {
        // An unplaced component has no position to write, so it gets no command, and this is not
        // an error.
        if (!placement.coordinates) continue;
        // Rounds to whole degrees with halves going up: 89.5 gives 90 and -90.5 gives -90. The
        // clamp keeps the cast within the integer's range, and an infinite or undefined rotation
        // becomes 0.
        const double turn = std::floor(placement.rotation + 0.5);
        const std::int64_t degrees = std::isfinite(turn) ? static_cast<std::int64_t>(std::clamp(turn, -1e15, 1e15)) : 0;
        out_ << CMD_PLACE << (placement.onFront ? "R" : "MR") << NumberText::integer(degrees).view() << ' '
             << quoted(placement.name) << CMD_PLACE_AS << quoted(placement.name) << CMD_PLACE_AT << POINT_LIST_OPEN;
        writePoint((*placement.coordinates)[0] / resolution_, (*placement.coordinates)[1] / resolution_);
        out_ << POINT_LIST_CLOSE << COMMAND_END;
    }
    return true;
}

// Expresses the component's pin exchanges as a sequence of two-pin swaps. For pins A, B, C wanting
// the roles B, C, A, the first step swaps A with B and leaves the roles B, A, C; the second swaps
// B with C and leaves B, C, A, so two commands settle the ring.
bool ResultScriptConverter::swapPinsOfComponent(int componentNo) {
    const std::vector<board::ComponentPinPtr> pins = board_.pinsOfComponent(componentNo);
    if (std::all_of(pins.begin(), pins.end(),
                    [](const board::ComponentPinPtr& pin) { return pin->swapPartnerKey() == pin->key(); }))
        return true;
    // Each record's current pin is the pin whose role it plays after the
    // swaps written so far. A record takes its role from the later record
    // that holds it now, so that exchanges around a ring of three or more
    // pins come out as a chain of swaps too.
    std::vector<board::ComponentPinPtr> current = pins;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        const board::PinKey wanted = pins[i]->swapPartnerKey();
        // An earlier swap may already have settled this record: in a plain exchange of two pins,
        // the first step puts both right and the second record writes nothing.
        if (wanted == current[i]->key()) continue;
        std::size_t partner = pins.size();
        // Searches only behind i, because the records before it are settled and must not be
        // disturbed. With four pins and i = 1, j takes the values 3 and 2.
        for (std::size_t j = pins.size(); j-- > i + 1;) {
            if (current[j]->key() == wanted) {
                partner = j;
                break;
            }
        }
        // Reached when no later record holds the wanted role, for example when two pins name the
        // same partner or the partner belongs to another component. Swaps written before this
        // point stay in the output, and the false result ends the conversion.
        if (partner == pins.size()) {
            const board::ComponentPtr component = board_.components().get(componentNo);
            geometry::Diagnostics::line("the exchanged pins of component " +
                                        (component ? component->name() : std::to_string(componentNo)) +
                                        " do not pair up: no pin-swap command for them");
            return false;
        }
        // The command names the fixed pin positions, not the roles in current; only the roles move
        // when the two entries are exchanged below.
        writePinSwap(*pins[i], *pins[partner]);
        std::swap(current[i], current[partner]);
    }
    return true;
}

void ResultScriptConverter::writePinSwap(const board::ComponentPin& a, const board::ComponentPin& b) {
    // Of the two pins' first layers the one with the higher index is selected: first layers 0 and
    // 3 select layer 3.
    out_ << CMD_SELECT_LAYER << quoted(layerText(std::max(a.firstLayer(), b.firstLayer()))) << COMMAND_END;
    const geometry::IntegerPoint pa = a.getCentre();
    const geometry::IntegerPoint pb = b.getCentre();
    out_ << CMD_PIN_SWAP << POINT_LIST_OPEN;
    // Pin centres are in board units, so they are scaled here rather than divided by the
    // resolution.
    writePoint(pa.x * fileUnitsPerBoardUnit_, pa.y * fileUnitsPerBoardUnit_);
    out_ << POINT_SEPARATOR;
    writePoint(pb.x * fileUnitsPerBoardUnit_, pb.y * fileUnitsPerBoardUnit_);
    out_ << POINT_LIST_CLOSE << COMMAND_END;
}

// Expects the scope's keyword to have been read and consumes tokens through its closing bracket,
// as readNetwork and readNet do one level further down. An input that ends before that bracket is
// an error.
bool ResultScriptConverter::readRoutes() {
    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) {
            tokens_.report("the routing result ends inside the routes scope");
            return false;
        }
        if (token.isClose()) return true;
        if (!token.isOpen()) continue;
        const Token scope = tokens_.nextToken();
        if (scope.is(KeywordId::NETWORK_SCOPE_KEYWORD)) {
            if (!readNetwork()) return false;
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, scope)) {
            tokens_.report("the routing result ends inside the routes scope");
            return false;
        }
    }
}

bool ResultScriptConverter::readNetwork() {
    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) {
            tokens_.report("the routing result ends inside the network scope");
            return false;
        }
        if (token.isClose()) return true;
        if (!token.isOpen()) continue;
        const Token scope = tokens_.nextToken();
        if (scope.is(KeywordId::NET_ENTRY_KEYWORD)) {
            if (!readNet()) return false;
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, scope)) {
            tokens_.report("the routing result ends inside the network scope");
            return false;
        }
    }
}

bool ResultScriptConverter::readNet() {
    const Token nameToken = tokens_.nextToken();
    if (!nameToken.isName()) {
        tokens_.report("a net name expected, found " + nameToken.describe());
        return false;
    }
    // Copied now because the token's text does not outlast the next fetch, while the name is
    // needed for every via, wire and message of this net.
    const std::string netName = nameToken.nameString();
    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) {
            tokens_.report("the routing result ends inside net " + netName);
            return false;
        }
        if (token.isClose()) return true;
        if (!token.isOpen()) continue;
        const Token entry = tokens_.nextToken();
        if (entry.is(KeywordId::VIA_KEYWORD)) {
            if (!convertVia(netName)) return false;
        } else if (entry.is(KeywordId::WIRE_KEYWORD)) {
            if (!convertWire(netName)) return false;
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, entry)) {
            tokens_.report("the routing result ends inside net " + netName);
            return false;
        }
    }
}

// Reads the whole via entry before judging it, so that a via left out for bad values or an unknown
// padstack leaves the tokens at the next entry. Such a via still returns true and the net goes on;
// only an input that ends inside the entry fails.
bool ResultScriptConverter::convertVia(const std::string& netName) {
    const Token padstackName = tokens_.nextToken();
    // The name's text lasts only until the next token.
    const std::string name = padstackName.nameString();
    const Token x = tokens_.nextToken();
    const Token y = tokens_.nextToken();
    // When y is not a number it may already be the closing bracket, so it is taken as the last
    // token instead of reading past it.
    const Token last = y.isNumber() ? tokens_.nextToken() : y;
    if (!last.isClose() && !ScopeReaderKeyword::skipRestOfEntry(tokens_, last)) {
        tokens_.report("the routing result ends inside a via of net " + netName);
        return false;
    }
    if (!padstackName.isName() || !x.isNumber() || !y.isNumber()) {
        tokens_.report("a via of net " + netName + " needs a padstack name and two numbers: left out");
        return true;
    }
    const auto& padstacks = board_.library().padstacks();
    const PadstackPtr padstack = padstacks ? padstacks->find(name) : nullptr;
    // Only the padstack's first layer decides the shape and size written for the via, even when it
    // spans several layers.
    const geometry::ConvexOutlinePtr shape = padstack ? padstack->shape(padstack->firstLayer()) : nullptr;
    if (!shape) {
        tokens_.report("via padstack " + name + " is not in the library: the via is left out");
        return true;
    }
    const geometry::AxisBox bounds = shape->boundingBox();
    // The command takes a single size, so the longer side of the bounding box is used: 600 by 400
    // board units at 0.1 file units each gives 60.
    const double size = std::max(bounds.width(), bounds.height()) * fileUnitsPerBoardUnit_;
    std::string_view kind = SHAPE_SQUARE;
    if (dynamic_cast<const geometry::Circle*>(shape.get())) kind = SHAPE_ROUND;
    else if (dynamic_cast<const geometry::OctagonBox*>(shape.get())) kind = SHAPE_OCTAGON;

    // The style is the second part of the padstack name.
    const std::string& fullName = padstack->name();
    std::string style(DEFAULT_VIA_STYLE);
    // A name of the parts A, B and C joined by the separator gives B. With only one separator the
    // style is everything after it, since substr stops at the end of the name; with none the
    // default style remains.
    if (const std::size_t first = fullName.find(VIA_STYLE_SEPARATOR); first != std::string::npos) {
        const std::size_t start = first + VIA_STYLE_SEPARATOR.size();
        style = fullName.substr(start, fullName.find(VIA_STYLE_SEPARATOR, start) - start);
    }
    // Written ahead of each via because the VIA command itself carries no style.
    out_ << CMD_VIA_STYLE << quoted(style) << COMMAND_END;
    out_ << CMD_VIA << quoted(netName) << ' ';
    writeReal(size);
    out_ << ' ' << kind << ' ' << quoted(layerText(padstack->firstLayer()) + std::string(LAYER_SPAN_SEPARATOR) +
                                          layerText(padstack->lastLayer()))
         << ' ' << POINT_LIST_OPEN;
    writePoint(x.numberValue() / resolution_, y.numberValue() / resolution_);
    out_ << POINT_LIST_CLOSE << COMMAND_END;
    return true;
}

// Reads to the end of the wire entry first and writes afterwards, so a wire without a usable path
// produces a message and no partial command.
bool ResultScriptConverter::convertWire(const std::string& netName) {
    std::shared_ptr<const FilePath> path;
    for (;;) {
        const Token token = tokens_.nextToken();
        if (token.isEnd()) {
            tokens_.report("the routing result ends inside a wire of net " + netName);
            return false;
        }
        if (token.isClose()) break;
        if (!token.isOpen()) continue;
        const Token entry = tokens_.nextToken();
        if (entry.is(KeywordId::PATH_KEYWORD)) {
            FileShapePtr shape = FilePath::read(&layers_, tokens_);
            // The first path wins. Later ones are still read, which moves the tokens past them,
            // but their shapes are dropped. A failed read leaves the path empty, so a later one
            // can fill it.
            if (!path) path = std::dynamic_pointer_cast<const FilePath>(std::move(shape));
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens_, entry)) {
            tokens_.report("the routing result ends inside a wire of net " + netName);
            return false;
        }
    }
    if (!path) {
        tokens_.report("a wire of net " + netName + " without a path: left out");
        return true;
    }
    out_ << CMD_SELECT_LAYER << quoted(layerText(path->layer().index)) << COMMAND_END;
    out_ << CMD_WIRE << quoted(netName) << ' ';
    writeReal(path->width() / resolution_);
    out_ << ' ' << POINT_LIST_OPEN;
    const std::vector<double>& coordinates = path->coordinates();
    // Coordinates are x and y in turn, and the bound drops an odd value at the end: five values
    // give two points. The test i + 1 < size also copes with an empty list, where size - 1 would
    // wrap around.
    for (std::size_t i = 0; i + 1 < coordinates.size(); i += 2) {
        if (i > 0) out_ << POINT_SEPARATOR;
        writePoint(coordinates[i] / resolution_, coordinates[i + 1] / resolution_);
    }
    out_ << POINT_LIST_CLOSE << COMMAND_END;
    return true;
}

} // namespace marrowick::designfile
