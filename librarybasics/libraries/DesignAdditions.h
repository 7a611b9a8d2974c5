#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CComponent;
class CScmBlockDocument;
class CDesign;
class CDesignItem;
class CStringList;
class CSymbol;
class CSymbolInstance;

// Adding components and document symbols to designs, loading what they
// need from the libraries. Every failure leaves its reason as the last error
// (CAppError) and takes away again what it loaded; warnings gathered while
// loading are shown once, only on success, and always cleared.

// A component of the part: named name (or the part's name stem, "U" when it
// has none, numbered from 1 to the first free name); representation by
// name, else the first with as many gates as gates lists, else the default.
// On a board the footprint is found in the design or the footprint
// libraries (the part's default footprint when footprint is empty); on a
// schematic the gate symbols in the design or the symbol libraries, and the
// part's SPICE gate settings are put on the instances. Its associated parts
// are counted into the design, once per name when the name is a range.
CADDLESTONE_API CComponent* AddComponent1(CDesign* design, const CString& name, const CString& partName,
                                          const CString& representationName, const CString& footprint,
                                          bool allowMissingFootprint, CStringList* gates, bool useSymbolLibraries);
// The design's document symbol, else loaded from libraryFile, else from the
// libraries of the class; loaded tells whether it was loaded now.
CADDLESTONE_API CSymbol* AddSymbol(bool& loaded, CDesign* design, const CString& name,
                                   const CRuntimeClass* libraryClass, const CString& libraryFile);
// An instance of that document symbol, of owner when given.
CADDLESTONE_API CSymbolInstance* AddSymbolInstance(CDesign* design, const CString& name,
                                                   const CRuntimeClass* libraryClass, const CString& libraryFile,
                                                   CDesignItem* owner);
// The document of a schematic block: a path, or a name found in the block
// folders; an open one is brought up and returned (when it is a block),
// else the file is opened (read-only when asked). Null, with the last error
// set where there is one, when there is no such block.
CADDLESTONE_API CScmBlockDocument* ReadBlockDesign(const CString& name, bool readOnly);
