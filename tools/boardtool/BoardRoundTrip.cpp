/*
 * Checks that a design survives being written and read again. The input is loaded and written to a
 * file, that file is loaded into a second board, and the second board is written to memory. Two
 * independent comparisons follow: the text of the file against the text in memory, and the board
 * counts of the input file against those of the output file. A load or write that fails ends the
 * run with a failure line, whereas a failed comparison is reported through the fields.
 */
#include "tools/boardtool/BoardRoundTrip.h"

#include "router/designfile/DesignTextFile.h"
#include "tools/boardtool/BoardCommands.h"
#include "tools/boardtool/BoardStats.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/JsonWriter.h"

#include <fstream>
#include <sstream>

namespace marrowick::tools {

bool BoardRoundTrip::run(const std::string& inPath, const std::string& outPath, std::string& json,
                         std::ostream& messages) {
    // Both writes use the name of the input, so that they can be compared.
    const std::string designName = BoardCommands::designName(inPath);
    designfile::BoardReadTarget first;
    std::string error;
    if (!DesignLoad::load(inPath, first, error, messages)) {
        json = DesignLoad::failure(error);
        return false;
    }
    const bool written = DesignLoad::relayed(messages, error, [&] {
        return designfile::DesignTextFile::writeFile(outPath, *first.board(), first.routingJobSettings(), designName);
    });
    if (!written) {
        json = DesignLoad::failure(error.empty() ? outPath + ": not written" : error);
        return false;
    }
    // A separate target, so the second text depends only on what the file holds and not on
    // leftovers of the first board.
    designfile::BoardReadTarget second;
    if (!DesignLoad::load(outPath, second, error, messages)) {
        json = DesignLoad::failure("the written file does not read again: " + error);
        return false;
    }
    std::ostringstream again;
    if (!DesignLoad::relayed(messages, error, [&] {
            return designfile::DesignTextFile::write(again, *second.board(), second.routingJobSettings(), designName);
        })) {
        json = DesignLoad::failure("the board read back could not be written: " + error);
        return false;
    }
    // Read in binary, so the comparison covers the exact bytes, line endings included.
    std::ifstream out(outPath, std::ios::binary);
    std::ostringstream outText;
    outText << out.rdbuf();
    // The stream is tested as well, because a file that cannot be opened would otherwise just look
    // like an empty text.
    const bool identical = out && outText.str() == again.str();

    BoardStats::Counts inCounts;
    BoardStats::Counts outCounts;
    std::string inStats;
    std::string outStats;
    std::ostringstream ignored;
    // Counting starts from the two paths, not from the boards above, and its messages are dropped.
    // The second count is skipped when the first fails; counts_equal is then false, and so is
    // "ok".
    const bool counted = BoardStats::count(inPath, inCounts, inStats, ignored) &&
                         BoardStats::count(outPath, outCounts, outStats, ignored);
    if (counted) {
        inStats = BoardStats::json(inCounts);
        outStats = BoardStats::json(outCounts);
    }
    // The wire entries are left out: the written file holds the traces of
    // the board, into which touching wires of the original were joined.
    const bool countsEqual = counted && inCounts.board == outCounts.board;
    json = JsonWriter()
               .field("ok", identical && countsEqual)
               .field("identical", identical)
               .field("counts_equal", countsEqual)
               .field("read", inStats)
               .field("read_back", outStats)
               .text();
    return identical && countsEqual;
}

} // namespace marrowick::tools
