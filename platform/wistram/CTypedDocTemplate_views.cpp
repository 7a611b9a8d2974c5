// Templates of the application: documents opened with their frame and view.
#include "platform/wistram/CTypedDocument.h"

#include "platform/mfc/CWnd.h"
#include "platform/mfc/ViewMessages.h"

#include <memory>

// Sets no document strings, so GetDocString returns false on such a template until SetDocStrings
// is called. Nor does it join the registry that Add fills.
CTypedDocTemplate::CTypedDocTemplate(UINT, UINT resourceId, UINT, const CRuntimeClass* documentClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, documentClass, frameClass, viewClass), m_documentClass(documentClass) {}

CTypedDocTemplate* CTypedDocTemplate::Find(UINT resourceId) {
    // Null also when the id belongs to a template of another type.
    return dynamic_cast<CTypedDocTemplate*>(AfxGetApp()->FindDocTemplate(resourceId));
}

CTypedDocument* CTypedDocTemplate::OpenDocument(const char* path, bool visible, bool activate, int) {
    CTypedDocument* document = CreateNewDocument();
    if (!document) return nullptr;
    // A null or an empty path both mean a new document.
    const bool ready = path && *path ? document->OnOpenDocument(path) : document->OnNewDocument();
    if (!ready) {
        document->OnCloseDocument();
        return nullptr;
    }
    if (path && *path) document->SetPathName(path, false);

    // The unique_ptrs free a frame or view that was made without its partner, or is of the wrong
    // type.
    std::unique_ptr<CObject> frameObject(m_frameClass ? m_frameClass->CreateObject() : nullptr);
    std::unique_ptr<CObject> viewObject(m_viewClass ? m_viewClass->CreateObject() : nullptr);
    auto* frame = dynamic_cast<CFrameWnd*>(frameObject.get());
    auto* view = dynamic_cast<CView*>(viewObject.get());
    if (!frame || !view) return document; // a template without windows
    // Ownership is given up only once both casts have succeeded.
    frameObject.release();
    viewObject.release();
    frame->SetActiveView(view, true);
    // The view gets its document before OnInitialUpdate, which may already read it.
    view->SetDocument(document);
    AfxGetApp()->AddFrame(*frame, visible);
    view->OnInitialUpdate();
    if (activate) frame->ActivateFrame(SW_SHOW);
    return document;
}
