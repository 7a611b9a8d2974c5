#pragma once

#include "platform/wistram/CTypedDocument.h"

// A library file opened as a document: it answers whether it holds an item
// of a name without loading the item.
class CLibraryDocument : public CTypedDocument {
    DECLARE_DYNAMIC(CLibraryDocument)
public:
    virtual bool Contains(const CString& name) const { return false; }
};
