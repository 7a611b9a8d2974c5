/*
 * Each lock call first asks whether the caller already holds the board exclusively; if so it only
 * counts depth_ up, otherwise it goes to the shared_mutex. Each unlock undoes one such step.
 */
#include "router/board/BoardMutex.h"

namespace marrowick::board {

void BoardMutex::lock() {
    if (heldExclusivelyHere()) {
        ++depth_;
        return;
    }
    mutex_.lock();
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
}

bool BoardMutex::try_lock() {
    if (heldExclusivelyHere()) {
        ++depth_;
        return true;
    }
    if (!mutex_.try_lock()) return false;
    owner_.store(std::this_thread::get_id(), std::memory_order_relaxed);
    depth_ = 1;
    return true;
}

void BoardMutex::unlock() {
    if (--depth_ > 0) return;
    // The owner is cleared before the mutex is released; the other way round, this store could
    // wipe out the next holder's id.
    owner_.store(std::thread::id(), std::memory_order_relaxed);
    mutex_.unlock();
}

// The exclusive holder's shared locks count as nested exclusive ones.
void BoardMutex::lock_shared() {
    if (heldExclusivelyHere()) {
        ++depth_;
        return;
    }
    mutex_.lock_shared();
}

bool BoardMutex::try_lock_shared() {
    if (heldExclusivelyHere()) {
        ++depth_;
        return true;
    }
    return mutex_.try_lock_shared();
}

void BoardMutex::unlock_shared() {
    if (heldExclusivelyHere()) {
        unlock();
        return;
    }
    mutex_.unlock_shared();
}

} // namespace marrowick::board
