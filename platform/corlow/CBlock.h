#pragma once

#include "platform/mfc/CString.h"

#include <vector>

// What makes a schematic a block that other schematics place: its name and
// the names of its ports, in order.
class CBlock {
public:
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    std::vector<CString>& Ports() { return m_ports; }
    const std::vector<CString>& Ports() const { return m_ports; }
    int GetNumberOfPins() const { return static_cast<int>(m_ports.size()); }

private:
    CString m_name;
    std::vector<CString> m_ports;

public:
    // A pin of the block for a pad of its symbol: the pin's name is a port
    // name; the pad's name says which pad of the symbol stands for it.
    void AddPin(const CString& padName, const CString& pinName) {
        m_ports.push_back(pinName);
        m_pinPads.push_back(padName);
    }
    // The pin name of the symbol's pad; empty when the pad stands for none.
    CString PinOfPad(const CString& padName) const {
        for (std::size_t i = 0; i < m_pinPads.size() && i < m_ports.size(); ++i)
            if (m_pinPads[i] == padName) return m_ports[i];
        return CString();
    }

private:
    std::vector<CString> m_pinPads;
};
