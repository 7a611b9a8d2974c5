/*
 * Connects a view that draws on a native window with the Qt widget that owns this window. The
 * constructor gives the view the window's handle, makes the widget its peer and records the pair
 * in a map; from then on Qt events go to the view as window messages, and the view's changes come
 * back through OnWindowChanged. Detach undoes the connection from either side, and afterwards the
 * event handlers find a null view and send nothing.
 */
#include "platform/mfc/widgets/QtViewWidget.h"

#include "platform/mfc/ViewMessages.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QRubberBand>
#include <QWheelEvent>

#include <map>

namespace {

// Views to their widgets; user-interface thread only.
std::map<const CView*, QtViewWidget*>& Widgets() {
    static std::map<const CView*, QtViewWidget*> widgets;
    return widgets;
}

// Builds the key flags that go with mouse and wheel messages: the left button held together with
// Ctrl gives MK_LBUTTON | MK_CONTROL.
UINT KeysOf(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

} // namespace

QtViewWidget::QtViewWidget(CView& view, QWidget* parent) : QWidget(parent), m_view(&view) {
    // The kernel draws into the native window.
    setAttribute(Qt::WA_NativeWindow);
    setAttribute(Qt::WA_PaintOnScreen);
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt reports moves only while a button is held, and the view would get no
    // WM_MOUSEMOVE for plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    // Asking for winId() creates the native window if there is none yet, so the view has a valid
    // handle before its first paint.
    view.SetNativeWindow(static_cast<unsigned long>(winId()));
    view.SetPeer(this);
    Widgets()[&view] = this;
}

QtViewWidget::~QtViewWidget() {
    Detach();
}

// Runs from the destructor and when the view is destroyed; whichever comes second finds m_view
// null and returns. The peer is cleared only while it is still this widget, so that a peer set
// since then stays in place.
void QtViewWidget::Detach() {
    if (!m_view) return;
    Widgets().erase(m_view);
    if (m_view->GetPeer() == this) m_view->SetPeer(nullptr);
    m_view = nullptr;
}

QtViewWidget* QtViewWidget::Of(const CView* view) {
    const auto found = Widgets().find(view);
    return found == Widgets().end() ? nullptr : found->second;
}

void QtViewWidget::ShowRubberBand(bool shown, const QRect& rectangle) {
    // Made on first use and owned by this widget, so a view that never zooms by window has none.
    if (!m_rubberBand) m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
    m_rubberBand->setGeometry(rectangle);
    m_rubberBand->setVisible(shown);
}

bool QtViewWidget::IsRubberBandShown() const {
    return m_rubberBand && m_rubberBand->isVisible();
}

void QtViewWidget::OnWindowChanged(CWnd&, WindowChange change, int) {
    if (change == WindowChange::kDestroyed) {
        Detach();
    } else if (change == WindowChange::kRedraw) {
        update();
    } else if (change == WindowChange::kVisibility && m_view) {
        setVisible(m_view->IsWindowVisible());
    }
}

void QtViewWidget::paintEvent(QPaintEvent*) {
    // The view may close its document (and itself) while it draws.
    if (m_view) m_view->SendMessage(WM_PAINT);
}

void QtViewWidget::resizeEvent(QResizeEvent* event) {
    if (!m_view) return;
    // The size is stored before the message goes out, so a WM_SIZE handler that asks the view for
    // its client size gets the new one.
    m_view->SetClientSize(event->size().width(), event->size().height());
    m_view->SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(event->size().width(), event->size().height()));
}

void QtViewWidget::SendMouse(UINT message, QMouseEvent* event) {
    if (!m_view) return;
    const QPoint at = event->position().toPoint();
    // On a release, buttons() no longer contains the button let go, so WM_LBUTTONUP arrives
    // without MK_LBUTTON, as it does on Windows.
    m_view->SendMessage(message, KeysOf(event->buttons(), event->modifiers()), MAKELPARAM(at.x(), at.y()));
}

void QtViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton) SendMouse(WM_RBUTTONDOWN, event);
    else if (event->button() == Qt::MiddleButton) SendMouse(WM_MBUTTONDOWN, event);
}

void QtViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) SendMouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton) SendMouse(WM_RBUTTONUP, event);
    else if (event->button() == Qt::MiddleButton) SendMouse(WM_MBUTTONUP, event);
}

void QtViewWidget::mouseMoveEvent(QMouseEvent* event) {
    SendMouse(WM_MOUSEMOVE, event);
}

void QtViewWidget::wheelEvent(QWheelEvent* event) {
    if (!m_view) return;
    const QPoint at = event->position().toPoint();
    // Qt reports 120 for one notch of a usual wheel, the same as WHEEL_DELTA, so no scaling is
    // needed. A notch back is -120, which travels as the word 0xFF88 and must be read as a signed
    // short.
    const auto delta = static_cast<short>(event->angleDelta().y());
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(KeysOf(event->buttons(), event->modifiers())), static_cast<WORD>(delta));
    if (m_view->SendMessage(WM_MOUSEWHEEL, wParam, MAKELPARAM(at.x(), at.y()))) event->accept();
}
