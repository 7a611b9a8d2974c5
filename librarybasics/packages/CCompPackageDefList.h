#pragma once

#include "librarybasics/CaddlestoneApi.h"
#include "librarybasics/packages/CCompPackageDef.h"

// The definitions of a package library, sorted by name without regard to
// case (equal names keep their order), with the default definition (named
// "*") of the last file read and the messages of the file reader. The list
// owns its definitions and the default.
//
// The file: KEYWORD=values lines, one definition after another, each begun
// by NAME; lengths in millimetres; comments begin with "//", ";" or "#".
class CADDLESTONE_API CCompPackageDefList {
public:
    CCompPackageDefList() = default;
    CCompPackageDefList(const CCompPackageDefList&) = delete;
    CCompPackageDefList& operator=(const CCompPackageDefList&) = delete;
    ~CCompPackageDefList();

    // Reads a file into the list; false when it cannot be opened or at the
    // first bad line (the definitions before it stay). Sorted in any case.
    bool Read(const CString& path);
    // Writes the list (not the default) through a temporary file that
    // replaces the target; false, with the target as it was, on any failure.
    bool Write(const CString& path) const;

    void Sort();
    // Appends (taking ownership; no re-sort).
    void Add(CCompPackageDef* def);
    // Removes and frees def when it is in the list.
    bool Delete(CCompPackageDef* def);
    // Frees every definition of the list; the default and messages stay.
    void DeleteAll();

    int GetCount() const { return m_defs.GetCount(); }
    POSITION GetHeadPosition() const { return m_defs.GetHeadPosition(); }
    CCompPackageDef* GetNext(POSITION& pos) const { return m_defs.GetNext(pos); }

    CCompPackageDef* GetDefault() const { return m_default; }
    // Replaces (and frees) the default.
    void SetDefault(CCompPackageDef* def);
    CStringList& GetErrors() { return m_errors; }
    const CStringList& GetErrors() const { return m_errors; }

private:
    CList<CCompPackageDef*> m_defs;
    CCompPackageDef* m_default = nullptr;
    CStringList m_errors;
};
