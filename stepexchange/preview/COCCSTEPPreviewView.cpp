/*
 * Generates the 3D model from within drawing. The first draw makes the generator and connects it
 * to the document's context and XCAF document; a draw that finds no labels runs it through the
 * replaceable runner, then paints and fits the view. A cancelled run closes the preview instead.
 * The current model path is one string shared by all views.
 */
#include "stepexchange/preview/COCCSTEPPreviewView.h"

#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/PreviewDocuments.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"

#include <utility>

IMPLEMENT_DYNCREATE(COCCSTEPPreviewView, OCC_3dView)

namespace {

int RunModal(CGenerateOCC& generator) {
    // Quiet and single-model runs show no progress window.
    if (!generator.IsQuiet() && generator.GetModelPath().IsEmpty()) return generator.DoModal(100);
    // The factory is shared by all progress dialogs, so the destructor puts the previous one back
    // even when DoModal throws.
    struct NoWindow {
        CProgressDialog::WindowFactory previous = CProgressDialog::SetWindowFactory({});
        ~NoWindow() { CProgressDialog::SetWindowFactory(std::move(previous)); }
    } noWindow;
    return generator.DoModal(100);
}

COCCSTEPPreviewView::GeneratorRunner& Runner() {
    static COCCSTEPPreviewView::GeneratorRunner runner = RunModal;
    return runner;
}

} // namespace

CString& COCCSTEPPreviewView::CurrentModelPath() {
    static CString path;
    return path;
}

// Returns the runner in use before, so that a caller can restore it; null brings back RunModal.
COCCSTEPPreviewView::GeneratorRunner COCCSTEPPreviewView::SetGeneratorRunner(GeneratorRunner runner) {
    return std::exchange(Runner(), runner ? runner : RunModal);
}

COCCSTEPPreviewView::~COCCSTEPPreviewView() {
    // The generator holds on to the document's context and XCAF document, so it goes before the
    // document is closed.
    m_generator.reset();
    CloseOwnedDocument();
}

void COCCSTEPPreviewView::CloseOwnedDocument() {
    // The member is cleared first, so a second call during the closing finds nothing to do.
    if (COCCSTEPPreviewDoc* document = std::exchange(m_ownedDocument, nullptr)) {
        SetDocument(nullptr);
        if (CDesign* design = document->GetDesign()) {
            // Detached before it is closed, so that the preview document's destructor cannot reach
            // the design again.
            document->SetDesign(nullptr);
            if (CDesignDocument* designDocument = design->GetDocument()) designDocument->OnCloseDocument();
        }
        document->OnCloseDocument();
    }
}

void COCCSTEPPreviewView::SetOwnedDocument(COCCSTEPPreviewDoc* document) {
    m_ownedDocument = document;
}

COCCSTEPPreviewDoc* COCCSTEPPreviewView::GetPreviewDocument() const {
    return dynamic_cast<COCCSTEPPreviewDoc*>(GetDocument());
}

CDesign* COCCSTEPPreviewView::GetPreviewDesign() const {
    COCCSTEPPreviewDoc* document = GetPreviewDocument();
    return document ? document->GetDesign() : nullptr;
}

// Needs both a generator and a preview document; MakeGenerator has checked for them.
void COCCSTEPPreviewView::ConnectGenerator() {
    COCCSTEPPreviewDoc* document = GetPreviewDocument();
    m_generator->SetViewContext(document->GetAISContext());
    m_generator->SetSolidDisplay(document->IsSolidView());
    m_generator->SetDocument(document->GetXCAFDocument());
}

void COCCSTEPPreviewView::MakeGenerator() {
    COCCSTEPPreviewDoc* document = GetPreviewDocument();
    if (!document || m_generator) return;
    if (m_modelMode) {
        // Without a path no generator is made, and the next draw tries again.
        if (CurrentModelPath().IsEmpty()) return;
        m_generator = std::make_unique<CGenerateOCC>(CurrentModelPath());
        ConnectGenerator();
    } else if (!m_design) {
        m_design = document->GetDesign();
        if (!m_design) return;
        m_generator = std::make_unique<CGenerateOCC>(m_design);
        ConnectGenerator();
        if (document->GetFixedOptions()) m_generator->SetFixedOptions(true);
        if (document->GetQuiet()) m_generator->SetQuiet(true);
    }
}

void COCCSTEPPreviewView::OnDraw(CDC* dc) {
    MakeGenerator();
    if (!m_generator) {
        OCC_3dView::OnDraw(dc);
        return;
    }
    if (m_generator->HasLabels()) {
        OCC_3dView::OnDraw(dc);
        return;
    }
    // A draw that arrives while the modal run is going on must not start a second run; it just
    // paints.
    if (!m_running) {
        m_running = true;
        if (m_design || !CurrentModelPath().IsEmpty()) {
            ++m_runCount;
            if (Runner()(*m_generator) == kCancelled) {
                // The preview goes away with its document: nothing of this
                // view may be touched afterwards.
                m_running = false;
                if (m_ownedDocument) {
                    CloseOwnedDocument();
                } else if (COCCSTEPPreviewDoc* document = GetPreviewDocument()) {
                    ClosePreview(document->GetDesign());
                }
                return;
            }
        }
        m_running = false;
    }
    OCC_3dView::OnDraw(dc);
    // Reached when the draw began without labels, so ordinary repaints keep the user's zoom.
    SendMessage(WM_COMMAND, kFitAll);
}

void COCCSTEPPreviewView::ResetModel() {
    if (m_generator) m_generator->ResetPreview();
}
