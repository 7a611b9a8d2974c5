/*
 * Replays an action log on a worker thread, one keyword per loop turn, and notes what happened in
 * the outcome. A scope object marks the controller, status bar and settings as replaying for the
 * duration of the loop and takes the marks back on every way out. Each step holds the board's
 * write lock while the current state handles the keyword and its successor is installed; stop
 * requests are looked at between steps.
 */
#include "router/interaction/ReplayLogThread.h"

#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/ActionReplay.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"

#include <istream>
#include <mutex>

namespace marrowick::interaction {

namespace {

// The board of one step, when there is one.
std::unique_lock<board::BoardMutex> holdBoard(BoardController& c) {
    // Without a board the returned lock owns nothing, and the step runs all the same.
    board::RouterBoard* board = c.getBoard();
    return board != nullptr ? board->writeLock() : std::unique_lock<board::BoardMutex>();
}

// The replay's marks on the controller, taken back also when a keyword
// throws.
class ReplayScope {
public:
    explicit ReplayScope(BoardController& c) : c_(c) {
        c_.statusBar().setFrozen(true);
        c_.setReplayRunning(true);
        if (InteractiveSettings* settings = c_.getSettings()) settings->setReplaying(true);
    }
    // Also closes the log's reading side, whether or not it was opened. The status bar is released
    // last, and the settings may be absent at either end.
    ~ReplayScope() {
        if (InteractiveSettings* settings = c_.getSettings()) settings->setReplaying(false);
        c_.setReplayRunning(false);
        c_.actionLog().closeRead();
        c_.statusBar().setFrozen(false);
    }
    ReplayScope(const ReplayScope&) = delete;
    ReplayScope& operator=(const ReplayScope&) = delete;

private:
    BoardController& c_;
};

} // namespace

ReplayLogThread::ReplayLogThread(BoardController& controller, std::unique_ptr<std::istream> stream,
                                 std::string sourceName)
    : WorkerThread(controller), stream_(std::move(stream)), sourceName_(std::move(sourceName)) {}

ReplayLogThread::~ReplayLogThread() = default;

void ReplayLogThread::runTask() {
    BoardController& c = controller();
    ReplayOutcome& outcome = outcome_;
    // Set before the scope freezes the status bar; the closing message likewise waits until the
    // scope has ended.
    c.statusBar().setMessage(text("replaying") + " " + text("stop_hint"));
    {
        ReplayScope scope(c);
        ActionLogFile& log = c.actionLog();
        // A null stream counts as not opened, and startRead is then not called.
        outcome.opened = stream_ && log.startRead(*stream_, sourceName_);
        c.view().refreshSecondaryWindows();
        if (outcome.opened) {
            for (;;) {
                // Checked before a keyword is read, so a stop never cuts a step in half.
                if (isStopRequested()) {
                    outcome.stopped = true;
                    break;
                }
                const std::optional<LoggedAction> action = log.readKeyword();
                if (!action) break;
                // Counts the failed ones too: five keywords with one failure give replayed 5 and
                // failed 1.
                ++outcome.replayed;
                {
                    const auto lock = holdBoard(c);
                    // A copy: the replay may install another state while it
                    // runs.
                    const StatePtr current = c.getState();
                    StatePtr next = ActionReplay::replay(*action, log, current, c);
                    // A null result marks this keyword as failed but does not end the replay; only
                    // a failed read of the log does that, after the repaint.
                    if (!next) {
                        ++outcome.failed;
                        // The general line is printed only when the log does not itself report a
                        // failed read.
                        if (!log.readFailed())
                            log.readMessage(std::string(logName(*action)) + ": the action was not replayed");
                    }
                    c.setState(std::move(next));
                }
                c.repaint();
                if (log.readFailed()) break;
            }
            outcome.endedEarly = outcome.stopped || log.readFailed() || !log.reachedEnd();
        } else {
            outcome.endedEarly = true;
        }
    }
    // Freed only after the scope has closed the log, which was reading from this stream.
    stream_.reset();
    c.view().refreshSecondaryWindows();
    c.statusBar().setMessage(text("replay") + " " + text(outcome.stopped ? "stopped" : "completed"));
}

} // namespace marrowick::interaction
