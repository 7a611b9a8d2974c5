#pragma once

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace marrowick::board {

class BoardContainer;
class BoardItem;
class Trace;

// The traces of a net that can close a loop, found for the whole net at
// once. Asking each trace whether its ends are joined through other items
// walks the net once per trace; on a net with a plane every walk covers the
// plane's contacts, and tidying a net after each inserted route grew with
// the cube of the net. Here the contacts are read once per item and the
// traces whose removal leaves their ends joined are found in one walk
// (bridges of the contact graph).
//
// The graph joins contacts in both directions and keeps copper areas out as
// the net's contact switch does, so it joins at least what the trace's own
// walk joins: a trace it leaves out does not close a loop. A trace it keeps
// is still checked by Trace::closesLoop; so is a trace whose first net
// follows another contact rule than the finder's net.
//
// Valid for the board as it was built; rebuild after a change.
class LoopTraceFinder {
public:
    LoopTraceFinder(const BoardContainer& board, int net);

    // False only when the trace is known not to close a loop (it was on the
    // board and a bridge of the graph when the finder was built).
    bool mayCloseLoop(const Trace& trace) const;
    // The graph's nodes: one per item, two per trace (its ends).
    int nodeCount() const { return static_cast<int>(adjacency_.size()); }

private:
    struct Edge {
        int to;
        int id;
    };
    struct TraceEnds {
        int start;
        int end;
        int edge;
    };

    int nodeOf(const BoardItem& item, std::vector<const BoardItem*>& pending);
    void addEdge(int a, int b);
    void findBridges();

    // Membership only: never iterated, so the order of pointers does not
    // reach any result.
    std::unordered_map<const BoardItem*, int> nodes_;
    std::unordered_map<const Trace*, TraceEnds> traces_;
    std::unordered_set<const Trace*> alwaysChecked_;
    std::vector<std::vector<Edge>> adjacency_;
    std::vector<bool> bridge_;
    int edgeCount_ = 0;
};

} // namespace marrowick::board
