#pragma once

#include "router/interaction/BoardView.h"

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace marrowick::interaction {

// A board view without a window: every call becomes one line of text
// ("repaint", "zoom 10 20 2", "help select_mode", ...), kept in order. The
// panel size is set by the test. Safe to call from the worker thread while
// another thread reads.
//
// Posted work waits in a queue until the test or tool, acting as the event
// thread, runs it (runPosted). The calling program's files are what the
// caller makes of them: a stop-marker test, and writers for the two results
// (none: only the call is recorded).
class RecordingBoardView final : public BoardView {
public:
    explicit RecordingBoardView(board::PanelSize size = {1000, 800}) : size_(size) {}

    board::PanelSize panelSize() const override { return size_; }
    void requestRepaint() override;
    void requestRepaint(const board::ScreenRectangle& rectangle) override;
    void paintImmediately(const board::ScreenRectangle& rectangle) override;
    void movePointerTo(const geometry::RealPoint& point) override;
    void zoomAt(const geometry::RealPoint& point, double factor) override;
    void zoomByWheel(const geometry::RealPoint& point, int rotation) override;
    void zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) override;
    void centreAt(const geometry::RealPoint& point) override;
    void toggleCrossHair() override;
    std::optional<geometry::IntegerPoint> viewPosition() const override;
    void currentLayerChanged(int signalLayerNumber) override;
    void fitWholeDesign() override;
    void showModeToolBar() override;
    void showSelectionToolBar() override;
    void refreshModeToolBar() override;
    void refreshSecondaryWindows() override;
    void setHelpTopic(std::string_view topic) override;
    void showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) override;
    void selectPreviousSnapshot() override;
    void selectNextSnapshot() override;
    void restoreSelectedSnapshot() override;
    // A record naming the number of list-window captures so far.
    ListWindowStatesPtr captureListWindowStates() const override;
    void restoreListWindowStates(const ListWindowStatesPtr& states) override;

    void post(std::function<void()> work) override;
    void closeWindow() override;
    bool stopMarkerExists() override;
    void writePassProgressFile(const PassProgress& progress) override;
    void writeProgressFile(const OptimizerProgress& progress) override;
    void exportIntermediateResult() override;
    void writeFinalResult() override;

    // Runs the posted work in order, also what it posts meanwhile; the
    // number of pieces run.
    int runPosted();
    int postedCount() const;
    bool closed() const { return closed_.load(); }
    // The calling program's side; set before a run starts.
    void setStopMarker(std::function<bool()> test) { stopMarker_ = std::move(test); }
    void setIntermediateResultWriter(std::function<void()> writer) { intermediateWriter_ = std::move(writer); }
    void setFinalResultWriter(std::function<void()> writer) { finalWriter_ = std::move(writer); }

    // The view position the next snapshots capture.
    void setViewPosition(std::optional<geometry::IntegerPoint> position);
    // What a recorded capture holds.
    struct RecordedListWindows final : ListWindowStates {
        explicit RecordedListWindows(int n) : number(n) {}
        int number;
    };

    std::vector<std::string> calls() const;
    // The calls that start with the word (the first word of a line).
    int count(std::string_view word) const;
    void clear();

private:
    void add(std::string line);

    board::PanelSize size_;
    mutable std::mutex mutex_;
    std::optional<geometry::IntegerPoint> viewPosition_;
    mutable int captures_ = 0;
    std::vector<std::string> calls_;
    std::deque<std::function<void()>> posted_;
    std::atomic<bool> closed_{false};
    std::function<bool()> stopMarker_;
    std::function<void()> intermediateWriter_;
    std::function<void()> finalWriter_;
};

} // namespace marrowick::interaction
