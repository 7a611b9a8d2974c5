#pragma once

#include "router/geometry/Diagnostics.h"
#include "router/geometry/UndoableItem.h"

#include <boost/container/small_vector.hpp>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace marrowick::geometry {

// A versioned collection of objects with numbered snapshot levels. Before an
// object is changed the store keeps a copy of its state; undo returns to the
// previous snapshot and reports which objects leave and which come back, redo
// goes forward again. Any change at a lowered level discards what could still
// be redone.
//
// Every object has a short history of (level, version) pairs, a missing
// version meaning "removed from that level on"; the versions above the current
// level are what redo brings back. Each level lists the objects it touched, so
// undo, redo and merging cost is in the size of the change, not of the store.
//
// One thread changes the store at a time; any thread may read it meanwhile
// (all operations lock one mutex, and readers walk by key, so changes never
// invalidate a cursor). The objects' compareTo and clone run under that lock
// and must not call back into the store.
//
// Callers must not change an object while it is removed from the store; to put
// an object back, insert it again (or a copy with the same key).
template <UndoableItem T>
class UndoStore {
public:
    using ItemPtr = std::shared_ptr<T>;
    using ItemList = std::vector<ItemPtr>;

private:
    struct Version {
        int level;
        ItemPtr object; // empty: removed at this level
    };
    struct Record {
        ItemPtr key; // any version of the object; all compare equal
        boost::container::small_vector<Version, 2> history; // ascending levels
        std::uint64_t mark = 0;
    };
    using RecordPtr = std::shared_ptr<Record>;
    struct KeyLess {
        bool operator()(const T* a, const T* b) const { return a->compareTo(*b) < 0; }
    };
    using Map = std::map<const T*, RecordPtr, KeyLess>;

public:
    // A position in a walk over the visible objects, in key order.
    class Cursor {
    public:
        Cursor() = default;

    private:
        friend class UndoStore;
        explicit Cursor(const UndoStore* store) : store_(store) {}

        const UndoStore* store_ = nullptr;
        ItemPtr lastKey_;
        typename Map::const_iterator position_{};
        std::uint64_t generation_ = 0;
        bool done_ = false;
    };

    UndoStore() = default;
    UndoStore(const UndoStore&) = delete;
    UndoStore& operator=(const UndoStore&) = delete;

    // Takes an object out of the store. False when the store does not hold it;
    // false with a warning when it holds only another, equal object.
    bool remove(const T& object) {
        std::lock_guard lock(mutex_);
        discardRedo();
        auto found = map_.find(&object);
        if (found == map_.end()) return false;
        RecordPtr record = found->second;
        Version& last = record->history.back();
        if (!last.object) return false;
        if (last.object.get() != &object) {
            Diagnostics::line("Undo store: remove of an object that the store holds only as an equal copy; "
                              "nothing removed");
            return false;
        }
        if (last.level == level_) {
            last.object.reset();
            pruneTail(*record);
        } else {
            record->history.push_back({level_, nullptr});
            touch(record);
        }
        if (level_ > 0) levels_[level_ - 1].removed.push_back(record);
        if (record->history.empty()) eraseRecord(record);
        return true;
    }

    // Starts a new snapshot level.
    void newSnapshot() {
        std::lock_guard lock(mutex_);
        discardRedo();
        levels_.emplace_back();
        ++level_;
    }

    // Adds a new object at the current level. An object equal to one that is
    // held already replaces it (with a warning); the earlier one comes back on
    // undo.
    void insert(ItemPtr object) {
        if (!object) throw std::invalid_argument("Undo store: insert of a missing object");
        std::lock_guard lock(mutex_);
        discardRedo();
        auto found = map_.find(object.get());
        if (found == map_.end()) {
            auto record = std::make_shared<Record>();
            record->key = object;
            record->history.push_back({level_, std::move(object)});
            map_.emplace(record->key.get(), record);
            touch(record);
            return;
        }
        RecordPtr record = found->second;
        Version& last = record->history.back();
        if (last.object == object) {
            Diagnostics::line("Undo store: insert of an object that the store holds already; ignored");
            return;
        }
        if (last.object)
            Diagnostics::line("Undo store: insert of an object equal to one that the store holds; "
                              "the held one is replaced");
        // Older levels must keep the state the object has now, not the state
        // it will get once it is live again.
        for (Version& version : record->history)
            if (version.object == object) version.object = object->clone();
        setCurrent(record, std::move(object));
    }

    // Merges the newest level into the one before it. False at level 0.
    bool popSnapshot() {
        std::lock_guard lock(mutex_);
        discardRedo();
        if (level_ == 0) return false;
        Level merged = std::move(levels_.back());
        levels_.pop_back();
        const int top = level_;
        const int below = top - 1;
        const std::uint64_t mark = ++markCounter_;
        for (const RecordPtr& record : merged.touched) {
            if (record->mark == mark) continue;
            record->mark = mark;
            auto& history = record->history;
            if (history.empty() || history.back().level != top) continue;
            const std::size_t last = history.size() - 1;
            if (last > 0 && history[last - 1].level == below) {
                history[last - 1].object = std::move(history[last].object);
                history.pop_back();
            } else {
                history[last].level = below;
                if (below > 0) levels_[below - 1].touched.push_back(record);
            }
            pruneTail(*record);
            if (history.empty()) eraseRecord(record);
        }
        if (below > 0) {
            auto& removed = levels_[below - 1].removed;
            removed.insert(removed.end(), merged.removed.begin(), merged.removed.end());
        }
        level_ = below;
        return true;
    }

    // The next object visible at the current level, in key order; empty once
    // the walk is over. Safe while another thread changes the store.
    ItemPtr readNext(Cursor& cursor) const {
        if (cursor.store_ != this) throw std::invalid_argument("Undo store: cursor of another store");
        std::lock_guard lock(mutex_);
        if (cursor.done_) return nullptr;
        typename Map::const_iterator it;
        if (!cursor.lastKey_)
            it = map_.begin();
        else if (cursor.generation_ == eraseGeneration_)
            it = std::next(cursor.position_);
        else
            it = map_.upper_bound(cursor.lastKey_.get());
        for (; it != map_.end(); ++it) {
            const Version* version = visibleAt(*it->second, level_);
            if (version && version->object) {
                cursor.lastKey_ = it->second->key;
                cursor.position_ = it;
                cursor.generation_ = eraseGeneration_;
                return version->object;
            }
        }
        cursor.done_ = true;
        cursor.lastKey_.reset();
        return nullptr;
    }

    // Goes forward one undone level. cancelled (if given) receives every
    // object that leaves the visible state, restored every object that enters
    // it. False when there is nothing to redo.
    bool redo(ItemList* cancelled, ItemList* restored) {
        std::lock_guard lock(mutex_);
        if (static_cast<std::size_t>(level_) >= levels_.size()) return false;
        ++level_;
        reportLevel(restored, cancelled);
        return true;
    }

    // Keeps a copy of the object's state before the caller changes it; once
    // per level. Warning when the store does not hold the object.
    void saveForChange(const T& object) {
        std::lock_guard lock(mutex_);
        discardRedo();
        auto found = map_.find(&object);
        if (found == map_.end() || !found->second->history.back().object) {
            Diagnostics::line("Undo store: object to save for change is not in the store; nothing saved");
            return;
        }
        const RecordPtr& record = found->second;
        Version& last = record->history.back();
        if (last.level >= level_) return;
        ItemPtr live = std::move(last.object);
        last.object = object.clone();
        record->history.push_back({level_, std::move(live)});
        touch(record);
    }

    // A cursor at the start of the visible objects.
    Cursor startRead() const { return Cursor(this); }

    // Returns to the previous snapshot level, reporting like redo. False at
    // level 0.
    bool undo(ItemList* cancelled, ItemList* restored) {
        std::lock_guard lock(mutex_);
        if (level_ == 0) return false;
        reportLevel(cancelled, restored);
        --level_;
        redoPossible_ = true;
        return true;
    }

    int level() const {
        std::lock_guard lock(mutex_);
        return level_;
    }

    // What the current level changed, reported as undo would report it but
    // staying at the level: added receives the objects visible now that were
    // not before it (new ones and the new state of changed ones), removed
    // those visible before it that are not now. False at level 0.
    bool levelChanges(ItemList* added, ItemList* removed) {
        std::lock_guard lock(mutex_);
        if (level_ == 0) return false;
        reportLevel(added, removed);
        return true;
    }

private:
    struct Level {
        std::vector<RecordPtr> touched; // objects with a version at this level
        std::vector<RecordPtr> removed; // in the order of their removal
    };

    // The current level's objects as undo reports them; under the lock.
    void reportLevel(ItemList* now, ItemList* before) {
        const Level& current = levels_[level_ - 1];
        for (const Record* record : liveByKey(current.touched)) {
            const std::size_t at = indexAt(*record, level_);
            if (at > 0 && record->history[at - 1].object) add(before, record->history[at - 1].object);
            add(now, record->history[at].object);
        }
        forEachRemoved(current, [&](const Record& record, std::size_t at) {
            if (at > 0 && record.history[at - 1].object) add(before, record.history[at - 1].object);
        });
    }

    static void add(ItemList* list, const ItemPtr& object) {
        if (list) list->push_back(object);
    }

    static const Version* visibleAt(const Record& record, int level) {
        for (auto it = record.history.rbegin(); it != record.history.rend(); ++it)
            if (it->level <= level) return &*it;
        return nullptr;
    }

    static std::size_t indexAt(const Record& record, int level) {
        for (std::size_t i = record.history.size(); i-- > 0;)
            if (record.history[i].level == level) return i;
        return record.history.size();
    }

    // A removal entry directly after another one (or at the start) says
    // nothing and would report a removal of an absent object.
    static void pruneTail(Record& record) {
        auto& history = record.history;
        while (!history.empty() && !history.back().object &&
               (history.size() == 1 || !history[history.size() - 2].object))
            history.pop_back();
    }

    // The touched records whose version at the current level is live, each
    // once, in key order.
    std::vector<const Record*> liveByKey(const std::vector<RecordPtr>& touched) {
        const std::uint64_t mark = ++markCounter_;
        std::vector<const Record*> result;
        result.reserve(touched.size());
        auto liveHere = [&](const Record& record) {
            const std::size_t at = indexAt(record, level_);
            return at < record.history.size() && record.history[at].object;
        };
        if (touched.size() > map_.size() / 8) {
            // A change of most of the store: walking the map in key order is
            // cheaper than sorting.
            for (const auto& [key, record] : map_)
                if (liveHere(*record)) result.push_back(record.get());
            return result;
        }
        for (const RecordPtr& record : touched) {
            if (record->mark == mark) continue;
            record->mark = mark;
            if (liveHere(*record)) result.push_back(record.get());
        }
        std::sort(result.begin(), result.end(),
                  [](const Record* a, const Record* b) { return a->key->compareTo(*b->key) < 0; });
        return result;
    }

    // Calls visit(record, index of its version at the current level) once for
    // every object removed at that level, in removal order.
    template <class Visit>
    void forEachRemoved(const Level& current, Visit visit) {
        const std::uint64_t mark = ++markCounter_;
        for (const RecordPtr& record : current.removed) {
            if (record->mark == mark) continue;
            record->mark = mark;
            const std::size_t at = indexAt(*record, level_);
            if (at < record->history.size() && !record->history[at].object) visit(*record, at);
        }
    }

    void touch(const RecordPtr& record) {
        if (level_ > 0) levels_[level_ - 1].touched.push_back(record);
    }

    void setCurrent(const RecordPtr& record, ItemPtr object) {
        Version& last = record->history.back();
        if (last.level == level_) {
            last.object = std::move(object);
        } else {
            record->history.push_back({level_, std::move(object)});
            touch(record);
        }
    }

    void eraseRecord(const RecordPtr& record) {
        auto found = map_.find(record->key.get());
        if (found != map_.end() && found->second == record) {
            map_.erase(found);
            ++eraseGeneration_;
        }
    }

    // Drops the versions above the current level and the levels that held
    // them; only after an undo.
    void discardRedo() {
        if (!redoPossible_) return;
        redoPossible_ = false;
        for (int top = static_cast<int>(levels_.size()); top > level_; --top) {
            for (const RecordPtr& record : levels_[top - 1].touched) {
                auto& history = record->history;
                if (!history.empty() && history.back().level == top) history.pop_back();
                if (history.empty()) eraseRecord(record);
            }
            levels_.pop_back();
        }
    }

    mutable std::mutex mutex_;
    Map map_;
    std::vector<Level> levels_; // levels_[i] describes level i + 1
    int level_ = 0;
    bool redoPossible_ = false;
    std::uint64_t eraseGeneration_ = 0;
    std::uint64_t markCounter_ = 0;
};

} // namespace marrowick::geometry
