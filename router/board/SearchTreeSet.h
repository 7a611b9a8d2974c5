#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/ItemSearchTree.h"
#include "router/geometry/AxisBox.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace marrowick::board {

class BoardContainer;
class BoardItem;
class PathTrace;

// The search trees of one board: the default tree with the items' plain
// shapes (or shapes compensated for class 1, see setDefaultTreeCompensated)
// and one clearance-compensated tree per class that the router or the push
// code asked for. An item is in every tree of the set or in none (its
// onBoard flag).
//
// Changed under the board's exclusive lock only; the trees themselves let
// several readers query at once.
class SearchTreeSet {
public:
    explicit SearchTreeSet(BoardContainer& board);
    SearchTreeSet(const SearchTreeSet&) = delete;
    SearchTreeSet& operator=(const SearchTreeSet&) = delete;
    ~SearchTreeSet();

    ItemSearchTree& defaultTree() const { return *trees_.front(); }
    // All trees, the default tree first.
    std::span<const std::unique_ptr<ItemSearchTree>> trees() const { return trees_; }
    bool isDefaultTreeCompensated() const { return defaultTreeCompensated_; }
    // Some tree stores shapes grown for clearance, so that an item's shapes
    // depend on its clearance class.
    bool hasCompensatedTree() const;

    // The tree compensated for the class (the default tree for its own
    // class); built, filled and kept on first request, which must come from
    // the thread that holds the board exclusively.
    ItemSearchTree& treeFor(int clearanceClass);
    // Drops the compensated tree of the class; the default tree stays (with
    // a warning).
    void removeTree(int clearanceClass);
    // Drops every compensated tree but the default one; a compensated default
    // tree is then filled again.
    void clearCompensatedTrees();
    // Drops every tree but the default tree, leaving the default tree as it is.
    void removeCompensatedTreesOnly();
    // Switches the default tree between plain shapes and shapes compensated
    // for class 1; every other tree is dropped and every item inserted again.
    void setDefaultTreeCompensated(bool compensated);

    // The item enters (leaves) every tree; leaving does nothing for an item
    // that is not on the board.
    void insertItem(BoardItem& item);
    void removeItem(BoardItem& item);
    // After a trace on the board took a new centre line: in every tree the
    // first keepFront and the last keepBack entries stay, the middle ones are
    // built from the new line. before: the trace's box before the change
    // (empty: not known, the change counts as anywhere on its layer).
    void updateTraceEntries(PathTrace& trace, int keepFront, int keepBack,
                            const geometry::AxisBox& before = geometry::AxisBox::EMPTY);
    // Every item of the board out of all trees, its cached shapes dropped,
    // and in again (after clearance values changed).
    void rebuildAll();
    void insertAllItems();
    // Every tree regroups its forks by place: after many items entered one
    // by one, before the trees are queried.
    void regroupTrees();
    void removeAllItems();
    // Every tree finds the item's entries in order.
    bool validate(const BoardItem& item) const;
    // Every tree holds the leaves of exactly the given items (the router's
    // rooms aside), and only leaves the items know as theirs.
    bool holdsExactly(std::span<const BoardItemPtr> items) const;

    // What changed on a layer since a serial number: a copper area's fill
    // asks before it is used again and is recomputed only for changes that
    // touch it.
    struct LayerChanges {
        bool any = false;     // some change in the box
        bool foreign = false; // some change in the box of an item without the net
        // Where the foreign changes lay (the boxes of the items, before and
        // after), unless some lay anywhere on the layer.
        bool foreignAnywhere = false;
        std::vector<geometry::AxisBox> foreignBoxes;
        // Every item inserted, removed or changed on the layer, wherever it
        // lay (some perhaps gone since: for lookups only, never used), unless
        // some change lay anywhere.
        std::vector<const BoardItem*> items;
    };
    std::uint64_t changeSerial() const { return changeSerial_; }
    // Everything for serials from before the record began, and while none is
    // kept.
    LayerChanges changesSince(std::uint64_t serial, int layer, const geometry::AxisBox& box, int net) const;
    // Whether an item of the net changed on some layer since the serial, or
    // one that may hold it (a pin, an item of several nets or none); true
    // when the record cannot tell.
    bool netChangedSince(std::uint64_t serial, int net) const;
    // Changes are recorded only once a fill asks for them: boards without a
    // plane poured apart keep no record.
    void startChangeRecord();
    bool isRecordingChanges() const { return recordingSince_ != 0; }

private:
    // One insertion or removal: which item, where, and the item's net (-1
    // for a pin or an item without a net or with several: the pour depends
    // on those whatever the area's net).
    struct ChangeRecord {
        std::uint64_t serial;
        geometry::AxisBox box; // empty: anywhere on the layer
        int net;
        const BoardItem* item; // an address only: the item may be gone
    };
    // The records kept per layer; older changes count as changes anywhere.
    static constexpr std::size_t KEPT_CHANGES = 2048;

    // An empty box: anywhere on the item's layers.
    void recordChange(const BoardItem& item, const geometry::AxisBox& box);

    std::unique_ptr<ItemSearchTree> makeTree(int clearanceClass) const;

    BoardContainer* board_;
    std::vector<std::unique_ptr<ItemSearchTree>> trees_;
    bool defaultTreeCompensated_ = false;
    // While every item goes in or out at once: one change of every net
    // afterwards, not one per item (a replica's build inserts thousands).
    bool wholeBoard_ = false;
    std::uint64_t changeSerial_ = 0;
    std::uint64_t recordingSince_ = 0; // 0: not recording
    std::vector<std::deque<ChangeRecord>> changes_; // by layer
};

} // namespace marrowick::board
