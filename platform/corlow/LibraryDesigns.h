#pragma once

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CTypedDocument.h"

// The symbol designs of the host's libraries, one class per kind of symbol.
class CPcbSymDesign : public CSymbolDesign {
    DECLARE_DYNAMIC(CPcbSymDesign)
};

class CPcbDocSymDesign : public CSymbolDesign {
    DECLARE_DYNAMIC(CPcbDocSymDesign)
};

class CScmSymDesign : public CSymbolDesign {
    DECLARE_DYNAMIC(CScmSymDesign)
};

class CScmDocSymDesign : public CSymbolDesign {
    DECLARE_DYNAMIC(CScmDocSymDesign)
};

// The library file of component package definitions.
class CPackageLibrary : public CTypedDocument {
    DECLARE_DYNAMIC(CPackageLibrary)
};

// A panel is a board of boards: a design held by a panel document, or a
// profile held by a panel profile document.
bool IsPanelDesign(const CDesign* design);
bool IsPanelProfile(const CDesign* design);
