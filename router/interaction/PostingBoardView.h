#pragma once

#include "router/interaction/BoardView.h"

#include <functional>

namespace marrowick::interaction {

// The board window as a worker thread sees it: every call that changes the
// window is posted to the event thread through the given poster (the
// controller's, which drops the work after dispose) and never awaited. The
// queries and the calling program's files go straight to the window, which
// answers them on any thread.
class PostingBoardView final : public BoardView {
public:
    using Poster = std::function<void(std::function<void()>)>;

    PostingBoardView(BoardView& window, Poster poster) : window_(window), post_(std::move(poster)) {}

    board::PanelSize panelSize() const override { return window_.panelSize(); }
    void requestRepaint() override;
    void requestRepaint(const board::ScreenRectangle& rectangle) override;
    void paintImmediately(const board::ScreenRectangle& rectangle) override;
    void movePointerTo(const geometry::RealPoint& point) override;
    void zoomAt(const geometry::RealPoint& point, double factor) override;
    void zoomByWheel(const geometry::RealPoint& point, int rotation) override;
    void zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) override;
    void centreAt(const geometry::RealPoint& point) override;
    void toggleCrossHair() override;
    std::optional<geometry::IntegerPoint> viewPosition() const override { return window_.viewPosition(); }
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
    ListWindowStatesPtr captureListWindowStates() const override { return window_.captureListWindowStates(); }
    void restoreListWindowStates(const ListWindowStatesPtr& states) override;
    void post(std::function<void()> work) override { post_(std::move(work)); }
    void closeWindow() override;
    bool stopMarkerExists() override { return window_.stopMarkerExists(); }
    void writePassProgressFile(const PassProgress& progress) override { window_.writePassProgressFile(progress); }
    void writeProgressFile(const OptimizerProgress& progress) override { window_.writeProgressFile(progress); }
    void exportIntermediateResult() override { window_.exportIntermediateResult(); }
    void writeFinalResult() override { window_.writeFinalResult(); }

private:
    BoardView& window_;
    Poster post_;
};

} // namespace marrowick::interaction
