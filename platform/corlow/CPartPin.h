#pragma once

#include "platform/mfc/CString.h"

// A pin of a part: its name (the schematic's), the gate it belongs to (empty
// for none) and the footprint pad it lands on (its PCB pin name).
class CPartPin {
public:
    CPartPin() = default;
    CPartPin(const CString& pinName, const CString& pcbPin) : m_pcbPin(pcbPin), m_name(pinName) {}
    CPartPin(const CString& gate, const CString& pcbPin, const CString& name)
        : m_gate(gate), m_pcbPin(pcbPin), m_name(name) {}

    const CString& GetName() const { return m_name; }
    const CString& GetGate() const { return m_gate; }
    const CString& GetPcbPin() const { return m_pcbPin; }
    void SetPcbPin(const CString& pad) { m_pcbPin = pad; }

    // The name a search by kind compares: kind 2 the PCB pin name, any
    // other kind the pin name.
    static constexpr int kPcbPinName = 2;
    const CString& GetName(int kind) const { return kind == kPcbPinName ? m_pcbPin : m_name; }

private:
    CString m_gate;
    CString m_pcbPin;
    CString m_name;

public:
    // The pin's logic name (as the schematic shows it) and its pin type
    // (the design's pin type number; 0 when not given).
    const CString& GetLogicName() const { return m_logicName; }
    void SetLogicName(const CString& name) { m_logicName = name; }
    int GetPinType() const { return m_pinType; }
    void SetPinType(int type) { m_pinType = type; }

private:
    CString m_logicName;
    int m_pinType = 0;
};
