/*
 * Turns Qt's mouse, wheel and key events into calls on the board controller and shows the picture
 * the controller paints. The numbers of the view live in geometry_: a zoom, pan or jump changes
 * them there and then calls viewChanged, which copies them to the scroll bars, publishes them for
 * other threads and asks for a repaint. Scrolling runs the other way, from the bars into
 * geometry_. Mouse positions arrive relative to the visible part and pass through panelPoint
 * before the controller gets them, while painting shifts by the same view position in reverse.
 */
#include "router/ui/BoardCanvas.h"

#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardView.h"
#include "router/ui/QtGraphics.h"
#include "router/ui/UiTexts.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QThreadPool>
#include <QWheelEvent>

#include <cmath>
#include <future>

namespace marrowick::ui {

namespace {

// The platforms on which an application may not move the pointer.
bool platformMovesPointer() {
    // Wayland is matched by prefix because its plugins also go by longer names such as
    // wayland-egl; the other two names must match whole.
    const QString platform = QGuiApplication::platformName();
    return !(platform.startsWith(QLatin1String("wayland")) || platform == QLatin1String("offscreen") ||
             platform == QLatin1String("minimal"));
}

// Qt gives wheel angles in eighths of a degree, and a common wheel turns 15 degrees a notch: 15 x
// 8 = 120.
constexpr int WHEEL_NOTCH = 120;

} // namespace

BoardCanvas::BoardCanvas(interaction::BoardStatusBar& statusBar, interaction::BoardView& window, bool webStart,
                         const board::Locale& locale, QWidget* parent)
    : QAbstractScrollArea(parent),
      geometry_(board::PanelSize{INITIAL_WIDTH, INITIAL_HEIGHT}, board::PanelSize{INITIAL_WIDTH, INITIAL_HEIGHT}) {
    // With webStart set, pointerMover_ keeps its false and nothing is logged; movePointerTo then
    // returns at once.
    if (!webStart) {
        pointerMover_ = platformMovesPointer();
        if (!pointerMover_) geometry::Diagnostics::line(uiText(locale, "pointer_refused"));
    }
    setMinimumSize(90, 60);
    // Without tracking, Qt sends moves only while a button is held, and handleMouseMoved would not
    // run.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    controller_ = std::make_unique<interaction::BoardController>(window, statusBar, locale);
    syncScrollBars();
    // Until this first call the shared values are zero, which a worker would read as a panel of
    // size 0 x 0.
    publishView();
}

// Goes through controller_ and not controller(), which is null after releaseController, so dispose
// also runs for a released controller.
BoardCanvas::~BoardCanvas() {
    // The worker is stopped and joined before anything it uses goes away.
    if (controller_) controller_->dispose();
}

// With the view position at (300, 400), the point (10, 20) of the visible part is panel point
// (310, 420).
geometry::RealPoint BoardCanvas::panelPoint(const QPointF& p) const {
    const geometry::IntegerPoint v = geometry_.viewPosition();
    return geometry::RealPoint(p.x() + v.x, p.y() + v.y);
}

void BoardCanvas::setPanelSize(board::PanelSize size) {
    // The drawing context below gets the size read back from geometry_, not the argument, so both
    // hold the same size whatever setPanel made of it.
    geometry_.setPanel(size);
    if (interaction::BoardController* c = controller())
        if (board::DrawingContext* context = c->getDrawingContext()) context->setPanelSize(geometry_.panel());
    viewChanged();
}

void BoardCanvas::setViewPosition(geometry::IntegerPoint position) {
    geometry_.setViewPosition(position);
    viewChanged();
}

geometry::IntegerPoint BoardCanvas::centreViewOn(const geometry::RealPoint& point) {
    const geometry::IntegerPoint residual = geometry_.centreViewOn(point);
    viewChanged();
    return residual;
}

void BoardCanvas::centreViewAt(const geometry::RealPoint& point) {
    const geometry::IntegerPoint residual = centreViewOn(point);
    // Read only after the view has moved. With a centre of (500, 400) and a residual of (30, 0),
    // the pointer goes to panel point (470, 400).
    const geometry::RealPoint c = viewCentre();
    movePointerTo(geometry::RealPoint(static_cast<int>(c.x - residual.x), static_cast<int>(c.y - residual.y)));
}

void BoardCanvas::movePointerTo(const geometry::RealPoint& point) {
    if (!pointerMover_) return;
    const geometry::IntegerPoint v = geometry_.viewPosition();
    // Both coordinates are rounded half up and then moved on by one pixel: a point 10.4 from the
    // view position gives floor(10.9) + 1 = 11 across and floor(11.9) = 11 down.
    const QPoint local(static_cast<int>(std::floor(point.x - v.x + 0.5)) + 1,
                       static_cast<int>(std::floor(point.y - v.y + 1.0 + 0.5)));
    QCursor::setPos(viewport()->mapToGlobal(local));
}

geometry::RealPoint BoardCanvas::zoom(double factor, const geometry::RealPoint& point) {
    const board::PanelSize before = geometry_.panel();
    const geometry::RealPoint moved = geometry_.zoom(factor, point);
    // The context needs telling only when the panel size differs; the view position may have
    // changed even so, hence the unconditional viewChanged.
    if (!(geometry_.panel() == before)) {
        if (interaction::BoardController* c = controller())
            if (board::DrawingContext* context = c->getDrawingContext()) context->setPanelSize(geometry_.panel());
    }
    viewChanged();
    return moved;
}

void BoardCanvas::zoomWithWheel(const geometry::RealPoint& point, int rotation) {
    // No zoom during a middle-button pan: dragStart_ is a panel point and would stand for another
    // spot once the panel has a new size.
    if (dragStart_ || rotation == 0) return;
    // A rotation of 1 gives the factor 0.9 and -3 gives 1.3; from 5 upwards the factor stays at
    // 0.5, so a fast turn can't bring it to zero or below.
    zoom(std::max(1.0 - 0.1 * rotation, 0.5), point);
}

void BoardCanvas::zoomToRegion(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    const board::PanelSize before = geometry_.panel();
    geometry_.zoomToRegion(a, b);
    if (!(geometry_.panel() == before)) {
        if (interaction::BoardController* c = controller())
            if (board::DrawingContext* context = c->getDrawingContext()) context->setPanelSize(geometry_.panel());
    }
    viewChanged();
}

void BoardCanvas::fitDesign() {
    interaction::BoardController* c = controller();
    if (c == nullptr || c->getDrawingContext() == nullptr) return;
    c->fitDesignBounds();
    // Read after fitDesignBounds, so that the corners take in whatever that call changed.
    const board::ScreenRectangle r = c->getDrawingContext()->designScreenRectangle();
    zoomToRegion(geometry::RealPoint(r.x, r.y), geometry::RealPoint(r.x + r.width, r.y + r.height));
}

void BoardCanvas::setCrosshair(bool on) {
    crosshairOn_ = on;
    // Forgetting the point means that a crosshair switched on again stays hidden until the next
    // mouse move.
    if (!on) crosshairAt_.reset();
    viewport()->update();
}

void BoardCanvas::viewChanged() {
    syncScrollBars();
    publishView();
    viewport()->update();
}

namespace {

std::uint64_t packPair(int a, int b) {
    // The step through 32 unsigned bits stops a negative b from spreading its sign over a: (2, -1)
    // packs to 0x00000002FFFFFFFF, and secondOf turns the low half back into -1.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) | static_cast<std::uint32_t>(b);
}

int firstOf(std::uint64_t bits) { return static_cast<int>(static_cast<std::uint32_t>(bits >> 32)); }
int secondOf(std::uint64_t bits) { return static_cast<int>(static_cast<std::uint32_t>(bits)); }

} // namespace

void BoardCanvas::publishView() {
    // Each pair goes out in one atomic store, so a worker can't combine a new width with an old
    // height.
    sharedPanel_.store(packPair(geometry_.panel().width, geometry_.panel().height), std::memory_order_release);
    sharedView_.store(packPair(geometry_.viewPosition().x, geometry_.viewPosition().y), std::memory_order_release);
}

board::PanelSize BoardCanvas::sharedPanelSize() const {
    const std::uint64_t bits = sharedPanel_.load(std::memory_order_acquire);
    return board::PanelSize{firstOf(bits), secondOf(bits)};
}

geometry::IntegerPoint BoardCanvas::sharedViewPosition() const {
    const std::uint64_t bits = sharedView_.load(std::memory_order_acquire);
    return geometry::IntegerPoint(firstOf(bits), secondOf(bits));
}

void BoardCanvas::syncScrollBars() {
    // The setters below can call scrollContentsBy while only some of the bars are up to date. The
    // flag keeps it from writing such a mix back into geometry_.
    syncing_ = true;
    const board::PanelSize panel = geometry_.panel();
    const board::PanelSize extent = geometry_.extent();
    horizontalScrollBar()->setPageStep(extent.width);
    verticalScrollBar()->setPageStep(extent.height);
    horizontalScrollBar()->setSingleStep(std::max(1, extent.width / 20));
    verticalScrollBar()->setSingleStep(std::max(1, extent.height / 20));
    // The range must come before the value, because setValue clamps to the current range. A panel
    // 2300 wide with 1150 visible scrolls from 0 to 1150; a panel smaller than the view gets the
    // range 0 to 0.
    horizontalScrollBar()->setRange(0, std::max(0, panel.width - extent.width));
    verticalScrollBar()->setRange(0, std::max(0, panel.height - extent.height));
    horizontalScrollBar()->setValue(geometry_.viewPosition().x);
    verticalScrollBar()->setValue(geometry_.viewPosition().y);
    syncing_ = false;
}

void BoardCanvas::scrollContentsBy(int, int) {
    if (!syncing_) {
        // Takes the absolute values of both bars and leaves the deltas unused, so rounding can't
        // add up.
        geometry_.setViewPosition(geometry::IntegerPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()));
        publishView();
    }
    viewport()->update();
}

void BoardCanvas::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    const QSize size = viewport()->size();
    // The extent is the viewport's size and not the widget's, since visible scroll bars take their
    // room from it.
    geometry_.setExtent(board::PanelSize{size.width(), size.height()});
    syncScrollBars();
    // The bars may have appeared or gone, changing the visible part.
    const QSize after = viewport()->size();
    if (after != size) {
        geometry_.setExtent(board::PanelSize{after.width(), after.height()});
        syncScrollBars();
    }
    publishView();
}

bool BoardCanvas::paintBoard(QImage& image, geometry::IntegerPoint viewPosition) const {
    // Qt's raster engine hands every larger fill to the global thread pool
    // unless the painting thread is one of the pool's own. A board is
    // thousands of small fills, for which the hand-over costs far more than
    // the fill: the picture is painted on a pool thread while this thread
    // waits (so nothing else touches what the painting reads meanwhile).
    bool complete = true;
    // The task borrows this and the other locals by reference, which holds because the method
    // doesn't return before the promise is kept.
    std::promise<void> done;
    QThreadPool::globalInstance()->start([&] {
        complete = paintBoardHere(image, viewPosition);
        // Must follow the write to complete: the wait on the future then makes that result visible
        // to the waiting thread.
        done.set_value();
    });
    done.get_future().wait();
    return complete;
}

bool BoardCanvas::paintBoardHere(QImage& image, geometry::IntegerPoint viewPosition) const {
    interaction::BoardController* c = controller();
    const board::DrawingContext* context = c ? c->getDrawingContext() : nullptr;
    const board::Colour background = context ? context->getBackgroundColour() : board::Colour(0, 0, 0);
    // paintEvent hands over an image with undefined pixels, so the fill comes before the early
    // return. Without a drawing context it is black.
    image.fill(QColor(background.red, background.green, background.blue));
    if (c == nullptr) return true;
    QPainter painter(&image);
    // Moves panel points to image pixels: with the view at (300, 400), panel point (310, 420)
    // lands on pixel (10, 20). The rectangle given to QtGraphics stays in panel points.
    painter.translate(-viewPosition.x, -viewPosition.y);
    QtGraphics graphics(painter, board::ScreenRectangle{viewPosition.x, viewPosition.y, image.width(), image.height()});
    const bool complete = c->paint(&graphics);
    if (crosshairOn_ && crosshairAt_) {
        // A white star of four 2000-pixel lines through the mouse.
        QPen pen(Qt::white);
        // Width zero is Qt's cosmetic pen, one pixel wide under any transform.
        pen.setWidthF(0.0);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        // The controller painted with this same painter, so opacity, composition and antialiasing
        // are set anew and don't depend on what it left behind.
        painter.setOpacity(1.0);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const QPointF at(crosshairAt_->x, crosshairAt_->y);
        QPainterPath star;
        // Half-lines from the mouse point: vertical, horizontal and the two diagonals, each drawn
        // from at - d to at + d.
        for (const QPointF d : {QPointF(0, 1000), QPointF(1000, 0), QPointF(1000, 1000), QPointF(1000, -1000)}) {
            star.moveTo(at - d);
            star.lineTo(at + d);
        }
        painter.drawPath(star);
    }
    return complete;
}

void BoardCanvas::paintEvent(QPaintEvent*) {
    const QSize size = viewport()->size();
    if (size.isEmpty()) return;
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    QPainter out(viewport());
    if (paintBoard(frame, geometry_.viewPosition())) {
        ++completeFrames_;
        // QImage shares its pixels on copying, so keeping the frame doesn't duplicate the picture.
        lastFrame_ = frame;
        out.drawImage(0, 0, frame);
        return;
    }
    // The worker holds the board: the last complete picture stays.
    ++reusedFrames_;
    // Before the first complete picture there is nothing to fall back on, and the frame with its
    // bare background is shown.
    out.drawImage(0, 0, lastFrame_.isNull() ? frame : lastFrame_);
}

void BoardCanvas::mousePressEvent(QMouseEvent* event) {
    const geometry::RealPoint point = panelPoint(event->position());
    // A second button pressed meanwhile replaces the first, so only the button pressed last can
    // still make a click.
    pressButton_ = event->button();
    pressPoint_ = event->position();
    movedSincePress_ = false;
    interaction::BoardController* c = controller();
    if (event->button() == Qt::LeftButton) {
        if (c) c->mousePressed(point);
    } else if (event->button() == Qt::MiddleButton) {
        if (!dragStart_) dragStart_ = point.round();
    }
}

void BoardCanvas::mouseReleaseEvent(QMouseEvent* event) {
    const geometry::RealPoint point = panelPoint(event->position());
    // The controller hears of the release of any button, and before the click that may follow from
    // it.
    if (interaction::BoardController* c = controller()) c->mouseReleased();
    dragStart_.reset();
    const bool click = event->button() == pressButton_ && !movedSincePress_;
    // Any release ends the click being formed; releasing another button later finds no match.
    pressButton_ = Qt::NoButton;
    if (click) handleMouseClicked(event->button(), point);
}

void BoardCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press like any other.
    mousePressEvent(event);
}

void BoardCanvas::mouseMoveEvent(QMouseEvent* event) {
    const geometry::RealPoint point = panelPoint(event->position());
    if (event->buttons() != Qt::NoButton) {
        // Stays set until the next press, so moving back to the starting point doesn't make it a
        // click again.
        if (event->position() != pressPoint_) movedSincePress_ = true;
        handleMouseDragged(point);
        return;
    }
    handleMouseMoved(point);
}

void BoardCanvas::wheelEvent(QWheelEvent* event) {
    // Small touchpad steps add up: three deltas of 50 make 150, which gives one notch and leaves
    // 30. Division truncates towards zero, so -150 gives -1 and leaves -30.
    wheelRemainder_ += event->angleDelta().y();
    const int notches = wheelRemainder_ / WHEEL_NOTCH;
    wheelRemainder_ -= notches * WHEEL_NOTCH;
    event->accept();
    if (notches == 0) return;
    interaction::BoardController* c = controller();
    if (c == nullptr) return;
    // The wheel call carries no point, so the controller is first told where the mouse is.
    c->mouseMoved(panelPoint(event->position()));
    // A notch towards the user is a positive rotation: zooming out.
    c->mouseWheelMoved(-notches);
}

void BoardCanvas::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    interaction::BoardController* c = controller();
    // Keys without text, such as the arrows, go to the scroll area, which scrolls with them.
    if (text.isEmpty() || c == nullptr) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // Converting to UCS-4 first keeps a character outside the basic plane whole instead of taking
    // half of its surrogate pair. Return arrives as a carriage return and is passed on as a
    // newline.
    char32_t key = text.toUcs4().value(0);
    if (key == U'\r') key = U'\n';
    c->keyTyped(key);
    event->accept();
}

void BoardCanvas::handleMouseClicked(Qt::MouseButton button, const geometry::RealPoint& point) {
    interaction::BoardController* c = controller();
    if (button == Qt::LeftButton) {
        if (c) c->mouseClicked(point);
    } else if (button == Qt::RightButton) {
        // The popup's entries act at this point.
        popupPoint_ = point.round();
        // The press point serves as the release point too, since a click had no move in between.
        if (popupHandler_) popupHandler_(viewport()->mapToGlobal(pressPoint_.toPoint()));
    }
}

void BoardCanvas::handleMouseDragged(const geometry::RealPoint& point) {
    // While a pan runs, the controller gets no drags, even with the left button held as well.
    if (dragStart_) {
        geometry_.panByDrag(*dragStart_, point.round());
        viewChanged();
        return;
    }
    if (interaction::BoardController* c = controller()) c->mouseDragged(point);
    const geometry::IntegerPoint p = point.round();
    // Asks for a margin of 50 around the mouse: a drag at (700, 300) wants (650, 250) to (750,
    // 350) in view, so the view follows it near the edge.
    geometry_.ensureVisible(board::ScreenRectangle{p.x - 50, p.y - 50, 100, 100});
    viewChanged();
}

void BoardCanvas::handleMouseMoved(const geometry::RealPoint& point) {
    // The focus follows the mouse, so typed keys reach the controller without a click on the
    // canvas first.
    setFocus();
    if (interaction::BoardController* c = controller()) c->mouseMoved(point);
    if (crosshairOn_) {
        crosshairAt_ = point;
        viewport()->update();
    }
}

} // namespace marrowick::ui
