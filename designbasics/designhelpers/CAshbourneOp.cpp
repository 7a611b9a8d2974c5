/*
 * Keeps one host function in a static pointer and calls it on request through hook_call, passing
 * the message and label to report if none is installed.
 */
#include "designbasics/designhelpers/CAshbourneOp.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/designhelpers/HookCall.h"

CAshbourneOp::SetPreashbourneCallbacksFunc CAshbourneOp::m_SetPreashbourneCallbacksFuncPtr = nullptr;

void CAshbourneOp::InitFunctions(SetPreashbourneCallbacksFunc setCallbacks) {
    m_SetPreashbourneCallbacksFuncPtr = setCallbacks;
}

void CAshbourneOp::SetPreashbourneCallbacks() {
    hook_call::CallVoid(m_SetPreashbourneCallbacksFuncPtr, IDS_ASHBOURNEOP_UNDEFINED,
                        "SetPreashbourneCallbacksFuncPtr", hook_call::Busy::No);
}
