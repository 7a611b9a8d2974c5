#pragma once

#include "platform/mfc/CWinApp.h"

#include <QMainWindow>

#include <map>

class QMdiArea;
class QMdiSubWindow;
class QtViewWidget;

// The host's main window: an MDI area whose sub-windows show the frames
// that document templates open, each with the widget of its view. It is the
// application's frame host and main window while it lives; a frame's
// window text is its sub-window's title. Registered window messages sent
// to the main window are counted by name id.
//
// User-interface thread only.
class QtMdiHost : public QMainWindow, public CFrameHost {
public:
    QtMdiHost();
    ~QtMdiHost() override;

    QMdiArea* GetArea() const { return m_area; }
    QMdiSubWindow* SubWindowOf(const CFrameWnd& frame) const;
    // Child views of library panes are shown in a sub-window of their own.
    int GetMessageCount(UINT message) const;

    void AddFrame(CFrameWnd& frame, bool visible) override;
    void ActivateFrame(CFrameWnd& frame) override;
    void RemoveFrame(CFrameWnd& frame) override;
    void AddChildView(CView& view, CWnd& parent) override;

private:
    class MainWindowProxy;
    std::unique_ptr<MainWindowProxy> m_mainWindow;
    QMdiArea* m_area;
    std::map<const CFrameWnd*, QMdiSubWindow*> m_subWindows;
    std::map<UINT, int> m_messages;
    CFrameHost* m_previousHost = nullptr;
    CWnd* m_previousMainWnd = nullptr;
};
