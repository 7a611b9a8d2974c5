#include "platform/corlow/CBaseDesign.h"

#include "platform/corlow/CSymbolInstance.h"

#include <algorithm>
#include <cstdint>

namespace {

template <class T>
T* NextOwned(const std::vector<std::unique_ptr<T>>& items, POSITION& pos) {
    auto index = reinterpret_cast<std::uintptr_t>(pos);
    if (index >= items.size()) return nullptr;
    pos = reinterpret_cast<POSITION>(index + 1);
    return items[index].get();
}

template <class T>
T* AddOwned(std::vector<std::unique_ptr<T>>& items) {
    items.push_back(std::make_unique<T>());
    return items.back().get();
}

} // namespace

CSymbolInstance* CPad::GetSymbolInstance() const {
    return dynamic_cast<CSymbolInstance*>(m_owner);
}

CBoundaryShape* CPad::GetShape(CLayer* layer, bool) const {
    auto it = m_shapes.find(layer);
    return it == m_shapes.end() ? nullptr : it->second.get();
}

void CPad::SetShape(CLayer* layer, const CBoundaryShape& shape) {
    m_shapes[layer] = std::make_unique<CBoundaryShape>(shape);
}

// Pads go first: they are the nodes the rest refers to.
CBaseDesign::~CBaseDesign() {
    m_pads.clear();
    m_bondPads.clear();
    m_holes.clear();
}

CPad* CBaseDesign::AddPad(const CString& name) {
    m_pads.push_back(std::make_unique<CPad>(this, name));
    return m_pads.back().get();
}

CPad* CBaseDesign::AddPad(const CPadStyle* style, const CPoint& position, CLayer* layer) {
    CPad* pad = AddPad();
    pad->SetStyle(style);
    pad->SetPosition(position);
    pad->SetLayer(layer);
    return pad;
}

void CBaseDesign::DeletePad(CPad* pad) {
    if (!pad) return;
    if (pad->GetNet()) pad->GetNet()->DeleteNode(pad);
    auto it = std::find_if(m_pads.begin(), m_pads.end(), [pad](const auto& p) { return p.get() == pad; });
    if (it != m_pads.end()) m_pads.erase(it);
}

CPad* CBaseDesign::FirstPad(POSITION& pos) const {
    pos = nullptr;
    return NextPad(pos);
}

CPad* CBaseDesign::NextPad(POSITION& pos) const {
    return NextOwned(m_pads, pos);
}

CPad* CBaseDesign::FindPad(const CString& name) const {
    for (const auto& pad : m_pads)
        if (pad->GetName().CompareNoCase(name) == 0) return pad.get();
    return nullptr;
}

CBondPad* CBaseDesign::AddBondPad() {
    return AddOwned(m_bondPads);
}

CBondPad* CBaseDesign::FirstBondPad(POSITION& pos) const {
    pos = nullptr;
    return NextBondPad(pos);
}

CBondPad* CBaseDesign::NextBondPad(POSITION& pos) const {
    return NextOwned(m_bondPads, pos);
}

CMountingHole* CBaseDesign::AddMountingHole() {
    return AddOwned(m_holes);
}

CMountingHole* CBaseDesign::FirstMountingHole(POSITION& pos) const {
    pos = nullptr;
    return NextMountingHole(pos);
}

CMountingHole* CBaseDesign::NextMountingHole(POSITION& pos) const {
    return NextOwned(m_holes, pos);
}

CCopper* CBaseDesign::AddCopper() {
    return AddOwned(m_coppers);
}

CCopper* CBaseDesign::FirstCopper(POSITION& pos) const {
    pos = nullptr;
    return NextCopper(pos);
}

CCopper* CBaseDesign::NextCopper(POSITION& pos) const {
    return NextOwned(m_coppers, pos);
}

CSymInstNet* CBaseDesign::AddSymInstNet() {
    return AddOwned(m_symInstNets);
}
