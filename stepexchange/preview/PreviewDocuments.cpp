/*
 * Finds, opens and closes the previews of designs and serves the 3D panes of the library windows.
 * The preview template must be registered first, since every search and opening goes through it by
 * its id. A preview belongs to a design by pointer: the open documents of the template are
 * searched for that design before a new one is made. The pane callback opens its document without
 * showing it and puts a separate view into the pane's window, which owns the document. The path of
 * the current model is shared by all those views.
 */
#include "stepexchange/preview/PreviewDocuments.h"

#include "stepexchange/colours/CPreviewColoursDialog.h"
#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/COCCSTEPPreviewView.h"
#include "stepexchange/preview/CSTEPPreviewFrame.h"
#include "stepexchange/preview/CSTEPPreviewView.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/DesignDocuments.h"
#include "platform/kestlow/CPreviewSTEPModel.h"
#include "platform/mfc/CMDIChildWnd.h"
#include "platform/mfc/ViewMessages.h"

#include <memory>

namespace {

// The host's value of the template's flags; passed through as it is.
constexpr UINT kTemplateFlags = 0x20000;

// Set once, never reset: the application owns the template.
CTypedDocTemplate*& PreviewTemplatePointer() {
    static CTypedDocTemplate* pointer = nullptr;
    return pointer;
}

// Looked up by id and not taken from the stored pointer, which only guards against a second
// registration.
CTypedDocTemplate* PreviewTemplate() {
    return CTypedDocTemplate::Find(kPreviewTemplateId);
}

COCCSTEPPreviewView* FirstPreviewView(const COCCSTEPPreviewDoc* document) {
    POSITION position = document->GetFirstViewPosition();
    return dynamic_cast<COCCSTEPPreviewView*>(document->GetNextView(position));
}

// A view of a library pane: a visible child of the pane's window that
// fills it, with the given id, owning its document.
COCCSTEPPreviewView* MakePaneView(COCCSTEPPreviewDoc* document, CWnd* window, long id, bool modelMode) {
    if (!document) return nullptr;
    auto view = std::make_unique<COCCSTEPPreviewView>();
    view->SetModelMode(modelMode);
    view->SetDocument(document);
    // Ownership is set before the window is tested, because the early return relies on it to close
    // the document.
    view->SetOwnedDocument(document);
    if (!window) return nullptr; // the view closes the document as it goes
    view->SetDlgCtrlID(static_cast<int>(id));
    AfxGetApp()->AddChildView(*view, *window);
    view->ShowWindow(SW_SHOW);
    // Runs last, when the view has its document, its mode and a place in the window.
    view->OnInitialUpdate();
    // From here the unique_ptr no longer deletes the view; the caller gets a plain pointer.
    return view.release();
}

// The empty design of a model preview: a new document of the host's design
// template. Null when the host has none.
CDesign* NewModelDesign() {
    CTypedDocTemplate* docTemplate = CTypedDocTemplate::Find(kModelDesignTemplateId);
    auto* document = docTemplate ? dynamic_cast<CDesignDocument*>(docTemplate->CreateNewDocument()) : nullptr;
    if (!document) return nullptr;
    if (!document->OnNewDocument() || !document->GetDesign()) {
        // A document that was created but could not be set up is closed here, since the caller
        // gets only null and could not do it.
        document->OnCloseDocument();
        return nullptr;
    }
    return document->GetDesign();
}

void RedrawNow(CWnd* view) {
    // RDW_UPDATENOW paints before the call returns, instead of with the next paint message.
    view->RedrawWindow(RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

} // namespace

void RegisterPreviewTemplate() {
    if (PreviewTemplatePointer()) return;
    auto* docTemplate = new CTypedDocTemplate(kTemplateFlags, kPreviewTemplateId, 0, RUNTIME_CLASS(COCCSTEPPreviewDoc),
                                              RUNTIME_CLASS(CSTEPPreviewFrame), RUNTIME_CLASS(CSTEPPreviewView));
    PreviewTemplatePointer() = docTemplate;
    AfxGetApp()->AddDocTemplate(docTemplate);
}

COCCSTEPPreviewDoc* FindPreviewDocument(const CDesign* design) {
    CTypedDocTemplate* docTemplate = PreviewTemplate();
    if (!docTemplate || !design) return nullptr;
    POSITION position = nullptr;
    for (CTypedDocument* document = docTemplate->FirstDocument(position); document;
         document = docTemplate->NextDocument(position)) {
        auto* preview = dynamic_cast<COCCSTEPPreviewDoc*>(document);
        if (preview && preview->GetDesign() == design) return preview;
    }
    return nullptr;
}

COCCSTEPPreviewDoc* FindOrOpenPreview(CDesign* design, bool fixedOptions, bool visible, bool quiet) {
    // For an existing preview the three flags are ignored: it keeps the options it was opened with
    // and is brought forward even if visible is false.
    if (COCCSTEPPreviewDoc* existing = FindPreviewDocument(design)) {
        if (COCCSTEPPreviewView* view = FirstPreviewView(existing)) {
            // Climbs from the view to the nearest MDI child frame; a view in a pane without such a
            // frame is left as it is.
            for (CWnd* parent = view->GetParentWnd(); parent; parent = parent->GetParentWnd())
                if (auto* frame = dynamic_cast<CMDIChildWnd*>(parent)) {
                    frame->ActivateFrame(SW_SHOW);
                    break;
                }
        }
        return existing;
    }
    CTypedDocTemplate* docTemplate = PreviewTemplate();
    if (!docTemplate || !design) return nullptr;
    auto* document = dynamic_cast<COCCSTEPPreviewDoc*>(docTemplate->OpenDocument(nullptr, visible, visible, 0));
    if (!document) return nullptr;
    // The design is set only after OpenDocument, so the document and its views must cope with
    // having none while they are created.
    document->SetDesign(design);
    if (fixedOptions) document->SetFixedOptions(true);
    if (quiet) document->SetQuiet(true);
    return document;
}

COCCSTEPPreviewDoc* OpenPreview(CDesign* design, bool fixedOptions) {
    COCCSTEPPreviewDoc* document = FindOrOpenPreview(design, fixedOptions, true, false);
    COCCSTEPPreviewView* view = document ? FirstPreviewView(document) : nullptr;
    // A document whose first view is of another class is returned without a new title or redraw.
    if (!view) return document;
    if (CFrameWnd* frame = view->GetParentFrame()) {
        if (auto* kitFrame = dynamic_cast<CBCGPMDIChildWnd*>(frame)) document->SetTitle(kitFrame->GetFrameText());
        frame->OnUpdateFrameTitle(true);
    }
    view->Invalidate();
    return document;
}

COCCSTEPPreviewDoc* ClosePreview(const CDesign* design) {
    COCCSTEPPreviewDoc* document = FindPreviewDocument(design);
    if (document) document->OnCloseDocument();
    // The document is already closed, so the pointer only tells that there was one and must not be
    // dereferenced.
    return document;
}

// The meaning of data depends on the kind: the child id for the two view kinds, the address of a C
// string for the path and the offsets. Pointers travel as long in both directions, so long must be
// as wide as a pointer.
long PreviewSTEPModelCallback(int kind, CWnd* window, long data, long design) {
    // Null for the two view kinds when window is the pane and not a preview view; they do not use
    // it.
    auto* view = dynamic_cast<COCCSTEPPreviewView*>(window);
    switch (kind) {
    case CPreviewSTEPModel::kModelView: {
        CDesign* modelDesign = NewModelDesign();
        if (!modelDesign) return 0;
        COCCSTEPPreviewDoc* document = FindOrOpenPreview(modelDesign, false, false, false);
        if (!document) {
            // No preview took over the new design, so its document is closed here and not left
            // open without a window.
            modelDesign->GetDocument()->OnCloseDocument();
            return 0;
        }
        return reinterpret_cast<long>(MakePaneView(document, window, data, true));
    }
    case CPreviewSTEPModel::kFootprintView:
        // A null design gives no document, then no view, and so 0.
        return reinterpret_cast<long>(
            MakePaneView(FindOrOpenPreview(reinterpret_cast<CDesign*>(design), true, false, true), window, data, false));
    case CPreviewSTEPModel::kModelPath: {
        const CString path(reinterpret_cast<const char*>(data));
        if (!view) return 0;
        if (!path.IsEmpty()) {
            CString& current = COCCSTEPPreviewView::CurrentModelPath();
            CGenerateOCC* generator = view->GetGenerator();
            // The old model is cleared before the new path is stored, and only if the path
            // differs; the same path again just sets the model anew.
            if (path != current && generator) generator->ClearModelPath();
            // Kept even without a generator, so that a later kRebuild can pass it on.
            current = path;
            if (generator) generator->SetModelPath(path);
        }
        view->Invalidate();
        RedrawNow(view);
        return 0;
    }
    case CPreviewSTEPModel::kOffsets:
        if (!view) return 0;
        if (CGenerateOCC* generator = view->GetGenerator())
            generator->MoveModelsByOffsets(CString(reinterpret_cast<const char*>(data)));
        // Only marked for painting, unlike the path and the rebuild, which paint at once.
        view->Invalidate();
        return 0;
    case CPreviewSTEPModel::kRebuild:
        if (!view) return 0;
        if (!COCCSTEPPreviewView::CurrentModelPath().IsEmpty() && view->GetGenerator())
            view->GetGenerator()->SetModelPath(COCCSTEPPreviewView::CurrentModelPath());
        view->Invalidate();
        RedrawNow(view);
        return 0;
    case CPreviewSTEPModel::kColours:
        if (!view) return 0;
        // Sent as a command, so that the dialog and the update after OK stay in the view's own
        // handler.
        view->SendMessage(WM_COMMAND, OCC_3dView::kPreviewColours);
        return 0;
    default:
        return 0;
    }
}
