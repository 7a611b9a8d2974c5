#pragma once

#include <atomic>
#include <shared_mutex>
#include <thread>

namespace marrowick::board {

// The board's lock: shared for readers, exclusive for the one thread that
// changes the board. The thread that holds it exclusively may lock it again,
// shared or exclusive, as often as it likes: a worker holds the board for a
// whole step (one connection, one replayed action) while the operations it
// calls take the lock for themselves. A reader that asks for the exclusive
// lock while it holds the shared one waits for itself: never upgrade.
class BoardMutex {
public:
    BoardMutex() = default;
    BoardMutex(const BoardMutex&) = delete;
    BoardMutex& operator=(const BoardMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();
    void lock_shared();
    bool try_lock_shared();
    void unlock_shared();

    // The calling thread holds the lock exclusively.
    bool heldExclusivelyHere() const { return owner_.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

private:
    std::shared_mutex mutex_;
    // The exclusive holder; only that thread writes it while it holds the
    // lock, so a thread that reads its own id there is the holder.
    std::atomic<std::thread::id> owner_{};
    // Nested locks of the exclusive holder; only the holder touches it.
    int depth_ = 0;
};

} // namespace marrowick::board
