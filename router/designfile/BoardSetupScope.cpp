/*
 * Reads the scope of a design file that describes the board: outline, layers, vias, rules,
 * keepouts and planes. The main loop takes one bracketed entry after another and chooses a reader
 * by its keyword, passing over entries it does not know. What belongs to this scope gathers in a
 * local record that joins the context's list once the closing bracket is reached, while via names,
 * snap angle and router settings go straight to the context. Shapes name layers, so a table of the
 * layers read so far is built when first needed and renewed as layers follow. Much faulty content
 * is reported and left out, but an input that ends too early stops the reading.
 */
#include "router/designfile/BoardSetupScope.h"

#include "router/board/DesignContext.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileShape.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/LocationOptionScope.h"
#include "router/designfile/PlaneScope.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/RouterSettingsScope.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>
#include <cctype>

namespace marrowick::designfile {

namespace {

// The second argument is a phrase that completes the sentence, such as "a boundary" or "the via
// entry".
void reportSetupEndOfFile(ReadContext& context, std::string_view where) {
    context.report("unexpected end of file inside " + std::string(where) + ": closing bracket expected");
}

// Rest of an entry nobody reads; false at the end of the input.
bool skipEntry(ReadContext& context, const Token& keyword, std::string_view where) {
    if (ScopeReaderKeyword::skipRestOfEntry(context.tokens, keyword)) return true;
    reportSetupEndOfFile(context, where);
    return false;
}

// Holds the readers for the longer entries. Each starts after the entry's keyword has been taken
// from the input and, when it returns true, has used up the entry with its closing bracket. False
// makes readScope give up the whole scope. It keeps references to the context and the data, so
// both must outlive it.
class StructureReader {
public:
    StructureReader(ReadContext& context, StructureData& data) : context_(context), data_(data) {}

    bool readBoundary();
    bool readLayer();
    bool readViaNames();
    bool readViaOption();
    bool readAngleRule();

    // The layers read so far, for entries whose shapes name layers.
    const FileLayerStructure* layerTable() {
        // Built on first demand from the layers known by then. In a second structure scope the
        // table exists from the start, because the end of readScope has set it to the layers of
        // the first.
        if (!context_.fileLayers) context_.fileLayers = FileLayerStructure(data_.layers);
        return context_.layerTable();
    }

private:
    TokenSource& tokens() { return context_.tokens; }

    ReadContext& context_;
    StructureData& data_;
};

// Reads one boundary and files it by its layer. A shape on all layers becomes the bounding shape,
// of which the first one counts; shapes on the signal layers are collected as outlines; those on
// other layers are reported and dropped. A boundary left out still returns true, so the rest of
// the scope is read.
bool StructureReader::readBoundary() {
    // Noted before the shape is read, since the tokenizer will have moved on by the time a second
    // bounding shape is reported.
    const long line = tokens().line();
    bool closed = false;
    FileShapePtr shape = FileShape::readShape(layerTable(), tokens(), &closed);
    // The flag tells whether the shape reader has met the boundary's own closing bracket. If it
    // has, reading on here would eat into the entries that follow.
    if (!closed) {
        for (;;) {
            const Token token = tokens().nextToken();
            if (token.isClose()) break;
            if (token.isEnd()) {
                reportSetupEndOfFile(context_, "a boundary");
                return false;
            }
            if (!token.isOpen()) continue;
            const Token keyword = tokens().nextToken();
            if (keyword.is(KeywordId::CLEARANCE_CLASS_KEYWORD)) {
                if (std::optional<std::string> name = DesignTextFile::readName(tokens())) {
                    // There is one clearance class for the whole outline, so a class named in a
                    // later boundary replaces the one before.
                    data_.outlineClearanceClass = std::move(name);
                }
            } else if (!skipEntry(context_, keyword, "a boundary")) {
                return false;
            }
        }
    }
    // Tested only after the entry has been read to its end, so the next token belongs to the next
    // entry.
    if (!shape) {
        context_.report("boundary without a usable shape is left out");
        return true;
    }
    const FileLayer& layer = shape->layer();
    if (layer.isAllLayers()) {
        if (data_.boundingShape) {
            tokens().report("a second boundary on all layers is left out: the board has one bounding shape (line " +
                            std::to_string(line) + ")");
        } else {
            data_.boundingShape = std::move(shape);
        }
    } else if (layer.isSignalLayers()) {
        data_.outlines.push_back(std::move(shape));
    } else {
        tokens().report("boundary on layer '" + layer.name + "' is left out: '" +
                        std::string(Keyword::get(KeywordId::DESIGN_KEYWORD).name()) + "' or '" +
                        std::string(Keyword::get(KeywordId::LAYER_TYPE_SIGNAL_KEYWORD).name()) +
                        "' expected as its layer");
    }
    return true;
}

// Reads the name and then the bracketed entries of one layer. A layer with an unknown type is read
// through but not kept, and the result is still true. A missing name, a stray token or a rule
// scope that cannot be read returns false.
bool StructureReader::readLayer() {
    const Token nameToken = tokens().nextToken();
    if (!nameToken.isName()) {
        context_.report("layer name expected, found " + nameToken.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens(), nameToken);
        return false;
    }
    FileLayer layer;
    layer.name = nameToken.nameString();
    // Set for an unknown type. Reading goes on to the layer's closing bracket all the same, since
    // its remaining entries would otherwise be taken for entries of the enclosing scope.
    bool dropped = false;
    for (;;) {
        Token token = tokens().nextToken();
        if (token.isClose()) break;
        if (!token.isOpen()) {
            context_.report("'(' or ')' expected in layer '" + layer.name + "', found " + token.describe());
            ScopeReaderKeyword::skipRestOfEntry(tokens(), token);
            return false;
        }
        const Token keyword = tokens().nextToken();
        if (keyword.is(KeywordId::TYPE_KEYWORD)) {
            const Token value = tokens().nextToken();
            // Power is the one type that changes isSignal; signal, mixed and jumper leave it as
            // the layer was set up.
            if (value.is(KeywordId::LAYER_TYPE_POWER_KEYWORD)) {
                layer.isSignal = false;
            } else if (!value.is(KeywordId::LAYER_TYPE_SIGNAL_KEYWORD) && !value.is(KeywordId::LAYER_TYPE_MIXED_KEYWORD) &&
                       !value.is(KeywordId::LAYER_TYPE_JUMPER_KEYWORD)) {
                context_.report("unknown type " + value.describe() + " of layer '" + layer.name +
                                "': power, signal, mixed or jumper expected; the layer is left out");
                dropped = true;
                // In an empty type entry the value is the closing bracket itself. Asking for
                // another one below would use up the bracket that ends the layer.
                if (value.isClose()) continue;
                if (value.isOpen() || value.isEnd()) {
                    ScopeReaderKeyword::skipRestOfEntry(tokens(), value);
                    return false;
                }
            }
            const Token close = tokens().nextToken();
            if (!close.isClose()) {
                context_.report("closing bracket expected after the type of layer '" + layer.name + "', found " +
                                close.describe());
                ScopeReaderKeyword::skipRestOfEntry(tokens(), close);
                return false;
            }
        } else if (keyword.is(KeywordId::RULE_KEYWORD)) {
            std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens());
            if (!rules) return false;
            // Filed under the layer's name, as its index is not given until the entry is complete.
            data_.layerRules.push_back({layer.name, std::move(*rules)});
        } else if (keyword.is(KeywordId::LAYER_NAMES_KEYWORD)) {
            for (;;) {
                // Set anew before each token, so that a net whose name spells a keyword is still
                // read as a name.
                tokens().setLexicalState(LexicalState::NAME_NEXT);
                token = tokens().nextToken();
                if (token.isClose()) break;
                if (token.isName()) {
                    layer.names.push_back(token.nameString());
                    continue;
                }
                if (token.isEnd()) {
                    reportSetupEndOfFile(context_, "the nets of layer '" + layer.name + "'");
                    return false;
                }
                context_.report("net name expected in the nets of layer '" + layer.name + "', found " +
                                token.describe() + "; the entry is passed over");
                if (!ScopeReaderKeyword::skipScope(tokens())) {
                    reportSetupEndOfFile(context_, "the nets of layer '" + layer.name + "'");
                    return false;
                }
            }
        } else if (!skipEntry(context_, keyword, "a layer entry")) {
            return false;
        }
    }
    if (dropped) return true;
    // Counts only the layers that are kept. With a dropped layer between two good ones, the good
    // ones get 0 and 1, and the index matches the place in the list.
    layer.index = data_.layerCount++;
    data_.layers.push_back(std::make_shared<const FileLayer>(std::move(layer)));
    // A table that exists already would not know the new layer, so it is built again. If there is
    // none yet, layerTable() makes it when a shape asks.
    if (context_.fileLayers) context_.fileLayers = FileLayerStructure(data_.layers);
    return true;
}

// Collects the padstack names of the via entry. Names from a nested list go behind those that
// stand directly in the entry, wherever the list occurs: A, a nested list with B, then C gives A,
// C, B.
bool StructureReader::readViaNames() {
    std::vector<std::string> names;
    std::vector<std::string> spare;
    for (;;) {
        const Token token = tokens().nextToken();
        if (token.isClose()) break;
        if (token.isEnd()) {
            reportSetupEndOfFile(context_, "the via entry");
            return false;
        }
        if (token.isOpen()) {
            const Token keyword = tokens().nextToken();
            if (keyword.is(KeywordId::VIA_LIST_ENTRY_KEYWORD)) {
                std::optional<std::vector<std::string>> more = DesignTextFile::readNameList(tokens());
                if (more) spare.insert(spare.end(), more->begin(), more->end());
            } else if (!skipEntry(context_, keyword, "the via entry")) {
                return false;
            }
        } else if (token.isName()) {
            names.push_back(token.nameString());
        } else {
            // A token that is neither a name nor a bracket is reported and passed over; the names
            // round it still count.
            context_.report("via padstack name expected, found " + token.describe());
        }
        // Padstack names are names whatever they spell.
        tokens().setLexicalState(LexicalState::NAME_NEXT);
    }
    names.insert(names.end(), spare.begin(), spare.end());
    // Replaces the names of an earlier via entry instead of adding to them.
    context_.records.viaNames = std::move(names);
    return true;
}

// Looks for the one option that is used, attaching vias to pins, and skips the others with their
// contents. If it occurs more than once, the last one counts.
bool StructureReader::readViaOption() {
    for (;;) {
        const Token token = tokens().nextToken();
        if (token.isClose()) return true;
        if (token.isEnd()) {
            reportSetupEndOfFile(context_, "the via options");
            return false;
        }
        if (!token.isOpen()) continue;
        const Token keyword = tokens().nextToken();
        if (keyword.is(KeywordId::ATTACH_TO_PINS_KEYWORD)) {
            context_.records.viaAttachAllowed = DesignTextFile::readOnOff(tokens());
        } else if (!skipEntry(context_, keyword, "the via options")) {
            return false;
        }
    }
}

// Keeps two kinds of failure apart. A wrong value has been reported and passed over by then, and
// leaves the rule as it was; only the end of the input returns false.
bool StructureReader::readAngleRule() {
    bool endOfInput = false;
    const std::optional<board::AngleRule> rule = BoardSetupScope::readAngleRule(tokens(), endOfInput);
    if (endOfInput) {
        reportSetupEndOfFile(context_, "the snap angle");
        return false;
    }
    if (rule) context_.records.angleRule = *rule;
    return true;
}

// The sizes are compared first because std::equal runs over the length of a and would read past
// the end of a shorter b. The casts to unsigned char are needed since tolower is undefined for
// negative values, which a plain char may hold.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// True for one known host, whatever the case of its name; a file without a host name gives false.
bool BoardSetupScope::suppressesPlaneHoles(const std::optional<std::string>& hostName) {
    return hostName && equalIgnoringCase(*hostName, board::DesignContext::KNOWN_SOURCE_NAME);
}

// Returns false as soon as an entry reader gives up or the input ends. The data gathered for the
// scope is then lost, while values written straight to the context's records stay.
bool BoardSetupScope::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    DesignRecords& records = context.records;
    StructureData data;
    data.line = tokens.line();
    StructureReader reader(context, data);
    const std::string where = "the '" + std::string(keyword.name()) + "' scope";
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) break;
        if (token.isEnd()) {
            reportSetupEndOfFile(context, where);
            return false;
        }
        if (!token.isOpen()) continue;
        const Token entry = tokens.nextToken();
        // An entry that does not begin with a keyword gets an id that no case below handles, so it
        // lands in the default branch and is skipped like an unknown keyword.
        const KeywordId id = entry.isKeyword() ? entry.keywordOrNull()->id() : KeywordId::OPEN_SCOPE;
        bool read = true;
        switch (id) {
        case KeywordId::BOUNDARY_KEYWORD:
            read = reader.readBoundary();
            break;
        case KeywordId::LAYER_KEYWORD:
            read = reader.readLayer();
            break;
        case KeywordId::VIA_KEYWORD:
            read = reader.readViaNames();
            break;
        case KeywordId::RULE_KEYWORD:
            if (std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens)) {
                // Several rule entries add up in file order.
                data.rules.insert(data.rules.end(), rules->begin(), rules->end());
            } else {
                read = false;
            }
            break;
        case KeywordId::KEEPOUT_KEYWORD:
        case KeywordId::VIA_KEEPOUT_KEYWORD:
        case KeywordId::PLACEMENT_KEEPOUT_KEYWORD: {
            const KeepoutKind kind = id == KeywordId::KEEPOUT_KEYWORD       ? KeepoutKind::KEEPOUT
                                     : id == KeywordId::VIA_KEEPOUT_KEYWORD ? KeepoutKind::VIA_KEEPOUT
                                                                             : KeepoutKind::PLACEMENT_KEEPOUT;
            const FileLayerStructure* layers = reader.layerTable();
            // An area that yields no shape adds nothing, and the scope is read on.
            if (std::optional<NamedShape> area = FileShape::readAreaShape(false, layers, tokens)) {
                data.keepouts[static_cast<std::size_t>(ordinal(kind))].push_back(std::move(*area));
            }
            break;
        }
        case KeywordId::PLANE_KEYWORD:
            // Called for its effect, not its result: PlaneScope receives just the context, so the
            // layer table has to be there before it starts.
            reader.layerTable();
            PlaneScope::readScope(*entry.keywordOrNull(), context);
            break;
        case KeywordId::ROUTER_SETTINGS_KEYWORD:
            records.routerSettings = RouterSettingsScope::read(reader.layerTable(), tokens);
            break;
        case KeywordId::VIA_OPTIONS_KEYWORD:
            read = reader.readViaOption();
            break;
        case KeywordId::PLACEMENT_FLAG_KEYWORD:
            // The flag is set but not cleared here, so one entry that turns it on is enough,
            // whatever later ones say.
            if (LocationOptionScope::readFlag(tokens)) data.placementFlag = true;
            break;
        case KeywordId::ANGLE_RULE_KEYWORD:
            read = reader.readAngleRule();
            break;
        default:
            read = skipEntry(context, entry, where);
            break;
        }
        if (!read) return false;
    }
    // Reached only through the closing bracket of the scope, so the list holds no half-read
    // structure. It also makes front() below valid, as the list has at least this entry.
    records.structures.push_back(std::move(data));
    // From here on shapes name the board's layers: those of the first
    // structure scope.
    context.fileLayers = FileLayerStructure(records.structures.front().layers);
    return true;
}

// Returns the rule if a known value is followed directly by the closing bracket, and nothing
// otherwise. In each faulty case the rest of the entry is skipped, so the caller goes on at the
// next one; endOfInput is set when the input ran out during that skip.
std::optional<board::AngleRule> BoardSetupScope::readAngleRule(TokenSource& tokens, bool& endOfInput) {
    endOfInput = false;
    const Token value = tokens.nextToken();
    std::optional<board::AngleRule> rule;
    if (value.is(KeywordId::ANGLE_90_KEYWORD)) rule = board::AngleRule::ORTHOGONAL_90;
    else if (value.is(KeywordId::ANGLE_45_KEYWORD)) rule = board::AngleRule::DIAGONAL_45;
    else if (value.is(KeywordId::ANGLE_ANY_KEYWORD)) rule = board::AngleRule::ANY_ANGLE;
    if (!rule) {
        tokens.report("snap angle " + value.describe() + " is ignored: ninety_degree, fortyfive_degree or none expected");
        endOfInput = !ScopeReaderKeyword::skipRestOfEntry(tokens, value);
        return std::nullopt;
    }
    // A known value alone is not enough: with further text behind it the whole entry is ignored,
    // not just the surplus.
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the snap angle, found " + close.describe() +
                      "; the entry is ignored");
        endOfInput = !ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return std::nullopt;
    }
    return rule;
}

// Writes the entry in brackets on a line of its own. Both words come from the keyword table that
// also names the tokens when reading, so the two sides keep the same spelling. The 45-degree value
// is the starting point, and the two other rules replace it.
void BoardSetupScope::writeAngleRule(board::AngleRule rule, geometry::ScopedTextWriter& writer) {
    KeywordId value = KeywordId::ANGLE_45_KEYWORD;
    if (rule == board::AngleRule::ORTHOGONAL_90) value = KeywordId::ANGLE_90_KEYWORD;
    else if (rule == board::AngleRule::ANY_ANGLE) value = KeywordId::ANGLE_ANY_KEYWORD;
    writer.newLine();
    writer.write("(");
    writer.write(Keyword::get(KeywordId::ANGLE_RULE_KEYWORD).name());
    writer.write(" ");
    writer.write(Keyword::get(value).name());
    writer.write(")");
}

} // namespace marrowick::designfile
