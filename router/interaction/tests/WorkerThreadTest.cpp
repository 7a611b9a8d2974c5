// The worker thread of the board controller: one worker at a time, busy
// claimed before the start and released last, stop requests by a click, by
// the calling program and by dispose, posted calls, painting that never
// waits, and the calling program's files in order.
#include "router/board/RouterBoard.h"
#include "router/board/RoutingJobSettings.h"
#include "router/board/output/RecordingGraphics.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RatsNest.h"
#include "router/interaction/RoutingWorkerThread.h"
#include "router/interaction/SelectedItemsState.h"
#include "router/interaction/tests/ControllerFixture.h"
#include "router/routing/tests/RouteChecker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <semaphore>
#include <sstream>
#include <thread>

namespace marrowick::interaction::testing {
namespace {

const geometry::RealPoint PIN_R1_1(100000.0, 100000.0);

// Status fields that hold the worker at the first message that begins with
// the armed text until the test opens the gate; the texts are recorded.
class GateFields final : public StatusFields {
public:
    // Before the worker starts.
    void arm(std::string prefix) {
        prefix_ = std::move(prefix);
        armed_.store(true);
    }
    void waitUntilReached() { reached_.acquire(); }
    void open() { gate_.release(); }

    void setMessageText(std::string_view text) override {
        texts.setMessageText(text);
        if (text.starts_with(prefix_) && armed_.exchange(false)) {
            reached_.release();
            gate_.acquire();
        }
    }
    void setAddOnText(std::string_view text) override { texts.setAddOnText(text); }
    void setLayerText(std::string_view text) override { texts.setLayerText(text); }
    void setPositionText(std::string_view text) override { texts.setPositionText(text); }

    RecordingStatusFields texts;

private:
    std::string prefix_;
    std::atomic<bool> armed_{false};
    std::binary_semaphore reached_{0};
    std::binary_semaphore gate_{0};
};

struct ThreadFixture {
    RecordingBoardView view;
    GateFields fields;
    BoardStatusBar statusBar{fields, board::Locale::english()};
    BoardController controller{view, statusBar, board::Locale::english()};

    void read(const std::string& text) {
        geometry::DiagnosticsCapture quiet;
        std::istringstream in(text);
        ASSERT_EQ(controller.readDesign(&in, "test.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET),
                  designfile::DesignReadResult::READ_OK);
        // Short runs: no optimiser unless a test asks for it.
        job().setOptimizerOn(false);
    }
    void readExample(const std::string& name) {
        std::ifstream in(std::string(DESIGN_DATA_DIR) + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        read(text.str());
    }
    // Acting as the event thread: waits for the worker, runs what it posted.
    void finish() {
        controller.joinWorker();
        view.runPosted();
    }
    board::RouterBoard& board() const { return *controller.getBoard(); }
    board::RoutingJobSettings& job() const { return controller.getSettings()->routingJob(); }
    int openConnections() { return controller.recomputeRatsNestForce()->openConnectionCount(); }
    const RoutingWorkerThread::Outcome& routingOutcome() const {
        return dynamic_cast<const RoutingWorkerThread&>(*controller.worker()).outcome();
    }
    geometry::RealPoint screen(const geometry::RealPoint& p) const { return controller.toScreen(p); }
    int calls(std::string_view word) const { return view.count(word); }
};

TEST(WorkerThreadTest, StartingTwiceGivesOneWorkerAndOneUndoLevel) {
    ThreadFixture f;
    f.read(boardText());
    const int before = f.openConnections();
    ASSERT_GT(before, 0);
    ASSERT_TRUE(f.controller.autorouteBoard());
    // Busy was claimed before the thread started: every further start is
    // refused at once.
    EXPECT_TRUE(f.controller.isBusy());
    EXPECT_FALSE(f.controller.autorouteBoard());
    EXPECT_FALSE(f.controller.replayActionLog(std::make_unique<std::istringstream>("undo\n"), "t.log"));
    const WorkerThread* first = f.controller.worker();
    f.finish();
    EXPECT_FALSE(f.controller.isBusy());
    EXPECT_FALSE(f.controller.getSettings()->isBusy());
    EXPECT_EQ(f.controller.worker(), first);
    EXPECT_FALSE(f.routingOutcome().stopped);
    EXPECT_EQ(f.openConnections(), 0);
    EXPECT_NE(f.fields.texts.message().find("completed"), std::string::npos) << f.fields.texts.message();
    // The whole run is one undo level.
    f.controller.undo();
    EXPECT_EQ(f.openConnections(), before);
}

TEST(WorkerThreadTest, AClickStopsTheRunAndTheNextClickReachesTheState) {
    ThreadFixture f;
    f.read(boardText());
    const int before = f.openConnections();
    const StatePtr mode = f.controller.getState();
    f.fields.arm("routing");
    ASSERT_TRUE(f.controller.autorouteBoard());
    f.fields.waitUntilReached();
    // Presses, drags and releases reach nothing while busy; the wheel only
    // zooms; the click turns into the stop request.
    f.view.clear();
    f.controller.mousePressed(f.screen(PIN_R1_1));
    f.controller.mouseDragged(f.screen(PIN_R1_1));
    f.controller.mouseReleased();
    f.controller.mouseWheelMoved(2);
    f.controller.mouseClicked(f.screen(PIN_R1_1));
    EXPECT_EQ(f.controller.getState(), mode);
    EXPECT_EQ(f.view.calls().size(), 1u);
    EXPECT_EQ(f.calls("wheel"), 1);
    EXPECT_TRUE(f.controller.worker()->isStopRequested());
    f.fields.open();
    f.finish();
    EXPECT_TRUE(f.routingOutcome().stopped);
    EXPECT_EQ(f.openConnections(), before);
    EXPECT_EQ(f.fields.texts.message(), "routing stopped: " + std::to_string(before) + " incomplete connections");
    // Idle again: the click reaches the state.
    f.controller.mouseClicked(f.screen(PIN_R1_1));
    EXPECT_NE(dynamic_cast<SelectedItemsState*>(f.controller.getState().get()), nullptr);
}

TEST(WorkerThreadTest, DisposeDuringARunJoinsAndDropsWhatTheRunPosted) {
    ThreadFixture f;
    f.read(boardText());
    f.fields.arm("routing");
    ASSERT_TRUE(f.controller.autorouteBoard());
    f.fields.waitUntilReached();
    f.view.clear();
    f.fields.open();
    f.controller.dispose();
    EXPECT_FALSE(f.controller.isBusy());
    EXPECT_EQ(f.controller.getBoard(), nullptr);
    EXPECT_TRUE(f.controller.worker()->isStopRequested());
    // Nothing the worker posted reaches the window after dispose.
    const std::vector<std::string> before = f.view.calls();
    f.view.runPosted();
    EXPECT_EQ(f.view.calls(), before);
}

TEST(WorkerThreadTest, PaintNeverWaitsForTheBoard) {
    ThreadFixture f;
    f.read(boardText(WIRES_A_B));
    board::RecordingGraphics graphics({0, 0, 1000, 800});
    EXPECT_TRUE(f.controller.paint(&graphics));
    EXPECT_FALSE(graphics.calls().empty());
    graphics.clear();
    std::binary_semaphore held{0};
    std::binary_semaphore done{0};
    std::thread holder([&] {
        const auto lock = f.board().writeLock();
        held.release();
        done.acquire();
    });
    held.acquire();
    // The frame stays as it was.
    EXPECT_FALSE(f.controller.paint(&graphics));
    EXPECT_TRUE(graphics.calls().empty());
    done.release();
    holder.join();
    EXPECT_TRUE(f.controller.paint(&graphics));
    EXPECT_FALSE(graphics.calls().empty());
}

// The calling program's side: progress only under the host flag, then one
// result and one close, also after a stopped run.
TEST(WorkerThreadTest, HostCallbacksComeInOrder) {
    const struct {
        const char* name;
        bool monitored;
        bool stopAtStart;
    } cases[] = {
        {"not monitored", false, false},
        {"monitored", true, false},
        {"monitored, stopped by the marker", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ThreadFixture f;
        f.read(boardText());
        f.job().setHostMonitored(c.monitored);
        std::atomic<int> markerTests{0};
        f.view.setStopMarker([&] {
            ++markerTests;
            return c.stopAtStart;
        });
        ASSERT_TRUE(f.controller.autorouteBoard());
        f.controller.joinWorker();
        // The close is posted: it happens on the event thread.
        EXPECT_EQ(f.calls("close"), 0);
        f.view.runPosted();
        EXPECT_EQ(markerTests.load() > 0, c.monitored);
        EXPECT_EQ(f.routingOutcome().stopped, c.stopAtStart);
        const std::vector<std::string> calls = f.view.calls();
        std::vector<std::string> host;
        for (const std::string& call : calls)
            if (call.starts_with("pass_progress") || call.starts_with("progress") || call == "write_result" ||
                call == "close")
                host.push_back(call.substr(0, call.find(' ')));
        if (!c.monitored) {
            EXPECT_TRUE(host.empty());
            continue;
        }
        ASSERT_GE(host.size(), 2u);
        EXPECT_EQ(host[host.size() - 2], "write_result");
        EXPECT_EQ(host.back(), "close");
        EXPECT_EQ(f.calls("write_result"), 1);
        EXPECT_EQ(f.calls("close"), 1);
        EXPECT_EQ(f.calls("pass_progress") > 0, !c.stopAtStart);
    }
}

// The edge cases of a run: the optimiser without passes, the rats nest
// hidden or shown as before, the pass number written back at the end.
TEST(WorkerThreadTest, RunEdgeCases) {
    {
        SCOPED_TRACE("passes off, optimiser on");
        ThreadFixture f;
        f.read(boardText(WIRES_A_B));
        f.job().setRoutingPassesOn(false);
        f.job().setOptimizerOn(true);
        f.job().setMaxOptimizerPasses(1);
        ASSERT_TRUE(f.controller.autorouteBoard());
        f.finish();
        EXPECT_EQ(f.fields.texts.message(), "route optimized completed");
        EXPECT_EQ(f.routingOutcome().passes, 0);
    }
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden ? "rats nest hidden" : "rats nest shown");
        ThreadFixture f;
        f.read(boardText());
        f.controller.recomputeRatsNest();
        if (hidden) f.controller.hideRatsNest();
        ASSERT_TRUE(f.controller.autorouteBoard());
        f.finish();
        ASSERT_NE(f.controller.getRatsNest(), nullptr);
        EXPECT_EQ(f.controller.getRatsNest()->isHidden(), hidden);
    }
    {
        SCOPED_TRACE("pass number written back on the event thread");
        ThreadFixture f;
        f.read(boardText());
        ASSERT_EQ(f.job().getStartPassNumber(), 1);
        ASSERT_TRUE(f.controller.autorouteBoard());
        f.controller.joinWorker();
        EXPECT_EQ(f.job().getStartPassNumber(), 1);
        f.view.runPosted();
        // The last pass found nothing to do and did not count.
        EXPECT_EQ(f.job().getStartPassNumber(), f.routingOutcome().passes);
        EXPECT_GT(f.job().getStartPassNumber(), 1);
    }
}

TEST(WorkerThreadTest, ASelectionJobRunsOnTheWorkerAndItsStateIsEnteredOnTheEventThread) {
    ThreadFixture f;
    f.read(boardText());
    f.controller.mouseClicked(f.screen(PIN_R1_1));
    ASSERT_NE(dynamic_cast<SelectedItemsState*>(f.controller.getState().get()), nullptr);
    const int before = f.openConnections();
    ASSERT_TRUE(f.controller.autorouteSelection());
    EXPECT_FALSE(f.controller.optimizeSelection());
    f.controller.joinWorker();
    // The mode is the state already; it is entered by the posted work.
    EXPECT_TRUE(f.controller.getState()->isModeState());
    f.view.clear();
    f.view.runPosted();
    EXPECT_EQ(f.calls("help"), 1);
    EXPECT_EQ(f.openConnections(), before - 1);
}

// Stops at seeded random moments of a calling program's run: the board
// stays sound (every item in its search trees, no clearance breach beyond
// the design's own) and one undo takes the run back. The breaches are
// counted by the independent checker on a board of square pads (it sees pads
// as boxes) and by the board itself on an example board.
TEST(WorkerThreadTest, StopsAtRandomMomentsLeaveASoundBoard) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::string squarePads = boardText();
    for (const char* layer : {"Top", "Bottom"}) {
        const std::string round = std::string("(circle ") + layer + " 1000 0 0)";
        squarePads.replace(squarePads.find(round), round.size(),
                           std::string("(rect ") + layer + " -500 -500 500 500)");
    }
    const struct {
        const char* name;
        std::string design;
        bool independent;
        int lastStop;
    } boards[] = {
        {"square pads", squarePads, true, 8},
        {"ecc83-pp", "", false, 30},
    };
    for (const auto& b : boards) {
        SCOPED_TRACE(b.name);
        for (int round = 0; round < 3; ++round) {
            ThreadFixture f;
            if (b.design.empty()) f.readExample("ecc83-pp.dsn");
            else f.read(b.design);
            f.job().setMaxRoutingPasses(2);
            const int clearance = f.board().rules().clearanceTable().getValue(1, 1, 0);
            const auto breaches = [&] {
                if (b.independent) return routing::testing::RouteChecker(f.board()).clearanceBreaches(clearance).size();
                std::size_t records = 0;
                f.board().forEachItem([&](const board::BoardItemPtr& item) { records += item->violationCount(); });
                return records;
            };
            const std::string design = routing::testing::RouteChecker::canonicalDump(f.board());
            const std::size_t breachesBefore = breaches();
            const int stopAt = std::uniform_int_distribution<int>(1, b.lastStop)(random);
            SCOPED_TRACE("stop at marker test " + std::to_string(stopAt));
            f.job().setHostMonitored(true);
            std::atomic<int> tests{0};
            f.view.setStopMarker([&] { return ++tests >= stopAt; });
            ASSERT_TRUE(f.controller.autorouteBoard());
            f.finish();
            bool sound = true;
            f.board().forEachItem([&](const board::BoardItemPtr& item) { sound = sound && item->validate(); });
            EXPECT_TRUE(sound);
            EXPECT_LE(breaches(), breachesBefore);
            f.controller.undo();
            EXPECT_EQ(routing::testing::RouteChecker::canonicalDump(f.board()), design);
        }
    }
}

// Painting, moving the pointer and zooming in a loop while a routing run
// and then a replay change the board (the ThreadSanitizer build checks the
// locks).
TEST(WorkerThreadTest, PaintingWhileARunAndAReplayChangeTheBoard) {
    ThreadFixture f;
    f.readExample("ecc83-pp.dsn");
    f.job().setMaxRoutingPasses(2);
    board::RecordingGraphics graphics({0, 0, 1000, 800});
    const auto paintWhileBusy = [&] {
        while (f.controller.isBusy()) {
            graphics.clear();
            f.controller.paint(&graphics);
            f.controller.mouseMoved({500.0, 400.0});
            f.controller.mouseWheelMoved(1);
            f.view.runPosted();
            std::this_thread::yield();
        }
        f.finish();
    };
    ASSERT_TRUE(f.controller.autorouteBoard());
    paintWhileBusy();
    std::ifstream log(std::string(INTERACTION_DATA_DIR) + "/golden/selection_routing.log", std::ios::binary);
    std::ostringstream text;
    text << log.rdbuf();
    f.controller.undo();
    ASSERT_TRUE(f.controller.replayActionLog(std::make_unique<std::istringstream>(text.str()), "routing.log"));
    paintWhileBusy();
    const auto& outcome = static_cast<const ReplayLogThread&>(*f.controller.worker()).outcome();
    EXPECT_FALSE(outcome.endedEarly);
    EXPECT_EQ(outcome.failed, 0);
    graphics.clear();
    EXPECT_TRUE(f.controller.paint(&graphics));
}

} // namespace
} // namespace marrowick::interaction::testing
