#include "router/interaction/ReplayLogThread.h"

#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/ActionReplay.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"

#include <istream>

namespace marrowick::interaction {

ReplayLogThread::ReplayLogThread(BoardController& controller, std::unique_ptr<std::istream> stream,
                                 std::string sourceName)
    : controller_(controller), stream_(std::move(stream)), sourceName_(std::move(sourceName)) {}

ReplayLogThread::~ReplayLogThread() = default;

ReplayOutcome ReplayLogThread::runTask() {
    BoardController& c = controller_;
    const auto text = [&c](std::string_view key) { return stateTexts().text(c.getLocale(), key); };
    ReplayOutcome outcome;
    c.setBusy(true);
    c.statusBar().setMessage(text("replaying") + " " + text("stop_hint"));
    c.statusBar().setFrozen(true);
    ActionLogFile& log = c.actionLog();
    outcome.opened = stream_ && log.startRead(*stream_, sourceName_);
    c.view().refreshSecondaryWindows();
    c.setReplayRunning(true);
    if (InteractiveSettings* settings = c.getSettings()) settings->setReplaying(true);
    if (outcome.opened) {
        for (;;) {
            if (isStopRequested()) {
                outcome.stopped = true;
                break;
            }
            const std::optional<LoggedAction> action = log.readKeyword();
            if (!action) break;
            ++outcome.replayed;
            // A copy: the replay may install another state while it runs.
            const StatePtr current = c.getState();
            StatePtr next = ActionReplay::replay(*action, log, current, c);
            if (!next) {
                ++outcome.failed;
                if (!log.readFailed())
                    log.readMessage(std::string(logName(*action)) + ": the action was not replayed");
            }
            c.repaint();
            c.setState(std::move(next));
            if (log.readFailed()) break;
        }
        outcome.endedEarly = outcome.stopped || log.readFailed() || !log.reachedEnd();
    } else {
        outcome.endedEarly = true;
    }
    if (InteractiveSettings* settings = c.getSettings()) settings->setReplaying(false);
    c.setReplayRunning(false);
    log.closeRead();
    stream_.reset();
    c.view().refreshSecondaryWindows();
    c.statusBar().setFrozen(false);
    c.statusBar().setMessage(text("replay") + " " + text(outcome.stopped ? "stopped" : "completed"));
    c.setBusy(false);
    c.view().requestRepaint();
    return outcome;
}

} // namespace marrowick::interaction
