#pragma once

#include "platform/mfc/CString.h"

#include <vector>

class CGate;
class CPartBody;

// A representation of a part: a named choice of the body's gates (by their
// index in the body) that a component of the part is drawn with.
class CPartRep {
public:
    CPartRep(const CPartBody* body, const CString& name, std::vector<int> gates)
        : m_body(body), m_name(name), m_gates(std::move(gates)) {}

    const CString& GetName() const { return m_name; }
    int CountGates() const { return static_cast<int>(m_gates.size()); }
    const std::vector<int>& GetGateIndexes() const { return m_gates; }
    // The gate at a place of the representation; null out of range.
    const CGate* GetGate(int index) const;
    // True when its gates are not all drawn with one symbol.
    bool IsHeterogeneous() const;

    void SetBody(const CPartBody* body) { m_body = body; }

private:
    const CPartBody* m_body;
    CString m_name;
    std::vector<int> m_gates;
};
