// Reading the net class, class pair, via type and via rule entries of the
// net list scope.

#include "router/designfile/NetListScope.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/ScopeReaderKeyword.h"

namespace marrowick::designfile {

namespace {

using K = KeywordId;

// Returning nullopt_t lets readers with different record types report and leave in one return
// statement.
std::nullopt_t endInside(TokenSource& tokens, std::string_view entry) {
    tokens.report("unexpected end of file inside " + std::string(entry) + ": closing bracket expected");
    return std::nullopt;
}

// Reports but consumes nothing. A reader that must leave the token source at the end of the entry
// calls skipRestOfEntry itself afterwards.
std::nullopt_t mismatch(TokenSource& tokens, std::string_view expected, const Token& found) {
    tokens.report(std::string(expected) + " expected, found " + found.describe());
    return std::nullopt;
}

// The source vector is taken by value and its elements are moved out, so callers hand over a list
// they no longer need.
template <class T>
void append(std::vector<T>& target, std::vector<T> more) {
    target.insert(target.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

} // namespace

// The entry is read in two stages: bare net names up to the first bracket, then bracketed items up
// to the closing bracket. List items such as rules add up when repeated, while single values are
// replaced by the last one.
std::optional<NetClassRecord> NetListScope::readNetClass(TokenSource& tokens) {
    NetClassRecord record;
    const Token name = tokens.nextToken();
    if (!name.isName()) return mismatch(tokens, "net class name", name);
    record.name = name.nameString();
    // Declared outside the loops because the bracket that ends the names is also the first token
    // of the second loop. The initial value is overwritten before it is tested.
    Token token = Token::end();
    for (;;) {
        // Needed again for every name, since the scanner returns to NORMAL after one. In that
        // state a net called 12 would come back as a number and be refused below.
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        token = tokens.nextToken();
        if (token.isOpen() || token.isClose()) break;
        if (!token.isName()) {
            if (token.isEnd()) return endInside(tokens, "a net class entry");
            return mismatch(tokens, "net name in class '" + record.name + "'", token);
        }
        record.memberNetNames.push_back(token.nameString());
    }
    // The loop starts with the bracket already read and fetches a token only from the second round
    // on. A class with no items ends at once, as that bracket is the closing one.
    for (;; token = tokens.nextToken()) {
        if (token.isEnd()) return endInside(tokens, "the net class '" + record.name + "'");
        if (token.isClose()) return record;
        if (!token.isOpen()) continue;
        const Token item = tokens.nextToken();
        if (item.is(K::RULE_KEYWORD)) {
            std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens);
            if (!rules) return std::nullopt;
            append(record.rules, std::move(*rules));
        } else if (item.is(K::LAYER_SETTINGS_KEYWORD) || item.is(K::LAYER_KEYWORD)) {
            // The class writer puts its layer widths in layer entries.
            std::optional<LayerRuleEntry> rules = Rule::readLayerRules(tokens);
            if (!rules) return std::nullopt;
            record.layerRules.push_back(std::move(*rules));
        } else if (item.is(K::VIA_RULE_KEYWORD)) {
            record.viaRuleName = DesignTextFile::readName(tokens);
        } else if (item.is(K::NET_CLASS_OPTIONS_KEYWORD)) {
            std::optional<NetClassOptions> options = readOptions(tokens);
            if (!options) return std::nullopt;
            // Both lengths are replaced by those of the latest options entry, whereas the padstack
            // and layer names are added to the ones already there.
            record.minimumLength = options->minimumLength;
            record.maximumLength = options->maximumLength;
            append(record.viaPadstackNames, std::move(options->viaPadstackNames));
            append(record.usableLayerNames, std::move(options->usableLayerNames));
        } else if (item.is(K::CLEARANCE_CLASS_KEYWORD)) {
            record.clearanceClassName = DesignTextFile::readName(tokens);
            // A missing name fails the whole class, and through the add step in readScope the net
            // list scope as well.
            if (!record.clearanceClassName) return std::nullopt;
        } else if (item.is(K::LOCK_PUSH_KEYWORD)) {
            record.firstRoutingFlag = DesignTextFile::readOnOff(tokens);
        } else if (item.is(K::ROUTING_FLAG_KEYWORD)) {
            record.secondRoutingFlag = DesignTextFile::readOnOff(tokens);
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, item)) {
            return endInside(tokens, "the net class '" + record.name + "'");
        }
    }
}

// A malformed entry inside the options costs only its own values. The result is empty only when
// the walk does not reach the closing bracket.
std::optional<NetClassOptions> NetListScope::readOptions(TokenSource& tokens) {
    NetClassOptions options;
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(K::LENGTH_LIMITS_KEYWORD)) {
            // When the limits cannot be read, the lengths keep their values. readLengthLimits has
            // then skipped the rest of its entry, so the walk can go on with the next one.
            if (std::optional<LengthLimits> limits = readLengthLimits(tokens)) {
                options.minimumLength = limits->minimum;
                options.maximumLength = limits->maximum;
            }
            return EntryStep::NEXT;
        }
        if (token.is(K::CLASS_VIAS_KEYWORD) || token.is(K::USABLE_LAYERS_KEYWORD)) {
            std::optional<std::vector<std::string>> names = DesignTextFile::readNameList(tokens);
            if (names) {
                // Both kinds of entry have the same form, a list of names, and only the keyword
                // decides which list receives them.
                append(token.is(K::CLASS_VIAS_KEYWORD) ? options.viaPadstackNames : options.usableLayerNames,
                       std::move(*names));
            }
            return EntryStep::NEXT;
        }
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    if (end == ScopeWalk::CLOSED) return options;
    return endInside(tokens, "the options of a net class");
}

std::optional<LengthLimits> NetListScope::readLengthLimits(TokenSource& tokens) {
    LengthLimits limits;
    const Token minimum = tokens.nextToken();
    if (!minimum.isNumber()) {
        // The returned nullopt is ignored here because the rest of the entry must be skipped
        // before leaving. The token that did not fit is passed along, as it may itself be a
        // bracket.
        mismatch(tokens, "minimum length", minimum);
        ScopeReaderKeyword::skipRestOfEntry(tokens, minimum);
        return std::nullopt;
    }
    const Token maximum = tokens.nextToken();
    if (!maximum.isNumber()) {
        mismatch(tokens, "maximum length", maximum);
        ScopeReaderKeyword::skipRestOfEntry(tokens, maximum);
        return std::nullopt;
    }
    limits.minimum = minimum.numberValue();
    limits.maximum = maximum.numberValue();
    // Skips to the closing bracket, so further tokens after the two numbers are tolerated: 10 20
    // 30 gives a minimum of 10 and a maximum of 20.
    if (!ScopeReaderKeyword::skipScope(tokens)) return endInside(tokens, "a length entry");
    return limits;
}

std::optional<NetClassPairRecord> NetListScope::readClassPair(TokenSource& tokens) {
    NetClassPairRecord record;
    const ScopeWalk end = ScopeReaderKeyword::walkEntries(tokens, [&](const Token& token) {
        if (token.is(K::CLASS_NAMES_KEYWORD)) {
            std::optional<std::vector<std::string>> names = DesignTextFile::readNameList(tokens);
            // Names from several entries are joined in file order. The order matters, because the
            // first known class is the one paired with the others: A, B, C gives A with B and A
            // with C, but not B with C.
            if (names) append(record.classNames, std::move(*names));
            return EntryStep::NEXT;
        }
        if (token.is(K::RULE_KEYWORD)) {
            std::optional<std::vector<RuleEntry>> rules = Rule::readRuleScope(tokens);
            // Unlike an unreadable name list, which is passed over, an unreadable rule fails the
            // whole pair entry.
            if (!rules) return EntryStep::FAILED;
            append(record.rules, std::move(*rules));
            return EntryStep::NEXT;
        }
        if (token.is(K::LAYER_SETTINGS_KEYWORD)) {
            std::optional<LayerRuleEntry> rules = Rule::readLayerRules(tokens);
            if (!rules) return EntryStep::FAILED;
            record.layerRules.push_back(std::move(*rules));
            return EntryStep::NEXT;
        }
        return ScopeReaderKeyword::skipEntry(tokens, token);
    });
    if (end == ScopeWalk::CLOSED) return record;
    // No message is added for a failed rule; only the end of the input is reported here.
    if (end == ScopeWalk::FAILED) return std::nullopt;
    return endInside(tokens, "a class pair entry");
}

std::optional<ViaTypeRecord> NetListScope::readViaType(TokenSource& tokens) {
    ViaTypeRecord record;
    // The two arrays run in parallel and follow the order of the names in the file. A change to
    // one needs the same change to the other and to the loop bound.
    std::string* names[] = {&record.name, &record.padstackName, &record.clearanceClassName};
    const char* roles[] = {"via type name", "padstack name of a via type", "clearance class name of a via type"};
    for (int i = 0; i < 3; ++i) {
        // Set for each of the three names, since the state covers a single token.
        tokens.setLexicalState(LexicalState::NAME_NEXT);
        const Token token = tokens.nextToken();
        if (!token.isName()) {
            mismatch(tokens, roles[i], token);
            ScopeReaderKeyword::skipRestOfEntry(tokens, token);
            return std::nullopt;
        }
        *names[i] = token.nameString();
    }
    // The attach keyword is optional, and without it the flag stays false. Whichever token follows
    // must be the closing bracket, so additional items make the entry fail.
    Token token = tokens.nextToken();
    if (token.is(K::ATTACH_KEYWORD)) {
        record.attach = true;
        token = tokens.nextToken();
    }
    if (!token.isClose()) {
        mismatch(tokens, "closing bracket of the via type '" + record.name + "'", token);
        ScopeReaderKeyword::skipRestOfEntry(tokens, token);
        return std::nullopt;
    }
    return record;
}

// The names stay in one list, neither split into rule and via types nor looked up here, because
// the via types may come later in the file.
std::optional<ViaRuleRecord> NetListScope::readViaRule(TokenSource& tokens) {
    std::optional<std::vector<std::string>> names = DesignTextFile::readNameList(tokens);
    if (!names) return std::nullopt;
    ViaRuleRecord record;
    record.names = std::move(*names);
    return record;
}

} // namespace marrowick::designfile
