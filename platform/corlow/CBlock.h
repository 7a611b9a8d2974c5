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
};
