// The board controller: the worker thread (its starters, busy, the stop
// request, the join) and the work it posts to the event thread.
#include "router/interaction/BoardController.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RoutingWorkerThread.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/SelectionJobThread.h"

#include <chrono>
#include <istream>

namespace marrowick::interaction {

// The answer depends on the calling thread: the worker gets workerView_, others get the window's
// view. Code that runs on both sides should therefore call view() and not use view_ directly.
BoardView& BoardController::view() const {
    if (onWorkerThread()) return workerView_;
    return view_;
}

// Test and set are one atomic step, so of two starters that race, one gets true and the other
// false. Whoever gets true must start a worker, since leaveWorkerThread() is what clears the flag
// again.
bool BoardController::claimBusy() {
    bool expected = false;
    if (!busy_.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) return false;
    if (settings_) settings_->setBusy(true);
    return true;
}

// Records the thread's id, which distinguishes the worker from other callers in onWorkerThread().
void BoardController::enterWorkerThread() { workerId_.store(std::this_thread::get_id(), std::memory_order_release); }

// busy_ is cleared last. A new run can claim it from that moment, and a later setBusy(false) would
// wipe out the flag that the new run had just set in the settings.
void BoardController::leaveWorkerThread() {
    workerId_.store(std::thread::id(), std::memory_order_release);
    if (settings_) settings_->setBusy(false);
    busy_.store(false, std::memory_order_release);
}

// A thread cannot join itself, so a call from the worker returns at once. Without a running or
// unjoined thread this does nothing, which makes repeated calls harmless.
void BoardController::joinWorker() {
    if (onWorkerThread()) return;
    if (thread_.joinable()) thread_.join();
}

// The old thread must have ended before worker_ is replaced, because it runs on a plain pointer to
// that object. The worker object outlives its run, so its result can still be read after the join.
void BoardController::startWorker(std::unique_ptr<WorkerThread> worker) {
    joinWorker();
    worker_ = std::move(worker);
    WorkerThread* running = worker_.get();
    thread_ = std::jthread([running] { running->run(); });
}

void BoardController::requestStop() {
    if (worker_) worker_->requestStop();
}

// The closure keeps its own copy of alive_ and looks at the flag before it runs the work. Work
// that is still queued when the flag has become false is dropped without touching the controller.
void BoardController::post(std::function<void()> work) {
    view_.post([alive = alive_, work = std::move(work)] {
        if (alive->load(std::memory_order_acquire)) work();
    });
}

// Called between the worker's steps to make up for a paint that found the board locked. It returns
// while this thread still holds the board exclusively, as a painter could not get in then either.
void BoardController::repaintIfDeferred() {
    if (!onWorkerThread() || !board_ || board_->mutex().heldExclusivelyHere()) return;
    // Reading and clearing in one step means a deferred paint is answered once, and one that is
    // deferred afterwards sets the flag again.
    if (!paintDeferred_.exchange(false, std::memory_order_acq_rel)) return;
    // Read before the request, so that a frame painted right after it is seen as a change and ends
    // the pause.
    const std::uint64_t painted = framesPainted_.load(std::memory_order_acquire);
    view().requestRepaint();
    // The steps follow each other closely: without a moment between them a
    // painter would hardly ever find the board free. The pause is bounded, so
    // a join still ends soon after the current step.
    for (int i = 0; i < PAINT_PAUSE_MS && framesPainted_.load(std::memory_order_acquire) == painted; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Installs a state in two parts: it is stored here on the worker, and its entry into the window is
// posted to the event thread. A null state changes nothing.
void BoardController::installStateFromWorker(StatePtr state) {
    if (!state) return;
    {
        // paint() reads state_ under the shared lock, so the exclusive lock keeps the state from
        // changing in the middle of a frame. Without a board an empty lock takes its place.
        const std::unique_lock<board::BoardMutex> lock =
            board_ ? board_->writeLock() : std::unique_lock<board::BoardMutex>();
        // Stored only: entering it changes the window.
        setState(state);
    }
    post([this, state] {
        // Another state may have been installed before the posted work runs; the outdated one is
        // then not entered.
        if (state_ != state) return;
        state->enter();
        view_.setHelpTopic(state->getHelpId());
        repaint();
    });
}

void BoardController::exportRoutingResultWithFixedName() { view().exportIntermediateResult(); }

bool BoardController::autorouteBoard() {
    // claimBusy() stands last because it has an effect: if an earlier test fails, there is no flag
    // to give back.
    if (!board_ || !settings_ || refusedWhileBoardHeld() || !claimBusy()) return false;
    // The previous worker clears busy_ before its thread has quite ended, so it is waited for
    // before the board is locked.
    joinWorker();
    {
        // The whole run is one undo level.
        const auto lock = board_->writeLock();
        board_->newSnapshot();
    }
    startWorker(std::make_unique<RoutingWorkerThread>(*this, *settings_, unitTransformation_));
    return true;
}

bool BoardController::autorouteSelection() { return startSelectionJob(SelectionJob::ROUTE); }

bool BoardController::fanoutSelection() { return startSelectionJob(SelectionJob::FANOUT); }

bool BoardController::optimizeSelection() { return startSelectionJob(SelectionJob::OPTIMIZE); }

// Common start of the three selection jobs. Like autorouteBoard() it claims busy last and opens
// one undo level for the whole job.
bool BoardController::startSelectionJob(SelectionJob job) {
    if (idleSelection() == nullptr || !board_ || !settings_ || !claimBusy()) return false;
    joinWorker();
    {
        const auto lock = board_->writeLock();
        board_->newSnapshot();
    }
    // A job that is neither ROUTE nor FANOUT becomes OPTIMIZE, so a new kind of job needs its own
    // branch here.
    const SelectionJobThread::Job kind = job == SelectionJob::ROUTE    ? SelectionJobThread::Job::ROUTE
                                         : job == SelectionJob::FANOUT ? SelectionJobThread::Job::FANOUT
                                                                       : SelectionJobThread::Job::OPTIMIZE;
    startWorker(std::make_unique<SelectionJobThread>(*this, kind, state_, *settings_));
    return true;
}

// Opens no undo level itself, unlike the routing starters. The stream passes to the worker, or is
// destroyed on return when the replay is refused.
bool BoardController::replayActionLog(std::unique_ptr<std::istream> stream, std::string sourceName) {
    if (!stream || !hasModeState() || !claimBusy()) return false;
    joinWorker();
    startWorker(std::make_unique<ReplayLogThread>(*this, std::move(stream), std::move(sourceName)));
    return true;
}

std::optional<ReplayOutcome> BoardController::replayActionLogAndWait(std::unique_ptr<std::istream> stream,
                                                                     std::string sourceName) {
    if (!replayActionLog(std::move(stream), std::move(sourceName))) return std::nullopt;
    joinWorker();
    // The cast holds because replayActionLog() has just put a ReplayLogThread into worker_, and
    // the join guarantees that its run is over.
    return static_cast<const ReplayLogThread&>(*worker_).outcome();
}

} // namespace marrowick::interaction
