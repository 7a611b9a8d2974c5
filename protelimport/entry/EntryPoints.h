#pragma once

#include "protelimport/QuillsbyApi.h"

#include "platform/dovecrest/MerrowbyResult.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

class CDesign;
class CDesignDocument;
class CObject;
class CReportFile;
class CTransferPage;
class CTypedDocTemplate;

// The plug-in's entry points, which the host resolves by these plain names.
// No exception leaves them.
//
// The handle is a heap block of one int, the reader's type code:
// IsValidImportFile makes it when it answers true; OpenDesign or Transfer
// frees it. Whoever frees it sets the caller's variable to null, so that a
// second call finds no handle (and returns MerrowbyNone) instead of freeing
// it twice.
extern "C" {

// True when one of the plug-in's readers takes the file for what the mask
// allows; then the template is the one of the document kind it makes and
// the handle holds its code.
QUILLSBY_API bool IsValidImportFile(const CString& path, UINT mask, CTypedDocTemplate*& docTemplate, void*& handle);

// Reads the file into the document's design (null: a design of its own that
// is dropped at the end). MerrowbyNone without a handle, or for a code
// outside 1 to 6 or without a reader.
QUILLSBY_API MerrowbyResult OpenDesign(const CString& path, CDesignDocument* document, UINT mask, CReportFile* report,
                                       void*& handle);

// Brings data of the file into an existing design; the layer map reaches the
// PCB, footprint library and netlist readers only.
QUILLSBY_API MerrowbyResult Transfer(const CString& path, CDesign* design, UINT mask, bool layerMappingOnly,
                                     const CString& name, CMapStringToString* layerMap, void*& handle);

// Reads a netlist into an open PCB document; MerrowbyNone for any other
// document and for a mask of part libraries alone.
QUILLSBY_API MerrowbyResult Import(const CString& path, CObject* document, UINT mask, CReportFile* report);

// A new page of the host's transfer wizard for a page type (0 technology,
// 1 library, 2 design, 3 profile) and a data type; null when none fits. The
// caller owns the page.
QUILLSBY_API CTransferPage* TransferWizardPage(int pageType, UINT dataType, const CString& name);
}
