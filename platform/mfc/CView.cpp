/*
 * Ties a view to its document and frame, and turns window messages into calls of its virtual
 * handlers. WindowProc unpacks the parameters and picks the handler; what it does not take goes on
 * to CWnd::WindowProc.
 */
#include "platform/mfc/CDocument.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ViewMessages.h"

CView::~CView() {
    // Leaves the document before the view is gone, so the document is told to drop its pointer.
    SetDocument(nullptr);
}

void CView::SetDocument(CDocument* document) {
    if (m_document == document) return;
    // The old document is left before the new one is joined; null only leaves.
    if (m_document) m_document->RemoveView(this);
    m_document = document;
    if (m_document) m_document->AddView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    for (CWnd* parent = GetParentWnd(); parent; parent = parent->GetParentWnd())
        if (auto* frame = dynamic_cast<CFrameWnd*>(parent)) return frame;
    return nullptr;
}

// Paints nothing itself: the peer is told, and OnDraw runs when WM_PAINT arrives.
void CView::Invalidate(bool) {
    ++m_invalidateCount;
    NotifyPeer(WindowChange::kRedraw);
}

void CView::SetClientSize(int width, int height) {
    m_clientWidth = width;
    m_clientHeight = height;
}

void CView::SetFocus() {
    m_focus = true;
}

LRESULT CView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const UINT flags = static_cast<UINT>(wParam);
    // The macros keep the sign, so positions left of or above the client area stay negative.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    switch (message) {
    case WM_PAINT:
        OnDraw(nullptr);
        return 0;
    case WM_SIZE:
        OnSize(flags, LOWORD(static_cast<WPARAM>(lParam)), HIWORD(static_cast<WPARAM>(lParam)));
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(flags, x, y);
        return 0;
    case WM_LBUTTONDOWN:
        OnLButtonDown(flags, x, y);
        return 0;
    case WM_LBUTTONUP:
        OnLButtonUp(flags, x, y);
        return 0;
    case WM_RBUTTONDOWN:
        OnRButtonDown(flags, x, y);
        return 0;
    case WM_RBUTTONUP:
        OnRButtonUp(flags, x, y);
        return 0;
    case WM_MBUTTONDOWN:
        OnMButtonDown(flags, x, y);
        return 0;
    case WM_MBUTTONUP:
        OnMButtonUp(flags, x, y);
        return 0;
    case WM_MOUSEWHEEL:
        return OnMouseWheel(LOWORD(wParam), GET_WHEEL_DELTA_WPARAM(wParam), x, y) ? 1 : 0;
    case WM_COMMAND:
        // A command that the view declines reaches OnCommand through the base class.
        if (OnCommandId(LOWORD(wParam))) return 0;
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
