#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace marrowick::routing {

// Objects of one class in blocks of fixed size: made one at a time, dropped
// all at once by reset (the blocks stay for the next round). An object may
// also be released early when nothing refers to it any more; its slot is
// then reused. Addresses stay valid until the object is released or the
// pool is reset.
template <class T>
class ArenaPool {
public:
    ArenaPool() = default;
    ArenaPool(const ArenaPool&) = delete;
    ArenaPool& operator=(const ArenaPool&) = delete;
    ~ArenaPool() { reset(); }

    template <class... Args>
    T& make(Args&&... args) {
        Slot* slot = takeSlot();
        T* object = ::new (static_cast<void*>(slot->storage)) T(std::forward<Args>(args)...);
        slot->live = true;
        ++live_;
        return *object;
    }

    // Destroys the object now; its slot is reused.
    void release(T& object) {
        Slot* slot = reinterpret_cast<Slot*>(reinterpret_cast<unsigned char*>(&object) - offsetof(Slot, storage));
        if (!slot->live) return;
        object.~T();
        slot->live = false;
        --live_;
        free_.push_back(slot);
    }

    // Destroys every object; the memory is kept.
    void reset() {
        for (std::size_t i = 0; i < used_; ++i) {
            Slot& slot = blocks_[i / BLOCK][i % BLOCK];
            if (slot.live) {
                std::launder(reinterpret_cast<T*>(slot.storage))->~T();
                slot.live = false;
            }
        }
        used_ = 0;
        live_ = 0;
        free_.clear();
    }

    std::size_t liveCount() const { return live_; }
    // Slots held, live or not.
    std::size_t capacity() const { return blocks_.size() * BLOCK; }

private:
    static constexpr std::size_t BLOCK = 128;

    struct Slot {
        alignas(T) unsigned char storage[sizeof(T)];
        bool live = false;
    };

    Slot* takeSlot() {
        if (!free_.empty()) {
            Slot* slot = free_.back();
            free_.pop_back();
            return slot;
        }
        if (used_ == blocks_.size() * BLOCK) blocks_.push_back(std::make_unique<Slot[]>(BLOCK));
        Slot* slot = &blocks_[used_ / BLOCK][used_ % BLOCK];
        ++used_;
        return slot;
    }

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    std::size_t used_ = 0;
    std::size_t live_ = 0;
    std::vector<Slot*> free_;
};

} // namespace marrowick::routing
