#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CDesign;
class CLibraryList;
class CPart;

// Finding parts and symbols in the enabled library files, in list order,
// and loading them into designs; the version checks of a design's copies
// against the libraries; new library folders and files. A miss is a false
// or null result; the functions that say so leave the reason as the last
// error (CAppError) for the caller to report.

// The design's part, loaded from the first part library that holds it when
// the design lacks it; *added (when given) tells whether it was loaded now.
CADDLESTONE_API CPart* GetPart(CDesign* design, const CString& name, bool* added);
CADDLESTONE_API bool FindPartName(CDesign* design, const CString& name);
CADDLESTONE_API bool FindSymbolName(CDesign* design, const CString& name, const CRuntimeClass* libraryClass);
CADDLESTONE_API bool FindSymbolName(const CString& name, const CRuntimeClass* libraryClass, CString& libraryFile);
// Through the list's name index when lookups may use it, else by opening
// the files in turn.
CADDLESTONE_API bool FindSymbol(const CString& name, CLibraryList* list, CString& libraryFile);

// True, with the message as the last error, when the design's copy differs
// in version from the first library copy.
CADDLESTONE_API bool CheckDocSymbolVersion(CDesign* design, const CString& name, int symbolType1, int symbolType2);
CADDLESTONE_API bool CheckPartAndSymbolVersions(CDesign* design, const CString& partName,
                                                const CString& footprintName);

// Asks whether a folder not yet in the library folder list is to be added;
// true when it was.
CADDLESTONE_API bool CheckAddToDirList(const CString& folder);
// Asks for a file and makes it a new empty library of the class; its path,
// or empty for a cancel or a failure (reported to the user). A file chosen
// that exists is replaced only once the new library has been written.
CADDLESTONE_API CString CreateLibrary(CRuntimeClass* libraryClass, const CString& name);
