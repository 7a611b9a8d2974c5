#pragma once

#include "platform/mfc/CString.h"

// A pin of a part: its logical name on the schematic and the name of the
// footprint pad it lands on (its PCB pin name).
class CPartPin {
public:
    CPartPin() = default;
    CPartPin(const CString& pinName, const CString& pcbPin) : m_pinName(pinName), m_pcbPin(pcbPin) {}

    const CString& GetPinName() const { return m_pinName; }
    void SetPinName(const CString& name) { m_pinName = name; }
    const CString& GetPcbPin() const { return m_pcbPin; }
    void SetPcbPin(const CString& name) { m_pcbPin = name; }

    // What FindPin compares: kind 2 the PCB pin name, 3 the pin name.
    static constexpr int kPcbPinName = 2;
    static constexpr int kPinName = 3;
    const CString& GetName(int kind) const { return kind == kPcbPinName ? m_pcbPin : m_pinName; }

private:
    CString m_pinName;
    CString m_pcbPin;
};
