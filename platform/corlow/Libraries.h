#pragma once

#include "platform/wistram/CLibraryDocument.h"
#include "platform/wistram/CTypedDocument.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class CDesign;
class CLibraryContent;
class CPart;
class CPartBody;

// What the kinds of library file of the host (parts and symbols) share: the
// content of the file and, in a library opened to be changed, the copy of it
// that the changes go to (Libraries_write.cpp). A library opened read-only
// answers from the file's index (CLibraryContent) and never writes. Changes
// are made in memory and written whole, through a temporary file, when the
// library is saved or closed, so the file is never seen half written.
class CLibraryContentDocument : public CLibraryDocument {
    DECLARE_DYNAMIC(CLibraryContentDocument)
public:
    bool Contains(const CString& name) const override;
    // An index attribute of an item (0 to 3); empty when there is none.
    CString GetIndexAttribute(const CString& name, int index) const;
    const std::shared_ptr<const CLibraryContent>& GetFile() const { return m_file; }

    // Writes the changes; false, with the last error naming the library,
    // when it cannot (the file keeps what it held, the library stays changed).
    bool Save();
    bool IsModified() const { return m_modified; }
    // Forgets the changes not saved (the file keeps what it holds).
    void DiscardChanges() { m_modified = false; }
    // Saves a changed library, reporting a failure, and closes it.
    void OnCloseDocument() override;

protected:
    void SetFile(std::shared_ptr<const CLibraryContent> file, const CString& path);
    // Gives the library a content of its own to change, once; reads see the
    // changes from then on, other readers of the file never do.
    void MakeEditable();
    // The stored item of the name; null, with the last error set, when the
    // library does not hold it.
    const nlohmann::ordered_json* FindItem(const CString& name) const;
    // Puts the item (named name) in place of the item of its name, or adds
    // it; false, with the last error set and nothing changed, when it
    // cannot (a library opened read-only, an item not in the form).
    bool PutItem(const nlohmann::ordered_json& item, const CString& name);
    // False when the library is read-only or holds no item of the name.
    bool RemoveItem(const CString& name);

private:
    std::shared_ptr<const CLibraryContent> m_file;
    std::shared_ptr<CLibraryContent> m_edit;
    bool m_modified = false;
};

// Items read from a library are new objects that belong to the caller.
class CPartLibrary : public CLibraryContentDocument {
    DECLARE_DYNAMIC(CPartLibrary)
public:
    // Null, with the last error set, when the file is no part library.
    static CPartLibrary* OpenReadOnly(const CString& path);
    // Writes a new empty part library at path, replacing a file there in one
    // step, and opens it; null, with the last error set, when it cannot.
    static CPartLibrary* Create(const CString& path);

    // The part with its body (withBody) or without; null, with the last
    // error set, when the library does not hold it.
    CPart* Read(const CString& name, bool withBody) const;
    // The pin count from the index; -1 when the part has no pin record or
    // the library does not hold it.
    int ReadPinCount(const CString& name) const;
    CString GetGroupNameForPart(const CString& name) const;
    // The names of the parts of a group, in library order; empty at the end.
    CString FirstPartNameInGroup(const CString& group, int& pos) const;
    CString NextPartNameInGroup(const CString& group, int& pos) const;

    // Opens the file to change it; null, with the last error set, when the
    // file is no part library.
    static CPartLibrary* Open(const CString& path);
    // Puts the part in place of the library's part of its name, or adds it,
    // in one step. In a group (inGroup) the part is written with the body
    // given (the group's shared body). False, with the last error set and
    // the library unchanged, when it cannot be written.
    bool Write(CPart* part, bool inGroup, CPartBody* body);
    bool Delete(const CString& name);
    // The part of the group (the group is the library's index's; the name
    // alone finds the part).
    CPart* ReadPart(const CString& group, const CString& name, bool withBody) const { return Read(name, withBody); }
    // The group names in library order, each once; empty at the end.
    CString FirstGroup(int& pos) const;
    CString NextGroup(int& pos) const;
};

class CSymbolLibrary : public CLibraryContentDocument {
    DECLARE_DYNAMIC(CSymbolLibrary)
public:
    // A library of the kind the file holds; null, with the last error set,
    // when the file is no symbol library.
    static CSymbolLibrary* OpenReadOnly(const CString& path);
    // A new empty symbol library of the class at path, replacing a file
    // there in one step; null, with the last error set, when it cannot.
    static CSymbolLibrary* Create(const CString& path, const CRuntimeClass* libraryClass);

    // The symbol's design (a CPcbSymDesign, CScmSymDesign, ...); null, with
    // the last error set, when the library does not hold it.
    CDesign* Read(const CString& name) const;
    // The number of symbol designs read from symbol libraries in this
    // process, for the checks that must read an item once.
    static long GetReadCount() { return s_readCount; }

protected:
    static long s_readCount;

public:
    // Opens the file to change it, as CPartLibrary::Open does; the library
    // is of the kind the file holds.
    static CSymbolLibrary* Open(const CString& path);
    // Puts the symbol design in place of the library's symbol of its name,
    // or adds it; false, with the last error set, when it cannot.
    bool Write(CDesign* symbol);
    // The symbol names in library order; empty at the end.
    CString FirstSymbolName(int& pos) const;
    CString NextSymbolName(int& pos) const;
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
