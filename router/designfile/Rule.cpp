/*
 * Reads the width and clearance entries of a rule scope from the token stream into plain records,
 * and writes clearances and trace widths back out in the same bracketed form. The readers start
 * right after an entry's keyword and, on success, consume its closing bracket, which lets
 * readLayerRules and readRuleScope nest them. A bad width or clearance entry is reported and
 * skipped, and reading goes on with the next one. The writers convert board distances to file
 * units through the context's coordinate map. splitClassPair undoes the quoting that
 * writeClearancePairs applies to class names holding the separator.
 */
#include "router/designfile/Rule.h"

#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/ScopeReaderKeyword.h"
#include "router/designfile/TokenSource.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

namespace marrowick::designfile {

namespace {

void reportRuleEndOfFile(TokenSource& tokens, std::string_view where) {
    tokens.report("unexpected end of file inside " + std::string(where) + ": closing bracket expected");
}

// A failed entry: its message, then the rest of the entry is consumed.
void failEntry(TokenSource& tokens, const Token& token, std::string_view expected) {
    tokens.report(std::string(expected) + " expected, found " + token.describe());
    ScopeReaderKeyword::skipRestOfEntry(tokens, token);
}

} // namespace

// Returns an empty vector for a scope without usable entries, and none only when the input ends
// before the closing bracket. Callers have to keep the two apart: after none there is nothing left
// to read.
std::optional<std::vector<RuleEntry>> Rule::readRuleScope(TokenSource& tokens) {
    std::vector<RuleEntry> rules;
    for (;;) {
        const Token token = tokens.nextToken();
        if (token.isClose()) return rules;
        if (token.isEnd()) {
            reportRuleEndOfFile(tokens, "a rule scope");
            return std::nullopt;
        }
        // Stray words between the entries are passed over without a message.
        if (!token.isOpen()) continue;
        const Token keyword = tokens.nextToken();
        if (keyword.is(KeywordId::WIDTH_KEYWORD)) {
            // A failed entry has already reported and skipped itself, so its empty result is
            // simply dropped and the loop carries on with the next entry.
            if (std::optional<WidthRule> rule = readWidthRule(tokens)) rules.emplace_back(*rule);
        } else if (keyword.is(KeywordId::CLEARANCE_KEYWORD)) {
            if (std::optional<ClearanceRule> rule = readClearanceRule(tokens)) rules.emplace_back(std::move(*rule));
        } else if (!ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) {
            reportRuleEndOfFile(tokens, "a rule scope");
            return std::nullopt;
        }
    }
}

// Expects the width keyword to be consumed already. The number is kept as the full width in file
// units; halving and scaling happen when the rule is installed.
std::optional<WidthRule> Rule::readWidthRule(TokenSource& tokens) {
    const Token value = tokens.nextToken();
    if (!value.isNumber()) {
        failEntry(tokens, value, "trace width (a number)");
        return std::nullopt;
    }
    const WidthRule rule{value.numberValue()};
    const Token close = tokens.nextToken();
    if (!close.isClose()) {
        failEntry(tokens, close, "closing bracket after the width");
        return std::nullopt;
    }
    return rule;
}

std::optional<ClearanceRule> Rule::readClearanceRule(TokenSource& tokens) {
    ClearanceRule rule;
    // Taken before the value is read, so that later messages point at the start of the entry even
    // when its type list runs over several lines.
    rule.line = tokens.line();
    const Token value = tokens.nextToken();
    if (!value.isNumber()) {
        failEntry(tokens, value, "clearance value (a number)");
        return std::nullopt;
    }
    rule.value = value.numberValue();
    Token token = tokens.nextToken();
    if (token.isClose()) return rule;
    if (!token.isOpen()) {
        failEntry(tokens, token, "closing bracket or type entry after the clearance value");
        return std::nullopt;
    }
    token = tokens.nextToken();
    if (!token.is(KeywordId::TYPE_KEYWORD)) {
        tokens.report("'type' expected in a clearance entry, found " + token.describe());
        ScopeReaderKeyword::skipRestOfEntry(tokens, token);
        // Two brackets are open here, the clearance entry and the one inside it. The first skip
        // leaves the inner one, this one leaves the clearance entry, so the caller resumes at the
        // next rule.
        ScopeReaderKeyword::skipScope(tokens);
        return std::nullopt;
    }
    for (;;) {
        // Taken as written, quotes included: a quoted class name may hold
        // the pair separator.
        tokens.setLexicalState(LexicalState::QUOTE_CHAR_NEXT);
        token = tokens.nextToken();
        if (token.isClose()) break;
        if (!token.isName()) {
            tokens.report("clearance type name expected, found " + token.describe());
            if (ScopeReaderKeyword::skipRestOfEntry(tokens, token)) ScopeReaderKeyword::skipScope(tokens);
            return std::nullopt;
        }
        rule.types.push_back(token.nameString());
    }
    // The loop above consumed the bracket of the type entry; this one has to close the clearance
    // entry itself.
    token = tokens.nextToken();
    if (!token.isClose()) {
        failEntry(tokens, token, "closing bracket after the type entry of a clearance");
        return std::nullopt;
    }
    return rule;
}

std::optional<LayerRuleEntry> Rule::readLayerRules(TokenSource& tokens) {
    LayerRuleEntry entry;
    for (;;) {
        tokens.setLexicalState(LexicalState::LAYER_NEXT);
        const Token token = tokens.nextToken();
        if (token.isOpen()) break;
        if (!token.isName()) {
            failEntry(tokens, token, "layer name or rule scope");
            return std::nullopt;
        }
        entry.layerNames.push_back(token.nameString());
    }
    // The first loop has already consumed the opening bracket of the first rule scope, so the
    // first pass must not read another one. Later passes expect either a further bracket or the
    // end of the entry.
    for (bool opened = true;; opened = false) {
        if (!opened) {
            const Token token = tokens.nextToken();
            if (token.isClose()) return entry;
            if (!token.isOpen()) {
                failEntry(tokens, token, "closing bracket or rule scope in a layer rule entry");
                return std::nullopt;
            }
        }
        const Token keyword = tokens.nextToken();
        if (!keyword.is(KeywordId::RULE_KEYWORD)) {
            tokens.report("'rule' expected in a layer rule entry, found " + keyword.describe());
            if (ScopeReaderKeyword::skipRestOfEntry(tokens, keyword)) ScopeReaderKeyword::skipScope(tokens);
            return std::nullopt;
        }
        std::optional<std::vector<RuleEntry>> rules = readRuleScope(tokens);
        if (!rules) return std::nullopt;
        // Several rule scopes in one entry add up in file order, so that a later rule for the same
        // value is applied after an earlier one.
        entry.rules.insert(entry.rules.end(), rules->begin(), rules->end());
    }
}

// With a double quote as quote text, a_b_c splits at the first separator into a and b_c, while
// "a_b"_c gives a_b and c. An empty quote text turns quoting off.
std::optional<std::pair<std::string, std::string>> Rule::splitClassPair(std::string_view type, std::string_view quote) {
    // One name from pos: a quoted one to its closing quote, a plain one up
    // to the separator (first) or to the end (second).
    const auto nameAt = [&](std::size_t& pos, bool first) -> std::optional<std::string> {
        std::string name;
        if (!quote.empty() && type.substr(pos, quote.size()) == quote) {
            pos += quote.size();
            for (;;) {
                if (pos >= type.size()) return std::nullopt;
                if (type.substr(pos, quote.size()) == quote) {
                    pos += quote.size();
                    return name;
                }
                // An escape character is dropped and the character after it taken literally, so an
                // escaped quote does not end the name. An escape character at the very end of the
                // type stands for itself.
                if (type[pos] == geometry::IdentifierWriter::escapeCharacter && pos + 1 < type.size()) ++pos;
                name += type[pos++];
            }
        }
        const std::size_t end = first ? type.find(PAIR_SEPARATOR, pos) : type.size();
        if (end == std::string_view::npos) return std::nullopt;
        name.assign(type.substr(pos, end - pos));
        pos = end;
        return name;
    };
    std::size_t pos = 0;
    if (!quote.empty() && type.substr(0, quote.size()) == quote) {
        // A type quoted as a whole splits like a plain one.
        std::size_t end = 0;
        std::optional<std::string> whole = nameAt(end, true);
        // The quotes are gone by now, so the second call gets no quote text and cannot recurse
        // further: "a_b" becomes a_b and then a and b. For "a_b"_c the first name ends at position
        // 5 of 7, and the normal path below takes over.
        if (whole && end == type.size()) return splitClassPair(*whole, {});
    }
    std::optional<std::string> first = nameAt(pos, true);
    // Both names must be non-empty and the separator must follow the first directly, so _b, a_ and
    // "a"b are all refused.
    if (!first || first->empty() || type.substr(pos, PAIR_SEPARATOR.size()) != PAIR_SEPARATOR) return std::nullopt;
    pos += PAIR_SEPARATOR.size();
    std::optional<std::string> second = nameAt(pos, false);
    if (!second || second->empty() || pos != type.size()) return std::nullopt;
    return std::make_pair(std::move(*first), std::move(*second));
}

namespace {

// Leaves the bracket open after the number; the caller adds a type list or closes it.
void writeNumberEntry(geometry::ScopedTextWriter& writer, KeywordId keyword, double value) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(keyword).name());
    writer.write(" ");
    writer.write(NumberText::real(value).view());
}

// The board keeps half widths but the file holds full ones: a half width of 125 is written as 250
// board units converted to file units.
void writeWidth(WriteContext& context, double halfWidth) {
    writeNumberEntry(*context.writer, KeywordId::WIDTH_KEYWORD,
                     FileCoordinates::toFileDistance(context.coordinateMap, 2.0 * halfWidth));
    context.writer->write(geometry::ScopedTextWriter::closeScopeToken);
}

// A clearance entry whose type list the caller writes before closing it.
void writeClearanceStart(WriteContext& context, double value) {
    writeNumberEntry(*context.writer, KeywordId::CLEARANCE_KEYWORD,
                     FileCoordinates::toFileDistance(context.coordinateMap, value));
}

// Opens a second bracket inside the clearance entry, which is why callers finish with two closing
// brackets.
void writeTypeStart(geometry::ScopedTextWriter& writer) {
    writer.write(" ");
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(KeywordId::TYPE_KEYWORD).name());
    writer.write(" ");
}

} // namespace

void Rule::writeRules(WriteContext& context, int layer) {
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::RULE_KEYWORD).name());
    if (const board::NetClassPtr defaultClass = rules.netClasses().get(0)) writeWidth(context, defaultClass->halfWidth(0));
    const board::ClearanceTable& table = rules.clearanceTable();
    // Clearance classes are counted from 1 here and in the loops below. The value of class 1
    // against itself is the default that the other pairs are compared with.
    const int defaultValue = table.getValue(1, 1, layer);
    writeClearanceStart(context, defaultValue);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    writeClearanceStart(context, rules.ruleSetting());
    writeTypeStart(writer);
    writer.write(EXTRA_CLEARANCE_TYPE);
    writer.write("))");
    // Each unordered pair is visited once, as the inner loop starts at i. With a class count of 4
    // these are (1,1), (1,2), (1,3), (2,2), (2,3) and (3,3).
    for (int i = 1; i < table.classCount(); ++i) writeClearancePairs(context, layer, i, table.classCount(), defaultValue);
    writer.endScope();
}

void Rule::writeClearancePairs(WriteContext& context, int layer, int firstClass, int classCount, int defaultValue) {
    const board::ClearanceTable& table = context.rules->clearanceTable();
    // A class name holding the pair separator is quoted, so that the pair
    // splits back at the right place.
    std::vector<std::string> reserved = context.identifiers->reservedStrings();
    reserved.emplace_back(PAIR_SEPARATOR);
    // A separate identifier writer, because the separator needs quoting only inside a pair.
    // Elsewhere a class name such as a_b keeps following the context's own reserved strings.
    const geometry::IdentifierWriter pairNames(std::move(reserved), context.identifiers->quote());
    geometry::ScopedTextWriter& writer = *context.writer;
    for (int j = firstClass; j < classCount; ++j) {
        const int value = table.getValue(firstClass, j, layer);
        // Compared in board units, before conversion. The pair (1,1) drops out here when the
        // default was taken from it, as writeRules does.
        if (value == defaultValue) continue;
        const std::string* first = table.className(firstClass);
        const std::string* second = table.className(j);
        if (!first || !second) continue;
        writeClearanceStart(context, value);
        writeTypeStart(writer);
        pairNames.write(*first, writer);
        writer.write(PAIR_SEPARATOR);
        pairNames.write(*second, writer);
        writer.write("))");
    }
}

// Half widths of 100, 100 and 150 on three layers give a general width of 200 and one layer entry
// with 300, both before conversion. Layers equal to layer 0 are covered by the general width.
void Rule::writeNetClassRules(const board::NetClass& netClass, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::RULE_KEYWORD).name());
    writeWidth(context, netClass.halfWidth(0));
    writer.endScope();
    for (int layer = 1; layer < netClass.layerCount(); ++layer) {
        if (netClass.halfWidth(layer) != netClass.halfWidth(0)) writeLayerNetClassRules(netClass, layer, context);
    }
}

// Nests a rule scope in a layer scope, the shape that readLayerRules accepts: the name first, then
// the rules. Both scopes have to be ended, the inner one first.
void Rule::writeLayerNetClassRules(const board::NetClass& netClass, int layer, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::LAYER_KEYWORD).name());
    writer.write(" ");
    // Quoted when needed: a layer name with a blank must read back whole.
    context.identifiers->write(netClass.layers()->layer(layer).name, writer);
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::RULE_KEYWORD).name());
    writeWidth(context, netClass.halfWidth(layer));
    writer.endScope();
    writer.endScope();
}

void Rule::writeClearanceClass(std::string_view name, geometry::ScopedTextWriter& writer,
                               const geometry::IdentifierWriter& identifiers) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(KeywordId::CLEARANCE_CLASS_KEYWORD).name());
    writer.write(" ");
    identifiers.write(name, writer);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

} // namespace marrowick::designfile
