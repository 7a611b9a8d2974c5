/*
 * Passes part editor requests to three host functions kept in static pointers, which InitFunctions
 * replaces together. The wrappers supply false or null as the result for a missing hook.
 */
#include "designbasics/designhelpers/CPartEdOp.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/designhelpers/HookCall.h"

using hook_call::Busy;
using hook_call::Call;

CPartEdOp::NewPartFunc CPartEdOp::m_NewPartFuncPtr = nullptr;
CPartEdOp::GetFrameFunc CPartEdOp::m_GetFrameFuncPtr = nullptr;
CPartEdOp::PartWizardFunc CPartEdOp::m_PartWizardFuncPtr = nullptr;

void CPartEdOp::InitFunctions(NewPartFunc newPart, GetFrameFunc getFrame, PartWizardFunc partWizard) {
    m_NewPartFuncPtr = newPart;
    m_GetFrameFuncPtr = getFrame;
    m_PartWizardFuncPtr = partWizard;
}

bool CPartEdOp::CreateNewPart(CDesign* design) {
    return Call<bool>(m_NewPartFuncPtr, IDS_PARTEDOP_UNDEFINED, "CreateNewPart", Busy::No, false, design);
}

CFrameWnd* CPartEdOp::GetFrame(CView* view) {
    return Call<CFrameWnd*>(m_GetFrameFuncPtr, IDS_PARTEDOP_UNDEFINED, "GetFrame", Busy::No, nullptr, view);
}

void CPartEdOp::OnPartWizard() {
    // The cast gives the null argument the type CString*; a bare nullptr would be deduced as
    // std::nullptr_t in a forwarding template. The wizard's result is dropped.
    Call<bool>(m_PartWizardFuncPtr, IDS_PARTEDOP_UNDEFINED, "PartWizard", Busy::No, false,
               static_cast<CString*>(nullptr));
}

bool CPartEdOp::OnPartWizard(CString& name) {
    // Passes the address of the caller's string, so the hook can write a name into it.
    return Call<bool>(m_PartWizardFuncPtr, IDS_PARTEDOP_UNDEFINED, "PartWizard", Busy::No, false, &name);
}
