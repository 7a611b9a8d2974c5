/*
 * Runs one selection job on the worker thread and hands the state it returns to the controller.
 */
#include "router/interaction/SelectionJobThread.h"

#include "router/board/RouterBoard.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/SelectedItemsState.h"

namespace marrowick::interaction {

SelectionJobThread::SelectionJobThread(BoardController& controller, Job job, StatePtr selection,
                                       const InteractiveSettings& settings)
    : WorkerThread(controller), job_(job), selection_(std::move(selection)), settings_(settings) {}

SelectionJobThread::~SelectionJobThread() = default;

void SelectionJobThread::runTask() {
    auto* selection = dynamic_cast<SelectedItemsState*>(selection_.get());
    // Any other kind of state ends the run here, with the controller's state left as it was.
    if (selection == nullptr) return;
    StatePtr next;
    switch (job_) {
    case Job::ROUTE:
        // Passing this lets a stop request end the job between two items, and the settings copy is
        // read in place of the controller's own.
        next = selection->autorouteSelection(this, &settings_);
        break;
    case Job::FANOUT:
        next = selection->fanoutSelection(this, &settings_);
        break;
    case Job::OPTIMIZE:
        next = selection->optimizeSelection(this, &settings_);
        break;
    }
    BoardController& c = controller();
    c.installStateFromWorker(std::move(next));
}

} // namespace marrowick::interaction
