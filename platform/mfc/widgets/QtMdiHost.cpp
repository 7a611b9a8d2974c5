/*
 * Gives each document frame a sub-window of an MDI area and keeps the application's active frame
 * and Qt's active sub-window in step. While it lives it replaces the application's frame host and
 * main window; the destructor puts the earlier ones back. The map from frame to sub-window links
 * the two sides: calls about a frame look its sub-window up there, and Qt's activation signal
 * searches it the other way. Title changes reach the sub-window through a peer set on the frame.
 */
#include "platform/mfc/widgets/QtMdiHost.h"

#include "platform/mfc/widgets/QtViewWidget.h"

#include <QMdiArea>
#include <QMdiSubWindow>

// The main window as the libraries see it: a window whose messages the
// host counts.
class QtMdiHost::MainWindowProxy : public CWnd {
public:
    // Only the reference is stored: the host declares the map after the proxy, so it is not
    // constructed yet at this point.
    explicit MainWindowProxy(std::map<UINT, int>& messages) : m_messages(messages) {}
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        ++m_messages[message];
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::map<UINT, int>& m_messages;
};

namespace {

// Shows a frame's window text as its sub-window's title.
class FrameTitlePeer : public QObject, public CWindowPeer {
public:
    // The host takes the peer off the frame before either goes.
    FrameTitlePeer(CFrameWnd& frame, QMdiSubWindow* sub) : QObject(sub), m_sub(sub) { frame.SetPeer(this); }
    void OnWindowChanged(CWnd& window, WindowChange change, int) override {
        if (change == WindowChange::kText) m_sub->setWindowTitle(QString::fromUtf8(window.GetWindowTextValue().GetString()));
    }

private:
    QMdiSubWindow* m_sub;
};

} // namespace

QtMdiHost::QtMdiHost() : m_mainWindow(std::make_unique<MainWindowProxy>(m_messages)), m_area(new QMdiArea(this)) {
    setCentralWidget(m_area);
    resize(900, 700);
    m_previousHost = AfxGetApp()->SetFrameHost(this);
    m_previousMainWnd = std::exchange(AfxGetApp()->m_pMainWnd, m_mainWindow.get());
    QObject::connect(m_area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* window) {
        // A null window, or the sub-window of a child view, matches no entry and changes nothing.
        // The comparison with the active frame stops an activation the application already knows
        // from being sent back to it.
        for (const auto& [frame, sub] : m_subWindows)
            if (sub == window && AfxGetApp()->GetActiveFrame() != frame)
                AfxGetApp()->ActivateFrame(const_cast<CFrameWnd*>(frame));
    });
}

QtMdiHost::~QtMdiHost() {
    // The sub-windows and their title peers are deleted later, by the base class destructor, so a
    // frame that outlives the host must let go of its peer first.
    for (const auto& [frame, sub] : m_subWindows) const_cast<CFrameWnd*>(frame)->SetPeer(nullptr);
    AfxGetApp()->SetFrameHost(m_previousHost);
    AfxGetApp()->m_pMainWnd = m_previousMainWnd;
}

QMdiSubWindow* QtMdiHost::SubWindowOf(const CFrameWnd& frame) const {
    const auto found = m_subWindows.find(&frame);
    return found == m_subWindows.end() ? nullptr : found->second;
}

int QtMdiHost::GetMessageCount(UINT message) const {
    const auto found = m_messages.find(message);
    return found == m_messages.end() ? 0 : found->second;
}

void QtMdiHost::AddFrame(CFrameWnd& frame, bool visible) {
    CView* view = frame.GetActiveView();
    // A frame without a view gets no entry in the map, so activating or removing it later does
    // nothing.
    if (!view) return;
    auto* widget = new QtViewWidget(*view);
    QMdiSubWindow* sub = m_area->addSubWindow(widget);
    // Closing must only hide the sub-window, because the map still holds its pointer and
    // ActivateFrame may show it again.
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    sub->resize(640, 480);
    m_subWindows[&frame] = sub;
    new FrameTitlePeer(frame, sub);
    if (visible) sub->show();
}

void QtMdiHost::ActivateFrame(CFrameWnd& frame) {
    QMdiSubWindow* sub = SubWindowOf(frame);
    if (!sub) return;
    sub->setWindowTitle(QString::fromUtf8(frame.GetWindowTextValue().GetString()));
    sub->show();
    if (m_area->activeSubWindow() != sub) m_area->setActiveSubWindow(sub);
}

void QtMdiHost::RemoveFrame(CFrameWnd& frame) {
    QMdiSubWindow* sub = SubWindowOf(frame);
    if (!sub) return;
    // The entry goes first, so that an activation signal raised while the sub-window leaves the
    // area cannot lead back to this frame.
    m_subWindows.erase(&frame);
    frame.SetPeer(nullptr);
    m_area->removeSubWindow(sub);
    // The frame may go while its widget paints.
    sub->hide();
    sub->deleteLater();
}

// These sub-windows are not entered in the map and keep Qt's delete-on-close, so closing one
// destroys its widget, which then detaches from the view.
void QtMdiHost::AddChildView(CView& view, CWnd&) {
    auto* widget = new QtViewWidget(view);
    QMdiSubWindow* sub = m_area->addSubWindow(widget);
    sub->resize(480, 360);
    sub->show();
}
