#pragma once

#include "platform/mfc/CWnd.h"

#include <QWidget>

class QRubberBand;

// The widget of a view drawn by a 3D kernel on its native window: it paints
// nothing itself (Qt leaves the window to the kernel) and passes paint,
// size, mouse and wheel events to the view as its messages, with the MK_
// keys of the event. A view going away (DestroyWindow) leaves the widget
// empty.
class QtViewWidget : public QWidget, public CWindowPeer {
public:
    explicit QtViewWidget(CView& view, QWidget* parent = nullptr);
    ~QtViewWidget() override;

    CView* GetView() const { return m_view; }
    // The widget that shows the view; null when none does.
    static QtViewWidget* Of(const CView* view);
    // The rectangle of a window zoom over the view.
    void ShowRubberBand(bool shown, const QRect& rectangle);
    bool IsRubberBandShown() const;

    QPaintEngine* paintEngine() const override { return nullptr; }
    void OnWindowChanged(CWnd& window, WindowChange change, int index) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void SendMouse(UINT message, QMouseEvent* event);
    void Detach();

    CView* m_view;
    QRubberBand* m_rubberBand = nullptr;
};
