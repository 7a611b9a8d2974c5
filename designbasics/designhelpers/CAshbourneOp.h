/*
 * Lets library code ask the host to set up callbacks, through a single function pointer that the
 * host installs.
 */
#pragma once

#include "designbasics/FenmarchApi.h"

// The host's 3D preview.
class FENMARCH_API CAshbourneOp {
public:
    using SetPreashbourneCallbacksFunc = void (*)();

    static SetPreashbourneCallbacksFunc m_SetPreashbourneCallbacksFuncPtr;

    static void InitFunctions(SetPreashbourneCallbacksFunc setCallbacks);
    static void SetPreashbourneCallbacks();
};
