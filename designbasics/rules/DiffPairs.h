#pragma once

#include "designbasics/FenmarchApi.h"

class CConnectPoint;
class CDesign;
class CDesignItem;
class CDifferentialPair;
class CNet;
class CNode;
class CPad;
class CTrack;

// The routes of differential pairs: which tracks lead from a pair's start
// pads to its end pads, which are dead-end spurs, which pair a track
// belongs to, and how much of each net's route runs coupled beside the
// other net. Tracks are the connections; walks mark them in workspace
// slots they allocate and free, or that the caller hands in (-1: none).
// A walk that comes back to a track it has already taken fails.

// Vias and junctions always end a spur; a pad with one track ends it when
// it has no pair, or (with a pair) when the target is another node.
FENMARCH_API bool IsDiffPairSpurEndNode(CNode* node, CNode* target);
// Whether following the track away from the node leads to a spur end.
FENMARCH_API bool IsDiffPairSpurFromNode(CNode* node, CTrack* connection, CNode* target);
// Whether the track lies on the net's route between the two pads.
FENMARCH_API bool IsConnectionOnDiffPair(CDifferentialPair* pair, CPad* start, CPad* end, CDesignItem* connection);
// Follows the tracks from one node to the other through vias and
// junctions where the way on is plain; the tracks of the path found get
// the value 0 in the slot.
FENMARCH_API bool FollowPath(CNode* from, CNode* to, int slot, bool skipSpurs);
// Marks each net's route of the pair in its slot.
FENMARCH_API void MarkDiffPairPaths(CDifferentialPair* pair, int firstSlot, CPad* firstStart, CPad* firstEnd,
                                    int secondSlot, CPad* secondStart, CPad* secondEnd);
FENMARCH_API CDifferentialPair* GetDifferentialPair(CDesign* design, CNet* net, CDesignItem* connection);
FENMARCH_API CDifferentialPair* GetDifferentialPair(CDesign* design, CNet* firstNet, CTrack* firstTrack, CNet* secondNet,
                                                    CTrack* secondTrack);
// Each net's route length and the part of it that runs coupled beside the
// other net; four zeros for a pair whose pads are not all known. The
// design gives the rule check areas and spacing rules.
FENMARCH_API void CalculateDiffPairLengths(CDesign* design, CDifferentialPair* pair, long& firstLength,
                                           long& firstCoupled, long& secondLength, long& secondCoupled);
