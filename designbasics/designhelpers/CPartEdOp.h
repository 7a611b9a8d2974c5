#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"

class CDesign;
class CFrameWnd;
class CView;

// The host's part editor: new parts, its frame window and the part wizard.
class FENMARCH_API CPartEdOp {
public:
    using NewPartFunc = bool (*)(CDesign*);
    using GetFrameFunc = CFrameWnd* (*)(CView*);
    using PartWizardFunc = bool (*)(CString*);

    static NewPartFunc m_NewPartFuncPtr;
    static GetFrameFunc m_GetFrameFuncPtr;
    static PartWizardFunc m_PartWizardFuncPtr;

    static void InitFunctions(NewPartFunc newPart, GetFrameFunc getFrame, PartWizardFunc partWizard);

    static bool CreateNewPart(CDesign* design);
    static CFrameWnd* GetFrame(CView* view);
    // Runs the wizard without a name: the hook is given a null string.
    static void OnPartWizard();
    static bool OnPartWizard(CString& name);
};
