#pragma once

#include "router/board/output/Locale.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/RealPoint.h"
#include "router/ui/ViewGeometry.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace marrowick::interaction {
class BoardController;
class BoardStatusBar;
class BoardView;
} // namespace marrowick::interaction

namespace marrowick::ui {

// The drawing surface of a board window: a scroll area over a virtual panel
// whose size is the zoom (ViewGeometry holds the numbers; the scroll bars
// mirror them), so a deep zoom makes no giant widget. It creates and owns the
// board's controller, hands every mouse, wheel and key event to it in panel
// points, and paints the board through it.
//
// A click is a press and a release of the same button without a move; wheel
// deltas add up to whole notches (a notch away from the user zooms in); a
// middle-button drag pans. The pointer is moved with QCursor::setPos, not at
// all where the platform refuses (Wayland, offscreen).
//
// Threads: event thread only. Painting only tries the board's lock: while a
// worker holds the board the canvas shows its last complete picture.
class BoardCanvas final : public QAbstractScrollArea {
public:
    static constexpr int INITIAL_WIDTH = 1150;
    static constexpr int INITIAL_HEIGHT = 800;

    BoardCanvas(interaction::BoardStatusBar& statusBar, interaction::BoardView& window, bool webStart,
                const board::Locale& locale, QWidget* parent = nullptr);
    ~BoardCanvas() override;

    // Null after releaseController (the window was disposed).
    interaction::BoardController* controller() const { return controllerReleased_ ? nullptr : controller_.get(); }
    // The controller object itself, also after its release (it lives as
    // long as the canvas).
    interaction::BoardController& controllerObject() const { return *controller_; }
    void releaseController() { controllerReleased_ = true; }

    const ViewGeometry& geometry() const { return geometry_; }
    board::PanelSize panelSize() const { return geometry_.panel(); }
    // The panel and the drawing context take the size.
    void setPanelSize(board::PanelSize size);
    geometry::IntegerPoint getViewPosition() const { return geometry_.viewPosition(); }
    void setViewPosition(geometry::IntegerPoint position);
    geometry::RealPoint viewCentre() const { return geometry_.viewCentre(); }
    geometry::IntegerPoint centreViewOn(const geometry::RealPoint& point);
    // Centres the view and moves the pointer to the point.
    void centreViewAt(const geometry::RealPoint& point);
    void movePointerTo(const geometry::RealPoint& point);
    geometry::RealPoint zoom(double factor, const geometry::RealPoint& point);
    void zoomIn(const geometry::RealPoint& point) { zoom(2.0, point); }
    void zoomOut(const geometry::RealPoint& point) { zoom(0.5, point); }
    void zoomWithWheel(const geometry::RealPoint& point, int rotation);
    void zoomToRegion(const geometry::RealPoint& a, const geometry::RealPoint& b);
    // The whole design fills the view.
    void fitDesign();
    void setCrosshair(bool on);
    bool hasCrosshair() const { return crosshairOn_; }
    bool hasPointerMover() const { return pointerMover_; }
    std::optional<geometry::IntegerPoint> popupPoint() const { return popupPoint_; }
    // A right click: the handler shows the popup at the screen point.
    void setPopupHandler(std::function<bool(const QPoint&)> handler) { popupHandler_ = std::move(handler); }

    // Paints the board as the view shows it at the view position into the
    // image (its size is the visible part); false when a worker held the
    // board (the image then holds the background only).
    bool paintBoard(QImage& image, geometry::IntegerPoint viewPosition) const;
    // How many pictures were painted complete, and how many fell back to the
    // last one.
    int completeFrames() const { return completeFrames_; }
    int reusedFrames() const { return reusedFrames_; }

    // The panel point of a point of the visible part.
    geometry::RealPoint panelPoint(const QPointF& viewportPoint) const;

    // The panel size and view position as last published by the event
    // thread, for a worker that asks (atomics: any thread).
    board::PanelSize sharedPanelSize() const;
    geometry::IntegerPoint sharedViewPosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void handleMouseClicked(Qt::MouseButton button, const geometry::RealPoint& point);
    void handleMouseDragged(const geometry::RealPoint& point);
    void handleMouseMoved(const geometry::RealPoint& point);
    // The scroll bars take the geometry's numbers.
    void syncScrollBars();
    void viewChanged();
    void publishView();
    // paintBoard on the calling thread.
    bool paintBoardHere(QImage& image, geometry::IntegerPoint viewPosition) const;

    std::unique_ptr<interaction::BoardController> controller_;
    bool controllerReleased_ = false;
    ViewGeometry geometry_;
    bool syncing_ = false;
    bool pointerMover_ = false;
    std::optional<geometry::IntegerPoint> popupPoint_;
    std::function<bool(const QPoint&)> popupHandler_;
    std::optional<geometry::IntegerPoint> dragStart_;
    // The crosshair, drawn once the mouse was seen on the panel.
    bool crosshairOn_ = false;
    std::optional<geometry::RealPoint> crosshairAt_;
    // The press of the click being formed: its button and point, and
    // whether the mouse moved since.
    Qt::MouseButton pressButton_ = Qt::NoButton;
    QPointF pressPoint_;
    bool movedSincePress_ = false;
    // Wheel angle not yet a whole notch (eighths of a degree).
    int wheelRemainder_ = 0;
    std::atomic<std::uint64_t> sharedPanel_{0};
    std::atomic<std::uint64_t> sharedView_{0};
    QImage lastFrame_;
    int completeFrames_ = 0;
    int reusedFrames_ = 0;
};

} // namespace marrowick::ui
