/*
 * Keeps the pads, bond pads, mounting holes, coppers and nets an item owns, and gives a pad its
 * own shapes by layer. New pads go to the end of an owning list and callers get a plain pointer,
 * which stays good while the list grows and ends with the pad's deletion. A walk starts from a
 * null POSITION, which the First methods set before handing over to Next.
 */
#include "platform/corlow/CBaseDesign.h"

#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/OwnedItems.h"

#include <algorithm>

using owned_items::Add;
using owned_items::Next;

CSymbolInstance* CPad::GetSymbolInstance() const {
    return dynamic_cast<CSymbolInstance*>(m_owner);
}

// A shape set for this very layer wins over the connect point's answer. The flag has no effect:
// the fallback is asked with false whatever the caller passed.
CBoundaryShape* CPad::GetShape(CLayer* layer, bool) const {
    auto it = m_shapes.find(layer);
    return it == m_shapes.end() ? CConnectPoint::GetShape(layer, false) : it->second.get();
}

void CPad::SetShape(CLayer* layer, const CBoundaryShape& shape) {
    // Setting a layer's shape again frees the former one, so a pointer from GetShape must not be
    // kept across this call.
    m_shapes[layer] = std::make_unique<CBoundaryShape>(shape);
    // Copying an outline does not copy its owner, so the pad is set on the copy.
    m_shapes[layer]->SetOwner(this);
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

// The net drops the pad while it is still alive, since the erase destroys it. Null is ignored, and
// a pad that is not in the list is not freed.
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
    return Next(m_pads, pos);
}

// Case does not matter and the earliest match wins: with "a1" added before "A1", a search for "A1"
// gives "a1".
CPad* CBaseDesign::FindPad(const CString& name) const {
    for (const auto& pad : m_pads)
        if (pad->GetName().CompareNoCase(name) == 0) return pad.get();
    return nullptr;
}

CBondPad* CBaseDesign::AddBondPad() {
    return Add(m_bondPads);
}

CBondPad* CBaseDesign::FirstBondPad(POSITION& pos) const {
    pos = nullptr;
    return NextBondPad(pos);
}

CBondPad* CBaseDesign::NextBondPad(POSITION& pos) const {
    return Next(m_bondPads, pos);
}

CMountingHole* CBaseDesign::AddMountingHole() {
    return Add(m_holes);
}

CMountingHole* CBaseDesign::FirstMountingHole(POSITION& pos) const {
    pos = nullptr;
    return NextMountingHole(pos);
}

CMountingHole* CBaseDesign::NextMountingHole(POSITION& pos) const {
    return Next(m_holes, pos);
}

CCopper* CBaseDesign::AddCopper() {
    return Add(m_coppers);
}

CCopper* CBaseDesign::FirstCopper(POSITION& pos) const {
    pos = nullptr;
    return NextCopper(pos);
}

CCopper* CBaseDesign::NextCopper(POSITION& pos) const {
    return Next(m_coppers, pos);
}

CSymInstNet* CBaseDesign::AddSymInstNet() {
    return Add(m_symInstNets);
}

// The result is a snapshot, so DeletePad may shrink m_pads during the walk. Pointers to pads
// already deleted stay in it and must not be followed.
std::vector<CPad*> CBaseDesign::Pads() const {
    std::vector<CPad*> pads;
    for (const auto& pad : m_pads) pads.push_back(pad.get());
    return pads;
}

bool CPad::IsBlockPort() const {
    const CSymbolInstance* instance = GetSymbolInstance();
    return instance && instance->IsBlockPort();
}
