#pragma once

class CDesign;
class COCCSTEPPreviewDoc;

// The 3D preview of a library footprint: a temporary PCB design, made by
// the host without a window and locked against deletion, holds one placed
// component "A1" of the footprint; its preview runs with fixed options and
// owns the design. Each call makes a new design and so a new preview.
// Null when the design or the preview cannot be made; the temporary
// document is then unlocked and closed, not left behind.
COCCSTEPPreviewDoc* CreateFootprintPreview(CDesign* footprint);
