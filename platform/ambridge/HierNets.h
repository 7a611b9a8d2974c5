#pragma once

#include "platform/ambridge/CSubNets.h"
#include "platform/mfc/CString.h"

#include <vector>

class CBlockInstance;
class CBus;
class CDesign;
class CDesignItem;
class CNet;
class CNode;

// Net edits of a schematic hierarchy: nodes taken off and put on nets,
// nets and buses joined across a block's boundary. They work on one design,
// on the calling thread.

// Takes the node off its net (a net left empty stays for the design's
// DeleteEmptyNets).
void RemoveNodeFromNet(CDesign* design, CNode* node);
// Puts the node on the net (off the one it was on).
void AddNodeToNet(CDesign* design, CNode* node, CNet* net);
// Joins two nets into the survivor (one of them; null: the one with a
// user-defined name, else the first); the other is freed. The flags are
// the host's (undo, redraw, naming) and are not read. The survivor.
CNet* JoinNets(CDesign* design, CNet* a, CNet* b, CNet* survivor, bool, bool, bool);
// Joins two buses across a block's boundary: each carries the net names of
// the other too. The flag is the host's.
void JoinHierBuses(CDesign* design, CBus* a, CBus* b, bool);
