#pragma once

#include "platform/mfc/CString.h"

#include <unordered_map>
#include <vector>

class CBlockInstance;
class CConnectPoint;
class CDesign;
class CDesignItem;
class CNet;
class CNode;
class CPcbItems;
class CTrack;

// Hands every track of from's net that starts or ends at from over to to,
// which joins the net when it is on none. Nothing for a null node or the
// same node twice.
void ChangeNode(CConnectPoint* from, CConnectPoint* to);

// Pieces of a net split off into nets of their own.
//
// On a board (made with the board's items): what a node or track reaches
// through the start and end nodes of the net's tracks, generated from one
// item. The links of a net are gathered once, on the first piece of that
// net, and kept while pieces are split off it (the rest of the net is
// untouched by a split); a net changed otherwise in between needs a new
// CSubNets.
//
// In a schematic hierarchy (made with the design): the part of a net that
// lies inside one block instance.
class CSubNets {
public:
    explicit CSubNets(CPcbItems& items) : m_items(&items) {}
    explicit CSubNets(CDesign* design) : m_design(design) {}

    // The piece of net that holds item (a node or a track of the net).
    // False when the item is not on the net. keepTracks is the host's.
    bool GenerateSubNetFromItem(CNet* net, CDesignItem* item, bool keepTracks);
    // Moves the piece last generated into a new net of that name (empty: a
    // name of the program's) and gives the new net; null when no piece was
    // generated. owner and netClass are the host's (null and -1 here).
    CNet* SplitSubNet(CNet* net, const CString& name, void* owner, int netClass);

    // The piece last generated.
    const std::vector<CConnectPoint*>& PieceNodes() const { return m_nodes; }
    const std::vector<CTrack*>& PieceTracks() const { return m_tracks; }

    // Collects the nodes of the net that lie on the page of the instance's
    // block (the page whose sheet name is the block's name). The flag and
    // the number are the host's.
    void GenerateSubNetsFromBlockInstance(CNet* net, CBlockInstance* instance, bool, int);
    // Moves the collected nodes to a new net named name (a made-up name when
    // empty) owned by owner; the new net, or the net itself when nothing was
    // collected or every node was.
    CNet* SplitBlockInstanceSubNet(CNet* net, const CString& name, CDesignItem* owner, int);

private:
    void Gather(CNet* net);

    CPcbItems* m_items = nullptr;
    CDesign* m_design = nullptr;
    CNet* m_blockNet = nullptr;
    std::vector<CNode*> m_blockNodes;
    CNet* m_gathered = nullptr;
    std::unordered_map<const CConnectPoint*, std::vector<CTrack*>> m_links;
    std::vector<CConnectPoint*> m_nodes;
    std::vector<CTrack*> m_tracks;
    CNet* m_pieceOf = nullptr;
};
