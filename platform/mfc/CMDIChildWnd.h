#pragma once

#include "platform/mfc/CWnd.h"

// A frame inside the main window's MDI area.
class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
};

// The extension kit's MDI child frame: the title comes from GetFrameText
// (the window text when it gives nothing), and a frame menu update follows
// each activation change.
class CBCGPMDIChildWnd : public CMDIChildWnd {
    DECLARE_DYNAMIC(CBCGPMDIChildWnd)
public:
    virtual CString GetFrameText() const { return GetWindowTextValue(); }
    void OnUpdateFrameTitle(bool addToTitle) override;
    void ActivateFrame(int command = -1) override;
};
