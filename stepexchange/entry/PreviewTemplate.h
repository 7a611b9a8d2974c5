#pragma once

#include "stepexchange/preview/COCCSTEPPreviewDoc.h"

// Registers the 3D preview's document template (153: the preview
// document, its frame and its view) with the application once; the
// application owns it. Later calls do nothing.
void RegisterPreviewTemplate();
