/*
 * Reads, installs and writes groups of exchangeable pins. readScope only collects records, one
 * kind naming the components of a group and the other its pins, in whatever order they come.
 * installSwapGroups runs later, once the components are in the build context: it takes the package
 * of a group from one of its components, turns pin names into pin indices, adds the group to the
 * library and attaches it to its components. write goes the other way, from the library groups to
 * the entries the readers accept.
 */
#include "router/designfile/PartSwapGroupScope.h"

#include "router/board/Component.h"
#include "router/board/ComponentTable.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ReadTarget.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/records/CaseInsensitive.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

void reportSwapGroupEnd(TokenSource& tokens, std::string_view what) {
    tokens.report("unexpected end of file inside " + std::string(what) + ": closing bracket expected");
}

// One name, read whatever it spells; none after a message.
std::optional<std::string> readName(TokenSource& tokens, std::string_view what) {
    // Set before the token is taken, so that a pin spelled like a number or a keyword still
    // arrives as a name.
    tokens.setLexicalState(LexicalState::NAME_NEXT);
    const Token token = tokens.nextToken();
    if (!token.isName()) {
        tokens.report(std::string(what) + " expected, found " + token.describe());
        return std::nullopt;
    }
    return token.nameString();
}

std::optional<std::int32_t> readCode(TokenSource& tokens, std::string_view what) {
    const Token token = tokens.nextToken();
    if (!token.isInteger()) {
        tokens.report(std::string(what) + " expected as an integer, found " + token.describe());
        return std::nullopt;
    }
    return token.integerValue();
}

} // namespace

bool PartSwapGroupScope::readScope(const Keyword& keyword, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    // The callback gets the first token of an entry and has to consume the rest of it. A malformed
    // entry has already reported its own message when FAILED stops the walk; entries with other
    // keywords are skipped.
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(KeywordId::SWAP_GROUP_COMPONENTS_KEYWORD)) {
            std::optional<SwapGroupComponentsRecord> record = readSwapGroupComponents(tokens);
            if (!record) return EntryStep::FAILED;
            context.records.swapGroupComponents.push_back(std::move(*record));
            return EntryStep::NEXT;
        }
        if (token.is(KeywordId::PIN_SWAP_GROUP_KEYWORD)) {
            std::optional<PinSwapGroupRecord> record = readPinSwapGroup(tokens);
            if (!record) return EntryStep::FAILED;
            context.records.pinSwapGroups.push_back(std::move(*record));
            return EntryStep::NEXT;
        }
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    return ScopeReaderKeyword::finishWalk(end, keyword, context);
}

// Expects the group name, a nested component list and the bracket that closes the entry, and gives
// up with a message at the first token that does not fit. An empty list is accepted here and
// reported only at installation.
std::optional<SwapGroupComponentsRecord> PartSwapGroupScope::readSwapGroupComponents(TokenSource& tokens) {
    SwapGroupComponentsRecord record;
    record.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("part swap group name expected, found " + name.describe());
        return std::nullopt;
    }
    record.name = name.nameString();
    const Token open = tokens.nextToken();
    if (!open.isOpen()) {
        tokens.report("component list expected in part swap group '" + record.name + "', found " + open.describe());
        return std::nullopt;
    }
    const Token keyword = tokens.nextToken();
    if (!keyword.is(KeywordId::COMPONENT_KEYWORD)) {
        std::string message = "'";
        message.append(Keyword::get(KeywordId::COMPONENT_KEYWORD).name());
        message.append("' expected in part swap group '").append(record.name).append("', found ");
        tokens.report(message + keyword.describe());
        return std::nullopt;
    }
    for (;;) {
        // Set again before each name, not once for the list. A token that is neither a closing
        // bracket nor a name, such as the end of the input, fails the read, so the loop cannot run
        // on.
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token token = tokens.nextToken();
        if (token.isClose()) break;
        if (!token.isName()) {
            tokens.report("component name expected in part swap group '" + record.name + "', found " +
                          token.describe());
            return std::nullopt;
        }
        // A component named twice counts once, and the names end up sorted, which decides the
        // component that swapGroupPackage looks at.
        record.componentNames.insert(token.nameString());
    }
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the components of part swap group '" + record.name +
                      "', found " + close.describe());
        return std::nullopt;
    }
    return record;
}

// More lenient than the reader of the components: entries other than pins are skipped, and stray
// tokens between entries are passed over. A group without pins is returned as a valid record.
std::optional<PinSwapGroupRecord> PartSwapGroupScope::readPinSwapGroup(TokenSource& tokens) {
    PinSwapGroupRecord record;
    record.line = tokens.line();
    const Token name = tokens.nextToken();
    if (!name.isName()) {
        tokens.report("part swap group name expected, found " + name.describe());
        return std::nullopt;
    }
    record.name = name.nameString();
    // True when the last token was an opening bracket, so that the next one is taken as the
    // keyword of an entry. With a single pin, the opening bracket sets it, the pin keyword clears
    // it and readSwapPin consumes the pin's closing bracket; the next closing bracket is therefore
    // that of the group and returns the record.
    bool afterOpen = false;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isEnd()) {
            reportSwapGroupEnd(tokens, "the pins of part swap group '" + record.name + "'");
            return std::nullopt;
        }
        if (afterOpen) {
            afterOpen = false;
            if (token.is(KeywordId::PIN_KEYWORD)) {
                std::optional<SwapPinRecord> pin = readSwapPin(tokens);
                if (!pin) return std::nullopt;
                record.pins.push_back(std::move(*pin));
            } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, token)) {
                reportSwapGroupEnd(tokens, "the pins of part swap group '" + record.name + "'");
                return std::nullopt;
            }
            continue;
        }
        if (token.isClose()) return record;
        afterOpen = token.isOpen();
    }
}

// The fields have no keywords, so their position alone tells them apart. For the values 7 0 G1 1 A
// 2, pin 7 belongs to gate G1 with swap code 1, as its gate pin A with swap code 2.
std::optional<SwapPinRecord> PartSwapGroupScope::readSwapPin(TokenSource& tokens) {
    SwapPinRecord pin;
    std::optional<std::string> pinName = readName(tokens, "pin name");
    // The integer is checked and then dropped, but it must be there; UNKEPT_INTEGER fills its
    // place when writing.
    if (!pinName || !readCode(tokens, "the number after a pin name")) return std::nullopt;
    pin.pinName = std::move(*pinName);
    std::optional<std::string> gateName = readName(tokens, "gate name");
    if (!gateName) return std::nullopt;
    std::optional<std::int32_t> gateCode = readCode(tokens, "gate swap code");
    if (!gateCode) return std::nullopt;
    std::optional<std::string> gatePinName = readName(tokens, "gate pin name");
    if (!gatePinName) return std::nullopt;
    std::optional<std::int32_t> gatePinCode = readCode(tokens, "gate pin swap code");
    if (!gatePinCode) return std::nullopt;
    pin.gateName = std::move(*gateName);
    pin.gateSwapCode = *gateCode;
    pin.gatePinName = std::move(*gatePinName);
    pin.gatePinSwapCode = *gatePinCode;
    // Passes over whatever follows the last code, up to the pin's closing bracket, so that
    // readPinSwapGroup continues with the next entry.
    if (!ScopeReaderKeyword::skipScope(tokens)) {
        reportSwapGroupEnd(tokens, "a pin of a part swap group");
        return std::nullopt;
    }
    return pin;
}

// Consults a single component, so all components of a group are taken to share its package. The
// line argument serves only the message for a group without a component entry; the later messages
// name the line of the entry that was found.
PackagePtr PartSwapGroupScope::swapGroupPackage(const std::string& groupName, long line,
                                                DesignBuildContext& context) {
    const SwapGroupComponentsRecord* found = nullptr;
    for (const SwapGroupComponentsRecord& record : context.records.swapGroupComponents) {
        if (record.name == groupName) {
            found = &record;
            break;
        }
    }
    if (!found) {
        context.report(line, "part swap group '" + groupName + "' has no component entry");
        return nullptr;
    }
    if (found->componentNames.empty()) {
        context.report(found->line, "part swap group '" + groupName + "' has no components");
        return nullptr;
    }
    const std::string& first = *found->componentNames.begin();
    const auto component = context.componentsByName.find(first);
    if (component == context.componentsByName.end()) {
        context.report(found->line, "component '" + first + "' of part swap group '" + groupName +
                                        "' is not on the board");
        return nullptr;
    }
    return component->second.package;
}

// Works in two passes, because a component can only be given a group that was made before. Both
// passes look components up in componentsByName, which must be filled by then.
void PartSwapGroupScope::installSwapGroups(DesignBuildContext& context) {
    std::vector<PartSwapGroupPtr> installed;
    for (const PinSwapGroupRecord& record : context.records.pinSwapGroups) {
        // One group that cannot be made leaves the others as they are.
        const PackagePtr package = swapGroupPackage(record.name, record.line, context);
        if (!package) continue;
        std::vector<OrderedIntEntry> pins;
        pins.reserve(record.pins.size());
        bool complete = true;
        for (const SwapPinRecord& pin : record.pins) {
            // A negative index means that the package has no such pin. One unknown pin abandons
            // the whole group: the break leaves the pin loop, and the complete flag makes the
            // outer loop go on to the next group.
            const int index = package->pinIndex(pin.pinName);
            if (index < 0) {
                context.report(record.line, "pin '" + pin.pinName + "' of part swap group '" + record.name +
                                                "' is not a pin of package '" + package->name() +
                                                "': the group is left out");
                complete = false;
                break;
            }
            pins.emplace_back(index, pin.pinName, pin.gateName, pin.gateSwapCode, pin.gatePinName,
                              pin.gatePinSwapCode);
        }
        if (!complete) continue;
        PartSwapGroupPtr group = context.target.addPartSwapGroup(record.name, std::move(pins));
        // Only groups that the target returned are remembered; for a null result, the second pass
        // finds no group to attach.
        if (group) installed.push_back(std::move(group));
    }
    for (const SwapGroupComponentsRecord& record : context.records.swapGroupComponents) {
        // The first group of the name, ignoring case, as the library finds it.
        const auto found = std::find_if(installed.begin(), installed.end(), [&](const PartSwapGroupPtr& candidate) {
            return CaseInsensitive::equals(candidate->name(), record.name);
        });
        // Also reached when the first pass left the group out, so such a group can cause this
        // message in addition to the one that gives the reason.
        if (found == installed.end()) {
            context.report(record.line, "part swap group '" + record.name + "' has no pins: its components get none");
            continue;
        }
        for (const std::string& componentName : record.componentNames) {
            const auto component = context.componentsByName.find(componentName);
            if (component == context.componentsByName.end()) {
                context.report(record.line, "component '" + componentName + "' of part swap group '" + record.name +
                                                "' is not on the board");
                continue;
            }
            context.target.setComponentSwapGroup(component->second.number, *found);
        }
    }
}

// Writes the component entries of all groups first and then all pin entries, with the group name
// joining the two. A group without components still gets its entry, with an empty list.
void PartSwapGroupScope::write(WriteContext& context) {
    const board::RouterBoard& board = *context.board;
    const std::vector<PartSwapGroupPtr> groups = board.library().partSwapGroups()->all();
    if (groups.empty()) return;
    geometry::ScopedTextWriter& writer = *context.writer;
    const geometry::IdentifierWriter& identifiers = *context.identifiers;
    const board::ComponentTable& components = board.components();
    // The components of each group, in table order, from one pass.
    std::vector<std::vector<board::ComponentPtr>> members(groups.size());
    for (int no = 1; no <= components.count(); ++no) {
        board::ComponentPtr component = components.get(no);
        if (!component || !component->getLibraryPart()) continue;
        const int number = component->getLibraryPart()->number();
        // Part numbers start at 1, so number 3 belongs to groups[2]. The range test has to come
        // before the indexing, and the pointer comparison after it makes sure that the group in
        // that slot is the component's own and not another one with the same number.
        if (number < 1 || static_cast<std::size_t>(number) > groups.size()) continue;
        if (groups[static_cast<std::size_t>(number - 1)] != component->getLibraryPart()) continue;
        members[static_cast<std::size_t>(number - 1)].push_back(std::move(component));
    }
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PART_SWAP_KEYWORD).name());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const PartSwapGroupPtr& group = groups[g];
        writer.beginScope();
        writer.write(Keyword::get(KeywordId::SWAP_GROUP_COMPONENTS_KEYWORD).name());
        writer.write(" ");
        identifiers.write(group->name(), writer);
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(Keyword::get(KeywordId::COMPONENT_KEYWORD).name());
        for (const board::ComponentPtr& component : members[g]) {
            writer.write(" ");
            // Names with blanks or brackets must read back as one name.
            identifiers.write(component->name(), writer);
        }
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
        writer.endScope();
    }
    for (const PartSwapGroupPtr& group : groups) {
        writer.beginScope();
        writer.write(Keyword::get(KeywordId::PIN_SWAP_GROUP_KEYWORD).name());
        writer.write(" ");
        identifiers.write(group->name(), writer);
        writer.newLine();
        // The fields go out in the order in which readSwapPin takes them.
        for (const OrderedIntEntry& pin : group->pins()) {
            writer.newLine();
            writer.write(geometry::ScopedTextWriter::openScopeToken);
            writer.write(Keyword::get(KeywordId::PIN_KEYWORD).name());
            writer.write(" ");
            identifiers.write(pin.pinName, writer);
            // The constant brings its own blanks on both sides, so none are written around it.
            writer.write(UNKEPT_INTEGER);
            identifiers.write(pin.gateName, writer);
            writer.write(" ");
            writer.write(NumberText::integer(pin.gateSwapCode).view());
            writer.write(" ");
            identifiers.write(pin.gatePinName, writer);
            writer.write(" ");
            writer.write(NumberText::integer(pin.gatePinSwapCode).view());
            writer.write(geometry::ScopedTextWriter::closeScopeToken);
        }
        writer.endScope();
    }
    writer.endScope();
}

} // namespace marrowick::designfile
