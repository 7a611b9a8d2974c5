#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/SymbolItems.h"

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
};
