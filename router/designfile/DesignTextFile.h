#pragma once

#include "router/board/DiagnosticsLevel.h"
#include "router/designfile/DesignReadResult.h"
#include "router/designfile/TokenSource.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {
class BoardObserver;
class ItemIdSource;
class RouterBoard;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::designfile {

class DesignBuildContext;
class ReadTarget;
struct DesignRecords;
struct WriteContext;

// The design text file.
//
// A read takes the whole file into records first and builds the board from
// them afterwards, so that the scopes may come in any order and a file
// that fails to read leaves no half-built board behind. Every failure
// prints a message naming the file, the line and what was expected.
class DesignTextFile {
public:
    // Reads a design and has the target build its board. An observer or id
    // source that is null is replaced by a new stub or counter.
    static DesignReadResult read(std::istream& input, std::string sourceName, ReadTarget& target,
                                 std::shared_ptr<board::BoardObserver> observer = nullptr,
                                 std::shared_ptr<board::ItemIdSource> idSource = nullptr,
                                 board::DiagnosticsLevel diagnosticsLevel = board::DiagnosticsLevel::QUIET);
    static DesignReadResult read(TokenSource& tokens, ReadTarget& target,
                                 std::shared_ptr<board::BoardObserver> observer = nullptr,
                                 std::shared_ptr<board::ItemIdSource> idSource = nullptr,
                                 board::DiagnosticsLevel diagnosticsLevel = board::DiagnosticsLevel::QUIET);

    // Writes the board as a design file that this program and others read
    // again: the header, format options, resolution, structure, placement,
    // library, part swap, net list and wiring scopes. Settings may be null
    // (no router settings entry). False (after a message) when the text is
    // incomplete: a board without an outline, or a stream error.
    static bool write(std::ostream& output, const board::RouterBoard& board,
                      const board::RoutingJobSettings* settings, std::string_view designName);
    // The same into a file. The text goes to a temporary file beside it that
    // replaces the file only when everything was written, so a failed save
    // keeps the last good file.
    static bool writeFile(const std::string& path, const board::RouterBoard& board,
                          const board::RoutingJobSettings* settings, std::string_view designName);
    // The scopes, in the order other programs expect.
    static bool writeScopes(WriteContext& context, std::string_view designName);

    // The first phase alone: the header and every scope into records. False
    // after a message; a scanning error is thrown (DesignScanError).
    static bool readRecords(TokenSource& tokens, DesignRecords& records);
    // The second phase: the board from the records.
    static DesignReadResult build(const DesignRecords& records, ReadTarget& target,
                                  std::shared_ptr<board::BoardObserver> observer,
                                  std::shared_ptr<board::ItemIdSource> idSource,
                                  board::DiagnosticsLevel diagnosticsLevel);

    // On a board of at least three layers, all signal layers, whose file has
    // no router settings: large copper areas on inner layers without traces
    // are taken as power planes. Their nets are marked, their layers left
    // out of routing, and the other layers alternate their preferred
    // directions. True when the routing settings changed.
    static bool detectPowerPlanes(DesignBuildContext& context);

    // Readers of one-value entries, used by every scope reader. Each is
    // called after the entry's keyword and consumes the entry's closing
    // bracket; on a value that does not fit it prints a message naming the
    // file and line, yields a neutral value and skips to the end of the
    // entry, so that the reading goes on with the next entry.

    // An integer or a real, as a double; 0 on a mismatch.
    static double readNumber(TokenSource& tokens);
    // An integer (a real is refused); 0 on a mismatch.
    static int readInteger(TokenSource& tokens);
    // The on keyword gives true, off false, anything else false with a
    // message. Further values of the entry are ignored.
    static bool readOnOff(TokenSource& tokens);
    // Names up to the closing bracket, each read as a name whatever it
    // spells; none when something else stands in the list.
    static std::optional<std::vector<std::string>> readNameList(TokenSource& tokens);
    // One name; none when the value is no name. A missing closing bracket is
    // reported and the name still returned.
    static std::optional<std::string> readName(TokenSource& tokens);
};

} // namespace marrowick::designfile
