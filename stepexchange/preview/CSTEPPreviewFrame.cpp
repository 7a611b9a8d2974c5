/*
 * Links the preview window to the host: activating the view notifies the main window, and the
 * frame takes its title and help context from here.
 */
#include "stepexchange/preview/CSTEPPreviewFrame.h"

#include "stepexchange/preview/CSTEPPreviewView.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/RegisteredMessages.h"
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CHelpContext.h"

#include <exception>

IMPLEMENT_DYNCREATE(CSTEPPreviewView, COCCSTEPPreviewView)
IMPLEMENT_DYNCREATE(CSTEPPreviewFrame, CBCGPMDIChildWnd)

void CSTEPPreviewView::OnActivateView(bool activate, CView*, CView*) {
    if (!activate) return;
    if (CWnd* main = AfxGetApp()->GetMainWnd())
        main->SendMessage(RegisterWindowMessage("UpdateDockbarsFromSTEPPreview"), reinterpret_cast<WPARAM>(this), 0);
}

CString CSTEPPreviewFrame::GetFrameText() const {
    CString text;
    try {
        auto* view = dynamic_cast<CSTEPPreviewView*>(GetActiveView());
        if (const CDesign* design = view ? view->GetPreviewDesign() : nullptr) {
            // A design saved as board.pcb is titled by the file name from its path; one without a
            // path uses its own name.
            text = design->GetPathName().IsEmpty() ? design->GetName() : CFilePath(design->GetPathName()).GetFileName();
            if (!text.IsEmpty()) text += "/STEP";
        }
    } catch (const std::exception&) {
        // Drops a half-built title, so that the base class supplies one.
        text.Empty();
    }
    return text.IsEmpty() ? CBCGPMDIChildWnd::GetFrameText() : text;
}

void CSTEPPreviewFrame::OnUpdateFrameMenu(bool active) {
    CBCGPMDIChildWnd::OnUpdateFrameMenu(active);
    // Removed before the push, so repeated activation leaves one entry.
    CHelpContext::Remove(kHelpContext);
    if (active) CHelpContext::Push(kHelpContext);
}
