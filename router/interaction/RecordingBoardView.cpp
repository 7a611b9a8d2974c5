/*
 * Stands in for a board window by turning view requests into lines of text, appended to one list
 * that tests and tools read back. One mutex guards that list, the queue of posted work, the view
 * position and the capture counter, while posted work and the caller's writers run outside it.
 * Queries, list-window captures and post leave no line of their own. Posted work goes into the
 * queue from whatever thread calls post and runs on the thread that calls runPosted.
 */
#include "router/interaction/RecordingBoardView.h"

#include "router/board/output/Messages.h"

#include <sstream>

namespace marrowick::interaction {

namespace {

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

std::string pointText(const geometry::RealPoint& p) { return number(p.x) + " " + number(p.y); }

std::string rectangleText(const board::ScreenRectangle& r) {
    return std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
           std::to_string(r.height);
}

} // namespace

// Takes the mutex itself, and that mutex is not recursive: a method that already holds it must not
// call add, or it would block on itself.
void RecordingBoardView::add(std::string line) {
    const std::lock_guard lock(mutex_);
    calls_.push_back(std::move(line));
}

// Returns a copy made under the lock, so the caller can walk through it while the worker thread
// goes on appending.
std::vector<std::string> RecordingBoardView::calls() const {
    const std::lock_guard lock(mutex_);
    return calls_;
}

int RecordingBoardView::count(std::string_view word) const {
    const std::lock_guard lock(mutex_);
    int n = 0;
    for (const std::string& call : calls_) {
        // Compares the whole first word: "zoom" does not count a "zoom_rectangle" line, while
        // "repaint" counts both the bare call and the one with a rectangle. In a line without a
        // blank, find gives npos and substr takes the entire line.
        const std::string_view first = std::string_view(call).substr(0, call.find(' '));
        if (first == word) ++n;
    }
    return n;
}

void RecordingBoardView::clear() {
    // Drops the recorded lines only; posted work, the capture counter and the closed flag stay as
    // they are.
    const std::lock_guard lock(mutex_);
    calls_.clear();
}

void RecordingBoardView::requestRepaint() { add("repaint"); }

void RecordingBoardView::requestRepaint(const board::ScreenRectangle& r) { add("repaint " + rectangleText(r)); }

void RecordingBoardView::paintImmediately(const board::ScreenRectangle& r) { add("paint " + rectangleText(r)); }

void RecordingBoardView::movePointerTo(const geometry::RealPoint& p) { add("pointer " + pointText(p)); }

void RecordingBoardView::zoomAt(const geometry::RealPoint& p, double factor) {
    add("zoom " + pointText(p) + " " + number(factor));
}

void RecordingBoardView::zoomByWheel(const geometry::RealPoint& p, int rotation) {
    add("wheel " + pointText(p) + " " + std::to_string(rotation));
}

void RecordingBoardView::zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    add("zoom_rectangle " + pointText(a) + " " + pointText(b));
}

void RecordingBoardView::centreAt(const geometry::RealPoint& p) { add("centre " + pointText(p)); }

void RecordingBoardView::toggleCrossHair() { add("cross_hair"); }

void RecordingBoardView::currentLayerChanged(int n) { add("layer " + std::to_string(n)); }

void RecordingBoardView::fitWholeDesign() { add("fit"); }

void RecordingBoardView::showModeToolBar() { add("mode_tool_bar"); }

void RecordingBoardView::showSelectionToolBar() { add("selection_tool_bar"); }

std::optional<geometry::IntegerPoint> RecordingBoardView::viewPosition() const {
    const std::lock_guard lock(mutex_);
    return viewPosition_;
}

void RecordingBoardView::setViewPosition(std::optional<geometry::IntegerPoint> position) {
    const std::lock_guard lock(mutex_);
    viewPosition_ = position;
}

ListWindowStatesPtr RecordingBoardView::captureListWindowStates() const {
    const std::lock_guard lock(mutex_);
    // The counter goes up before it is used, so the first capture has number 1, and restoring it
    // later records "list_windows_restore 1".
    return std::make_shared<RecordedListWindows>(++captures_);
}

void RecordingBoardView::restoreListWindowStates(const ListWindowStatesPtr& states) {
    // Null states and states of another type both give a null pointer here and are recorded as 0,
    // a number no capture made by this view carries unless the counter wraps.
    const auto* recorded = dynamic_cast<const RecordedListWindows*>(states.get());
    add("list_windows_restore " + std::to_string(recorded != nullptr ? recorded->number : 0));
}

void RecordingBoardView::refreshModeToolBar() { add("refresh_mode_tool_bar"); }

void RecordingBoardView::refreshSecondaryWindows() { add("refresh_windows"); }

void RecordingBoardView::setHelpTopic(std::string_view topic) { add(board::Messages::join({"help ", topic})); }

void RecordingBoardView::showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) {
    add("info " + std::to_string(objects.size()));
}

void RecordingBoardView::selectPreviousSnapshot() { add("snapshot_previous"); }

void RecordingBoardView::selectNextSnapshot() { add("snapshot_next"); }

void RecordingBoardView::restoreSelectedSnapshot() { add("snapshot_restore"); }

void RecordingBoardView::post(std::function<void()> work) {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(work));
}

// Goes on until the queue is empty, not just through what was there at the start: one piece that
// posts a second gives a result of 2. Work that always posts itself again would keep this from
// returning.
int RecordingBoardView::runPosted() {
    int n = 0;
    for (;;) {
        std::function<void()> work;
        {
            // The lock covers only taking one piece out of the queue. The piece then runs
            // unlocked, because it may call post or any recording method, which need the same
            // mutex.
            const std::lock_guard lock(mutex_);
            if (posted_.empty()) return n;
            work = std::move(posted_.front());
            posted_.pop_front();
        }
        work();
        ++n;
    }
}

int RecordingBoardView::postedCount() const {
    const std::lock_guard lock(mutex_);
    return static_cast<int>(posted_.size());
}

void RecordingBoardView::closeWindow() {
    // The line goes in before the flag is raised, so a thread that sees closed() return true finds
    // "close" already recorded, unless the list was cleared.
    add("close");
    closed_.store(true);
}

// Without a test set there is no marker, so the answer is false.
bool RecordingBoardView::stopMarkerExists() { return stopMarker_ && stopMarker_(); }

void RecordingBoardView::writePassProgressFile(const PassProgress& p) {
    // The last number is ripped and failed together: pass 2 of 10 with 5 of 20 done, 3 ripped and
    // 1 failed gives "pass_progress 2 10 5 20 4".
    add("pass_progress " + std::to_string(p.pass) + " " + std::to_string(p.maxPass) + " " + std::to_string(p.done) +
        " " + std::to_string(p.total) + " " + std::to_string(p.ripped + p.failed));
}

void RecordingBoardView::writeProgressFile(const OptimizerProgress& p) {
    add("progress " + std::to_string(p.pass) + " " + std::to_string(p.maxPass) + " " + number(p.traceLength) + " " +
        p.unitName + " " + std::to_string(p.viaCount));
}

void RecordingBoardView::exportIntermediateResult() {
    // Recorded before the writer runs, so the line is there even if the writer throws. The mutex
    // is free again by then, and the writer may use this view.
    add("export_result");
    if (intermediateWriter_) intermediateWriter_();
}

void RecordingBoardView::writeFinalResult() {
    add("write_result");
    if (finalWriter_) finalWriter_();
}

} // namespace marrowick::interaction
