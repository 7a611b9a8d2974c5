// The board controller: the board snapshot file, written and read back.
#include "router/interaction/BoardController.h"

#include "router/board/RouterBoard.h"
#include "router/board/output/DrawingContext.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardSnapshot.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/DrawingContextSnapshot.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SettingsSnapshot.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/ViolationOverlay.h"

#include <exception>
#include <iterator>
#include <istream>

namespace marrowick::interaction {

namespace {

// Moves to the next section, which must carry the tag.
void expectSection(SnapshotInput& in, std::string_view tag, std::string_view what) {
    // At the end of the sections the optional may be empty, which compares unequal to a tag, so a
    // missing section fails in the same way as one out of order.
    const std::optional<std::string> next = in.nextSection();
    if (next != std::string(tag)) in.fail("the " + std::string(what) + " section is missing");
}

} // namespace

// Writes the board, settings, units and drawing context in the order in which readSnapshot()
// expects them. The caller must have checked that all four objects exist, because they are
// dereferenced here without a test.
bool BoardController::writeSnapshotSections(SnapshotOutput& out, std::string_view designName) {
    {
        // The read lock is held for the board section alone; the three sections after it do not
        // read the board.
        const auto lock = board_->readLock();
        out.beginSection(SnapshotFile::BOARD_TAG);
        // On failure the section stays open and the output is incomplete, so both callers give up
        // the output when they get false.
        if (!BoardSnapshot::write(*board_, designName, out)) return false;
        out.endSection();
    }
    out.beginSection(SnapshotFile::SETTINGS_TAG);
    SettingsSnapshot::writeSettings(*settings_, out);
    out.endSection();
    out.beginSection(SnapshotFile::UNITS_TAG);
    SettingsSnapshot::writeUnits(*unitTransformation_, out);
    out.endSection();
    out.beginSection(SnapshotFile::DRAWING_TAG);
    DrawingContextSnapshot::write(*drawingContext_, out);
    out.endSection();
    return true;
}

std::optional<std::string> BoardController::snapshotBytes(std::string_view designName) {
    // A worker changes the board while busy: what would be saved is no
    // board that ever was.
    if (!idle() || !board_ || !settings_ || !unitTransformation_ || !drawingContext_) return std::nullopt;
    // Tested after the busy check: even an idle controller may be in a state that holds the board,
    // and its message then goes to the status bar.
    if (refusedWhileBoardHeld()) return std::nullopt;
    SnapshotOutput out;
    if (!writeSnapshotSections(out, designName)) return std::nullopt;
    return out.bytes();
}

// Builds the whole snapshot in memory before the file is opened for writing, so a refused or
// failed board section leaves the path untouched. The optional callback appends the window's own
// sections after the four fixed ones; readSnapshot() hands them back unread in windowSections.
bool BoardController::writeSnapshotFile(const std::string& path, std::string_view designName,
                                        const std::function<void(SnapshotOutput&)>& appendWindow) {
    if (!idle() || !board_ || !settings_ || !unitTransformation_ || !drawingContext_) {
        geometry::Diagnostics::line(path + ": not written: " +
                                    (board_ ? "the board is busy" : "there is no board to save"));
        return false;
    }
    if (refusedWhileBoardHeld()) {
        geometry::Diagnostics::line(path + ": not written: a move or drag holds the board");
        return false;
    }
    SnapshotOutput out;
    if (!writeSnapshotSections(out, designName)) return false;
    if (appendWindow) appendWindow(out);
    const std::string& bytes = out.bytes();
    // The writer calls back with the stream to fill. The stream's state after the write is
    // returned, so that a failed write is reported as false.
    return designfile::ReplacingFileWriter::write(path, [&](std::ostream& stream) {
        stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(stream);
    });
}

// Reads a snapshot and replaces the controller's board, settings, units and drawing context
// together. A failure is reported in result.error and as a diagnostics line, and ok is set just at
// the very end.
SnapshotReadResult BoardController::readSnapshot(std::istream* stream, const std::string& sourceName,
                                                  std::shared_ptr<board::BoardObserver> observer,
                                                  std::shared_ptr<board::ItemIdSource> idSource,
                                                  board::DiagnosticsLevel level) {
    SnapshotReadResult result;
    if (stream == nullptr) {
        result.error = sourceName + ": nothing to read";
    } else if (!idle()) {
        result.error = sourceName + ": not read while the board is busy";
    }
    if (!result.error.empty()) {
        geometry::Diagnostics::line(result.error);
        return result;
    }
    // The whole stream is taken into memory because the rest behind the fixed sections is later
    // cut out by its byte offset.
    const std::string bytes{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    // Everything is read into locals first, so that a damaged file leaves
    // the controller as it was.
    std::shared_ptr<board::RouterBoard> board;
    std::unique_ptr<InteractiveSettings> settings;
    std::optional<board::UnitTransformation> units;
    std::shared_ptr<board::DrawingContext> context;
    try {
        SnapshotInput in(bytes, sourceName);
        in.readHeader();
        expectSection(in, SnapshotFile::BOARD_TAG, "board");
        BoardSnapshot::ReadBoard read = BoardSnapshot::read(in, std::move(observer), std::move(idSource), level);
        board = std::move(read.board);
        result.designName = std::move(read.designName);
        in.expectSectionEnd();
        expectSection(in, SnapshotFile::SETTINGS_TAG, "settings");
        // The settings are read against the new board, and the drawing context below against its
        // layers, so the board section has to come first.
        settings = SettingsSnapshot::readSettings(in, *board, &actionLog_);
        in.expectSectionEnd();
        expectSection(in, SnapshotFile::UNITS_TAG, "unit transformation");
        units = SettingsSnapshot::readUnits(in);
        in.expectSectionEnd();
        expectSection(in, SnapshotFile::DRAWING_TAG, "drawing context");
        context = DrawingContextSnapshot::read(in, board->layers(), locale_);
        in.expectSectionEnd();
        // After the fourth section the input stands where the window's sections begin. With 1000
        // bytes and an offset of 900, windowSections receives the last 100 bytes; with an offset
        // of 1000 it is empty.
        result.windowOffset = in.offset();
    } catch (const std::exception& e) {
        // No member has been replaced at this point. The design name may already be filled in, so
        // a caller has to look at ok and not at the name.
        result.error = e.what();
        geometry::Diagnostics::line(result.error);
        return result;
    }
    result.windowSections = bytes.substr(result.windowOffset);

    if (board_) geometry::Diagnostics::line("a board exists already: it is replaced");
    // The rats nest and the violation overlay were built from the old board, so they go before the
    // new one is installed. Neither is rebuilt here.
    discardRatsNest();
    violationOverlay_.reset();
    board_ = std::move(board);
    board_->setTestLevel(level);
    settings_ = std::move(settings);
    // The busy flag is not taken from the file: the new settings object is given the controller's
    // present one.
    settings_->setBusy(isBusy());
    unitTransformation_ = units;
    drawingContext_ = std::move(context);
    statusBar_.showLayer(board_->layers().layer(settings_->getCurrentLayer()).name);
    result.ok = true;
    return result;
}

} // namespace marrowick::interaction
