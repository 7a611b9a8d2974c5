/*
 * Sends an event inside this process and then to the other running instances. A pointer means
 * nothing in another process, so the design and class overloads hand out the raw address locally
 * only and send a text under a prefixed event name elsewhere.
 */
#include "designbasics/designhelpers/SendToAllInstances.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CEvt.h"

namespace {

CString Qualified(const char* prefix, const CString& event) {
    return CString::Formatted("%s.%s", prefix, event);
}

} // namespace

void SendToAllInstances(const CString& event, INT_PTR value1, INT_PTR value2) {
    CEvt::Send(CString(event), value1, value2);
    CEvt::SendToAllInstances(CString(event), value1, value2);
}

void SendToAllInstances(const CString& event, CDesign* design) {
    CEvt::Send(CString(event), reinterpret_cast<INT_PTR>(design), 0);
    // With no design the path stays empty and the event still goes out.
    CString path;
    if (design) path = design->GetPathName();
    CEvt::SendToAllInstances(Qualified(DESIGN_EVENT_PREFIX, event), path, 0);
}

void SendToAllInstances(const CString& event, CRuntimeClass* runtimeClass) {
    CEvt::Send(CString(event), reinterpret_cast<INT_PTR>(runtimeClass), 0);
    CString name;
    if (runtimeClass) name = runtimeClass->m_lpszClassName;
    CEvt::SendToAllInstances(Qualified(RUNTIMECLASS_EVENT_PREFIX, event), name, 0);
}
