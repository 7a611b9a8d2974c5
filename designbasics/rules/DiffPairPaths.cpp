/*
 * Traces the routes of differential pairs track by track and finds the pair that a track lies on.
 * Each step crosses a track to its other node and asks WayOn for the next one; where there is a
 * choice, WayOn tests the branches with SpurFromNode, which leaves the last node to SpurEndNode.
 * These steps share one TrackIndex handed down by the outer call. The lookups by net work
 * differently: the net marks its route in a temporary slot, and the track is then tested for that
 * mark.
 */
#include "designbasics/rules/DiffPairs.h"

#include "designbasics/rules/DiffPairWalks.h"
#include "platform/corlow/CDesign.h"

#include <algorithm>
#include <unordered_set>

using namespace rules_detail;

namespace {

// Null counts as free too, so SpurFromNode rules out null before it asks.
bool IsFreeNode(const CNode* node) {
    return !dynamic_cast<const CPad*>(node);
}

bool IsViaOrJunction(const CNode* node) {
    return dynamic_cast<const CVia*>(node) || dynamic_cast<const CJunction*>(node);
}

// A workspace slot for one call, freed on every way out.
class CallSlot {
public:
    CallSlot() : m_slot(CWorkspace::Allocate()) {}
    ~CallSlot() { CWorkspace::Free(m_slot); }
    // A copy would free the same slot a second time.
    CallSlot(const CallSlot&) = delete;
    CallSlot& operator=(const CallSlot&) = delete;
    int Get() const { return m_slot; }

private:
    int m_slot;
};

// A mark is the presence of a value, tested with HasValue, so the 0 stored here does count as
// marked.
void Mark(CTrack* track, int slot) {
    if (slot != -1) track->Workspace().SetValue(slot, 0, false);
}

} // namespace

namespace rules_detail {

bool SpurEndNode(TrackIndex& index, CNode* node, CNode* target) {
    if (!node) return false;
    if (IsViaOrJunction(node)) return true;
    // Vias and junctions have returned already, so the track count matters only for the other
    // nodes: with none, or with two or more, they end nothing.
    if (index.At(node).size() != 1) return false;
    if (const auto* pad = dynamic_cast<const CPad*>(node)) {
        POSITION pos = nullptr;
        if (!pad->FirstDifferentialPair(pos)) return true;
        // Reaching the target itself means the branch is the route, not a spur; without a target a
        // pad that has a pair never ends one.
        return target && target != node;
    }
    return true;
}

// Runs along the branch while exactly one unmarked track leads on. Every round marks a track not
// marked before, so a closed loop cannot keep it going.
bool SpurFromNode(TrackIndex& index, CNode* node, CTrack* connection, CNode* target) {
    CallSlot slot;
    CTrack* c = connection;
    CNode* n = node;
    for (;;) {
        c->Workspace().SetValue(slot.Get(), 0, false);
        CNode* m = OtherNode(c, n);
        if (!m) return true;
        if (IsFreeNode(m)) {
            CTrack* unmarked = nullptr;
            int count = 0;
            // The track just crossed is already marked, so only onward tracks count. A via with
            // three tracks, one of them marked, gives 2: a real fork, hence no spur. With 0 the
            // node itself decides below.
            for (CTrack* t : index.At(m))
                if (!t->Workspace().HasValue(slot.Get()) && count++ == 0) unmarked = t;
            if (count >= 2) return false;
            if (count == 1) {
                n = m;
                c = unmarked;
                continue;
            }
        }
        return SpurEndNode(index, m, target);
    }
}

// Pads give null, so a route never runs on through one. With three tracks at a via, the incoming
// one included, 3 - 1 = 2 is a choice and spurs are tested; with two tracks, 2 - 1 = 1 is taken
// untested.
CTrack* WayOn(TrackIndex& index, CNode* node, const CTrack* incoming, CNode* target, bool skipSpurs) {
    if (!IsViaOrJunction(node)) return nullptr;
    const std::vector<CTrack*>& at = index.At(node);
    // A single onward track is the way on whether it leads to a spur or
    // not; only a choice needs the spur test.
    const bool choice = at.size() - (std::find(at.begin(), at.end(), incoming) != at.end()) > 1;
    CTrack* candidate = nullptr;
    CTrack* spur = nullptr;
    int candidates = 0;
    for (CTrack* t : at) {
        if (t == incoming) continue;
        // The first onward track is kept until one with a pair replaces it; of several with a pair
        // the last wins.
        if (!spur || t->GetDifferentialPair()) spur = t;
        if (!skipSpurs || !choice || !SpurFromNode(index, node, t, target)) {
            if (++candidates > 1) return nullptr;
            candidate = t;
        }
    }
    return candidates == 1 ? candidate : spur;
}

} // namespace rules_detail

bool IsDiffPairSpurEndNode(CNode* node, CNode* target) {
    TrackIndex index;
    return SpurEndNode(index, node, target);
}

bool IsDiffPairSpurFromNode(CNode* node, CTrack* connection, CNode* target) {
    if (!connection) return false;
    TrackIndex index;
    return SpurFromNode(index, node, connection, target);
}

// Tries each track at the start node in turn and keeps the first that arrives. Marks are set only
// after success, so a failed search leaves the slot untouched.
bool FollowPath(CNode* from, CNode* to, int slot, bool skipSpurs) {
    if (!from) return false;
    TrackIndex index;
    std::unordered_set<const CTrack*> taken;
    std::vector<CTrack*> path;
    for (CTrack* first : index.At(from)) {
        taken.clear();
        path.clear();
        CNode* node = from;
        CTrack* track = first;
        bool found = false;
        while (track && taken.insert(track).second) {
            path.push_back(track);
            CNode* next = OtherNode(track, node);
            if (!next) break;
            // Tested before WayOn, which would return null for a pad and end the walk short of its
            // goal.
            if (next == to) {
                found = true;
                break;
            }
            track = WayOn(index, next, track, to, skipSpurs);
            node = next;
        }
        if (!found) continue;
        for (CTrack* t : path) Mark(t, slot);
        return true;
    }
    return false;
}

namespace {

// From a node of a track of the pair's own route towards the pads: every
// track on the way is marked; reaching either pad succeeds.
bool WalkTowardsPads(TrackIndex& index, CDifferentialPair* pair, CNode* node, CTrack* track, int slot, CPad* start,
                     CPad* end) {
    // Holds the starting track from the outset, so a loop back to it stops the walk.
    std::unordered_set<const CTrack*> taken{track};
    for (;;) {
        // Without a slot, meeting another track of the pair is enough; the size test keeps the
        // starting track from counting as that one.
        if (slot != -1) Mark(track, slot);
        else if (taken.size() > 1 && track->GetDifferentialPair() == pair) return true;
        if (node == start || node == end) return true;
        CTrack* next = WayOn(index, node, track, end, true);
        if (!next || !taken.insert(next).second) return false;
        node = OtherNode(next, node);
        track = next;
        if (!node) return false;
    }
}

} // namespace

void MarkDiffPairPaths(CDifferentialPair* pair, int firstSlot, CPad* firstStart, CPad* firstEnd, int secondSlot,
                       CPad* secondStart, CPad* secondEnd) {
    if (!pair) return;
    if (pair->HasTracks()) {
        TrackIndex index;
        POSITION pos = nullptr;
        for (CTrack* t = pair->FirstTrack(pos); t; t = pair->NextTrack(pos)) {
            // Every track that is not on the first start pad's net goes to the second slot.
            const bool first = firstStart && t->net == firstStart->GetNet();
            const int slot = first ? firstSlot : secondSlot;
            CPad* s = first ? firstStart : secondStart;
            CPad* e = first ? firstEnd : secondEnd;
            Mark(t, slot);
            // Walking from both ends joins the pair's own tracks to the pads. Marks stay even when
            // a walk reaches no pad.
            WalkTowardsPads(index, pair, t->start, t, slot, s, e);
            WalkTowardsPads(index, pair, t->end, t, slot, s, e);
        }
        return;
    }
    // A pair without tracks of its own has nothing to start from, so the route is searched from
    // pad to pad.
    if (firstStart && firstEnd) FollowPath(firstStart, firstEnd, firstSlot, true);
    if (secondStart && secondEnd) FollowPath(secondStart, secondEnd, secondSlot, true);
}

bool IsConnectionOnDiffPair(CDifferentialPair*, CPad* start, CPad* end, CDesignItem* connection) {
    if (!start || !end || !connection || !start->GetNet()) return false;
    CallSlot slot;
    // The pair plays no part in the answer; the two pads alone fix the route.
    start->GetNet()->FollowNodeToNode(start, end, slot.Get(), 0, -1);
    return connection->Workspace().HasValue(slot.Get());
}

namespace {

// The design's pairs that have a gap record and all four pads.
template <typename Visit>
CDifferentialPair* FirstPair(CDesign* design, Visit visit) {
    if (!design || !design->HasPcbItems()) return nullptr;
    for (const auto& p : design->PcbItems().DifferentialPairs()) {
        int gapIndex = 0;
        CPad *p1, *q1, *p2, *q2;
        if (!p->FirstGap(gapIndex) || !p->GetPads(p1, q1, p2, q2)) continue;
        if (visit(p.get(), p1, q1, p2, q2)) return p.get();
    }
    return nullptr;
}

} // namespace

CDifferentialPair* GetDifferentialPair(CDesign* design, CNet* net, CDesignItem* connection) {
    return FirstPair(design, [&](CDifferentialPair* pair, CPad* p1, CPad* q1, CPad* p2, CPad* q2) {
        // The net is compared first, which spares the route walk for pairs on other nets.
        return (p1->GetNet() == net && IsConnectionOnDiffPair(pair, p1, q1, connection)) ||
               (p2->GetNet() == net && IsConnectionOnDiffPair(pair, p2, q2, connection));
    });
}

CDifferentialPair* GetDifferentialPair(CDesign* design, CNet* net1, CTrack* track1, CNet* net2, CTrack* track2) {
    return FirstPair(design, [&](CDifferentialPair* pair, CPad* p1, CPad* q1, CPad* p2, CPad* q2) {
        // A null second net drops the second track from the test; a second net with a null track
        // matches no pair.
        const bool forwards = p1->GetNet() == net1 && (!net2 || p2->GetNet() == net2) &&
                              IsConnectionOnDiffPair(pair, p1, q1, track1) &&
                              (!net2 || IsConnectionOnDiffPair(pair, p2, q2, track2));
        // The caller's nets may come in either order, so the pair's two sides are also tried
        // swapped.
        const bool backwards = p2->GetNet() == net1 && (!net2 || p1->GetNet() == net2) &&
                               IsConnectionOnDiffPair(pair, p2, q2, track1) &&
                               (!net2 || IsConnectionOnDiffPair(pair, p1, q1, track2));
        return forwards || backwards;
    });
}
