/*
 * Implements an owning list of associated parts with deep copying, lookup by name and
 * position-based iteration. Entries are held by pointer, so those handed out stay valid while
 * others are added, until their entry is deleted or the list is assigned or destroyed.
 */
#include "platform/corlow/CAssocPart.h"

#include "platform/corlow/VectorPositions.h"

#include <algorithm>

CAssocPartList::CAssocPartList(const CAssocPartList& other) {
    *this = other;
}

// A copy starts unexpanded: its nested parts have not been counted into it.
CAssocPartList& CAssocPartList::operator=(const CAssocPartList& other) {
    // Without this check, clearing m_parts would also empty the source.
    if (this == &other) return *this;
    m_parts.clear();
    // Only name and quantities are carried over; the new entries' source and expansion pointers
    // stay null.
    for (const auto& part : other.m_parts)
        AddAssocPart(part->GetPartName(), part->GetQuantity(), part->GetMinQuantity());
    return *this;
}

CAssocPart* CAssocPartList::AddAssocPart(const CString& partName, int quantity, int minQuantity) {
    m_parts.push_back(std::make_unique<CAssocPart>(partName, quantity, minQuantity));
    return m_parts.back().get();
}

CAssocPart* CAssocPartList::FindAssocPart(const CString& partName) const {
    // Adding does not reject duplicates, so the earliest entry with the name is found.
    for (const auto& part : m_parts)
        if (part->GetPartName().CompareNoCase(partName) == 0) return part.get();
    return nullptr;
}

bool CAssocPartList::DeleteAssocPart(CAssocPart* entry) {
    return vector_positions::EraseOwned(m_parts, entry);
}

CAssocPart* CAssocPartList::FirstAssocPart(POSITION& pos) const {
    pos = vector_positions::Head();
    return NextAssocPart(pos);
}

CAssocPart* CAssocPartList::NextAssocPart(POSITION& pos) const {
    return vector_positions::NextOwned(m_parts, pos);
}
