#pragma once

#include "platform/mfc/CObject.h"

// Windows of the host. The libraries pass them through to the host's hooks;
// the widgets that draw them come with the user-interface libraries.
class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
};

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
};

class CFrameWnd : public CWnd {
    DECLARE_DYNAMIC(CFrameWnd)
};
