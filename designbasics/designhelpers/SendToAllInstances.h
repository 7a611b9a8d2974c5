#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CDesign;

// Prefixes of the event names under which a design or a runtime class goes
// to the other instances, as a text: "<prefix>.<event>".
inline constexpr const char* DESIGN_EVENT_PREFIX = "##DESIGN##";
inline constexpr const char* RUNTIMECLASS_EVENT_PREFIX = "##RUNTIMECLASS##";

// Each sends the event to this instance first and then to the other running
// instances of the host. Values are pointer-sized; where a value is an
// address, the other instances get a copy of a text instead (the design's
// path, the class's name).
FENMARCH_API void SendToAllInstances(const CString& event, INT_PTR value1, INT_PTR value2);
FENMARCH_API void SendToAllInstances(const CString& event, CDesign* design);
FENMARCH_API void SendToAllInstances(const CString& event, CRuntimeClass* runtimeClass);
