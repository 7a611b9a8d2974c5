#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

// An extra part that a part, footprint or design brings along (a screw, a
// socket): the part's name, how many and at least how many. The expansion
// mark is set once the associated parts of this part have been counted into
// its owner, so that they are counted only once.
class CAssocPart : public CDesignItem {
public:
    CAssocPart() = default;
    CAssocPart(const CString& partName, int quantity, int minQuantity)
        : m_partName(partName), m_quantity(quantity), m_minQuantity(minQuantity) {}

    const CString& GetPartName() const { return m_partName; }
    const CString& GetName() const { return m_partName; }
    int GetQuantity() const { return m_quantity; }
    void SetQuantity(int quantity) { m_quantity = quantity; }
    int GetMinQuantity() const { return m_minQuantity; }
    void SetMinQuantity(int quantity) { m_minQuantity = quantity; }

    // A copy made for a list may keep a pointer to the entry it was copied
    // from.
    const CAssocPart* GetSource() const { return m_source; }
    void SetSource(const CAssocPart* source) { m_source = source; }

    const CAssocPart* GetExpansion() const { return m_expansion; }
    void SetExpansion(const CAssocPart* expansion) { m_expansion = expansion; }

private:
    CString m_partName;
    int m_quantity = 1;
    int m_minQuantity = 0;
    const CAssocPart* m_source = nullptr;
    const CAssocPart* m_expansion = nullptr;
};

// The associated parts an item lists, in the order added; it owns them.
// Names are compared without regard to case.
class CAssocPartList {
public:
    CAssocPartList() = default;
    CAssocPartList(const CAssocPartList& other);
    CAssocPartList& operator=(const CAssocPartList& other);

    CAssocPart* AddAssocPart(const CString& partName, int quantity, int minQuantity);
    // A new entry with the quantity and a minimum of 0.
    CAssocPart* AddAssocPart(const CString& partName, int quantity) { return AddAssocPart(partName, quantity, 0); }
    CAssocPart* FindAssocPart(const CString& partName) const;
    // Frees the entry; false when the list does not hold it.
    bool DeleteAssocPart(CAssocPart* entry);
    // Null after the last.
    CAssocPart* FirstAssocPart(POSITION& pos) const;
    CAssocPart* NextAssocPart(POSITION& pos) const;
    int GetAssocPartCount() const { return static_cast<int>(m_parts.size()); }

private:
    std::vector<std::unique_ptr<CAssocPart>> m_parts;
};
