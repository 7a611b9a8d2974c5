#pragma once

#include "platform/mfc/CMDIChildWnd.h"

// The MDI child frame of the preview window, titled after its design:
// "<file name>/STEP", or "<design name>/STEP" for an unsaved design.
class CSTEPPreviewFrame : public CBCGPMDIChildWnd {
    DECLARE_DYNCREATE(CSTEPPreviewFrame)
public:
    static constexpr UINT kHelpContext = 955;

    CString GetFrameText() const override;
    void OnUpdateFrameMenu(bool active) override;
};
