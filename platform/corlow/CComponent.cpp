#include "platform/corlow/CComponent.h"

#include <cstdint>

namespace {

// POSITION over a vector: one past the index of the next item, so that the
// head is never null.
template <class T>
T* NextOf(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index == 0 || index > items.size()) {
        pos = nullptr;
        return nullptr;
    }
    pos = index < items.size() ? reinterpret_cast<POSITION>(index + 1) : nullptr;
    return items[index - 1].get();
}

template <class T>
POSITION HeadOf(const std::vector<std::unique_ptr<T>>& items) {
    return items.empty() ? nullptr : reinterpret_cast<POSITION>(std::uintptr_t{1});
}

} // namespace

CArea* CSymbolInstance::AddArea() {
    m_areas.push_back(std::make_unique<CArea>());
    return m_areas.back().get();
}

CArea* CSymbolInstance::FirstArea(POSITION& pos) const {
    pos = HeadOf(m_areas);
    return NextArea(pos);
}

CArea* CSymbolInstance::NextArea(POSITION& pos) const {
    return NextOf(m_areas, pos);
}

CSymbolInstance* CComponent::AddSymbolInstance(CSymbol* symbol) {
    m_instances.push_back(std::make_unique<CSymbolInstance>(this, symbol));
    return m_instances.back().get();
}

CSymbolInstance* CComponent::FirstSymbolInstance(POSITION& pos) const {
    pos = HeadOf(m_instances);
    return NextSymbolInstance(pos);
}

CSymbolInstance* CComponent::NextSymbolInstance(POSITION& pos) const {
    return NextOf(m_instances, pos);
}

CSymbolInstance* CComponent::FirstSymbolInstance() const {
    return m_instances.empty() ? nullptr : m_instances.front().get();
}
