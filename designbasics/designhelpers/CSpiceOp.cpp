/*
 * Connects library code to the host's SPICE functions through three static pointers.
 * InitSpiceOpFunctions sets them all at once, and each wrapper hands its pointer and arguments to
 * hook_call.
 */
#include "designbasics/designhelpers/CSpiceOp.h"

#include "designbasics/FenmarchStrings.h"
#include "designbasics/designhelpers/HookCall.h"

using hook_call::Busy;
using hook_call::Call;
using hook_call::CallVoid;

CSpiceOp::AddDeviceFunc CSpiceOp::m_AddDeviceFuncPtr = nullptr;
CSpiceOp::StopDeviceFunc CSpiceOp::m_StopDeviceFuncPtr = nullptr;
CSpiceOp::GetSpiceTypeNameFunc CSpiceOp::m_GetSpiceTypeNameFuncPtr = nullptr;

void CSpiceOp::InitSpiceOpFunctions(AddDeviceFunc addDevice, StopDeviceFunc stopDevice,
                                    GetSpiceTypeNameFunc getSpiceTypeName) {
    m_AddDeviceFuncPtr = addDevice;
    m_StopDeviceFuncPtr = stopDevice;
    m_GetSpiceTypeNameFuncPtr = getSpiceTypeName;
}

bool CSpiceOp::AddSpiceDevice(CView* view, CSymbolInstance*& instance, bool& added, bool flag) {
    // Instance and added are references the hook may write to, while false is only the fallback
    // return value; initialise both before calling.
    return Call<bool>(m_AddDeviceFuncPtr, IDS_SPICEOP_UNDEFINED, "AddSpiceDevice", Busy::No, false, view, instance,
                      added, flag);
}

void CSpiceOp::StopAddSpiceDevice(bool flag) {
    CallVoid(m_StopDeviceFuncPtr, IDS_SPICEOP_UNDEFINED, "StopAddSpiceDevice", Busy::No, flag);
}

CString CSpiceOp::GetSpiceTypeName(CPart* part) {
    // Without a hook the fallback is an empty string, so callers should be ready for a part with
    // no type name.
    return Call<CString>(m_GetSpiceTypeNameFuncPtr, IDS_SPICEOP_UNDEFINED, "GetSpiceTypeName", Busy::No, CString(),
                         part);
}
