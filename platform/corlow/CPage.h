#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/SymbolItems.h"
#include "platform/mfc/CString.h"

// A page (sheet) of a schematic design. Owned by the design
// (CDesign::NewPage).
class CPage : public CDesignItem {
public:
    // Lock bits; 1 locks the page against edits.
    bool IsLocked(int what) const { return (m_locks & what) != 0; }
    void SetLocked(int what, bool locked) { m_locks = locked ? (m_locks | what) : (m_locks & ~what); }

private:
    int m_locks = 0;

public:
    // Where the page shows attributes of the design (a sheet's title, its
    // date), by kind or by attribute name.
    CValuePositions& ValuePositions() { return m_valuePositions; }
    const CValuePositions& ValuePositions() const { return m_valuePositions; }

private:
    CValuePositions m_valuePositions;

public:
    // The page's name (a sheet name); empty for a page that has none.
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

private:
    CString m_name;

public:
    // The sheet the page holds, by which block instances find it (their
    // block's name); the page's name when none was set.
    const CString& GetSheetName() const { return m_sheetName.IsEmpty() ? m_name : m_sheetName; }
    void SetSheetName(const CString& name) { m_sheetName = name; }

private:
    CString m_sheetName;
};
