/*
 * Declares the calls by which libraries start and stop placing SPICE devices and ask for a part's
 * type name, with the host functions behind them held in static pointers.
 */
#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CString.h"

class CPart;
class CSymbolInstance;
class CView;

// The host's SPICE device placing and type names.
class FENMARCH_API CSpiceOp {
public:
    using AddDeviceFunc = bool (*)(CView*, CSymbolInstance*&, bool&, bool);
    using StopDeviceFunc = void (*)(bool);
    using GetSpiceTypeNameFunc = CString (*)(CPart*);

    static AddDeviceFunc m_AddDeviceFuncPtr;
    static StopDeviceFunc m_StopDeviceFuncPtr;
    static GetSpiceTypeNameFunc m_GetSpiceTypeNameFuncPtr;

    static void InitSpiceOpFunctions(AddDeviceFunc addDevice, StopDeviceFunc stopDevice,
                                     GetSpiceTypeNameFunc getSpiceTypeName);

    // The instance pointer is passed by reference, so the hook may replace it as well as use it.
    static bool AddSpiceDevice(CView* view, CSymbolInstance*& instance, bool& added, bool flag);
    static void StopAddSpiceDevice(bool flag);
    static CString GetSpiceTypeName(CPart* part);
};
