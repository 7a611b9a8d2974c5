#pragma once

#include "platform/wistram/CTypedDocument.h"

// The document of a 3D preview window. The preview itself is not built
// yet; the entry points register its template as the host expects.
class COCCSTEPPreviewDoc : public CTypedDocument {
    DECLARE_DYNCREATE(COCCSTEPPreviewDoc)
};

// Registers the preview's document template with the application once
// (the application owns it); later calls do nothing.
void RegisterPreviewTemplate();
