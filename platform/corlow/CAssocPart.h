#pragma once

#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

// An extra part that a part, footprint or design brings along (a screw, a
// socket): the part's name, how many and at least how many. A copy made
// for a list may keep a pointer to the entry it was copied from.
class CAssocPart {
public:
    CAssocPart() = default;
    CAssocPart(const CString& partName, int quantity, int minQuantity)
        : m_partName(partName), m_quantity(quantity), m_minQuantity(minQuantity) {}

    const CString& GetPartName() const { return m_partName; }
    int GetQuantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    int GetMinQuantity() const { return m_minQuantity; }
    void SetMinQuantity(int quantity) { m_minQuantity = quantity; }
    const CAssocPart* GetSource() const { return m_source; }
    void SetSource(const CAssocPart* source) { m_source = source; }

private:
    CString m_partName;
    int m_quantity = 1;
    int m_minQuantity = 0;
    const CAssocPart* m_source = nullptr;
};

// The associated parts an item lists, in the order added; it owns them.
class CAssocPartList {
public:
    CAssocPart* AddAssocPart(const CString& partName, int quantity, int minQuantity);
    // Null after the last.
    CAssocPart* FirstAssocPart(POSITION& pos) const;
    CAssocPart* NextAssocPart(POSITION& pos) const;

private:
    std::vector<std::unique_ptr<CAssocPart>> m_parts;
};
