/*
 * Titles a child frame from GetFrameText and updates the frame menus when the active frame
 * changes.
 */
#include "platform/mfc/CMDIChildWnd.h"

#include "platform/mfc/CWinApp.h"

IMPLEMENT_DYNAMIC(CMDIChildWnd, CFrameWnd)
IMPLEMENT_DYNAMIC(CBCGPMDIChildWnd, CMDIChildWnd)

void CBCGPMDIChildWnd::OnUpdateFrameTitle(bool) {
    const CString text = GetFrameText();
    if (!text.IsEmpty()) SetWindowText(text);
}

void CBCGPMDIChildWnd::ActivateFrame(int command) {
    CWinApp* app = AfxGetApp();
    // Must be read before the base call, which passes the activation on to the application.
    CFrameWnd* before = app ? app->GetActiveFrame() : nullptr;
    CMDIChildWnd::ActivateFrame(command);
    if (before == this) return;
    if (before) before->OnUpdateFrameMenu(false);
    OnUpdateFrameMenu(true);
}
