/*
 * Keeps the application's document templates, which it owns, and its frames, which it only points
 * to. Frame changes are recorded here first and then passed to the frame host, if one is
 * installed. ForgetFrame has to run before a frame is freed, or the list keeps a dangling pointer.
 */
#include "platform/mfc/CWinApp.h"

#include "platform/mfc/CWnd.h"

#include <algorithm>
#include <utility>

IMPLEMENT_DYNAMIC(CDocTemplate, CObject)

CWinApp* AfxGetApp() {
    // Kept to the end of the process: its templates hold documents whose
    // libraries may already be gone when statics are destroyed.
    static CWinApp* app = new CWinApp;
    return app;
}

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate) {
    if (docTemplate) m_templates.emplace_back(docTemplate);
}

CDocTemplate* CWinApp::FindDocTemplate(UINT resourceId) const {
    for (const auto& docTemplate : m_templates)
        if (docTemplate->GetResourceId() == resourceId) return docTemplate.get();
    return nullptr;
}

void CWinApp::AddFrame(CFrameWnd& frame, bool visible) {
    m_frames.push_back(&frame);
    frame.ShowWindow(visible ? SW_SHOW : SW_HIDE);
    if (m_host) m_host->AddFrame(frame, visible);
}

void CWinApp::ActivateFrame(CFrameWnd* frame) {
    // Frames never added, null included, are ignored, so the dereference below is valid.
    if (std::find(m_frames.begin(), m_frames.end(), frame) == m_frames.end()) return;
    CFrameWnd* before = std::exchange(m_activeFrame, frame);
    if (m_host) m_host->ActivateFrame(*frame);
    // Activating the active frame again reaches the host but sends the views nothing.
    if (before == frame) return;
    CView* old = before ? before->GetActiveView() : nullptr;
    CView* now = frame->GetActiveView();
    if (old) old->OnActivateView(false, now, old);
    if (now) now->OnActivateView(true, now, old);
}

void CWinApp::ForgetFrame(CFrameWnd* frame) {
    const auto found = std::find(m_frames.begin(), m_frames.end(), frame);
    if (found == m_frames.end()) return;
    m_frames.erase(found);
    // The most recently added of the remaining frames takes over, without any OnActivateView call.
    if (m_activeFrame == frame) m_activeFrame = m_frames.empty() ? nullptr : m_frames.back();
    if (m_host) m_host->RemoveFrame(*frame);
}

void CWinApp::AddChildView(CView& view, CWnd& parent) {
    view.SetParentWnd(&parent);
    if (m_host) m_host->AddChildView(view, parent);
}

CFrameHost* CWinApp::SetFrameHost(CFrameHost* host) {
    return std::exchange(m_host, host);
}
