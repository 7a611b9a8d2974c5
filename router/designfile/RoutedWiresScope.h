#pragma once

#include "router/designfile/WiringData.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace marrowick::board {
class CopperArea;
class Net;
class RouterBoard;
class RuleBook;
} // namespace marrowick::board

namespace marrowick::geometry {
class IdentifierWriter;
class ScopedTextWriter;
} // namespace marrowick::geometry

namespace marrowick::designfile {

class DesignBuildContext;
class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// The routed wires scope: traces, copper areas and vias already on the
// board. Read into records; the items are made after the whole file is
// read, when the nets, rules and pins exist.
class RoutedWiresScope {
public:
    // The lock word written for a user lock; it is no lock keyword, so it
    // reads back as a user lock.
    static constexpr std::string_view USER_LOCK_WORD = "protect";

    // After the keyword, up to the scope's closing bracket. A malformed wire
    // is left out with a message; a malformed via fails the read.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    // After the wire keyword; none (after a message, the entry consumed)
    // when the wire gives no item. The end of the input sets endOfInput.
    static std::optional<WireRecord> readWire(ReadContext& context, bool& endOfInput);
    // After the via keyword; none (after a message) fails the read.
    static std::optional<ViaRecord> readVia(ReadContext& context);
    // After the type keyword, up to its closing bracket.
    static ItemLockLevel readLockType(TokenSource& tokens);
    // After the net keyword, up to its closing bracket; none (after a
    // message) when no name follows.
    static std::optional<NetReference> readNetReference(TokenSource& tokens);

    // The board items of the records, then every net's traces normalised.
    // False (after a message) when a via names an unknown padstack.
    static bool build(DesignBuildContext& context);

    // The whole scope from the board: traces, vias, copper areas on signal
    // layers that are not planes of the structure.
    static void write(WriteContext& context);
    // The copper areas that belong to no component, oldest first: the order
    // in which the structure's planes and the wires' areas are written.
    static std::vector<std::shared_ptr<board::CopperArea>> boardCopperAreas(const board::RouterBoard& board);
    static void writeNetEntry(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer,
                              const board::Net& net);
    static void writeLockLevel(ItemLockLevel lock, geometry::ScopedTextWriter& writer);
};

} // namespace marrowick::designfile
