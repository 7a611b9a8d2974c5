#pragma once

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

#include <memory>
#include <vector>

// A gate of a schematic component as a component library stores it (not the
// part's gate of CGate.h): the symbol it is drawn with and the
// names of its pins.
class CScmGate {
public:
    CScmGate(const CString& symbol, std::vector<CString> pinNames) : m_symbol(symbol), m_pinNames(std::move(pinNames)) {}

    const CString& GetSymbol() const { return m_symbol; }
    int CountPins() const { return static_cast<int>(m_pinNames.size()); }
    // Pins count from 1; empty outside 1 .. CountPins().
    CString GetPinName(int pin) const {
        return pin >= 1 && pin <= CountPins() ? m_pinNames[pin - 1] : CString();
    }

private:
    CString m_symbol;
    std::vector<CString> m_pinNames;
};

// A component as its schematic shows it: its gates in order.
class CScmComponent : public CComponent {
public:
    explicit CScmComponent(const CString& name) : CComponent(nullptr, name) {}

    void AddGate(const CScmGate& gate) { m_gates.push_back(gate); }
    int CountGates() const { return static_cast<int>(m_gates.size()); }
    // Gates count from 0.
    const CScmGate& GetGate(int index) const { return m_gates[index]; }

private:
    std::vector<CScmGate> m_gates;
};

// A gate pin of a PCB component: the pin's number text and the footprint pad
// it lands on. The PCB symbol pin is the pad's number, kNotOnFootprint when
// the pin has no pad, kSeveralPins when the number text names several pads
// (then listed in the PCB symbol pins). A pin with a net name is a signal
// pin (a supply pin that the schematic does not show).
class CGatePin {
public:
    static constexpr int kNotOnFootprint = -1;
    static constexpr int kSeveralPins = -2;

    CGatePin(const CString& number, int pcbSymbolPin, const CString& netName = CString(),
             std::vector<CString> pcbSymbolPins = {})
        : m_number(number), m_pcbSymbolPin(pcbSymbolPin), m_netName(netName), m_pcbSymbolPins(std::move(pcbSymbolPins)) {}

    const CString& GetPinNumber() const { return m_number; }
    int GetPcbSymbolPin() const { return m_pcbSymbolPin; }
    const CString& GetNetName() const { return m_netName; }
    // The pads of a pin on several pads, in order.
    const std::vector<CString>& PcbSymbolPins() const { return m_pcbSymbolPins; }
    // The same joined by commas.
    CString GetPcbSymbolPins() const;
    // True when the number text names several pins ("1,2" or "1 2").
    bool IsMultiplePins() const;
    // The pins the number text names, split at commas and blanks.
    std::vector<CString> SplitMultiplePins() const;

private:
    CString m_number;
    int m_pcbSymbolPin;
    CString m_netName;
    std::vector<CString> m_pcbSymbolPins;
};

// A gate of a PCB component: per pin index (from 1) its gate pin, or none.
class CGateMap {
public:
    void AddPin(std::unique_ptr<CGatePin> pin) { m_pins.push_back(std::move(pin)); }
    int CountPins() const { return static_cast<int>(m_pins.size()); }
    // The gate pin at index 1 .. CountPins(); null for none.
    const CGatePin* GetGatePin(int pin) const {
        return pin >= 1 && pin <= CountPins() ? m_pins[pin - 1].get() : nullptr;
    }
    // The PCB symbol pin at that index; kNotOnFootprint for no pin.
    int GetPin(int pin) const {
        const CGatePin* p = GetGatePin(pin);
        return p ? p->GetPcbSymbolPin() : CGatePin::kNotOnFootprint;
    }

private:
    std::vector<std::unique_ptr<CGatePin>> m_pins;
};

// A component in one package: the footprint symbol, the gate maps that put
// the schematic's pins on the footprint's pads, and its attributes.
class CPcbComponent : public CDesignItem {
public:
    CPcbComponent(const CString& package, const CString& symbol) : m_package(package), m_symbol(symbol) {}
    CPcbComponent(const CPcbComponent&) = delete;
    CPcbComponent& operator=(const CPcbComponent&) = delete;

    const CString& GetPackage() const { return m_package; }
    const CString& GetSymbol() const { return m_symbol; }
    CGateMap& AddGate() { return *m_gates.emplace_back(std::make_unique<CGateMap>()); }
    int CountGates() const { return static_cast<int>(m_gates.size()); }
    // Gates count from 0.
    const CGateMap& GetGate(int index) const { return *m_gates[index]; }
    // The gate pin of (gate index, pin index from 1); null when none.
    const CGatePin* GetPin(int gate, int pin) const {
        return gate >= 0 && gate < CountGates() ? m_gates[gate]->GetGatePin(pin) : nullptr;
    }
    // The first gate pin (gate order, then pin order) on that footprint pin.
    bool FindPcbSymbolPin(int pcbPin, int& gate, int& pin) const;

private:
    CString m_package;
    CString m_symbol;
    std::vector<std::unique_ptr<CGateMap>> m_gates;
};
