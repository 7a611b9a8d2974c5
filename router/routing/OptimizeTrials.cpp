/*
 * Runs trials on worker threads and hands back their outcomes in submission order. submit packs
 * the current state into a slot at the back of the queue, a worker claims the first unstarted
 * slot, runs it without the lock and marks it done, and takeNext waits for the front slot. One
 * mutex guards the queue and the slots' progress flags, and one condition variable signals both
 * new and finished work. setState must come before submit, and takeNext needs a pending trial.
 */
#include "router/routing/OptimizeTrials.h"

#include "router/routing/BoardCopy.h"
#include "router/routing/RoutingHost.h"
#include "router/board/RouterBoard.h"
#include "router/board/output/BoardStatusBar.h"

#include <algorithm>
#include <chrono>

namespace marrowick::routing {

struct OptimizeTrials::Slot {
    int itemId = 0;
    std::shared_ptr<const BoardCopy> copy;
    std::shared_ptr<const BoardSource> boards;
    std::shared_ptr<const Work> work;
    // Atomic because the running trial polls it without the mutex.
    std::atomic<bool> cancelled{false};
    // Under the owner's mutex.
    bool started = false;
    bool done = false;
    // The running thread writes the outcome and the error without the mutex. Setting done under
    // the mutex afterwards publishes them, so with workers the owner must see done before reading
    // either.
    Outcome outcome;
    std::exception_ptr error;
};

// A trial stops when the caller's host stops or when the trial is dropped.
class OptimizeTrials::TrialStop final : public board::StopHandle {
public:
    TrialStop(const OptimizeTrials& owner, const Slot& slot) : owner_(owner), slot_(slot) {}
    bool isStopRequested() const override {
        return slot_.cancelled.load(std::memory_order_acquire) ||
               owner_.hostStopSeen_.load(std::memory_order_acquire) ||
               (owner_.hostStop_ != nullptr && owner_.hostStop_->isStopRequested());
    }

private:
    const OptimizeTrials& owner_;
    const Slot& slot_;
};

// What a trial's jobs see of their host: the copy, the caller's settings and
// stops, and nothing shown or reported.
class OptimizeTrials::TrialHost final : public RoutingHost {
public:
    TrialHost(const OptimizeTrials& owner, const Slot& slot, board::RouterBoard& copy, bool ownerThread)
        : owner_(owner), stop_(owner, slot), board_(copy), ownerThread_(ownerThread) {}

    board::RouterBoard& board() override { return board_; }
    const board::StopHandle* stopHandle() const override { return &stop_; }
    bool isStopRequestedByHost() const override {
        // Only the caller's thread may ask the caller's host itself.
        return ownerThread_ ? owner_.host_->isStopRequestedByHost()
                            : owner_.hostStopSeen_.load(std::memory_order_acquire);
    }
    void reportRoutingProgress(int, int, int, int, int, int, int) override {}
    void exportPassResult() override {}
    void repaint() override {}
    board::BoardStatusBar& statusBar() override { return statusBar_; }
    const RouteSettings& routeSettings() const override { return owner_.routeSettings_; }
    int tighteningParameter() const override { return owner_.tighteningParameter_; }

private:
    const OptimizeTrials& owner_;
    TrialStop stop_;
    board::RouterBoard& board_;
    bool ownerThread_;
    board::NullStatusBar statusBar_;
};

int OptimizeTrials::machineThreads() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

OptimizeTrials::OptimizeTrials(RoutingHost& host, int threads)
    : host_(&host),
      hostStop_(host.stopHandle()),
      threads_(std::max(1, threads)),
      routeSettings_(host.routeSettings()),
      tighteningParameter_(host.tighteningParameter()),
      level_(host.board().getTestLevel()) {
    // The empty worker list is what later tells takeNext to run the trial itself.
    if (threads_ == 1) return;
    workers_.reserve(static_cast<std::size_t>(threads_));
    for (int i = 0; i < threads_; ++i) workers_.emplace_back([this] { workerLoop(); });
}

OptimizeTrials::~OptimizeTrials() {
    cancelAll();
    {
        // The flag is set under the mutex so that a worker about to sleep cannot miss both the
        // flag and the wake-up, which would leave join waiting forever.
        const std::lock_guard lock(mutex_);
        closing_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
}

void OptimizeTrials::setState(std::shared_ptr<const BoardCopy> copy, Work work) {
    copy_ = std::move(copy);
    boards_.reset();
    work_ = std::make_shared<const Work>(std::move(work));
}

void OptimizeTrials::setState(BoardSource boards, Work work) {
    // runSlot prefers a copy whenever the slot holds one, so the old copy must go for the source
    // to take effect.
    copy_.reset();
    boards_ = std::make_shared<const BoardSource>(std::move(boards));
    work_ = std::make_shared<const Work>(std::move(work));
}

void OptimizeTrials::submit(int itemId) {
    auto slot = std::make_shared<Slot>();
    slot->itemId = itemId;
    slot->copy = copy_;
    slot->boards = boards_;
    slot->work = work_;
    {
        const std::lock_guard lock(mutex_);
        slots_.push_back(std::move(slot));
    }
    // Waking one thread is enough: the owner is here, so only workers can be waiting.
    changed_.notify_one();
}

void OptimizeTrials::runSlot(Slot& slot, bool ownerThread) {
    try {
        // This local pointer keeps the fresh board alive until the work has returned.
        const std::shared_ptr<board::RouterBoard> copy = slot.copy ? slot.copy->build(level_) : nullptr;
        TrialHost host(*this, slot, copy ? *copy : (*slot.boards)(slot.itemId), ownerThread);
        slot.outcome = (*slot.work)(host, slot.itemId);
    } catch (...) {
        // An exception leaving a worker thread would end the program, so it is kept for takeNext
        // to rethrow.
        slot.error = std::current_exception();
    }
}

void OptimizeTrials::workerLoop() {
    for (;;) {
        std::shared_ptr<Slot> slot;
        {
            std::unique_lock lock(mutex_);
            const auto unstarted = [this] {
                return std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->started; });
            };
            changed_.wait(lock, [&] { return closing_ || unstarted() != slots_.end(); });
            if (closing_) return;
            // The search and the claim happen under one lock, so no two workers get the same slot.
            // With slots done, running and unstarted, the third is taken.
            slot = *unstarted();
            slot->started = true;
        }
        runSlot(*slot, false);
        {
            const std::lock_guard lock(mutex_);
            slot->done = true;
        }
        // The owner and idle workers wait on the same variable, so waking just one could miss the
        // owner.
        changed_.notify_all();
    }
}

void OptimizeTrials::pollHostStop() {
    if (host_->isStopRequestedByHost()) hostStopSeen_.store(true, std::memory_order_release);
}

OptimizeTrials::Outcome OptimizeTrials::takeNext() {
    std::shared_ptr<Slot> slot;
    if (workers_.empty()) {
        slot = slots_.front();
        slots_.pop_front();
        runSlot(*slot, true);
    } else {
        std::unique_lock lock(mutex_);
        while (!slots_.front()->done) {
            // The host is asked after a wait of 20 ms without a signal, with the mutex released so
            // that workers can go on claiming and finishing slots meanwhile.
            if (changed_.wait_for(lock, std::chrono::milliseconds(20)) == std::cv_status::timeout) {
                lock.unlock();
                pollHostStop();
                lock.lock();
            }
        }
        slot = slots_.front();
        slots_.pop_front();
    }
    // The slot has already left the queue, so after a failed trial the next call goes on with the
    // following one.
    if (slot->error) std::rethrow_exception(slot->error);
    return slot->outcome;
}

void OptimizeTrials::cancelAll() {
    std::unique_lock lock(mutex_);
    for (const auto& slot : slots_) slot->cancelled.store(true, std::memory_order_release);
    // Erased under the same lock, unstarted slots can no longer be claimed. They must go before
    // the wait, which needs every remaining slot to be done. Without workers this empties the
    // queue and the wait ends at once.
    std::erase_if(slots_, [](const auto& slot) { return !slot->started; });
    changed_.wait(lock, [this] {
        return std::all_of(slots_.begin(), slots_.end(), [](const auto& slot) { return slot->done; });
    });
    slots_.clear();
}

} // namespace marrowick::routing
