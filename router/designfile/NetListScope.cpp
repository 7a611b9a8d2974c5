// Reading the net list scope into records.

#include "router/designfile/NetListScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ReadContext.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

using K = KeywordId;

// Only reports. The callers return their own end-of-input result, as their return types differ.
void reportNetListEnd(TokenSource& tokens, std::string_view entry) {
    tokens.report("unexpected end of file inside " + std::string(entry) + ": closing bracket expected");
}

} // namespace

bool NetListScope::readScope(const Keyword&, ReadContext& context) {
    TokenSource& tokens = context.tokens;
    NetListData& data = context.records.netList;
    // Set before the first entry is read, so a scope with no entries at all still counts as a net
    // list.
    data.present = true;
    // Appends a record read by `read` with the line of its entry.
    auto add = [&tokens](auto& records, auto read) {
        // Taken before the reader moves the token source on; afterwards it would be the line where
        // the entry ends, which is of less use in later messages.
        const long line = tokens.line();
        auto record = read(tokens);
        // A failed record is not appended, and FAILED stops the walk; records added before it stay
        // in the list.
        if (!record) return EntryStep::FAILED;
        record->line = line;
        records.push_back(std::move(*record));
        return EntryStep::NEXT;
    };
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(K::NET_ENTRY_KEYWORD)) {
            // A bad net entry is skipped whole; the nets after it still count.
            return readNet(tokens, data) == EntryResult::END_OF_INPUT ? EntryStep::END_OF_INPUT : EntryStep::NEXT;
        }
        if (token.is(K::NET_CLASS_KEYWORD)) return add(data.netClasses, &NetListScope::readNetClass);
        if (token.is(K::NET_CLASS_PAIR_KEYWORD)) return add(data.classPairs, &NetListScope::readClassPair);
        if (token.is(K::VIA_KEYWORD)) return add(data.viaTypes, &NetListScope::readViaType);
        if (token.is(K::VIA_RULE_KEYWORD)) return add(data.viaRules, &NetListScope::readViaRule);
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    // Only the end of the input gets a message here. After a FAILED walk the message is left to
    // the reader of the entry that failed.
    if (end == ScopeWalk::END_OF_INPUT) reportNetListEnd(tokens, "the net list scope");
    return end == ScopeWalk::CLOSED;
}

// Pins, groups and rules are gathered in local variables, and the shared data is changed only once
// the closing bracket has been seen. A skipped or cut-off entry therefore leaves no half-made net
// behind.
NetListScope::EntryResult NetListScope::readNet(TokenSource& tokens, NetListData& data) {
    const long line = tokens.line();
    const Token nameToken = tokens.nextToken();
    if (!nameToken.isName()) {
        tokens.report("net name expected, found " + nameToken.describe() + "; the net entry is skipped");
        return ScopeReaderKeyword::skipRestOfEntry(tokens, nameToken) ? EntryResult::SKIPPED
                                                                       : EntryResult::END_OF_INPUT;
    }
    const std::string name = nameToken.nameString();
    // The number after the net name is optional. It is the subnet of the first group, and further
    // groups count up from it.
    std::int32_t firstSubnet = 1;
    Token token = tokens.nextToken();
    if (token.isInteger()) {
        firstSubnet = token.integerValue();
        token = tokens.nextToken();
    }
    std::vector<PinRef> pins;
    std::vector<std::set<PinRef>> groups;
    std::vector<RuleEntry> rules;
    bool ordered = false;
    bool fixed = false;
    // Skips what is left of the entry from the pins item that failed:
    // `last` ended the reading inside it (a closing bracket closed it).
    const auto skipBadEntry = [&](const Token& last) {
        // Two levels have to be left: the first skip finishes the pins item, the second finishes
        // the net entry around it. With only one of them the walk in readScope would go on at the
        // wrong bracket depth.
        tokens.report("the net entry '" + name + "' is skipped");
        if (!ScopeReaderKeyword::skipRestOfEntry(tokens, last)) return EntryResult::END_OF_INPUT;
        return ScopeReaderKeyword::skipScope(tokens) ? EntryResult::SKIPPED : EntryResult::END_OF_INPUT;
    };
    for (;; token = tokens.nextToken()) {
        if (token.isEnd()) {
            reportNetListEnd(tokens, "the net entry '" + name + "'");
            return EntryResult::END_OF_INPUT;
        }
        if (token.isClose()) break;
        // Loose tokens between the bracketed items are passed over without a message.
        if (!token.isOpen()) continue;
        const Token item = tokens.nextToken();
        if (item.is(K::NET_PINS_KEYWORD) || item.is(K::ORDERED_PINS_KEYWORD) || item.is(K::SUBNET_PINS_KEYWORD)) {
            std::vector<PinRef> read;
            Token last = item;
            if (!readPins(tokens, read, last)) {
                // readPins has already reported the end of the input, so no second message is
                // given.
                if (last.isEnd()) return EntryResult::END_OF_INPUT;
                return skipBadEntry(last);
            }
            if (item.is(K::SUBNET_PINS_KEYWORD)) {
                // Each such item is a group of its own and becomes a separate subnet. The set
                // drops a pin listed twice.
                groups.emplace_back(read.begin(), read.end());
            } else {
                // Plain and ordered items share one flat list that keeps the file order, because
                // chainPins depends on who is next to whom. One ordered item makes the whole list
                // ordered.
                pins.insert(pins.end(), read.begin(), read.end());
                if (item.is(K::ORDERED_PINS_KEYWORD)) ordered = true;
            }
        } else if (item.is(K::RULE_KEYWORD)) {
            std::optional<std::vector<RuleEntry>> read = Rule::readRuleScope(tokens);
            if (!read) return EntryResult::END_OF_INPUT;
            rules.insert(rules.end(), read->begin(), read->end());
        } else if (item.is(K::TYPE_KEYWORD)) {
            // Assigned on each type item, so the last one in the entry decides.
            fixed = readNetType(tokens);
        } else {
            if (item.is(K::LAYER_SETTINGS_KEYWORD)) {
                tokens.report("a layer rule entry is not supported in a net and is ignored");
            }
            if (!ScopeReaderKeyword::skipRestOfEntry(tokens, item)) {
                reportNetListEnd(tokens, "the net entry '" + name + "'");
                return EntryResult::END_OF_INPUT;
            }
        }
    }
    // Explicit groups take precedence; the flat pin list is used only when there are none.
    if (groups.empty()) {
        if (ordered) {
            groups = chainPins(pins);
        } else {
            // One group is made even when the list is empty, so a net without pins still gets its
            // record.
            groups.emplace_back(pins.begin(), pins.end());
        }
    }
    for (std::size_t k = 0; k < groups.size(); ++k) {
        // Subnets past the 32-bit range make no net.
        const std::int64_t subnet = std::int64_t{firstSubnet} + static_cast<std::int64_t>(k);
        // The sum is formed in 64 bits because a 32-bit sum could overflow. With a first subnet of
        // 2147483646 and three groups, the first two get 2147483646 and 2147483647, and the third
        // is dropped with the message.
        if (subnet > INT32_MAX) {
            tokens.report("subnet number of net '" + name + "' out of range; its further groups are ignored");
            break;
        }
        NetKey key{name, static_cast<std::int32_t>(subnet)};
        data.pinTable.addNet(key);
        data.pinTable.setPins(key, std::move(groups[k]));
        // The key is moved only here, since both calls on the pin table still need it. The rules
        // are copied because every group of the entry gets the full list.
        data.nets.push_back({std::move(key), fixed, rules, line});
    }
    return EntryResult::READ;
}

// The scanner has to be told before each token what comes next, as a reference is three tokens
// without spaces. For C1-2 the states yield the component C1, the separator and then the pin name
// 2. The last state makes the 2 arrive as a name and not as a number.
bool NetListScope::readPins(TokenSource& tokens, std::vector<PinRef>& target, Token& last) {
    for (;;) {
        tokens.setLexicalState(LexicalState::PIN_COMPONENT_NEXT);
        const Token component = tokens.nextToken();
        // Kept up to date at each step, so that on failure the caller knows which token stopped
        // the reading and can skip from there.
        last = component;
        // A closing bracket is accepted only between references, which also makes an empty pins
        // entry valid.
        if (component.isClose()) return true;
        if (!component.isName()) {
            if (component.isEnd()) {
                reportNetListEnd(tokens, "a pins entry");
            } else {
                tokens.report("pin reference expected, found " + component.describe());
            }
            return false;
        }
        std::string componentName = component.nameString();
        tokens.setLexicalState(LexicalState::PIN_SEPARATOR_NEXT);
        last = tokens.nextToken();
        if (last.isEnd() || last.isClose()) {
            tokens.report("pin separator and pin name expected after component '" + componentName + "', found " +
                          last.describe());
            return false;
        }
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token pin = tokens.nextToken();
        last = pin;
        if (!pin.isName()) {
            tokens.report("pin name expected after component '" + componentName + "', found " + pin.describe());
            return false;
        }
        // References are appended as they are read, so after a failure the target still holds the
        // earlier ones. readNet passes a fresh vector and discards it in that case.
        target.push_back({std::move(componentName), pin.nameString()});
    }
}

bool NetListScope::readNetType(TokenSource& tokens) {
    const Token value = tokens.nextToken();
    const bool fixed = value.is(K::LOCK_SYSTEM_KEYWORD);
    // In an empty type entry the value token is already the closing bracket. Reading on would take
    // a token that belongs to the net entry.
    if (value.isClose()) return false;
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        tokens.report("closing bracket expected after the net type, found " + close.describe());
        // The rest of the type entry must not end the net entry.
        ScopeReaderKeyword::skipRestOfEntry(tokens, close);
    }
    return fixed;
}

std::vector<std::set<PinRef>> NetListScope::chainPins(const std::vector<PinRef>& pins) {
    std::vector<std::set<PinRef>> groups;
    // Pins C1-1, C2-1 and C3-1 give the groups {C1-1, C2-1} and {C2-1, C3-1}, which readNet
    // numbers as two subnets. Starting at 1 avoids computing size() - 1, which would wrap around
    // for an empty list.
    for (std::size_t i = 1; i < pins.size(); ++i) groups.push_back({pins[i - 1], pins[i]});
    return groups;
}

} // namespace marrowick::designfile
