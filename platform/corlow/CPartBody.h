#pragma once

#include "platform/corlow/CAssocPart.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CGate.h"
#include "platform/corlow/CPartPin.h"
#include "platform/corlow/CPartRep.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// The body of a part: its gates, its representations and the associated
// parts it brings along whatever its footprint. The parts of a group share
// one body.
class CPartBody : public CDesignItem, public CAssocPartList {
public:
    CPartBody() = default;
    CPartBody(const CPartBody& other);
    CPartBody& operator=(const CPartBody&) = delete;

    CGate* AddGate(const CString& symbolName);
    int GetGateCount() const { return static_cast<int>(m_gates.size()); }
    const CGate* GetGate(int index) const;
    // In body order; null after the last.
    const CGate* FirstGate(POSITION& pos) const;
    const CGate* NextGate(POSITION& pos) const;

    // A representation over gates given by index; the first added is the
    // default. Indexes out of range are left out.
    CPartRep* AddPartRep(const CString& name, const std::vector<int>& gates);
    // By name, without regard to case; null when the body has none.
    CPartRep* FindPartRep(const CString& name) const;
    CPartRep* FirstPartRep(POSITION& pos) const;
    CPartRep* NextPartRep(POSITION& pos) const;
    // The first representation; null for a body without one.
    CPartRep* GetDefaultPartRep() const { return m_reps.empty() ? nullptr : m_reps.front().get(); }

    // The pins of the body itself (CPartBody_pins.cpp), in the order added.
    // FindPin with kind CPartPin::kPcbPinName finds by PCB pin, with any
    // other kind by pin name, without regard to case; null when none.
    CPartPin* AddPin(const CString& gate, const CString& pcbPin, const CString& name);
    CPartPin* FindPin(int kind, const CString& text) const;
    const std::vector<std::unique_ptr<CPartPin>>& Pins() const { return m_pins; }

private:
    std::vector<std::unique_ptr<CPartPin>> m_pins;
    std::vector<std::unique_ptr<CGate>> m_gates;
    std::vector<std::unique_ptr<CPartRep>> m_reps;

public:
    // A gate to change (its pins); null outside the range.
    CGate* GetGate(int index);
};
