/*
 * Runs a job's task on the worker thread between entering and leaving the controller's worker
 * state. Stopping is cooperative: the flag takes effect only when the task asks for it.
 */
#include "router/interaction/WorkerThread.h"

#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"

#include <exception>

namespace marrowick::interaction {

WorkerThread::~WorkerThread() = default;

bool WorkerThread::isStopRequested() const {
    controller_.repaintIfDeferred();
    // The acquire load pairs with the release store in requestStop.
    return stopRequested_.load(std::memory_order_acquire);
}

void WorkerThread::draw(board::Graphics*, const board::DrawingContext&) const {}

std::string WorkerThread::text(std::string_view key) const {
    return stateTexts().text(controller_.getLocale(), key);
}

void WorkerThread::run() {
    controller_.enterWorkerThread();
    std::string failure;
    // An exception that left the thread's body would end the program through std::terminate, so
    // both handlers turn it into a text.
    try {
        runTask();
    } catch (const std::exception& e) {
        failure = e.what();
    } catch (...) {
        failure = "unknown exception";
    }
    if (!failure.empty()) {
        geometry::Diagnostics::line("worker thread: " + failure);
        controller_.statusBar().setMessage(stateTexts().format(controller_.getLocale(), "job_failed", {failure}));
    }
    controller_.view().requestRepaint();
    controller_.leaveWorkerThread();
}

} // namespace marrowick::interaction
