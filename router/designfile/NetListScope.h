#pragma once

#include "router/designfile/NetListData.h"
#include "router/designfile/Token.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace marrowick::board {
class NetClass;
class RuleBook;
} // namespace marrowick::board

namespace marrowick::designfile {

class DesignBuildContext;
class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// The net list scope: the nets with their pins, and the net classes,
// class pairs, via types and via rules. Read into records; the board nets
// and rules are made from them after the whole file is read.
class NetListScope {
public:
    // After the keyword, up to the scope's closing bracket. A malformed net
    // entry is skipped to its end with a message; a malformed class, class
    // pair, via type or via rule entry fails the read.
    static bool readScope(const Keyword& keyword, ReadContext& context);

    enum class EntryResult { READ, SKIPPED, END_OF_INPUT };
    // One net entry after its keyword, up to its closing bracket, into the
    // records. SKIPPED (after a message, the rest of the entry consumed)
    // when it is malformed: it makes no net.
    static EntryResult readNet(TokenSource& tokens, NetListData& data);
    // Pin references up to the closing bracket of a pins entry, appended to
    // the target. False (after a message) at a token that is no pin; the
    // offending token is given back in last.
    static bool readPins(TokenSource& tokens, std::vector<PinRef>& target, Token& last);
    // After the type keyword: true for the fixed type.
    static bool readNetType(TokenSource& tokens);
    // Each pair of neighbours, in order.
    static std::vector<std::set<PinRef>> chainPins(const std::vector<PinRef>& pins);

    static std::optional<NetClassRecord> readNetClass(TokenSource& tokens);
    static std::optional<NetClassPairRecord> readClassPair(TokenSource& tokens);
    static std::optional<NetClassOptions> readOptions(TokenSource& tokens);
    static std::optional<LengthLimits> readLengthLimits(TokenSource& tokens);
    static std::optional<ViaTypeRecord> readViaType(TokenSource& tokens);
    static std::optional<ViaRuleRecord> readViaRule(TokenSource& tokens);

    // The board nets of the net entries, in file order (planes may have
    // made some already), with the fixed type and the width rules.
    static void createNets(DesignBuildContext& context);
    // Via types, via rules, net classes and class pairs, in this order.
    static void installRules(DesignBuildContext& context);

    // The whole scope from the board.
    static void write(WriteContext& context);
    // The via type, via rule and net class entries of the rule book (the
    // rule set file writes them too).
    static void writeViaTypes(WriteContext& context);
    static void writeViaRules(WriteContext& context);
    static void writeNetClass(const board::NetClass& netClass, WriteContext& context);
};

} // namespace marrowick::designfile
