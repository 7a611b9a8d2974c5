#pragma once

#include "router/interaction/InteractionState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/WorkerThread.h"

namespace marrowick::interaction {

class SelectedItemsState;

// One of the three jobs on the selection (route, fanout, optimise) on the
// worker thread, with itself as stop handle and a copy of the settings taken
// when it was made. The state the job returns becomes the controller's state
// on the worker, under the board's write lock; it is entered on the event
// thread.
class SelectionJobThread final : public WorkerThread {
public:
    enum class Job { ROUTE, FANOUT, OPTIMIZE };

    SelectionJobThread(BoardController& controller, Job job, StatePtr selection, const InteractiveSettings& settings);
    ~SelectionJobThread() override;

protected:
    void runTask() override;

private:
    Job job_;
    // The selection state the job runs on, kept alive for the run.
    StatePtr selection_;
    InteractiveSettings settings_;
};

} // namespace marrowick::interaction
