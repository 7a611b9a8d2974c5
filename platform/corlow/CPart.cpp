/*
 * Looks up, walks and copies the pieces of a part. A body owns its gates and representations,
 * while a representation holds gate indexes and resolves them through a plain pointer to its body.
 * Walks begin with a First call, which resets the position, and go on with the matching Next call
 * until it gives null.
 */
#include "platform/corlow/CPart.h"

#include "platform/corlow/VectorPositions.h"

using vector_positions::Head;
using vector_positions::NextIn;
using vector_positions::NextOwned;

const CGate* CPartRep::GetGate(int index) const {
    // Both the place here and the index stored at it are range-checked, the second by the body.
    if (!m_body || index < 0 || index >= CountGates()) return nullptr;
    return m_body->GetGate(m_gates[static_cast<std::size_t>(index)]);
}

bool CPartRep::IsHeterogeneous() const {
    CString first;
    for (int i = 0; i < CountGates(); ++i) {
        const CGate* gate = GetGate(i);
        if (!gate) continue;
        // Later gates are compared, ignoring case, with the gate at place 0: symbols A, a, B give
        // true at the third.
        if (i == 0) first = gate->GetDefaultSymbolName();
        else if (gate->GetDefaultSymbolName().CompareNoCase(first) != 0) return true;
    }
    return false;
}

const CString* CGate::FindSymbol(const CString& name) const {
    for (const CString& symbol : m_symbols)
        if (symbol.CompareNoCase(name) == 0) return &symbol;
    return nullptr;
}

CPartBody::CPartBody(const CPartBody& other) : CDesignItem(other), CAssocPartList(other) {
    for (const auto& gate : other.m_gates) m_gates.push_back(std::make_unique<CGate>(*gate));
    for (const auto& rep : other.m_reps) {
        m_reps.push_back(std::make_unique<CPartRep>(*rep));
        // The copied representation still points at the other body; gates were copied in order, so
        // its indexes hold here once it is rebound.
        m_reps.back()->SetBody(this);
    }
    for (const auto& pin : other.m_pins) m_pins.push_back(std::make_unique<CPartPin>(*pin));
}

CGate* CPartBody::AddGate(const CString& symbolName) {
    m_gates.push_back(std::make_unique<CGate>(symbolName));
    return m_gates.back().get();
}

const CGate* CPartBody::GetGate(int index) const {
    return index >= 0 && index < GetGateCount() ? m_gates[static_cast<std::size_t>(index)].get() : nullptr;
}

const CGate* CPartBody::FirstGate(POSITION& pos) const {
    pos = Head();
    return NextGate(pos);
}

const CGate* CPartBody::NextGate(POSITION& pos) const {
    return NextOwned(m_gates, pos);
}

CPartRep* CPartBody::AddPartRep(const CString& name, const std::vector<int>& gates) {
    std::vector<int> kept;
    // With two gates, {0, 2, -1, 1} keeps {0, 1}; a repeated index stays repeated.
    for (int gate : gates)
        if (gate >= 0 && gate < GetGateCount()) kept.push_back(gate);
    m_reps.push_back(std::make_unique<CPartRep>(this, name, std::move(kept)));
    return m_reps.back().get();
}

CPartRep* CPartBody::FindPartRep(const CString& name) const {
    for (const auto& rep : m_reps)
        if (rep->GetName().CompareNoCase(name) == 0) return rep.get();
    return nullptr;
}

CPartRep* CPartBody::FirstPartRep(POSITION& pos) const {
    pos = Head();
    return NextPartRep(pos);
}

CPartRep* CPartBody::NextPartRep(POSITION& pos) const {
    return NextOwned(m_reps, pos);
}

const CString* CPart::FirstFootprintName(POSITION& pos) const {
    pos = Head();
    return NextFootprintName(pos);
}

const CString* CPart::NextFootprintName(POSITION& pos) const {
    return NextIn(m_footprintNames, pos);
}

CPartBody* CPart::AddBody() {
    if (!m_body) m_body = std::make_shared<CPartBody>();
    return m_body.get();
}

void CPart::CloneBody() {
    // Other parts of the group keep the old body, and pointers taken from it earlier do not move
    // to the copy.
    if (m_body) m_body = std::make_shared<CPartBody>(*m_body);
}

CGate* CPartBody::GetGate(int index) {
    if (index < 0 || index >= static_cast<int>(m_gates.size())) return nullptr;
    return m_gates[static_cast<std::size_t>(index)].get();
}

