#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"

class CBlockInstance;
class CDesign;
class CSymbol;
class CSymbolInstance;
class CSymbolLibrary;
class CTypedDocTemplate;

// Opening footprints, schematic symbols and document symbols in the host's
// symbol editors, from a library or in place from a design, and filling the
// editor's design: contents, origins, units, grids, layers, associated parts
// and the library item's summary.

// From the first enabled library of the class that holds the symbol.
CADDLESTONE_API bool EditSymbolInLibrary(const CString& symbolName, const CRuntimeClass* libraryClass);
CADDLESTONE_API bool EditLibrarySymbol(CTypedDocTemplate* symbolTemplate, const CString& symbolName,
                                       const CString& libraryFile, const CString& technologyFile);
CADDLESTONE_API void LoadSymbolFromLibrary(CSymbolLibrary* library, CDesign* design, const CString& symbolName,
                                           const CString& technologyFile);
CADDLESTONE_API void InitDesignFromSymbolLoadedFromLibrary(CDesign* design, CDesign* librarySymbol, bool addTopLayer);
// Moves the design's drawing into the positive quadrant with a 2000-thou
// margin, its coordinate origin and loose grid origins with it, and grows
// its design area to the drawing.
CADDLESTONE_API void MoveDesignIntoPositiveQuadrant(CDesign* design);

// In place: the symbol of an instance, back in the symbol's own scale,
// orientation and side; an instance without a component belongs to owner.
CADDLESTONE_API bool EditSymbol(CSymbolInstance* instance);
CADDLESTONE_API bool EditSymbol(CDesign* owner, CSymbolInstance* instance);
// The symbol of a block instance, opened as a block symbol with its owner.
CADDLESTONE_API bool EditSymbol(CDesign* owner, CBlockInstance* instance);
// A document symbol of the owner design.
CADDLESTONE_API bool EditSymbol(CDesign* owner, CSymbol* symbol);
