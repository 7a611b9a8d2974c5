#pragma once

// The walks of differential pair routes over a track index. Internal to
// the library.

#include "designbasics/rules/TrackIndex.h"

namespace rules_detail {

bool SpurEndNode(TrackIndex& index, CNode* node, CNode* target);
bool SpurFromNode(TrackIndex& index, CNode* node, CTrack* connection, CNode* target);
// The way on through a via or junction: the one onward track that does not
// lead to a spur (with skipSpurs false every track counts); none when two
// or more do; a spur track (one of a pair preferred) when none does.
CTrack* WayOn(TrackIndex& index, CNode* node, const CTrack* incoming, CNode* target, bool skipSpurs);

} // namespace rules_detail
