#pragma once

// The entry points register the 3D preview's document template before
// their work (RegisterPreviewTemplate).
#include "stepexchange/preview/COCCSTEPPreviewDoc.h"
#include "stepexchange/preview/PreviewDocuments.h"
