#pragma once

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

// The part of a net that lies inside one block instance, split off as a
// net of its own.
class CSubNets {
public:
    explicit CSubNets(CDesign* design) : m_design(design) {}
    // Collects the nodes of the net that lie on the page of the instance's
    // block (the page whose sheet name is the block's name). The flag and
    // the number are the host's.
    void GenerateSubNetsFromBlockInstance(CNet* net, CBlockInstance* instance, bool, int);
    // Moves the collected nodes to a new net named name (a made-up name when
    // empty) owned by owner; the new net, or the net itself when nothing was
    // collected or every node was.
    CNet* SplitBlockInstanceSubNet(CNet* net, const CString& name, CDesignItem* owner, int);

private:
    CDesign* m_design;
    CNet* m_net = nullptr;
    std::vector<CNode*> m_nodes;
};
