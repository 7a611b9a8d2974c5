#pragma once

#include "platform/wistram/CLibraryDocument.h"
#include "platform/wistram/CTypedDocument.h"

#include <memory>

class CDesign;
class CLibraryContent;
class CPart;

// The kinds of library file of the host: parts and symbols. A library opened
// read-only answers from the file's index (CLibraryContent) and never writes;
// items read from it are new objects that belong to the caller.
class CPartLibrary : public CLibraryDocument {
    DECLARE_DYNAMIC(CPartLibrary)
public:
    // Null, with the last error set, when the file is no part library.
    static CPartLibrary* OpenReadOnly(const CString& path);
    // Writes a new empty part library at path, replacing a file there in one
    // step, and opens it; null, with the last error set, when it cannot.
    static CPartLibrary* Create(const CString& path);

    bool Contains(const CString& name) const override;
    // The part with its body (withBody) or without; null, with the last
    // error set, when the library does not hold it.
    CPart* Read(const CString& name, bool withBody) const;
    // The pin count from the index; -1 when the part has no pin record or
    // the library does not hold it.
    int ReadPinCount(const CString& name) const;
    // An index attribute of an item (0 to 3); empty when there is none.
    CString GetIndexAttribute(const CString& name, int index) const;
    CString GetGroupNameForPart(const CString& name) const;
    // The names of the parts of a group, in library order; empty at the end.
    CString FirstPartNameInGroup(const CString& group, int& pos) const;
    CString NextPartNameInGroup(const CString& group, int& pos) const;

    const std::shared_ptr<const CLibraryContent>& GetFile() const { return m_file; }

private:
    std::shared_ptr<const CLibraryContent> m_file;
};

class CSymbolLibrary : public CLibraryDocument {
    DECLARE_DYNAMIC(CSymbolLibrary)
public:
    // A library of the kind the file holds; null, with the last error set,
    // when the file is no symbol library.
    static CSymbolLibrary* OpenReadOnly(const CString& path);
    // A new empty symbol library of the class at path, replacing a file
    // there in one step; null, with the last error set, when it cannot.
    static CSymbolLibrary* Create(const CString& path, const CRuntimeClass* libraryClass);

    bool Contains(const CString& name) const override;
    // The symbol's design (a CPcbSymDesign, CScmSymDesign, ...); null, with
    // the last error set, when the library does not hold it.
    CDesign* Read(const CString& name) const;
    // The number of symbol designs read from symbol libraries in this
    // process, for the checks that must read an item once.
    static long GetReadCount() { return s_readCount; }
    CString GetIndexAttribute(const CString& name, int index) const;

    const std::shared_ptr<const CLibraryContent>& GetFile() const { return m_file; }

protected:
    std::shared_ptr<const CLibraryContent> m_file;
    static long s_readCount;
};

class CPcbSymbolLibrary : public CSymbolLibrary {
    DECLARE_DYNAMIC(CPcbSymbolLibrary)
public:
    static CSymbolLibrary* Create(const CString& path) { return CSymbolLibrary::Create(path, RUNTIME_CLASS(CPcbSymbolLibrary)); }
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
