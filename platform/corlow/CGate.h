#pragma once

#include "platform/corlow/CPartPin.h"
#include "platform/mfc/CString.h"

#include <vector>

// A gate of a part: one of the symbols a part is drawn with on a schematic.
// It names the symbols that may draw it; the first is its default.
class CGate {
public:
    CGate() = default;
    explicit CGate(const CString& symbolName) { AddSymbol(symbolName); }

    void AddSymbol(const CString& symbolName) { m_symbols.push_back(symbolName); }
    // The gate's symbol of that name (without regard to case); null when the
    // gate cannot be drawn with it.
    const CString* FindSymbol(const CString& name) const;
    CString GetDefaultSymbolName() const { return m_symbols.empty() ? CString() : m_symbols.front(); }
    const std::vector<CString>& GetSymbolNames() const { return m_symbols; }

private:
    std::vector<CString> m_symbols;

public:
    // The gate's own pins, in order.
    std::vector<CPartPin>& Pins() { return m_pins; }
    const std::vector<CPartPin>& Pins() const { return m_pins; }

private:
    std::vector<CPartPin> m_pins;
};
