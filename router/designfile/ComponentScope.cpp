/*
 * Reads the component entries of the placement into records, by recursive descent over the token
 * source. A component entry names a package and holds place entries, which in turn hold lock
 * options and item entries with clearance classes. Each reader starts after the keyword of its
 * entry and consumes the closing bracket, so its caller goes on at its own level. A faulty place
 * entry is reported and dropped while its neighbours are kept, but an end of input inside a
 * component entry loses that whole entry.
 */
#include "router/designfile/ComponentScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

// The map of the place entry that an item entry of this keyword fills; null
// for options that are no item entries.
std::map<std::string, ClearanceClassEntry>* itemMap(ComponentPlacement& placement, const Token& token) {
    // The pointer leads into the placement itself, so an entry stored through it becomes part of
    // the place entry being read.
    if (token.is(KeywordId::PIN_KEYWORD)) return &placement.pinClearances;
    if (token.is(KeywordId::KEEPOUT_KEYWORD)) return &placement.keepoutClearances;
    if (token.is(KeywordId::VIA_KEEPOUT_KEYWORD)) return &placement.viaKeepoutClearances;
    if (token.is(KeywordId::PLACEMENT_KEEPOUT_KEYWORD)) return &placement.placementKeepoutClearances;
    return nullptr;
}

// A place entry that does not fit is passed over to its end, so that the
// next entry is read as it stands.
std::optional<ComponentPlacement> dropEntry(TokenSource& tokens, const Token& last, bool& endOfInput) {
    // The last token is already read and may itself be a bracket, so it is handed on for the skip.
    // The flag is only ever raised here, never cleared.
    if (!ScopeReaderKeyword::skipRestOfEntry(tokens, last)) endOfInput = true;
    return std::nullopt;
}

} // namespace

bool ComponentScope::readScope(const Keyword&, ReadContext& context) {
    std::optional<ComponentPlacementList> list = readComponentList(context.tokens);
    if (!list) return false;
    context.records.placementLists.push_back(std::move(*list));
    return true;
}

// Starts at the package name. The list is returned only if its closing bracket was found.
std::optional<ComponentPlacementList> ComponentScope::readComponentList(TokenSource& tokens) {
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("package name expected in a component entry of the placement, found " + name.describe());
        return std::nullopt;
    }
    ComponentPlacementList list;
    list.packageName = name.nameString();
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (!token.is(KeywordId::PLACE_KEYWORD)) return ScopeReaderKeyword::skipEntry(tokens, token);
        bool endOfInput = false;
        // Two results come back: no placement with the flag down means a dropped entry, and the
        // walk goes on; with the flag up the input has ended and the walk stops.
        std::optional<ComponentPlacement> placement = readPlace(tokens, endOfInput);
        if (placement) list.placements.push_back(std::move(*placement));
        return endOfInput ? EntryStep::END_OF_INPUT : EntryStep::NEXT;
    });
    if (end == ScopeWalk::CLOSED) return list;
    tokens.report("unexpected end of file inside the component entry of package '" + list.packageName +
                  "': closing bracket expected");
    return std::nullopt;
}

// Reads name, x, y, side and rotation in this order, then options in any order up to the closing
// bracket. For U1 100 200, front and 90, the coordinates become 100 and 200 and the rotation 90.
// An entry that ends before both coordinates is still returned, without them.
std::optional<ComponentPlacement> ComponentScope::readPlace(TokenSource& tokens, bool& endOfInput) {
    ComponentPlacement placement;
    placement.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("component name expected in a place entry, found " + name.describe());
        return dropEntry(tokens, name, endOfInput);
    }
    placement.name = name.nameString();

    // Collected in a local array first, so an entry that closes after x alone does not get half a
    // position.
    std::array<double, 2> coordinates{};
    for (double& coordinate : coordinates) {
        const Token token = tokens.nextToken();
        // A place entry that ends early is a component not yet placed.
        if (token.isClose()) return placement;
        if (!token.isNumber()) {
            tokens.report("coordinate expected in the place entry of '" + placement.name + "', found " +
                          token.describe());
            return dropEntry(tokens, token, endOfInput);
        }
        coordinate = token.numberValue();
    }
    placement.coordinates = coordinates;

    const Token side = tokens.nextToken();
    if (side.is(KeywordId::BACK_KEYWORD)) {
        placement.onFront = false;
    } else if (!side.is(KeywordId::FRONT_KEYWORD)) {
        tokens.report("side expected in the place entry of '" + placement.name + "', found " + side.describe() +
                      ": front taken");
        // Any other token is passed over as if it were the side, and the rotation is read next. A
        // bracket or the end of input belongs to the structure of the file and cannot be used up
        // that way, so the entry is dropped.
        if (side.isOpen() || side.isClose() || side.isEnd()) return dropEntry(tokens, side, endOfInput);
    }

    const Token rotation = tokens.nextToken();
    if (!rotation.isNumber()) {
        tokens.report("rotation expected in the place entry of '" + placement.name + "', found " +
                      rotation.describe());
        return dropEntry(tokens, rotation, endOfInput);
    }
    placement.rotation = rotation.numberValue();

    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) return placement;
        if (!token.isOpen()) {
            tokens.report("closing bracket expected at the end of the place entry of '" + placement.name +
                          "', found " + token.describe());
            return dropEntry(tokens, token, endOfInput);
        }
        const Token option = tokens.nextToken();
        if (option.is(KeywordId::PLACE_LOCK_KEYWORD)) {
            // No value here means that the input has ended, as readLockOption accepts any content.
            // If the option is repeated, the last one counts.
            const std::optional<bool> fixed = readLockOption(tokens);
            if (!fixed) {
                endOfInput = true;
                return std::nullopt;
            }
            placement.positionFixed = *fixed;
        } else if (std::map<std::string, ClearanceClassEntry>* map = itemMap(placement, option)) {
            // Taken before the item entry is read, since the token source moves on with it.
            const long line = tokens.line();
            std::optional<ClearanceClassEntry> entry = readItemEntry(tokens);
            if (!entry) {
                tokens.report("the place entry of '" + placement.name + "' from line " + std::to_string(line) +
                              " is left out");
                // The item entry is consumed; what is left is the rest of the place entry.
                if (!ScopeReaderKeyword::skipScope(tokens)) endOfInput = true;
                return std::nullopt;
            }
            // The key is copied before the entry is moved into the map. A name given twice in the
            // same map keeps the later entry.
            std::string key = entry->name;
            (*map)[key] = std::move(*entry);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, option)) {
            endOfInput = true;
            return std::nullopt;
        }
    }
}

// Reads a name followed by nested entries, of which only the clearance class matters; others are
// skipped. An entry without a class counts as faulty. On failure the item entry has been consumed,
// and the caller then drops the whole place entry around it.
std::optional<ClearanceClassEntry> ComponentScope::readItemEntry(TokenSource& tokens) {
    // Has to be set right before the read, because it governs how the next token is taken.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("pin or keepout name expected, found " + name.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, name);
        return std::nullopt;
    }
    ClearanceClassEntry entry;
    entry.name = name.nameString();
    std::optional<std::string> className;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) break;
        if (!token.isOpen()) {
            tokens.report("closing bracket expected after the entry of '" + entry.name + "', found " +
                          token.describe());
            ScopeReaderKeyword::skipRestOfEntry(tokens, token);
            return std::nullopt;
        }
        const Token inner = tokens.nextToken();
        if (inner.is(KeywordId::CLEARANCE_CLASS_KEYWORD)) {
            // The loop goes on at the level of the item entry, so this relies on readName to
            // consume the inner closing bracket. A second class entry replaces the first.
            className = DesignTextFile::readName(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, inner)) {
            tokens.report("unexpected end of file inside the entry of '" + entry.name + "'");
            return std::nullopt;
        }
    }
    if (!className) {
        tokens.report("clearance class expected in the entry of '" + entry.name + "'");
        return std::nullopt;
    }
    entry.clearanceClassName = std::move(*className);
    return entry;
}

// The opening bracket of the option is already read, so the depth starts at 1 and the loop ends at
// the matching close. A nested entry takes it from 1 to 2 and back. The lock value counts at any
// depth, other words are ignored, and an option without it gives false.
std::optional<bool> ComponentScope::readLockOption(TokenSource& tokens) {
    bool fixed = false;
    for (int depth = 1; depth > 0;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            tokens.report("unexpected end of file inside a lock option");
            return std::nullopt;
        }
        if (token.isOpen()) ++depth;
        else if (token.isClose()) --depth;
        else if (token.is(KeywordId::PLACE_LOCK_VALUE_KEYWORD)) fixed = true;
    }
    return fixed;
}

} // namespace marrowick::designfile
