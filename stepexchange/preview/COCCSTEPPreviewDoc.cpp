/*
 * Couples an XCAF document with the viewer's interactive context, which the view later hands to
 * its generator, and passes changes of the solid display on to that generator.
 */
#include "stepexchange/preview/COCCSTEPPreviewDoc.h"

#include "stepexchange/occ/OCAFApp.h"
#include "stepexchange/preview/COCCSTEPPreviewView.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"

#include <TPrsStd_AISViewer.hxx>

IMPLEMENT_DYNCREATE(COCCSTEPPreviewDoc, OCC_3dBaseDoc)

COCCSTEPPreviewDoc::~COCCSTEPPreviewDoc() {
    // A view that closes the design itself first sets m_design to null, so the design is not
    // closed twice.
    if (m_ownsDesign && m_design) {
        if (CDesignDocument* document = m_design->GetDocument()) {
            // Lifts the lock that CreateFootprintPreview set, before the document is closed.
            document->LockAgainstDelete(false);
            document->OnCloseDocument();
        }
    }
}

bool COCCSTEPPreviewDoc::OnNewDocument() {
    if (!OCC_3dBaseDoc::OnNewDocument()) return false;
    m_xcafDocument = NewXCAFDocument();
    if (!m_viewer.IsNull()) {
        TPrsStd_AISViewer::New(m_xcafDocument->Main(), m_viewer);
        Handle(AIS_InteractiveContext) context;
        TPrsStd_AISViewer::Find(m_xcafDocument->Main(), context);
        SetAISContext(context);
    }
    return true;
}

void COCCSTEPPreviewDoc::OnSolidViewChanged() {
    CFrameWnd* frame = AfxGetApp()->GetActiveFrame();
    auto* view = frame ? dynamic_cast<COCCSTEPPreviewView*>(frame->GetActiveView()) : nullptr;
    if (view && view->GetGenerator()) view->GetGenerator()->SetSolidDisplay(IsSolidView());
}
