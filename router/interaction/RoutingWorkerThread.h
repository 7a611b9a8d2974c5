#pragma once

#include "router/board/RoutingJobSettings.h"
#include "router/board/UnitTransformation.h"
#include "router/interaction/WorkerThread.h"
#include "router/routing/JobSettings.h"
#include "router/routing/RouteSettings.h"
#include "router/routing/RoutingHost.h"

#include <mutex>
#include <optional>

namespace marrowick::routing {
class RouteOptimizerJob;
class RoutingPassJob;
} // namespace marrowick::routing

namespace marrowick::interaction {

class InteractiveSettings;

// The routing of the whole board: the pin fanout, the routing passes and the
// route optimiser as the routing-job settings ask, each only while no stop
// was requested; then a new rats nest, the closing message and, for a run
// driven by a calling program, the final result file and the close.
//
// It is the jobs' host: their stop handle, their status bar and repaints,
// and the calling program's stop marker, progress file and intermediate
// result through the board window. It reads copies of the settings taken
// when it was made (on the event thread); the pass number the passes raise
// is written back into the live settings on the event thread at the end.
//
// Threads: made on the event thread, run on the worker. The jobs it draws
// are published under drawMutex_.
class RoutingWorkerThread final : public WorkerThread, public routing::RoutingHost {
public:
    RoutingWorkerThread(BoardController& controller, const InteractiveSettings& settings,
                        const std::optional<board::UnitTransformation>& units);
    ~RoutingWorkerThread() override;

    // The air line of the connection being routed and a cross at the
    // optimiser's item.
    void draw(board::Graphics* graphics, const board::DrawingContext& context) const override;

    // ---- routing::RoutingHost
    board::RouterBoard& board() override;
    const board::StopHandle* stopHandle() const override { return this; }
    bool isStopRequestedByHost() const override;
    void reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                               int failed) override;
    void exportPassResult() override;
    void repaint() override;
    board::BoardStatusBar& statusBar() override;
    const routing::RouteSettings& routeSettings() const override { return route_; }
    int tighteningParameter() const override { return insertTuning_; }

    // What the run did; read after the thread was joined.
    struct Outcome {
        bool stopped = false;
        int passes = 0;
    };
    const Outcome& outcome() const { return outcome_; }

protected:
    void runTask() override;

private:
    void publish(const routing::RoutingPassJob* passes, const routing::RouteOptimizerJob* optimizer);

    board::RoutingJobSettings jobSettings_;
    routing::JobSettings job_;
    routing::RouteSettings route_;
    int insertTuning_;
    std::optional<board::UnitTransformation> units_;
    Outcome outcome_;

    mutable std::mutex drawMutex_;
    const routing::RoutingPassJob* passJob_ = nullptr;
    const routing::RouteOptimizerJob* optimizerJob_ = nullptr;
};

} // namespace marrowick::interaction
