/*
 * Walks through a library scope and turns its padstack and package entries into records of the
 * read context, passing over other entries. At each level walkEntries calls a lambda with the
 * entry's keyword, and the lambda fills a local record that is returned only if the walk reaches
 * the closing bracket. Failures travel upwards: a pin that cannot be read fails its package, and a
 * failed package or padstack ends the walk over the library. Shapes and keepout areas are read by
 * FileShape. nameUnnamedShapes stands apart from the reading and works on a finished list.
 */
#include "router/designfile/FootprintLibraryScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

void reportLibraryEnd(TokenSource& tokens, std::string_view entry, const std::string& name) {
    tokens.report("unexpected end of file inside the " + std::string(entry) + " '" + name +
                  "': closing bracket expected");
}

// After the shape of a pad shape entry: further entries are passed over up to
// the entry's closing bracket. False (after a message) at anything else.
bool finishPadShapeEntry(TokenSource& tokens, const std::string& padstackName) {
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) return true;
        if (token.isOpen()) {
            if (!ScopeReaderKeyword::skipScope(tokens)) {
                reportLibraryEnd(tokens, "padstack", padstackName);
                return false;
            }
            continue;
        }
        tokens.report("closing bracket expected after a pad shape of padstack '" + padstackName + "', found " +
                      token.describe());
        return false;
    }
}

// A rotation entry after its keyword; 0 (after a message) for a value that is
// no number.
double readRotation(TokenSource& tokens) { return DesignTextFile::readNumber(tokens); }

// A pin entry after its keyword. None (after a message) without both names
// and two coordinates, or at the end of the input.
std::optional<PackagePinRecord> readPin(TokenSource& tokens, const std::string& packageName) {
    PackagePinRecord pin;
    // Taken before further tokens are read, so the line is the one where the pin entry starts.
    pin.line = tokens.line();
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token padstack = tokens.nextToken();
    if (!padstack.isName()) {
        tokens.report("padstack name expected in a pin of package '" + packageName + "', found " +
                      padstack.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, padstack);
        return std::nullopt;
    }
    pin.padstackName = padstack.nameString();
    // The name state is requested again before each name in this entry. The coordinates are read
    // without it and have to arrive as numbers.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    Token token = tokens.nextToken();
    // At most one bracketed entry may stand between the padstack name and the pin name. A second
    // one is no name and fails the pin below.
    if (token.isOpen()) {
        const Token keyword = tokens.nextToken();
        if (keyword.is(KeywordId::ROTATE_KEYWORD)) {
            // The next token is taken as the pin name, so this relies on readRotation having
            // consumed the closing bracket of the rotation entry.
            pin.rotation = readRotation(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
            reportLibraryEnd(tokens, "package", packageName);
            return std::nullopt;
        }
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        token = tokens.nextToken();
    }
    if (!token.isName()) {
        tokens.report("pin name expected in a pin of package '" + packageName + "', found " + token.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, token);
        return std::nullopt;
    }
    pin.pinName = token.nameString();
    // Both coordinates must follow the pin name directly: a bracketed entry between them is no
    // number and fails the pin.
    for (double& coordinate : pin.coordinates) {
        token = tokens.nextToken();
        if (!token.isNumber()) {
            tokens.report("coordinate expected in pin '" + pin.pinName + "' of package '" + packageName +
                          "', found " + token.describe());
            ScopeReaderKeyword::skipRestOfEntry(tokens, token);
            return std::nullopt;
        }
        coordinate = token.numberValue();
    }
    for (;;) {
        token = tokens.nextToken();
        if (token.isClose()) return pin;
        if (token.isEnd()) {
            reportLibraryEnd(tokens, "package", packageName);
            return std::nullopt;
        }
        // Loose tokens behind the coordinates are ignored; only bracketed entries are looked at.
        if (!token.isOpen()) continue;
        const Token keyword = tokens.nextToken();
        if (keyword.is(KeywordId::ROTATE_KEYWORD)) {
            // A rotation given here replaces one that was read before the pin name.
            pin.rotation = readRotation(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
            reportLibraryEnd(tokens, "package", packageName);
            return std::nullopt;
        }
    }
}

// The side entry after its keyword: the back keyword makes the back-side
// variant, anything else the front-side one.
bool readSide(TokenSource& tokens) {
    const Token value = tokens.nextToken();
    const bool front = !value.is(KeywordId::BACK_KEYWORD);
    // For an empty side entry the value token is already the closing bracket. Reading one more
    // token would take it from the package, so the front side is returned at once.
    if (value.isClose()) return front;
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the side of a package, found " + close.describe());
        // Surplus tokens do not fail the package: they are reported and skipped, and the side read
        // from the first word still counts.
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
    }
    return front;
}

} // namespace

bool FootprintLibraryScope::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(KeywordId::PADSTACK_KEYWORD)) {
            std::optional<PadstackRecord> padstack = readPadstack(context.layerTable(), tokens);
            // The message has been printed by readPadstack, so only the failure is passed on.
            // Records added before this entry stay in the context.
            if (!padstack) return EntryStep::FAILED;
            context.records.padstacks.push_back(std::move(*padstack));
            return EntryStep::NEXT;
        }
        if (token.is(KeywordId::PACKAGE_KEYWORD)) {
            std::optional<PackageRecord> package = readPackage(context.layerTable(), tokens);
            if (!package) return EntryStep::FAILED;
            context.records.packages.push_back(std::move(*package));
            return EntryStep::NEXT;
        }
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    return ScopeReaderKeyword::finishWalk(end, keyword, context);
}

std::optional<PadstackRecord> FootprintLibraryScope::readPadstack(const FileLayerStructure* layers,
                                                                  TokenSource& tokens) {
    PadstackRecord padstack;
    padstack.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("padstack name expected, found " + name.describe());
        return std::nullopt;
    }
    padstack.name = name.nameString();
    // The lambda captures by reference and fills the local padstack entry by entry. Repeated pad
    // shapes add up, while a repeated on/off entry overwrites the earlier value.
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& keyword) {
        if (keyword.is(KeywordId::PAD_SHAPE_KEYWORD)) {
            bool closed = false;
            FileShapePtr shape = FileShape::readShape(layers, tokens, &closed);
            // An empty pad shape entry: its closing bracket is read.
            if (closed) return EntryStep::NEXT;
            // A pad shape that could not be read is left out and the padstack goes on without it.
            // The rest of the entry still has to be finished, so the next line runs in both cases.
            if (shape) padstack.shapes.push_back(std::move(shape));
            return finishPadShapeEntry(tokens, padstack.name) ? EntryStep::NEXT : EntryStep::FAILED;
        }
        if (keyword.is(KeywordId::ATTACH_KEYWORD)) {
            padstack.attachAllowed = DesignTextFile::readOnOff(tokens);
        } else if (keyword.is(KeywordId::LAYERS_FIXED_KEYWORD)) {
            padstack.layersFixed = DesignTextFile::readOnOff(tokens);
        } else {
            return ScopeReaderKeyword::skipEntry(tokens, keyword);
        }
        return EntryStep::NEXT;
    });
    if (end == ScopeWalk::CLOSED) return padstack;
    // Only an end of input noticed by the walk itself is reported here. When finishPadShapeEntry
    // meets it inside a pad shape, it prints the message and fails the step, so the message does
    // not appear twice.
    if (end == ScopeWalk::END_OF_INPUT) reportLibraryEnd(tokens, "padstack", padstack.name);
    return std::nullopt;
}

std::optional<PackageRecord> FootprintLibraryScope::readPackage(const FileLayerStructure* layers,
                                                                TokenSource& tokens) {
    PackageRecord package;
    package.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("package name expected, found " + name.describe());
        return std::nullopt;
    }
    package.name = name.nameString();
    // As in readPadstack, the lambda fills the local record, here with pins, side, outlines and
    // keepouts in whatever order they come.
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& keyword) {
        if (keyword.is(KeywordId::PIN_KEYWORD)) {
            std::optional<PackagePinRecord> pin = readPin(tokens, package.name);
            if (!pin) return EntryStep::FAILED;
            package.pinRecords.push_back(std::move(*pin));
        } else if (keyword.is(KeywordId::PACKAGE_SIDE_KEYWORD)) {
            package.isFront = readSide(tokens);
        } else if (keyword.is(KeywordId::OUTLINE_KEYWORD)) {
            bool closed = false;
            FileShapePtr shape = FileShape::readShape(layers, tokens, &closed);
            // The outline entry was empty and readShape has already taken its closing bracket, so
            // the check below must not read another token.
            if (closed) return EntryStep::NEXT;
            const Token close = tokens.nextToken();
            // Stricter than for pad shapes: a further bracketed entry after the outline shape is
            // not skipped but fails the whole package.
            if (!close.isClose()) {
                tokens.report("closing bracket expected after the outline shape of package '" + package.name +
                              "', found " + close.describe());
                return EntryStep::FAILED;
            }
            if (shape) package.outlineShapes.push_back(std::move(shape));
        } else if (keyword.is(KeywordId::KEEPOUT_KEYWORD) || keyword.is(KeywordId::VIA_KEEPOUT_KEYWORD) ||
                   keyword.is(KeywordId::PLACEMENT_KEEPOUT_KEYWORD)) {
            // The first argument keeps the windows, so a keepout can have holes.
            std::optional<NamedShape> area = FileShape::readAreaShape(false, layers, tokens);
            if (!area) {
                // Printed in addition to the message of readAreaShape, which does not know the
                // package name.
                tokens.report("a keepout of package '" + package.name + "' has no area");
                return EntryStep::FAILED;
            }
            // The three kinds are read the same way and differ only in the list that receives the
            // area. Placement keepouts are the remaining case, as the condition above admits no
            // other keyword.
            std::vector<NamedShape>& list = keyword.is(KeywordId::KEEPOUT_KEYWORD) ? package.keepoutShapes
                                            : keyword.is(KeywordId::VIA_KEEPOUT_KEYWORD)
                                                ? package.viaKeepoutShapes
                                                : package.placementKeepoutShapes;
            list.push_back(std::move(*area));
        } else {
            return ScopeReaderKeyword::skipEntry(tokens, keyword);
        }
        return EntryStep::NEXT;
    });
    if (end == ScopeWalk::CLOSED) return package;
    if (end == ScopeWalk::END_OF_INPUT) reportLibraryEnd(tokens, "package", package.name);
    return std::nullopt;
}

// A single unnamed shape causes the whole list to be renamed, including shapes that have a name.
// With the prefix K, the names A, none, B become K1, K2, K3. Numbering all of them by position
// keeps a generated name from matching one given in the file. A list in which every shape has a
// name, or an empty one, stays as it is.
void FootprintLibraryScope::nameUnnamedShapes(std::vector<NamedShape>& shapes, std::string_view prefix) {
    bool unnamed = false;
    for (const NamedShape& shape : shapes) unnamed = unnamed || !shape.name;
    if (!unnamed) return;
    for (std::size_t i = 0; i < shapes.size(); ++i) shapes[i].name = std::string(prefix) + std::to_string(i + 1);
}

} // namespace marrowick::designfile
