#pragma once

#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WindowMessages.h"
#include "platform/mfc/WindowServices.h"

// Windows of the host. The libraries pass them through to the host's hooks;
// the widgets that draw them come with the user-interface libraries.
class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // The window layer of the controls (CWndWindow.cpp). A window is a
    // headless object: its state lives here and in the control classes, and
    // a view (a Qt widget, see platform/mfc/widgets) mirrors it through its
    // peer. Messages are delivered synchronously through WindowProc, which
    // each class overrides as its message map. User-interface thread only.
    int GetDlgCtrlID() const { return m_controlId; }
    void SetDlgCtrlID(int id) { m_controlId = id; }
    CWnd* GetParentWnd() const { return m_parentWnd; }
    void SetParentWnd(CWnd* parent) { m_parentWnd = parent; }
    DWORD GetStyle() const { return m_style; }
    void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // The window's message map: unhandled messages go to DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND from a child: notification code in the high word of wParam,
    // control id in the low word, the child in lParam.
    virtual void OnCommand(WPARAM wParam, LPARAM lParam) {}
    // Sends WM_COMMAND with the control's id and the code to the parent.
    void NotifyParent(UINT code);

    // Timers through the installed CTimerService; each expiry sends WM_TIMER
    // with the id until KillTimer. SetTimer returns the id, 0 on failure.
    UINT_PTR SetTimer(UINT_PTR id, UINT elapse);
    BOOL KillTimer(UINT_PTR id);

    void SetWindowTextA(const CString& text);
    void SetWindowText(const CString& text) { SetWindowTextA(text); }
    void GetWindowText(CString& text) const { text = m_windowText; }
    const CString& GetWindowTextValue() const { return m_windowText; }

    // Asks the view to show the window anew (RDW_ flags are accepted and
    // only counted).
    void RedrawWindow(UINT flags = 0);
    int GetRedrawCount() const { return m_redrawCount; }

    // A message on its way to the window from the view (keys); true when
    // the window took it and the view is to do nothing more with it.
    virtual bool PreTranslateMessage(UINT message, WPARAM wParam) { return false; }

    // Destroys the window: WM_DESTROY runs and its timers stop.
    void DestroyWindow();

    // The view that mirrors the window; null for a window without one.
    CWindowPeer* GetPeer() const { return m_peer; }
    void SetPeer(CWindowPeer* peer) { m_peer = peer; }

protected:
    // Tells the view what changed.
    void NotifyPeer(WindowChange change, int index = -1);

private:
    int m_controlId = 0;
    CWnd* m_parentWnd = nullptr;
    DWORD m_style = 0;
    CString m_windowText;
    int m_redrawCount = 0;
    bool m_destroyed = false;
    CWindowPeer* m_peer = nullptr;

public:
    // Shown or hidden (SW_HIDE, SW_SHOW), enabled or greyed: the state of a
    // dialog's control. Both return the previous state as the API does.
    BOOL ShowWindow(int command);
    bool IsWindowVisible() const { return m_visible; }
    BOOL EnableWindow(BOOL enable);
    bool IsWindowEnabled() const { return m_enabled; }
    bool IsDestroyed() const { return m_destroyed; }
    // The first window up the parent chain that is no child (a control's
    // dialog); null for a window without parent.
    CWnd* GetParentOwner() const;
    // A notification on its way to the parent offered to the control first
    // (a reflected notification); true keeps it from the parent.
    virtual bool OnReflectedNotify(UINT code) { return false; }
    // Dialogs and frames are popups: their parent is only their owner.
    void SetPopup(bool popup) { m_popup = popup; }
    bool IsPopup() const { return m_popup; }
    // A style change that the view shows (read-only edits, sorting).
    void ModifyStyleShown(DWORD remove, DWORD add);

private:
    bool m_visible = true;
    bool m_enabled = true;
    bool m_popup = false;
};

class CDocument;
class CDC;
class CFrameWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    // The document/view side (CView.cpp). Mouse, wheel, size and paint
    // messages (ViewMessages.h) come to the handlers below through
    // WindowProc; a widget that shows the view sends them.
    ~CView() override;
    CDocument* GetDocument() const { return m_document; }
    // Joins the document's views (and leaves the one before).
    void SetDocument(CDocument* document);
    CFrameWnd* GetParentFrame() const;

    virtual void OnInitialUpdate() {}
    virtual void OnDraw(CDC* dc) {}
    virtual void OnActivateView(bool activate, CView* activated, CView* deactivated) {}
    virtual void OnSize(UINT type, int width, int height) {}
    virtual void OnMouseMove(UINT flags, int x, int y) {}
    virtual void OnLButtonDown(UINT flags, int x, int y) {}
    virtual void OnLButtonUp(UINT flags, int x, int y) {}
    virtual void OnRButtonDown(UINT flags, int x, int y) {}
    virtual void OnRButtonUp(UINT flags, int x, int y) {}
    virtual void OnMButtonDown(UINT flags, int x, int y) {}
    virtual void OnMButtonUp(UINT flags, int x, int y) {}
    virtual bool OnMouseWheel(UINT flags, short delta, int x, int y) { return false; }
    // A command by id (menus, tool bars, SendMessage(WM_COMMAND)).
    virtual bool OnCommandId(UINT id) { return false; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Marks the view for painting; the widget paints it (OnDraw) soon.
    void Invalidate(bool erase = true);
    int GetInvalidateCount() const { return m_invalidateCount; }
    // The size of the view's client area in pixels, kept by its widget.
    int GetClientWidth() const { return m_clientWidth; }
    int GetClientHeight() const { return m_clientHeight; }
    void SetClientSize(int width, int height);
    // The native window of the widget (an X11 window id), 0 when none.
    unsigned long GetNativeWindow() const { return m_nativeWindow; }
    void SetNativeWindow(unsigned long window) { m_nativeWindow = window; }
    bool HasFocus() const { return m_focus; }
    void SetFocus();

private:
    CDocument* m_document = nullptr;
    int m_invalidateCount = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    unsigned long m_nativeWindow = 0;
    bool m_focus = false;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
public:
    // The frame's view (CFrameWnd.cpp): a frame made by a document
    // template owns its view.
    ~CFrameWnd() override;
    CView* GetActiveView() const { return m_view; }
    void SetActiveView(CView* view, bool owned);
    CDocument* GetActiveDocument() const;
    // Brings the frame to the front (SW_ command).
    virtual void ActivateFrame(int command = -1);
    virtual void OnUpdateFrameTitle(bool addToTitle);
    virtual void OnUpdateFrameMenu(bool active) {}
    // Destroys the view and the frame's window and frees the frame.
    void CloseFrame();

private:
    CView* m_view = nullptr;
    bool m_ownsView = false;
};
