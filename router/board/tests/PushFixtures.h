#pragma once

#include "router/board/RouterBoard.h"
#include "router/board/tests/BoardBuilder.h"

#include <string>
#include <vector>

namespace marrowick::board::testing {

// The one net of the push fixtures.
inline const std::vector<int> net1{1};

// Every item of the board written out in id order, one line per value: two
// boards with equal dumps hold the same items with the same state.
std::vector<std::string> canonicalDump(const RouterBoard& board);

// The clearance breaches on the board, each counted once per item side.
int breachCount(const RouterBoard& board);

// The path traces of the net, highest id first.
std::vector<PathTracePtr> tracesOfNet(const RouterBoard& board, int net);

// The nets of the board's items grouped into connected pieces, per net: the
// number of groups of each net 1..netCount.
std::vector<int> groupCounts(const RouterBoard& board, int netCount);

} // namespace marrowick::board::testing
