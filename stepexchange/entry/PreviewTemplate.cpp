#include "stepexchange/entry/PreviewTemplate.h"

IMPLEMENT_DYNCREATE(COCCSTEPPreviewDoc, CTypedDocument)

void RegisterPreviewTemplate() {
    const CRuntimeClass* documentClass = RUNTIME_CLASS(COCCSTEPPreviewDoc);
    if (!CTypedDocTemplate::Find(documentClass)) CTypedDocTemplate::Add(documentClass, "\n3D Preview\n3D Preview\n\n");
}
