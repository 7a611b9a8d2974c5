// The board controller: reading the design, writing the design, the routing
// result and its command text, and the action log switches.
#include "router/interaction/BoardController.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignTextFile.h"
#include "router/designfile/ResultScriptConverter.h"
#include "router/designfile/RoutingResultWriter.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardView.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/ViolationOverlay.h"

#include <exception>
#include <fstream>

namespace marrowick::interaction {

// Reads in two stages: the file goes into a separate target, and installBoard() swaps that in only
// after a successful read that yielded a board. Exceptions derived from std::exception are
// reported and become READ_ERROR.
designfile::DesignReadResult BoardController::readDesign(std::istream* stream, const std::string& sourceName,
                                                         std::shared_ptr<board::BoardObserver> observer,
                                                         std::shared_ptr<board::ItemIdSource> idSource,
                                                         board::DiagnosticsLevel level) {
    if (stream == nullptr) return designfile::DesignReadResult::READ_ERROR;
    if (!idle()) {
        geometry::Diagnostics::line(sourceName + ": not read while the board is busy");
        return designfile::DesignReadResult::READ_ERROR;
    }
    // The reader builds into a target of its own, so that a failed read
    // leaves the board shown before untouched.
    designfile::BoardReadTarget target;
    designfile::DesignReadResult result = designfile::DesignReadResult::READ_ERROR;
    try {
        result = designfile::DesignTextFile::read(*stream, sourceName, target, std::move(observer),
                                                  std::move(idSource), level);
    } catch (const std::exception& e) {
        geometry::Diagnostics::line(sourceName + ": reading failed: " + e.what());
        result = designfile::DesignReadResult::READ_ERROR;
    }
    // A file stream is closed here whether the read succeeded or failed; other kinds of stream are
    // left to the caller.
    if (auto* file = dynamic_cast<std::ifstream*>(stream)) file->close();
    if (result != designfile::DesignReadResult::READ_OK || !target.hasBoard()) return result;

    installBoard(target);
    {
        // board_ is the new board by now, so this locks the one just installed.
        const auto lock = board_->writeLock();
        board_->removeUnsupportedNets();
    }
    // Must come before the loop below: setCurrentLayer() raises a hidden layer to 1.0, so
    // afterwards it would undo the hiding of an inactive layer 0.
    setCurrentLayer(0);
    const board::RoutingJobSettings& job = settings_->routingJob();
    // The count is tested first so that isLayerActive() is not asked beyond the job's layers. A
    // job of two layers on a board of four hides layers 2 and 3.
    for (int layer = 0; layer < board_->layerCount(); ++layer)
        if (layer >= job.layerCount() || !job.isLayerActive(layer)) drawingContext_->setLayerFactor(layer, 0.0);
    return result;
}

// Replaces everything that depends on the board. The rats nest and the violation overlay go first,
// while the old board is still in place; the settings and the drawing context are then built from
// the new one.
void BoardController::installBoard(designfile::BoardReadTarget& target) {
    if (board_) geometry::Diagnostics::line("a board exists already: it is replaced");
    discardRatsNest();
    violationOverlay_.reset();
    board_ = target.sharedBoard();
    const board::DesignContext& context = board_->designContext();
    // One user unit is one design file unit: the board's scale may have been
    // cut below the file's resolution to keep the board in range.
    const double scale = context.coordinateMap().scale > 0.0 ? context.coordinateMap().scale : 1.0;
    // The board factor is the inverse of the scale: at scale 10, one board unit is 0.1 design
    // units. A scale of zero or below counts as 1.0, which also avoids a division by zero.
    unitTransformation_.emplace(1.0, context.unit(), 1.0 / scale, context.unit());
    settings_ = std::make_unique<InteractiveSettings>(*board_, &actionLog_);
    // Without a job in the file, the settings keep the one they were constructed with.
    if (const board::RoutingJobSettings* job = target.routingJobSettings()) settings_->setRoutingJob(*job);
    const std::vector<std::int32_t>& widths = target.manualTraceHalfWidths();
    settings_->setManualHalfWidths(std::vector<int>(widths.begin(), widths.end()));
    // The settings object is new and has to be told the controller's present busy state.
    settings_->setBusy(isBusy());
    drawingContext_ =
        std::make_shared<board::DrawingContext>(board_->getBoardBox(), view().panelSize(), board_->layers(), locale_);
}

// Nothing is written unless the controller is idle and both board and settings exist. The refusal
// for a held board is tested last, before the read lock is requested.
bool BoardController::writeDesign(std::ostream* stream, std::string_view designName) {
    if (!idle() || stream == nullptr || !board_ || !settings_ || refusedWhileBoardHeld()) return false;
    const auto lock = board_->readLock();
    return designfile::DesignTextFile::write(*stream, *board_, &settings_->routingJob(), designName);
}

bool BoardController::writeDesignFile(const std::string& path, std::string_view designName) {
    if (!idle() || !board_ || !settings_ || refusedWhileBoardHeld()) return false;
    const auto lock = board_->readLock();
    return designfile::DesignTextFile::writeFile(path, *board_, &settings_->routingJob(), designName);
}

bool BoardController::writeRoutingResult(std::string_view designFileName, std::ostream* stream) {
    // Unlike the other writers, this one may also run while the controller is busy, provided the
    // call comes from the worker thread; a busy call from another thread returns false.
    if ((!idle() && !onWorkerThread()) || !board_) return false;
    // Tested only when idle, so a call by the worker during its run skips this refusal.
    if (idle() && refusedWhileBoardHeld()) return false;
    const auto lock = board_->readLock();
    return designfile::RoutingResultWriter::write(*board_, stream, designFileName);
}

bool BoardController::convertResultToScript(std::istream* result, std::ostream* output) {
    if (!idle() || !board_ || refusedWhileBoardHeld()) return false;
    // A read lock is enough, as the board is only consulted for the conversion.
    const auto lock = board_->readLock();
    return designfile::ResultScriptConverter::convert(result, output, *board_);
}

// Takes ownership of the stream in either case: if the controller is not idle, the stream is
// destroyed when the call ends.
bool BoardController::startActionLog(std::unique_ptr<std::ostream> stream) {
    if (!idle()) return false;
    return actionLog_.startWrite(std::move(stream));
}

// Has no idle test, so the log can be closed during a run as well.
void BoardController::stopActionLog() { actionLog_.closeWrite(); }

} // namespace marrowick::interaction
