#include "router/board/BoardMutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <shared_mutex>
#include <thread>

namespace marrowick::board {
namespace {

// What another thread gets while this one holds the lock as the steps say.
bool otherThreadCanRead(BoardMutex& mutex) {
    bool got = false;
    std::thread other([&] {
        const std::shared_lock lock(mutex, std::try_to_lock);
        got = lock.owns_lock();
    });
    other.join();
    return got;
}

// The exclusive holder takes the lock again, shared or exclusive; the others
// wait until the outermost lock is gone.
TEST(BoardMutexTest, TheExclusiveHolderLocksAgain) {
    BoardMutex mutex;
    EXPECT_FALSE(mutex.heldExclusivelyHere());
    {
        const std::unique_lock step(mutex);
        EXPECT_TRUE(mutex.heldExclusivelyHere());
        {
            const std::unique_lock inner(mutex);
            const std::shared_lock reader(mutex);
            EXPECT_TRUE(mutex.try_lock_shared());
            mutex.unlock_shared();
        }
        EXPECT_TRUE(mutex.heldExclusivelyHere());
        EXPECT_FALSE(otherThreadCanRead(mutex));
    }
    EXPECT_FALSE(mutex.heldExclusivelyHere());
    EXPECT_TRUE(otherThreadCanRead(mutex));
    // Readers share it; a reader is no exclusive holder.
    const std::shared_lock reader(mutex);
    EXPECT_FALSE(mutex.heldExclusivelyHere());
    EXPECT_TRUE(otherThreadCanRead(mutex));
    std::thread writer([&] { EXPECT_FALSE(mutex.try_lock()); });
    writer.join();
}

} // namespace
} // namespace marrowick::board
