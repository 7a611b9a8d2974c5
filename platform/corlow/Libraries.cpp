#include "platform/corlow/Libraries.h"

IMPLEMENT_DYNAMIC(CPartLibrary, CTypedDocument)
IMPLEMENT_DYNAMIC(CSymbolLibrary, CTypedDocument)
IMPLEMENT_DYNAMIC(CPcbSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CPcbDocSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CScmSymbolLibrary, CSymbolLibrary)
IMPLEMENT_DYNAMIC(CScmDocSymbolLibrary, CSymbolLibrary)
