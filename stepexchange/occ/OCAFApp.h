#pragma once

#include "stepexchange/TovebrandApi.h"

#include <Standard_Handle.hxx>
#include <TDocStd_Application.hxx>
#include <TDocStd_Document.hxx>

// The plug-in's application for XCAF documents: every 3D model of the
// plug-in is a document of this application, made with the format name
// "MDTV-XCAF"; each new document gets the XCAF tools (shapes, colours)
// below its main label. One instance per process (GetOCAFApplication).
//
// Threads: the user-interface thread only.
class TOVEBRAND_API OCAFApp : public TDocStd_Application {
public:
    OCAFApp() = default;

    Standard_CString ResourcesName() override;
    void InitDocument(const Handle(CDM_Document)& document) const override;

    DEFINE_STANDARD_RTTIEXT(OCAFApp, TDocStd_Application)
};

DEFINE_STANDARD_HANDLE(OCAFApp, TDocStd_Application)

// The single application, made on first use; kept to the end of the process.
TOVEBRAND_API Handle(OCAFApp)& GetOCAFApplication();

// A new XCAF document of the application.
TOVEBRAND_API Handle(TDocStd_Document) NewXCAFDocument();

// The type functions the host resolves by name.
extern "C" {
TOVEBRAND_API const Handle(Standard_Type)* OCAFApp_Type_();
}
