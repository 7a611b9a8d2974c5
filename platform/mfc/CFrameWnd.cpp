/*
 * Ties a frame to its view and document and keeps the application informed when the frame is
 * activated, closed or destroyed.
 */
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ViewMessages.h"

CFrameWnd::~CFrameWnd() {
    if (CWinApp* app = AfxGetApp()) app->ForgetFrame(this);
    if (m_ownsView) delete m_view;
}

void CFrameWnd::SetActiveView(CView* view, bool owned) {
    m_view = view;
    m_ownsView = owned;
    if (view) view->SetParentWnd(this);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_view ? m_view->GetDocument() : nullptr;
}

void CFrameWnd::ActivateFrame(int command) {
    // A negative command means SW_SHOW. SW_HIDE leaves the window's visibility alone, yet the
    // application still gets the activation.
    if (command != SW_HIDE) ShowWindow(command < 0 ? SW_SHOW : command);
    if (CWinApp* app = AfxGetApp()) app->ActivateFrame(this);
}

void CFrameWnd::OnUpdateFrameTitle(bool) {
    if (CDocument* document = GetActiveDocument()) SetWindowText(document->GetTitle());
}

void CFrameWnd::CloseFrame() {
    if (CWinApp* app = AfxGetApp()) app->ForgetFrame(this);
    if (m_view) m_view->DestroyWindow();
    DestroyWindow();
    // The frame must have been made with new, and a caller must not touch it after this call.
    delete this;
}
