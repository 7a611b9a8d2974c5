#pragma once

#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class CDesign;
class CNode;
class CPad;
class CPage;
class CTrack;

// Where the wires and nodes of one page are, for the connectivity passes:
// the wires by grid cell and the nodes by position. Queries answer in
// design order (nets in the order made, then each net's own order), so a
// pass that takes "the first" candidate gets the one a scan of the whole
// design would.
//
// The index lives for one pass; the pass tells it of the wires and nodes it
// adds and of the nodes it deletes. A wire that gets shorter stays under
// its old cells: queries test the geometry again.
class ScmPageIndex {
public:
    ScmPageIndex(const CDesign& design, const CPage* page);

    void AddTrack(CTrack* track);
    void AddNode(CNode* node);
    void RemoveNode(const CNode* node);

    // Wires of the page on a net whose box, one unit larger, holds the
    // point.
    std::vector<CTrack*> TracksNear(const CPoint& point) const;
    // The same in no order, for questions that do not depend on it.
    std::vector<CTrack*> TracksNearUnordered(const CPoint& point) const;
    // Wires of the page on a net whose box meets the box.
    std::vector<CTrack*> TracksMeeting(const CBox& box) const;
    // Pads of components' instances standing at the point, with or without
    // a net, in the order of components, their instances and their pads.
    std::vector<CPad*> ComponentPadsAt(const CPoint& point) const;
    static void SortComponentPads(std::vector<CPad*>& pads);
    // Pads of the design's own instances (ports, power objects) at the
    // point, in the order of instances and pads.
    std::vector<CPad*> OwnPadsAt(const CPoint& point) const;
    // Sorts wires of the page into design order (and drops repeats).
    static void SortTracks(std::vector<CTrack*>& tracks);
    // Nodes on a net standing at the point.
    std::vector<CNode*> NodesAt(const CPoint& point) const;
    // Nodes on a net of the page standing inside the box, in no order.
    std::vector<CNode*> NodesWithin(const CBox& box) const;

private:
    static std::uint64_t Key(int x, int y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
    }
    static int Cell(int v) { return v >> kCellShift; }
    // Pads of instances standing at the point: of components or of the
    // design's own instances; in no order.
    std::vector<CPad*> InstancePadsAt(const CPoint& point, bool components) const;

    static constexpr int kCellShift = 20;       // cells of about 10 mm
    static constexpr int kMaxCellsPerTrack = 64; // longer wires go to a list of their own

    const CPage* m_page;
    std::unordered_map<std::uint64_t, std::vector<CTrack*>> m_cells;
    std::vector<CTrack*> m_large;
    std::unordered_map<std::uint64_t, std::vector<CNode*>> m_nodes;
};
