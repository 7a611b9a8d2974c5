// The selected items state: the route, fanout and optimise jobs on the
// selection. The controller runs them on its worker thread (with the worker
// as stop handle and a copy of the settings); a replay calls them on the
// replay thread without a stop handle. Every change the event thread's
// painting could see happens under the board's write lock.
#include "router/interaction/SelectedItemsState.h"

#include "router/board/BoardTraceTightener.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/StopHandle.h"
#include "router/board/Via.h"
#include "router/board/ViaOptimizer.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RatsNest.h"
#include "router/routing/BoardJobSettings.h"
#include "router/routing/BoardRouting.h"

#include <functional>
#include <optional>

namespace marrowick::interaction {

namespace {

bool stopped(const board::StopHandle* handle) { return handle != nullptr && handle->isStopRequested(); }

// A net with a plane routes at the second via cost.
bool netHasPlane(const board::RouterBoard& board, int net) {
    for (const board::BoardItemPtr& item : board.itemsOfNet(net))
        if (item->isCopperArea() && static_cast<const board::CopperArea&>(*item).isPlane()) return true;
    return false;
}

} // namespace

// Busy while the job runs, the job's texts in the status bar, and the rats
// nest hidden while it runs and shown again when it was shown before.
struct SelectedItemsState::JobFrame {
    JobFrame(SelectedItemsState& state, const board::StopHandle* handle, std::string_view textKey)
        : controller(state.controller()), handle(handle), textKey(textKey), wasBusy(controller.isBusy()) {
        controller.setBusy(true);
        if (handle != nullptr) controller.statusBar().setMessage(text(textKey) + " " + text("stop_hint"));
    }

    std::string text(std::string_view key) const { return stateTexts().text(controller.getLocale(), key); }
    void hideRatsNest() {
        const std::shared_ptr<RatsNest> nest = controller.recomputeRatsNest();
        nestWasVisible = nest && !nest->isHidden();
        if (nestWasVisible) nest->hide();
    }
    // Each step of the work under the board's write lock with the board's
    // changed area open, the counts in the status bar; a step that answers
    // none skipped the item. The rats nest is hidden meanwhile; the board
    // forgets its router at the end.
    void run(std::size_t count,
             const std::function<std::optional<routing::ConnectionOutcome>(std::size_t)>& step) {
        board::RouterBoard& board = *controller.getBoard();
        int remaining = static_cast<int>(count);
        controller.statusBar().showSelectionProgress(routed, failed, remaining);
        hideRatsNest();
        for (std::size_t i = 0; i < count; ++i) {
            if (stopped(handle)) {
                wasStopped = true;
                break;
            }
            std::optional<routing::ConnectionOutcome> outcome;
            {
                const auto lock = board.writeLock();
                board.openChangedArea();
                outcome = step(i);
            }
            if (!outcome) continue;
            if (*outcome == routing::ConnectionOutcome::PATH_INSERTED) {
                ++routed;
                controller.repaint();
            } else if (*outcome != routing::ConnectionOutcome::NOTHING_TO_DO) {
                ++failed;
            }
            --remaining;
            controller.statusBar().showSelectionProgress(routed, failed, remaining);
        }
        const auto lock = board.writeLock();
        board.releaseRouter();
    }
    // The closing message, the busy flag back, the action logged and a new
    // rats nest.
    void finish(ActionLogFile* log, LoggedAction action) {
        if (handle != nullptr) {
            controller.statusBar().clear();
            controller.statusBar().setMessage(stateTexts().format(
                controller.getLocale(), "selection_job_done",
                {text(textKey), text(wasStopped ? "stopped" : "completed"), std::to_string(routed),
                 std::to_string(failed)}));
        }
        controller.setBusy(wasBusy);
        if (log != nullptr) log->writeKeyword(action);
        const std::shared_ptr<RatsNest> nest = controller.recomputeRatsNestForce();
        if (nest && nestWasVisible) nest->show();
    }

    BoardController& controller;
    const board::StopHandle* handle;
    std::string_view textKey;
    bool wasBusy;
    bool nestWasVisible = false;
    int routed = 0;
    int failed = 0;
    bool wasStopped = false;
};

StatePtr SelectedItemsState::autorouteSelection(const board::StopHandle* stopHandle, const InteractiveSettings* runSettings) {
    board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = runSettings != nullptr ? runSettings : controller().getSettings();
    if (board == nullptr || settings == nullptr) return returnState();
    JobFrame frame(*this, stopHandle, "routing");
    // An item with several incomplete nets comes once per net (and is then
    // skipped by the net-count test below).
    board::ItemList work;
    {
        const auto lock = board->readLock();
        for (const board::BoardItemPtr& item : items_)
            for (const int net : item->nets())
                if (!item->unconnectedItemsOfNet(net).empty()) work.push_back(item);
    }
    {
        // Nothing is drawn highlighted while the job runs.
        const auto lock = board->writeLock();
        items_.clear();
    }
    routing::RouteSettings route = routing::BoardJobSettings::routeSettings(settings->routingJob(), *board);
    route.neckDown = settings->isNeckDown();
    frame.run(work.size(), [&](std::size_t i) -> std::optional<routing::ConnectionOutcome> {
        board::BoardItem& item = *work[i];
        if (item.netCount() != 1 || !item.isOnBoard()) return std::nullopt;
        route.viaCost = netHasPlane(*board, item.getNet(0)) ? settings->routingJob().getSecondViaCost()
                                                           : settings->routingJob().getViaCost();
        return routing::BoardRouting::routeItemConnection(*board, item, route, stopHandle, std::nullopt,
                                                          settings->getInsertTuning());
    });
    frame.finish(actionLog(), LoggedAction::AUTOROUTE_SELECTION);
    return returnState();
}

StatePtr SelectedItemsState::fanoutSelection(const board::StopHandle* stopHandle, const InteractiveSettings* runSettings) {
    board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = runSettings != nullptr ? runSettings : controller().getSettings();
    if (board == nullptr || settings == nullptr) return returnState();
    JobFrame frame(*this, stopHandle, "fanout");
    std::vector<board::ComponentPinPtr> work;
    for (const board::BoardItemPtr& item : items_)
        if (item->isPin()) work.push_back(std::static_pointer_cast<board::ComponentPin>(item));
    {
        // Nothing is drawn highlighted while the job runs.
        const auto lock = board->writeLock();
        items_.clear();
    }
    routing::RouteSettings route = routing::BoardJobSettings::routeSettings(settings->routingJob(), *board);
    route.neckDown = settings->isNeckDown();
    frame.run(work.size(), [&](std::size_t i) -> std::optional<routing::ConnectionOutcome> {
        return routing::BoardRouting::fanoutPin(*board, *work[i], route, -1, stopHandle, std::nullopt,
                                                settings->getInsertTuning());
    });
    frame.finish(actionLog(), LoggedAction::FANOUT_SELECTION);
    return returnState();
}

StatePtr SelectedItemsState::optimizeSelection(const board::StopHandle* stopHandle, const InteractiveSettings* runSettings) {
    board::RouterBoard* board = controller().getBoard();
    const InteractiveSettings* settings = runSettings != nullptr ? runSettings : controller().getSettings();
    if (board == nullptr || settings == nullptr) return returnState();
    const bool wasBusy = controller().isBusy();
    controller().setBusy(true);
    const auto text = [this](std::string_view key) { return stateTexts().text(controller().getLocale(), key); };
    if (stopHandle != nullptr) controller().statusBar().setMessage(text("optimizing") + " " + text("stop_hint"));
    const int accuracy = settings->getInsertTuning();
    const bool keepNets = !settings->isPushEnabled();
    bool wasStopped = false;
    // One item is one step under the board's write lock.
    {
        const auto lock = board->writeLock();
        board->openChangedArea();
    }
    for (const board::BoardItemPtr& item : board::ItemList(items_.begin(), items_.end())) {
        if (stopped(stopHandle)) {
            wasStopped = true;
            break;
        }
        const auto lock = board->writeLock();
        if (item->netCount() != 1 || !item->isOnBoard()) continue;
        if (item->isTrace()) {
            auto* trace = dynamic_cast<board::PathTrace*>(item.get());
            if (trace == nullptr) continue;
            if (!board::BoardTraceTightener::tightenPathTraceForNets(*board, *trace, accuracy, stopHandle, 0,
                                                                     keepNets))
                board::BoardTraceTightener::tightenPathTrace(*board, *trace, accuracy, stopHandle, 0, keepNets);
        } else if (item->isVia()) {
            board::ViaOptimizer::optimizeVia(*board, static_cast<board::Via&>(*item), {}, accuracy, 10);
        }
    }
    if (settings->isPushEnabled() && !wasStopped) {
        const auto lock = board->writeLock();
        board::TightenOptions options;
        options.accuracy = accuracy;
        options.stopHandle = stopHandle;
        board->tightenChangedArea(options);
    }
    if (stopHandle != nullptr)
        controller().statusBar().setMessage(text("optimizing") + " " + text(wasStopped ? "stopped" : "completed"));
    controller().setBusy(wasBusy);
    log(LoggedAction::OPTIMIZE_SELECTION);
    controller().recomputeRatsNestForce();
    return returnState();
}

} // namespace marrowick::interaction
