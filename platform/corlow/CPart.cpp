#include "platform/corlow/CPart.h"

#include <cstdint>

namespace {

// POSITION over a vector: the index of the next item, one based, so that a
// walk that has ended is null.
template <class T>
T* NextIn(const std::vector<T>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = reinterpret_cast<POSITION>(index + 1);
    return const_cast<T*>(&items[index - 1]);
}

} // namespace

CAssocPart* CAssocPartList::AddAssocPart(const CString& partName, int quantity, int minQuantity) {
    m_parts.push_back(std::make_unique<CAssocPart>(partName, quantity, minQuantity));
    return m_parts.back().get();
}

CAssocPart* CAssocPartList::FirstAssocPart(POSITION& pos) const {
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return NextAssocPart(pos);
}

CAssocPart* CAssocPartList::NextAssocPart(POSITION& pos) const {
    auto* entry = NextIn(m_parts, pos);
    return entry ? entry->get() : nullptr;
}

const CString* CPart::FirstFootprintName(POSITION& pos) const {
    pos = reinterpret_cast<POSITION>(std::uintptr_t{1});
    return NextFootprintName(pos);
}

const CString* CPart::NextFootprintName(POSITION& pos) const {
    return NextIn(m_footprintNames, pos);
}

CPartBody* CPart::AddBody() {
    if (!m_body) m_body = std::make_unique<CPartBody>();
    return m_body.get();
}
