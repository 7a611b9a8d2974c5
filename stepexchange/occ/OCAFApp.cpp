#include "stepexchange/occ/OCAFApp.h"

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TDF_Label.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>

IMPLEMENT_STANDARD_RTTIEXT(OCAFApp, TDocStd_Application)

Standard_CString OCAFApp::ResourcesName() {
    return XCAFApp_Application::GetApplication()->ResourcesName();
}

void OCAFApp::InitDocument(const Handle(CDM_Document)& document) const {
    Handle(TDocStd_Document) doc = Handle(TDocStd_Document)::DownCast(document);
    if (doc.IsNull()) return;
    // The tools live two levels below the main label (tag 1 of tag 1), as
    // the XCAF tools expect.
    TDF_Label label = doc->Main().FindChild(1, Standard_True).FindChild(1, Standard_True);
    XCAFDoc_DocumentTool::Set(label, Standard_False);
}

Handle(OCAFApp)& GetOCAFApplication() {
    static Handle(OCAFApp) application;
    if (application.IsNull()) {
        // The kernel's own trace goes to standard output, which belongs to
        // the host; the plug-in reports its failures itself.
        Message::DefaultMessenger()->ChangePrinters().Clear();
        application = new OCAFApp();
    }
    return application;
}

Handle(TDocStd_Document) NewXCAFDocument() {
    Handle(TDocStd_Document) document;
    GetOCAFApplication()->NewDocument("MDTV-XCAF", document);
    return document;
}

const Handle(Standard_Type)* OCAFApp_Type_() {
    static const Handle(Standard_Type) type = STANDARD_TYPE(OCAFApp);
    return &type;
}
