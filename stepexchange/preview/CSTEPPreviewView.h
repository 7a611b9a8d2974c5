#pragma once

#include "stepexchange/preview/COCCSTEPPreviewView.h"

// The view of the preview window: tells the host's main window when it
// becomes active ("UpdateDockbarsFromSTEPPreview", wParam the view).
class CSTEPPreviewView : public COCCSTEPPreviewView {
    DECLARE_DYNCREATE(CSTEPPreviewView)
public:
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
};
