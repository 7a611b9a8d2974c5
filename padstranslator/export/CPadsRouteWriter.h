#pragma once

#include "platform/pellan/CPoint.h"

#include <vector>

class CExportPads;
class CNet;
class CNode;
class CTrack;

// Writes one net of a board as a *SIG* entry of the *ROUTE* section: the
// net is a graph whose nodes are the net's nodes and whose connections are
// its tracks (routed) and its unrouted connections; it is walked from pin
// to pin, each path written as a connection line and the corners of its
// copper.
//
// The walk keeps its own stacks instead of the call stack, and a path
// search marks a branch that found nothing as dead for the rest of that
// search, so every search is linear in the net's connections whatever
// loops the tracks form.
class CPadsRouteWriter {
public:
    explicit CPadsRouteWriter(CExportPads& exporter) : m_export(exporter) {}

    void WriteRoutedNet(const CNet& net);

private:
    struct Edge {
        int a = 0;
        int b = 0;
        const CTrack* track = nullptr;
        int Other(int node) const { return node == a ? b : a; }
    };
    // One corner chain of a track, in the direction it is walked.
    struct Corner {
        CPoint start;
        CPoint end;
        CPoint centre;
        bool arc = false;
        bool anticlockwise = false;
    };

    void Build(const CNet& net);
    bool IsRouteEnd(int node) const { return m_routeEnd[static_cast<std::size_t>(node)] != 0; }
    CPoint Position(int node) const;
    void WriteHeadIfPending();
    void WritePathsFromNode(int start);
    // The far end of a path from node along edge (-1 when none), with the
    // path's edges in m_path.
    int FindPathEnd(int node, int edge);
    void WritePath(int start);
    void WriteLooseTrack(int edge, int a, int b);
    int NearestRouteEnd(int node, int excluded) const;
    void WriteConnectionLine(int a, int b, char kind);
    void WriteCorner(const CPoint& p, int layer, int width, bool closing);
    void WriteViaAnnotation(int node, bool removeBlanks);
    void TrackCorners(const Edge& edge, bool reversed, std::vector<Corner>& out) const;
    // The corner lines of a track up to its last corner, the via at its
    // start (a node, -1 for none) named on the first.
    void WriteTrackCorners(const Edge& edge, bool reversed, int via, bool removeBlanks);
    int TrackWidth(const CTrack* track) const;
    int TrackLayer(const CTrack* track) const;

    CExportPads& m_export;
    const CNet* m_net = nullptr;
    std::vector<const CNode*> m_nodes;
    std::vector<char> m_routeEnd;
    std::vector<Edge> m_edges;
    // Per node, its edges in order, as offsets into m_adjacency.
    std::vector<int> m_firstEdge;
    std::vector<int> m_adjacency;
    std::vector<char> m_edgeWritten;
    std::vector<char> m_nodeVisited;
    // Per edge during one search: 0 untried, 1 on the search path, 2 dead.
    std::vector<char> m_search;
    std::vector<int> m_touched;
    std::vector<int> m_path; // the edges of the found path, from its start
    std::vector<Corner> m_corners;
    // The stacks of the walk and of a path search, kept for their memory.
    struct WalkFrame {
        int node;
        int next; // offset of the node's next edge to walk
    };
    struct SearchFrame {
        int node;
        int edge; // the edge that reached the node
        int next; // offset of the node's next edge to try
    };
    std::vector<WalkFrame> m_walkStack;
    std::vector<SearchFrame> m_searchStack;
    bool m_headPending = true;
    int m_previousStart = -1;
};
