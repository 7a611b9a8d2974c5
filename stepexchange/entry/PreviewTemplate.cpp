/*
 * Builds the document template that joins the preview's document, frame and view classes and adds
 * it to the application. A static pointer remembers it, so each entry point may call this before
 * its work and only the first call registers anything.
 */
#include "stepexchange/entry/PreviewTemplate.h"

#include "stepexchange/preview/CSTEPPreviewFrame.h"
#include "stepexchange/preview/CSTEPPreviewView.h"
#include "stepexchange/preview/PreviewDocuments.h"

namespace {

// The host's values of the template; passed through as they are.
constexpr UINT kTemplateFlags = 0x20000;

CTypedDocTemplate*& PreviewTemplatePointer() {
    static CTypedDocTemplate* pointer = nullptr;
    return pointer;
}

} // namespace

void RegisterPreviewTemplate() {
    if (PreviewTemplatePointer()) return;
    auto* docTemplate = new CTypedDocTemplate(kTemplateFlags, kPreviewTemplateId, 0, RUNTIME_CLASS(COCCSTEPPreviewDoc),
                                              RUNTIME_CLASS(CSTEPPreviewFrame), RUNTIME_CLASS(CSTEPPreviewView));
    PreviewTemplatePointer() = docTemplate;
    AfxGetApp()->AddDocTemplate(docTemplate);
}
