#pragma once

#include "platform/corlow/CDesignItem.h"

// A page (sheet) of a schematic design. Owned by the design
// (CDesign::NewPage).
class CPage : public CDesignItem {
public:
    // Lock bits; 1 locks the page against edits.
    bool IsLocked(int what) const { return (m_locks & what) != 0; }
    void SetLocked(int what, bool locked) { m_locks = locked ? (m_locks | what) : (m_locks & ~what); }

private:
    int m_locks = 0;
};
