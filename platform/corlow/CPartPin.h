#pragma once

#include "platform/mfc/CString.h"

// A pin of a part: its name (the schematic's), the gate it belongs to (empty
// for none) and the pad of the footprint it lands on (the pad's name).
class CPartPin {
public:
    CPartPin(const CString& gate, const CString& pcbPin, const CString& name)
        : m_gate(gate), m_pcbPin(pcbPin), m_name(name) {}

    const CString& GetName() const { return m_name; }
    const CString& GetGate() const { return m_gate; }
    const CString& GetPcbPin() const { return m_pcbPin; }
    void SetPcbPin(const CString& pad) { m_pcbPin = pad; }

private:
    CString m_gate;
    CString m_pcbPin;
    CString m_name;
};
