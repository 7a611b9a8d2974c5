// Reading the routed wires scope into records.

#include "router/designfile/RoutedWiresScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/FileCircle.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/FilePolygon.h"
#include "router/designfile/FileRectangle.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

using K = KeywordId;

// Parses the wiring entries of a design text into wire and via records, without touching the
// board. The scope reader walks the entries and hands each one to the wire or the via reader, and
// both take net and lock entries through the same two helpers. A wire that gives no item is
// dropped and the walk goes on, while an unreadable via or the end of the input makes the scope
// fail. All of this pulls from one token stream, so a reader that succeeds must leave it just
// behind its own closing bracket, or the next entry would start in the wrong place.
void reportWiresEnd(TokenSource& tokens, std::string_view entry) {
    tokens.report("unexpected end of file inside " + std::string(entry) + ": closing bracket expected");
}

// The shape after its keyword, for an area or a hole.
FileShapePtr readAreaShape(const Token& keyword, const FileLayerStructure* layers, TokenSource& tokens) {
    if (keyword.is(K::RECTANGLE_KEYWORD)) return FileRectangle::read(layers, tokens);
    if (keyword.is(K::CIRCLE_KEYWORD)) return FileCircle::read(layers, tokens);
    if (keyword.is(K::POLYGON_KEYWORD)) return FilePolygon::read(layers, tokens);
    return FilePath::read(layers, tokens);
}

} // namespace

bool RoutedWiresScope::readScope(const Keyword&, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    WiringData& data = context.records.wiring;
    // Before the structure scope the wires' layers stay names until the
    // board is built.
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(K::WIRE_KEYWORD)) {
            bool endOfInput = false;
            std::optional<WireRecord> wire = readWire(context, endOfInput);
            // readWire returns none both for a dropped wire and at the end of the input. Only the
            // flag tells them apart, so it is tested before the record.
            if (endOfInput) return EntryStep::FAILED;
            if (wire) data.wires.push_back(std::move(*wire));
            return EntryStep::NEXT;
        }
        if (token.is(K::VIA_KEYWORD)) {
            std::optional<ViaRecord> via = readVia(context);
            // A via has no such flag: whatever goes wrong in it ends the walk.
            if (!via) return EntryStep::FAILED;
            data.vias.push_back(std::move(*via));
            return EntryStep::NEXT;
        }
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    // The wire and via readers report their own failures, so only an end met by the walk itself
    // needs a message here.
    if (end == ScopeWalk::END_OF_INPUT) reportWiresEnd(tokens, "the wiring scope");
    return end == ScopeWalk::CLOSED;
}

std::optional<WireRecord> RoutedWiresScope::readWire(ReadContext& context, bool& endOfInput) {
    TokenSource& tokens = context.tokens;
    WireRecord wire;
    // Kept because the builder works after the whole file is read and still has to name the line
    // in its messages.
    wire.line = tokens.line();
    FileShapePtr border;
    std::vector<FileShapePtr> holes;
    // A spoilt hole clears this, but reading goes on to the wire's closing bracket, so that the
    // entries after the wire are read from the right place.
    bool usable = true;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            reportWiresEnd(tokens, "a wire entry");
            endOfInput = true;
            return std::nullopt;
        }
        if (token.isClose()) break;
        if (!token.isOpen()) continue;
        const Token item = tokens.nextToken();
        if (item.is(K::PATH_KEYWORD)) {
            // A path that cannot be read leaves an earlier one standing; a second readable path
            // replaces the first. The border below follows the same rule.
            if (FileShapePtr path = FilePath::read(context.layerTable(), tokens)) wire.path = std::move(path);
        } else if (item.is(K::POLYGON_PATH_KEYWORD)) {
            if (FileShapePtr path = FilePolygonPath::read(context.layerTable(), tokens)) wire.path = std::move(path);
        } else if (item.is(K::RECTANGLE_KEYWORD) || item.is(K::POLYGON_KEYWORD) || item.is(K::CIRCLE_KEYWORD)) {
            if (FileShapePtr shape = readAreaShape(item, context.layerTable(), tokens)) border = std::move(shape);
        } else if (item.is(K::WINDOW_KEYWORD)) {
            bool closed = false;
            FileShapePtr hole = FileShape::readShape(context.layerTable(), tokens, &closed);
            // With closed set, no further bracket is fetched here and the loop goes straight to
            // the wire's next token. Fetching one would take a token that belongs to the wire.
            if (closed) {
                usable = false;
                continue;
            }
            const Token close = tokens.nextToken();
            if (!close.isClose()) {
                tokens.report("closing bracket expected after the hole of a wire, found " + close.describe());
                usable = false;
                // The unexpected token is already gone from the stream, so it is handed on to the
                // skipping.
                if (!ScopeReaderKeyword::skipRestOfEntry(tokens, close)) {
                    endOfInput = true;
                    return std::nullopt;
                }
            } else if (hole) {
                holes.push_back(std::move(hole));
            }
        } else if (item.is(K::NET_ENTRY_KEYWORD)) {
            wire.net = readNetReference(tokens);
        } else if (item.is(K::CLEARANCE_CLASS_KEYWORD)) {
            wire.clearanceClass = DesignTextFile::readName(tokens);
        } else if (item.is(K::TYPE_KEYWORD)) {
            wire.lock = readLockType(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, item)) {
            reportWiresEnd(tokens, "a wire entry");
            endOfInput = true;
            return std::nullopt;
        }
    }
    if (!usable) return std::nullopt;
    if (!wire.path && !border) {
        tokens.report("a wire without a path or an area shape is left out");
        return std::nullopt;
    }
    // A path wins over an area: when an entry has both, border and holes are dropped. Otherwise
    // the border goes first and the holes follow, so a border with two holes gives three shapes.
    // The builder relies on this order when it takes the layer from the front shape.
    if (!wire.path) {
        wire.area.push_back(std::move(border));
        wire.area.insert(wire.area.end(), std::make_move_iterator(holes.begin()), std::make_move_iterator(holes.end()));
    }
    return wire;
}

std::optional<ViaRecord> RoutedWiresScope::readVia(ReadContext& context) {
    TokenSource& tokens = context.tokens;
    ViaRecord via;
    via.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("padstack name expected in a via, found " + name.describe());
        return std::nullopt;
    }
    via.padstackName = name.nameString();
    const Token x = tokens.nextToken();
    // If x is no number, y repeats it instead of reading on, so the message names the first bad
    // token: "abc 5" and "5 abc" both report abc.
    const Token y = x.isNumber() ? tokens.nextToken() : x;
    if (!x.isNumber() || !y.isNumber()) {
        tokens.report("x and y of the via '" + via.padstackName + "' expected, found " + y.describe());
        return std::nullopt;
    }
    via.x = x.numberValue();
    via.y = y.numberValue();
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            reportWiresEnd(tokens, "a via entry");
            return std::nullopt;
        }
        // The only successful way out. Net, clearance class and lock are optional and may come in
        // any order, so a via that closes right after its coordinates is complete.
        if (token.isClose()) return via;
        if (!token.isOpen()) continue;
        const Token item = tokens.nextToken();
        if (item.is(K::NET_ENTRY_KEYWORD)) {
            via.net = readNetReference(tokens);
        } else if (item.is(K::CLEARANCE_CLASS_KEYWORD)) {
            via.clearanceClass = DesignTextFile::readName(tokens);
        } else if (item.is(K::TYPE_KEYWORD)) {
            via.lock = readLockType(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, item)) {
            reportWiresEnd(tokens, "a via entry");
            return std::nullopt;
        }
    }
}

ItemLockLevel RoutedWiresScope::readLockType(TokenSource& tokens) {
    const Token word = tokens.nextToken();
    // A closing bracket here has already ended the entry; skipping further would eat into the wire
    // or via around it.
    if (word.isClose() || word.isEnd()) {
        tokens.report("lock type expected, found " + word.describe());
        return ItemLockLevel::NOT_LOCKED;
    }
    ItemLockLevel lock = ItemLockLevel::USER_LOCKED;
    if (word.is(K::LOCK_PUSH_KEYWORD)) {
        lock = ItemLockLevel::PUSH_LOCKED;
    } else if (word.is(K::LOCK_SYSTEM_KEYWORD)) {
        lock = ItemLockLevel::SYSTEM_LOCKED;
    } else if (word.is(K::LOCK_NONE_KEYWORD)) {
        lock = ItemLockLevel::NOT_LOCKED;
    }
    const Token close = tokens.nextToken();
    // Anything between the lock word and the bracket discards the lock: the item then counts as
    // not locked, whatever the word was.
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the lock type, found " + close.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
        return ItemLockLevel::NOT_LOCKED;
    }
    return lock;
}

std::optional<NetReference> RoutedWiresScope::readNetReference(TokenSource& tokens) {
    // Has to be set before the name is fetched, as it governs how the next token is read.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("net name expected, found " + name.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, name);
        return std::nullopt;
    }
    // The subnet stays 0 unless an integer follows the name: "GND 2" gives GND with 2, "GND" alone
    // gives GND with 0.
    NetReference reference{name.nameString(), 0};
    Token token = tokens.nextToken();
    if (token.isInteger()) {
        reference.subnet = token.integerValue();
        token = tokens.nextToken();
    }
    // Surplus text costs a message but not the net: the name and subnet read so far are still
    // returned.
    if (!token.isClose()) {
        tokens.report("closing bracket expected after the net '" + reference.name + "', found " + token.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, token);
    }
    return reference;
}

} // namespace marrowick::designfile
