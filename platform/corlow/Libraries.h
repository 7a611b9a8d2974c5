#pragma once

#include "platform/wistram/CTypedDocument.h"

// The kinds of library file of the host: parts and symbols.
class CPartLibrary : public CTypedDocument {
    DECLARE_DYNAMIC(CPartLibrary)
};

class CSymbolLibrary : public CTypedDocument {
    DECLARE_DYNAMIC(CSymbolLibrary)
};

class CPcbSymbolLibrary : public CSymbolLibrary {
    DECLARE_DYNAMIC(CPcbSymbolLibrary)
};

class CPcbDocSymbolLibrary : public CSymbolLibrary {
    DECLARE_DYNAMIC(CPcbDocSymbolLibrary)
};

class CScmSymbolLibrary : public CSymbolLibrary {
    DECLARE_DYNAMIC(CScmSymbolLibrary)
};

class CScmDocSymbolLibrary : public CSymbolLibrary {
    DECLARE_DYNAMIC(CScmDocSymbolLibrary)
};
