/*
 * Carries a whole-board routing run from fanout to closing message. runTask calls the jobs one
 * after another and hands itself to them as host, so the stop checks, progress reports and
 * repaints they ask for come back through the small methods here. The jobs are locals of runTask;
 * publish lends their addresses to draw, which may run on another thread, and takes them back
 * before the jobs go out of scope. Settings changed during the run do not reach it, and the last
 * pass number travels back through a post to the event thread.
 */
#include "router/interaction/RoutingWorkerThread.h"

#include "router/board/BoardDiagnostics.h"
#include "router/board/LengthUnit.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/output/DrawingContext.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RatsNest.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/PinFanoutJob.h"
#include "router/routing/RouteOptimizerJob.h"
#include "router/routing/RoutingPassJob.h"

#include <array>

namespace marrowick::interaction {

// The initialisers depend on the declaration order in the class: jobSettings_ comes first because
// job_ and route_ are computed from it. The controller must already have a board, since getBoard()
// is dereferenced here without a test.
RoutingWorkerThread::RoutingWorkerThread(BoardController& controller, const InteractiveSettings& settings,
                                         const std::optional<board::UnitTransformation>& units)
    : WorkerThread(controller),
      jobSettings_(settings.routingJob()),
      job_(routing::BoardJobSettings::jobSettings(jobSettings_)),
      route_(routing::BoardJobSettings::routeSettings(jobSettings_, *controller.getBoard())),
      insertTuning_(settings.getInsertTuning()),
      units_(units) {
    // The neck-down flag lives in the interactive settings, which routeSettings() is not given, so
    // it is added afterwards.
    route_.neckDown = settings.isNeckDown();
}

RoutingWorkerThread::~RoutingWorkerThread() = default;

board::RouterBoard& RoutingWorkerThread::board() { return *controller().getBoard(); }

// The marker is looked for only in a host-monitored run; otherwise the first test fails and the
// view is not asked.
bool RoutingWorkerThread::isStopRequestedByHost() const {
    return jobSettings_.isHostMonitored() && controller().view().stopMarkerExists();
}

// Kind 1 is the optimiser's report and goes to its own progress file; other kinds are pass reports
// and carry the counts as given.
void RoutingWorkerThread::reportRoutingProgress(int kind, int pass, int maxPass, int routed, int total, int ripped,
                                                int failed) {
    if (!jobSettings_.isHostMonitored()) return;
    BoardView& view = controller().view();
    if (kind != 1) {
        view.writePassProgressFile(PassProgress{pass, maxPass, routed, total, ripped, failed});
        return;
    }
    board::RouterBoard& b = board();
    // The optimiser's report leaves out routed, total, ripped and failed and measures the board
    // itself instead: total trace length and number of vias.
    OptimizerProgress progress{pass, maxPass, b.totalTraceLength(), {}, static_cast<int>(b.allVias().size())};
    // Without a unit transformation the length stays in board units and the unit name stays empty.
    if (units_) {
        progress.traceLength = units_->boardToUser(progress.traceLength);
        progress.unitName = std::string(board::nameText(units_->boardUnit()));
    }
    view.writeProgressFile(progress);
}

// Depends on the intermediate export setting alone, not on whether a host monitors the run.
void RoutingWorkerThread::exportPassResult() {
    if (jobSettings_.isIntermediateExport()) controller().view().exportIntermediateResult();
}

void RoutingWorkerThread::repaint() { controller().repaint(); }

board::BoardStatusBar& RoutingWorkerThread::statusBar() { return controller().statusBar(); }

// Both pointers change under one lock, so draw sees a matching pair. Because draw keeps the same
// lock while it uses a job, publishing nulls waits for a running draw to finish; after that the
// job may be destroyed.
void RoutingWorkerThread::publish(const routing::RoutingPassJob* passes, const routing::RouteOptimizerJob* optimizer) {
    const std::lock_guard lock(drawMutex_);
    passJob_ = passes;
    optimizerJob_ = optimizer;
}

void RoutingWorkerThread::runTask() {
    BoardController& c = controller();
    board::RouterBoard& b = board();
    // The rats nest is hidden while the board changes under it.
    const std::shared_ptr<RatsNest> nest = c.recomputeRatsNest();
    // There may be no rats nest at all, which counts as not visible.
    const bool nestWasVisible = nest && !nest->isHidden();
    if (nestWasVisible) nest->hide();
    c.statusBar().setMessage(text("routing") + " " + text("stop_hint"));

    // After an interrupted run the passes go on where they stopped, without
    // a second fanout.
    if (job_.fanout && job_.currentPass <= 1) routing::PinFanoutJob::run(*this, job_);
    // The third argument follows the fanout setting, not whether the fanout ran above: a run
    // resumed at pass 4 with fanout on skips the fanout and still passes false.
    if (job_.autoroute && !RoutingHost::isStopRequested()) {
        routing::RoutingPassJob passes(*this, job_, !job_.fanout, true, job_.startRipupCost);
        publish(&passes, nullptr);
        passes.run();
        // Must come before the closing brace, where passes is destroyed while draw might still
        // hold its address.
        publish(nullptr, nullptr);
        outcome_.passes = passes.passesRun();
    }
    {
        // The block keeps the write lock for this one call, so painting, which needs the read
        // lock, is not held up longer.
        const auto lock = b.writeLock();
        b.releaseRouter();
    }
    bool optimized = false;
    // An optimizerPasses of 0 still starts the optimiser; a negative value such as -1 skips it.
    if (job_.optimize && job_.optimizerPasses >= 0 && !RoutingHost::isStopRequested()) {
        c.statusBar().setMessage(text("optimizing") + " " + text("stop_hint"));
        routing::RouteOptimizerJob optimizer(*this, job_);
        publish(nullptr, &optimizer);
        optimizer.run();
        publish(nullptr, nullptr);
        optimized = true;
    }
    // Runs after a stop as well, and its result is added to the passes counted above.
    if (job_.autoroute) outcome_.passes += routing::RoutingPassJob::closePlanes(*this, job_);
    // Read once, after the last job, so that the outcome and the closing message agree even if a
    // stop arrives later.
    outcome_.stopped = RoutingHost::isStopRequested();
    const std::string ending = text(outcome_.stopped ? "stopped" : "completed");

    // The count of the closing message is that of the board as the run left
    // it.
    const std::shared_ptr<RatsNest> fresh = c.recomputeRatsNestForce();
    // The new nest takes over the visibility the old one had before the run, so a user who had it
    // hidden does not find it switched on.
    if (fresh && !nestWasVisible) fresh->hide();
    if (optimized) {
        c.statusBar().setMessage(text("optimized") + " " + ending);
    } else {
        // The count of open connections is 0 when there is no rats nest.
        c.statusBar().clear();
        c.statusBar().setMessage(stateTexts().format(c.getLocale(), "routing_done",
                                                     {ending, std::to_string(fresh ? fresh->openConnectionCount() : 0)}));
    }
    c.view().refreshSecondaryWindows();
    if (board::BoardDiagnostics::wantsTraceCheck(b.getTestLevel(), b.rules().angleRule()))
        board::BoardDiagnostics::checkTraces("after routing", b);
    // The next run starts where this one ended.
    c.post([&c, pass = job_.currentPass] {
        // This runs later on the event thread, when the settings may be gone, hence the test. The
        // pass is captured by value because this object may not live that long.
        if (InteractiveSettings* settings = c.getSettings()) settings->routingJob().setStartPassNumber(pass);
    });
    // The result is written first, since closing the window ends the run for the calling program.
    if (jobSettings_.isHostMonitored()) {
        c.view().writeFinalResult();
        c.view().closeWindow();
    }
}

// The lock is held for the whole drawing, which keeps the published job alive until the last read
// from it.
void RoutingWorkerThread::draw(board::Graphics* graphics, const board::DrawingContext& context) const {
    const std::lock_guard lock(drawMutex_);
    if (passJob_ != nullptr) {
        if (const std::optional<geometry::RealLine> line = passJob_->currentAirLine()) {
            const std::array<geometry::RealPoint, 2> points{line->a, line->b};
            context.drawLines(points, 1.0, context.getAirLineColour(), graphics, 1.0);
        }
    }
    if (optimizerJob_ != nullptr) {
        if (const std::optional<geometry::RealPoint> p = optimizerJob_->currentPosition()) {
            // The cross reaches ten default half widths from the item in x and y: with a half
            // width of 100 its ends lie at p plus and minus 1000.
            const double d = 10.0 * optimizerJob_->board().rules().defaultHalfWidth(0);
            const std::array<geometry::RealPoint, 2> first{geometry::RealPoint(p->x - d, p->y - d),
                                                           geometry::RealPoint(p->x + d, p->y + d)};
            const std::array<geometry::RealPoint, 2> second{geometry::RealPoint(p->x + d, p->y - d),
                                                            geometry::RealPoint(p->x - d, p->y + d)};
            context.drawLines(first, 1.0, context.getRouteMarkerColour(), graphics, 1.0);
            context.drawLines(second, 1.0, context.getRouteMarkerColour(), graphics, 1.0);
        }
    }
}

} // namespace marrowick::interaction
