#include "platform/corlow/CAssocPart.h"

#include <algorithm>
#include <cstdint>

CAssocPartList::CAssocPartList(const CAssocPartList& other) {
    *this = other;
}

// A copy starts unexpanded: its nested parts have not been counted into it.
CAssocPartList& CAssocPartList::operator=(const CAssocPartList& other) {
    if (this == &other) return *this;
    m_parts.clear();
    for (const auto& part : other.m_parts)
        AddAssocPart(part->GetPartName(), part->GetQuantity(), part->GetMinQuantity());
    return *this;
}

CAssocPart* CAssocPartList::AddAssocPart(const CString& partName, int quantity, int minQuantity) {
    m_parts.push_back(std::make_unique<CAssocPart>(partName, quantity, minQuantity));
    return m_parts.back().get();
}

CAssocPart* CAssocPartList::FindAssocPart(const CString& partName) const {
    for (const auto& part : m_parts)
        if (part->GetPartName().CompareNoCase(partName) == 0) return part.get();
    return nullptr;
}

bool CAssocPartList::DeleteAssocPart(CAssocPart* entry) {
    auto it = std::find_if(m_parts.begin(), m_parts.end(), [entry](const auto& part) { return part.get() == entry; });
    if (it == m_parts.end()) return false;
    m_parts.erase(it);
    return true;
}

CAssocPart* CAssocPartList::FirstAssocPart(POSITION& pos) const {
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return NextAssocPart(pos);
}

// POSITION: the one-based index of the next entry; null once the walk ended.
CAssocPart* CAssocPartList::NextAssocPart(POSITION& pos) const {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > m_parts.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return m_parts[index - 1].get();
}
