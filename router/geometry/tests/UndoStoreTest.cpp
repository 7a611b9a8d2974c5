/*
 * Checks an undo store whose levels remember insertions, removals and saved clones, first in short
 * cases and then in long random runs. A caller uses saveForChange() before it writes to an object;
 * undo() and redo() then report the objects that vanish as cancelled and those that appear as
 * restored. The random test drives the store, a model that copies whole states and a mirror fed
 * from the two lists, and requires the three to agree. The last test walks the store in a second
 * thread while the first changes it.
 */
#include "router/geometry/UndoStore.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"

#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using marrowick::geometry::DiagnosticsCapture;
using marrowick::geometry::Random;
using marrowick::geometry::UndoStore;

namespace {

// A stored object: the key never changes, the value is its mutable state.
struct Item {
    int key;
    int value;

    // The clone keeps the saved state, while the live object goes on changing at its old address.
    std::shared_ptr<Item> clone() const { return std::make_shared<Item>(*this); }
    // Compares the key alone, so two items with one key are equal whatever their values. Comparing
    // instead of subtracting avoids overflow.
    int compareTo(const Item& other) const { return key < other.key ? -1 : key > other.key ? 1 : 0; }
};

using ItemPtr = std::shared_ptr<Item>;
using Store = UndoStore<Item>;

ItemPtr item(int key, int value = 0) { return std::make_shared<Item>(Item{key, value}); }

// Reads with a fresh cursor until readNext() returns null, which marks the end. Objects come in
// ascending key order, and the tests below rely on that when they compare whole vectors.
std::vector<ItemPtr> visible(const Store& store) {
    std::vector<ItemPtr> result;
    auto cursor = store.startRead();
    while (auto next = store.readNext(cursor)) result.push_back(next);
    return result;
}

std::vector<int> visibleKeys(const Store& store) {
    std::vector<int> keys;
    for (const auto& object : visible(store)) keys.push_back(object->key);
    return keys;
}

std::vector<int> keysOf(const std::vector<ItemPtr>& objects) {
    std::vector<int> keys;
    for (const auto& object : objects) keys.push_back(object->key);
    return keys;
}

// ---------------------------------------------------------------------------
// Cases of the documented behaviour.

TEST(UndoStore, RemovedObjectComesBackOnUndoAndLeavesAgainOnRedo) {
    Store store;
    auto a = item(1);
    store.insert(a);
    store.newSnapshot();
    EXPECT_TRUE(store.remove(*a));
    EXPECT_TRUE(visibleKeys(store).empty());

    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    // A removal made nothing visible, so undoing it has nothing to take away.
    EXPECT_TRUE(cancelled.empty());
    ASSERT_EQ(restored.size(), 1u);
    // Compares pointers: a removal without a save gives back the very same object, not a clone.
    EXPECT_EQ(restored[0], a);
    EXPECT_EQ(visible(store), std::vector<ItemPtr>{a});

    cancelled.clear();
    restored.clear();
    ASSERT_TRUE(store.redo(&cancelled, &restored));
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{a});
    EXPECT_TRUE(restored.empty());
    EXPECT_TRUE(visibleKeys(store).empty());
}

TEST(UndoStore, SaveForChangeTwiceAtOneLevelKeepsTheFirstState) {
    Store store;
    auto a = item(1, 10);
    store.insert(a);
    store.newSnapshot();
    store.saveForChange(*a);
    a->value = 20;
    // This level already holds the state with value 10, so the second call must not replace it
    // with 20.
    store.saveForChange(*a);
    a->value = 30;

    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{a});
    ASSERT_EQ(restored.size(), 1u);
    // Undo shows the clone taken by the first save, and the live object is the one cancelled. Redo
    // swaps them back, so a returns with its last value, 30.
    EXPECT_NE(restored[0], a);
    EXPECT_EQ(restored[0]->value, 10);
    EXPECT_EQ(visible(store), restored);

    cancelled.clear();
    restored.clear();
    ASSERT_TRUE(store.redo(&cancelled, &restored));
    EXPECT_EQ(restored, std::vector<ItemPtr>{a});
    EXPECT_EQ(a->value, 30);
}

TEST(UndoStore, ObjectInsertedAtAnUndoneLevelIsHiddenUntilRedo) {
    Store store;
    store.insert(item(1));
    // Two snapshots put b at level 2, and one undo leads to level 1, where b does not exist yet.
    store.newSnapshot();
    store.newSnapshot();
    auto b = item(2);
    store.insert(b);
    EXPECT_EQ(visibleKeys(store), (std::vector<int>{1, 2}));

    std::vector<ItemPtr> cancelled;
    // Either list may be null when the caller does not need it.
    ASSERT_TRUE(store.undo(&cancelled, nullptr));
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{b});
    EXPECT_EQ(visibleKeys(store), std::vector<int>{1});

    std::vector<ItemPtr> restored;
    ASSERT_TRUE(store.redo(nullptr, &restored));
    EXPECT_EQ(restored, std::vector<ItemPtr>{b});
    EXPECT_EQ(visibleKeys(store), (std::vector<int>{1, 2}));
}

TEST(UndoStore, AnyChangeAfterUndoDiscardsRedo) {
    struct Case {
        const char* name;
        void (*change)(Store&, const ItemPtr& held);
    };
    const Case cases[] = {
        {"insert", [](Store& s, const ItemPtr&) { s.insert(item(9)); }},
        {"remove", [](Store& s, const ItemPtr& held) { s.remove(*held); }},
        {"saveForChange", [](Store& s, const ItemPtr& held) { s.saveForChange(*held); }},
        {"newSnapshot", [](Store& s, const ItemPtr&) { s.newSnapshot(); }},
        {"popSnapshot", [](Store& s, const ItemPtr&) { s.popSnapshot(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store store;
        auto a = item(1);
        store.insert(a);
        store.newSnapshot();
        store.newSnapshot();
        store.insert(item(2));
        // Level 2 with item 2 is now hidden but could still be redone, until one of the changes in
        // the table is made at level 1.
        ASSERT_TRUE(store.undo(nullptr, nullptr));
        c.change(store, a);
        EXPECT_FALSE(store.redo(nullptr, nullptr));
        const auto keys = visibleKeys(store);
        // The hidden item must not show up by another way either, for example when popSnapshot()
        // merges levels.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), 2), 0);
    }
}

TEST(UndoStore, RemovalAtLevelZeroIsNotRemembered) {
    Store store;
    auto a = item(1);
    store.insert(a);
    // No snapshot exists yet, so there is no level to undo to and the object is gone for good. The
    // snapshot taken afterwards starts from the empty store.
    EXPECT_TRUE(store.remove(*a));
    EXPECT_FALSE(store.undo(nullptr, nullptr));
    store.newSnapshot();
    EXPECT_TRUE(store.undo(nullptr, nullptr));
    EXPECT_TRUE(visibleKeys(store).empty());
}

TEST(UndoStore, UndoAtLevelZeroAndRedoWithNothingToRedoChangeNothing) {
    Store store;
    store.insert(item(1));
    std::vector<ItemPtr> cancelled, restored;
    EXPECT_FALSE(store.undo(&cancelled, &restored));
    EXPECT_FALSE(store.redo(&cancelled, &restored));
    EXPECT_FALSE(store.popSnapshot());
    // A refused call must leave the caller's lists as they were, since the caller may apply them
    // without looking at the result.
    EXPECT_TRUE(cancelled.empty());
    EXPECT_TRUE(restored.empty());
    EXPECT_EQ(store.level(), 0);
    EXPECT_EQ(visibleKeys(store), std::vector<int>{1});
}

TEST(UndoStore, MisusesWarnAndChangeNothing) {
    Store store;
    auto a = item(1);
    store.insert(a);
    store.newSnapshot();
    DiagnosticsCapture capture;

    auto stranger = item(2);
    store.saveForChange(*stranger);
    EXPECT_EQ(capture.count(), 1u);

    auto twin = item(1); // equal to a, but another object
    // The key finds an entry, but it holds another object. Removing by key alone would take out a,
    // so the call is refused with a warning.
    EXPECT_FALSE(store.remove(*twin));
    EXPECT_EQ(capture.count(), 2u);
    EXPECT_EQ(visible(store), std::vector<ItemPtr>{a});

    EXPECT_FALSE(store.remove(*stranger));
    EXPECT_EQ(capture.count(), 2u) << "removing an unknown object is a plain false";

    store.insert(a);
    EXPECT_EQ(capture.count(), 3u);
    EXPECT_EQ(visible(store), std::vector<ItemPtr>{a});
    // The refused calls must have left no trace at level 1: undoing it neither hides a nor brings
    // back anything else.
    EXPECT_TRUE(store.undo(nullptr, nullptr));
    EXPECT_EQ(visible(store), std::vector<ItemPtr>{a});
}

TEST(UndoStore, ObjectSavedThenRemovedAtOneLevelStaysRemovedAfterRedo) {
    Store store;
    auto trace = item(1, 5);
    store.insert(trace);
    store.newSnapshot();
    store.saveForChange(*trace);
    trace->value = 6;
    ASSERT_TRUE(store.remove(*trace));

    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    // The trace was no longer visible when the level was undone, so it cannot be cancelled. What
    // returns is the clone with value 5, not the trace with value 6.
    EXPECT_TRUE(cancelled.empty());
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0]->value, 5);
    const ItemPtr back = restored[0];

    cancelled.clear();
    restored.clear();
    ASSERT_TRUE(store.redo(&cancelled, &restored));
    // Redo takes away the clone that undo put in place, and the changed trace stays out because
    // the level ended with its removal.
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{back});
    EXPECT_TRUE(restored.empty()) << "a removed trace must not come back as a ghost";
    EXPECT_TRUE(visibleKeys(store).empty());
}

TEST(UndoStore, PopSnapshotMergesLevelsSoThatUndoGoesBackOverBoth) {
    Store store;
    auto a = item(1, 1);
    auto gone = item(2);
    store.insert(a);
    store.insert(gone);
    store.newSnapshot();
    store.saveForChange(*a);
    a->value = 2;
    store.newSnapshot();
    store.saveForChange(*a);
    a->value = 3;
    store.remove(*gone);
    auto fresh = item(3);
    store.insert(fresh);
    // Both levels hold a saved state of a: value 1 from level 1 and value 2 from level 2. The
    // merged level has to keep the older one, so a single undo goes from 3 back to 1.
    ASSERT_TRUE(store.popSnapshot());
    EXPECT_EQ(store.level(), 1);

    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    // The object inserted at level 2 counts as inserted at the merged level, and the one removed
    // there can still be restored.
    EXPECT_EQ(keysOf(cancelled), (std::vector<int>{1, 3}));
    ASSERT_EQ(keysOf(restored), (std::vector<int>{1, 2}));
    EXPECT_EQ(restored[0]->value, 1);
    EXPECT_EQ(restored[1], gone);
    auto now = visible(store);
    ASSERT_EQ(keysOf(now), (std::vector<int>{1, 2}));
    EXPECT_EQ(now[0]->value, 1);
}

TEST(UndoStore, ReinsertedObjectKeepsItsOldStateAtLowerLevels) {
    Store store;
    auto a = item(1, 1);
    store.insert(a);
    store.newSnapshot();
    store.remove(*a);
    store.newSnapshot();
    store.insert(a);
    store.newSnapshot();
    store.saveForChange(*a);
    a->value = 2;
    // The three undos take back the change, the reinsertion and the removal. The object a itself
    // still holds 2, so the store cannot simply show it again at level 0; the clone with value 1
    // has to take its place there.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.undo(nullptr, nullptr));
    auto now = visible(store);
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(now[0]->value, 1);
}

TEST(UndoStore, CopyWithTheKeyOfARemovedObjectIsUndoneAndRedone) {
    Store store;
    auto original = item(1, 1);
    store.insert(original);
    store.newSnapshot();
    store.remove(*original);
    auto copy = item(1, 2);
    // The removed original and the copy share key 1 but are separate objects. Undo and redo have
    // to exchange them by identity, and just one of them is visible at a time.
    store.insert(copy);

    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{copy});
    EXPECT_EQ(restored, std::vector<ItemPtr>{original});
    cancelled.clear();
    restored.clear();
    ASSERT_TRUE(store.redo(&cancelled, &restored));
    EXPECT_EQ(cancelled, std::vector<ItemPtr>{original});
    EXPECT_EQ(restored, std::vector<ItemPtr>{copy});
    EXPECT_EQ(visible(store), std::vector<ItemPtr>{copy});
}

TEST(UndoStore, ReportsChangedObjectsInKeyOrderThenRemovedOnesInRemovalOrder) {
    Store store;
    std::vector<ItemPtr> items;
    for (int key = 1; key <= 6; ++key) {
        items.push_back(item(key));
        store.insert(items.back());
    }
    store.newSnapshot();
    // Keys 5 and 1 are removed in that order, and keys 4 and 2 are saved. Undo lists the saved
    // pair sorted as 2, 4 and then the removals as 5, 1.
    store.remove(*items[4]);
    store.saveForChange(*items[3]);
    store.remove(*items[0]);
    store.saveForChange(*items[1]);
    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    EXPECT_EQ(keysOf(cancelled), (std::vector<int>{2, 4}));
    EXPECT_EQ(keysOf(restored), (std::vector<int>{2, 4, 5, 1}));
}

// What a level changed, as undo would report it, while the level stays: an
// object added and removed within the level is in neither list.
TEST(UndoStore, LevelChangesReportLikeUndoWithoutLeavingTheLevel) {
    Store store;
    std::vector<ItemPtr> items;
    for (int key = 1; key <= 4; ++key) {
        items.push_back(item(key));
        store.insert(items.back());
    }
    std::vector<ItemPtr> added, removed;
    // At level 0 there is no earlier state to compare with, so the call returns false.
    EXPECT_FALSE(store.levelChanges(&added, &removed));
    store.newSnapshot();
    store.remove(*items[2]);
    store.saveForChange(*items[0]);
    items[0]->value = 7;
    store.insert(item(5));
    auto passing = item(6);
    store.insert(passing);
    store.remove(*passing);
    ASSERT_TRUE(store.levelChanges(&added, &removed));
    EXPECT_EQ(keysOf(added), (std::vector<int>{1, 5}));
    EXPECT_EQ(keysOf(removed), (std::vector<int>{1, 3}));
    // The added list holds the live object with its new value, the removed list the clone with the
    // old one.
    EXPECT_EQ(added.front()->value, 7);
    EXPECT_EQ(removed.front()->value, 0);
    EXPECT_EQ(store.level(), 1);
    EXPECT_EQ(visibleKeys(store), (std::vector<int>{1, 2, 4, 5}));
    std::vector<ItemPtr> cancelled, restored;
    ASSERT_TRUE(store.undo(&cancelled, &restored));
    // The same keys in the same order as a real undo, so a caller can rely on the preview.
    EXPECT_EQ(keysOf(cancelled), keysOf(added));
    EXPECT_EQ(keysOf(restored), keysOf(removed));
}

TEST(UndoStore, CursorWalksOnWhileEntriesAreRemovedAndInserted) {
    Store store;
    std::vector<ItemPtr> items;
    for (int key = 0; key < 10; ++key) {
        items.push_back(item(key * 2));
        store.insert(items.back());
    }
    auto cursor = store.startRead();
    EXPECT_EQ(store.readNext(cursor)->key, 0);
    EXPECT_EQ(store.readNext(cursor)->key, 2);
    // Keys 0 and 2 have been read. The cursor must survive the loss of both its last entry and the
    // next one, and go on by key: the new 5 is ahead and appears, while the new 1 is behind and is
    // passed over.
    store.remove(*items[1]);            // the one just read
    store.remove(*items[2]);            // the next one
    store.insert(item(5));              // ahead of the cursor
    store.insert(item(1));              // behind it
    std::vector<int> rest;
    while (auto next = store.readNext(cursor)) rest.push_back(next->key);
    EXPECT_EQ(rest, (std::vector<int>{5, 6, 8, 10, 12, 14, 16, 18}));
    // The loop above has already received one null. A finished cursor keeps returning null.
    EXPECT_EQ(store.readNext(cursor), nullptr);
}

TEST(UndoStore, CursorOfAnotherStoreIsRejected) {
    Store one, other;
    auto cursor = one.startRead();
    EXPECT_THROW(other.readNext(cursor), std::invalid_argument);
}

// ---------------------------------------------------------------------------
// The store against a reference model that copies the whole visible state at
// every level, over random operation sequences.

class ReferenceModel {
public:
    using State = std::map<int, int>; // key -> value

    const State& current() const { return states_[level_]; }
    int level() const { return level_; }
    // States above the current level are the ones redo can return to.
    bool canRedo() const { return level_ + 1 < static_cast<int>(states_.size()); }

    // Call this before any change to the current state. Cutting the vector behind the current
    // level drops the redo states, as a change to the store does. The reference is valid only
    // until the vector changes again.
    State& change() {
        states_.resize(level_ + 1);
        return states_[level_];
    }
    void newSnapshot() {
        states_.resize(level_ + 1);
        // Copies an element of the vector into itself, which push_back handles even when it has to
        // reallocate.
        states_.push_back(states_[level_]);
        ++level_;
    }
    // Only the index moves. The state above stays in the vector for redo().
    bool undo() { return level_ > 0 ? (--level_, true) : false; }
    bool redo() { return canRedo() ? (++level_, true) : false; }
    bool popSnapshot() {
        // Redo states are dropped before the level is checked, so a pop at level 0 returns false
        // and still ends redo.
        states_.resize(level_ + 1);
        if (level_ == 0) return false;
        // The lower level takes over the newer state. Its own old state is lost, so the next undo
        // goes back past both levels.
        states_[level_ - 1] = states_[level_];
        states_.pop_back();
        --level_;
        return true;
    }

private:
    // Starts with one empty state, so that states_[level_] exists from the beginning.
    std::vector<State> states_{State{}};
    int level_ = 0;
};

// What a caller such as the board keeps: the visible objects, updated from
// the cancelled and restored lists.
struct Mirror {
    std::map<int, ItemPtr> objects;

    // The cancelled objects have to go first. A changed object is in both lists under one key,
    // live object and clone, and emplace would refuse the second while the first is still there.
    void apply(const std::vector<ItemPtr>& cancelled, const std::vector<ItemPtr>& restored) {
        for (const auto& object : cancelled) {
            auto found = objects.find(object->key);
            // Key and pointer must both match, so a store that cancels a clone in place of the
            // live object is caught.
            ASSERT_TRUE(found != objects.end() && found->second == object)
                << "cancelled object " << object->key << " was not visible";
            objects.erase(found);
        }
        for (const auto& object : restored) {
            ASSERT_TRUE(objects.emplace(object->key, object).second)
                << "restored object " << object->key << " was visible already";
        }
    }
};

void checkAgainstModel(const Store& store, const ReferenceModel& model, const Mirror& mirror) {
    ASSERT_EQ(store.level(), model.level());
    auto objects = visible(store);
    ReferenceModel::State seen;
    for (const auto& object : objects) seen.emplace(object->key, object->value);
    ASSERT_EQ(seen, model.current());
    // emplace above ignores a repeated key, so an object listed twice would go unnoticed without
    // this comparison of sizes.
    ASSERT_EQ(objects.size(), mirror.objects.size());
    // Equal values are not enough: the mirror must hold the same objects as the store, otherwise
    // later changes through it would miss them.
    for (const auto& object : objects) ASSERT_EQ(mirror.objects.at(object->key), object);
}

TEST(UndoStore, MatchesFullCopyReferenceModelOnRandomOperations) {
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RecordProperty("seed" + std::to_string(seed), std::to_string(seed));
        Random random(seed);
        Store store;
        ReferenceModel model;
        Mirror mirror;
        std::set<int> removedKeys; // keys that may come back as copies
        int nextKey = 0;
        DiagnosticsCapture quiet;

        // Picks from the mirror rather than the store, so the operations use the pointers a caller
        // would hold. Returns null when nothing is visible.
        auto pickVisible = [&]() -> ItemPtr {
            if (mirror.objects.empty()) return nullptr;
            auto it = mirror.objects.begin();
            std::advance(it, static_cast<long>(random.below(mirror.objects.size())));
            return it->second;
        };

        for (int step = 0; step < 600; ++step) {
            // Out of 100 draws, 22 insert, 14 remove, 20 change, 14 take a snapshot, 14 undo, 10
            // redo and 6 pop.
            const auto op = random.below(100);
            std::string what;
            if (op < 22) {
                what = "insert";
                // Mostly fresh keys, sometimes a copy with the key of a removed object.
                int key = nextKey++;
                if (!removedKeys.empty() && random.below(3) == 0) {
                    auto it = removedKeys.begin();
                    std::advance(it, static_cast<long>(random.below(removedKeys.size())));
                    key = *it;
                    removedKeys.erase(it);
                    // Undo may have brought the removed object back, since removedKeys is not
                    // updated there. Inserting a second object with a visible key is left out of
                    // this test.
                    if (mirror.objects.count(key)) continue;
                }
                auto object = item(key, static_cast<int>(random.below(1000)));
                store.insert(object);
                model.change()[key] = object->value;
                mirror.objects[key] = object;
            } else if (op < 36) {
                what = "remove";
                auto object = pickVisible();
                if (!object) continue;
                ASSERT_TRUE(store.remove(*object));
                model.change().erase(object->key);
                mirror.objects.erase(object->key);
                removedKeys.insert(object->key);
            } else if (op < 56) {
                what = "change";
                auto object = pickVisible();
                if (!object) continue;
                // Must come before the write to value, or the clone would already hold the new
                // state.
                store.saveForChange(*object);
                // Saving alone ends redo in the store, so the model drops its redo states even
                // when the value is left unchanged, which happens in one of four cases.
                model.change();
                if (random.below(4) != 0) {
                    object->value = static_cast<int>(random.below(1000));
                    model.change()[object->key] = object->value;
                }
            } else if (op < 70) {
                what = "newSnapshot";
                store.newSnapshot();
                model.newSnapshot();
            } else if (op < 84) {
                what = "undo";
                std::vector<ItemPtr> cancelled, restored;
                // Both sides must agree on whether the step was possible.
                ASSERT_EQ(store.undo(&cancelled, &restored), model.undo());
                mirror.apply(cancelled, restored);
            } else if (op < 94) {
                what = "redo";
                std::vector<ItemPtr> cancelled, restored;
                ASSERT_EQ(store.redo(&cancelled, &restored), model.redo());
                mirror.apply(cancelled, restored);
            } else {
                what = "popSnapshot";
                // A pop merges levels without changing what is visible, so the mirror needs no
                // update.
                ASSERT_EQ(store.popSnapshot(), model.popSnapshot());
            }
            SCOPED_TRACE("step " + std::to_string(step) + " " + what);
            checkAgainstModel(store, model, mirror);
            // A failed ASSERT in apply() or checkAgainstModel() returns only from that function,
            // so the test has to stop itself here.
            if (HasFatalFailure()) return;
        }
    }
}

TEST(UndoStore, ReadersWalkSafelyWhileAWriterChangesTheStore) {
    Store store;
    std::vector<ItemPtr> items;
    for (int key = 0; key < 2000; ++key) {
        items.push_back(item(key));
        store.insert(items.back());
    }
    DiagnosticsCapture quiet;
    std::atomic<bool> stop{false};
    std::atomic<bool> ordered{true};
    // No ASSERT may leave the test between this line and the join, because destroying a
    // std::thread that is still joinable ends the program.
    std::thread reader([&] {
        while (!stop.load()) {
            auto cursor = store.startRead();
            // Lies below the smallest key, 0, so the first object of each walk passes the check.
            int previous = -1;
            while (auto next = store.readNext(cursor)) {
                // Reads only the key, which never changes. The other thread writes value without a
                // lock, so reading it here would be a data race.
                if (next->key <= previous) ordered = false;
                previous = next->key;
            }
        }
    });
    Random random(7);
    for (int round = 0; round < 300; ++round) {
        store.newSnapshot();
        for (int i = 0; i < 20; ++i) {
            // Later rounds can pick an object that was removed or that undo replaced by its clone.
            // The misuse test shows that removing such a twin only warns.
            auto& object = items[random.below(items.size())];
            store.saveForChange(*object);
            object->value = round;
        }
        store.remove(*items[random.below(items.size())]);
        // Every third round, from round 0 on, is undone and the others are merged down. Either way
        // the store is back at level 0 when the next round starts.
        if (round % 3 == 0)
            store.undo(nullptr, nullptr);
        else
            store.popSnapshot();
    }
    stop = true;
    // The thread uses the store and the flags by reference, so it must have ended before the
    // result is read and the locals are destroyed.
    reader.join();
    EXPECT_TRUE(ordered.load());
}

} // namespace
