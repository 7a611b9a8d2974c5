// Part types: the part library (.p), and the gate, signal-pin and pin-map
// lines that the design files share with it.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/LibraryFiles.h"

#include <cstdlib>

namespace {

// The value of the leading digits of a text (0 without any).
int LeadingNumber(std::string_view text) {
    // atoi needs a terminated string, which a string_view doesn't promise, so the text is copied
    // first. "12A" gives 12.
    return std::atoi(std::string(text).c_str());
}

} // namespace

bool CExportPads::WritePartLibrary() {
    CComponentLibrary library(m_sourcePath);
    if (!OpenSource(library)) return false;
    // When only validating, opening the source is the whole test; nothing is written and the
    // answer is still true.
    if (!m_validateOnly) {
        POSITION pos = nullptr;
        // An empty name marks the end of the library.
        for (CString name = library.FirstComponent(pos); !name.IsEmpty(); name = library.NextComponent(pos))
            WritePartType(library, name);
    }
    library.Close();
    return true;
}

// Writes one part type for each group of packages with the same gate mapping. If A and B agree and
// C differs, the first record lists the decals of A and B joined by a colon, and the second has C
// alone. A component without packages writes nothing.
void CExportPads::WritePartType(const CComponentLibrary& library, const CString& name) {
    std::unique_ptr<CScmComponent> component(library.Read(name));
    const int gateCount = component ? component->CountGates() : 0;
    std::vector<CString> packages;
    library.GetPackages(name, packages);
    std::vector<bool> handled(packages.size(), false);
    bool split = false;

    for (std::size_t p = 0; p < packages.size();) {
        handled[p] = true;
        std::unique_ptr<CPcbComponent> pcb(library.Read(name, packages[p]));
        if (!pcb) return;
        CString decals = pcb->GetSymbol();
        std::size_t next = packages.size();
        for (std::size_t q = p + 1; q < packages.size(); ++q) {
            std::unique_ptr<CPcbComponent> other(library.Read(name, packages[q]));
            if (!other) break;
            if (SameGateMapping(*pcb, *other)) {
                // Marks the package as covered, so that a later round doesn't start a record for
                // it.
                handled[q] = true;
                decals += ":";
                decals += other->GetSymbol();
            } else if (!handled[q]) {
                // Set before this record's name is built, so the first record also carries its
                // package in brackets. It stays set for all later ones.
                split = true;
                // The next round starts at the first package not yet covered; everything before it
                // already belongs to a record.
                if (next == packages.size()) next = q;
            }
        }
        const int attributes = CountPartAttributes(component.get(), pcb.get());
        // A map of no values is not written at all.
        const int pinMap = NeedsPinMap(*pcb) ? std::max(HighestSymbolPin(component.get(), pcb.get()), 0) : 0;
        const int signalPins = CountPcbSignalPins(*pcb);
        const CString reference = component ? component->GetDefaultReference() : CString();
        const CString family = reference.IsEmpty() ? CString("UND") : "VOR_" + reference;
        CString typeName = name;
        // With packages DIP and SOIC mapped differently, the type "7400" is written as "7400(DIP)"
        // and "7400(SOIC)".
        if (split) typeName += "(" + packages[p] + ")";

        WriteNameToken(typeName);
        WriteNameToken(decals);
        m_writer->WriteToken("I");
        WriteNameToken(family);
        WriteInt(attributes);
        WriteInt(gateCount);
        WriteInt(signalPins);
        WriteInt(pinMap);
        WriteInt(0);
        m_writer->EndLine();
        // The blocks follow in the order of their counts in the head, and each is written only if
        // its count isn't 0.
        if (attributes != 0) WritePartAttributes(component.get(), pcb.get());
        if (gateCount != 0) WriteGatePins(component.get(), pcb.get());
        if (signalPins != 0) WriteSignalPins(*pcb);
        if (pinMap != 0) WritePinMap(*pcb, pinMap);
        m_writer->EndLine();
        p = next;
    }
}

void CExportPads::WriteGatePins(const CScmComponent* component, const CPcbComponent* pcb) {
    if (!component) return;
    for (int g = 0; g < component->CountGates(); ++g) {
        const CScmGate& gate = component->GetGate(g);
        m_writer->WriteToken("G:");
        m_writer->WriteToken(gate.GetSymbol(), true);
        WriteInt(1);
        WriteInt(gate.CountPins());
        m_writer->EndLine();
        for (int i = 1; i <= gate.CountPins(); ++i) {
            CString number = CString::Formatted("%d", i);
            CString pinName;
            if (pcb) {
                // The number is the pad on the footprint, or the pin number text if the pin sits
                // on several pads. Without a matching pin in the package it remains the position
                // in the gate.
                if (const CGatePin* pin = pcb->GetPin(g, i)) {
                    number = pin->GetPcbSymbolPin() == CGatePin::kSeveralPins
                                 ? pin->GetPinNumber()
                                 : CString::Formatted("%d", pin->GetPcbSymbolPin());
                }
                pinName = gate.GetPinName(i);
            }
            // Pin 3 named CLK gives "3.0.U.CLK", and without a name "3.0.U".
            const CString token = pinName.IsEmpty() ? CString::Formatted("%s.0.U", number)
                                                    : CString::Formatted("%s.0.U.%s", number, pinName);
            WriteNameToken(token);
            if (i % 5 == 0) m_writer->EndLine();
        }
        m_writer->EndLine();
    }
}

// Compares the gates in order by pin count and by the pad each pin maps to. Gates count from 0 and
// pins from 1. Names, nets and attributes play no part in the answer.
bool CExportPads::SameGateMapping(const CPcbComponent& a, const CPcbComponent& b) {
    if (a.CountGates() != b.CountGates()) return false;
    for (int g = 0; g < a.CountGates(); ++g) {
        const CGateMap& ga = a.GetGate(g);
        const CGateMap& gb = b.GetGate(g);
        if (ga.CountPins() != gb.CountPins()) return false;
        for (int i = 1; i <= ga.CountPins(); ++i)
            if (gb.GetPin(i) != ga.GetPin(i)) return false;
    }
    return true;
}

// The answer is the length of the pin map, not the number of pins: pads 1, 2 and 8 give 8, and
// WritePinMap fills in the numbers between.
int CExportPads::HighestSymbolPin(const CScmComponent* component, const CPcbComponent* pcb) {
    if (!component || component->CountGates() == 0 || !pcb || pcb->CountGates() == 0) return 0;
    int highest = -1;
    for (int g = 0; g < pcb->CountGates(); ++g) {
        const CGateMap& gate = pcb->GetGate(g);
        for (int i = 1; i <= gate.CountPins(); ++i) highest = std::max(highest, gate.GetPin(i));
    }
    return highest;
}

// Has to agree with WritePartAttributes, which writes one line for a description that isn't empty
// and one for each package attribute.
int CExportPads::CountPartAttributes(const CScmComponent* component, const CPcbComponent* pcb) {
    int count = component && !component->GetDescription().IsEmpty() ? 1 : 0;
    if (pcb) count += pcb->CountAttributes();
    return count;
}

// An empty text passes. For a pin on a single pad NeedsPinMap still notices it, because
// LeadingNumber gives 0, which differs from a pad number of 1 or more.
bool CExportPads::IsAllDigits(std::string_view text) {
    for (char ch : text)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// A map is needed as soon as one pin's number is not simply the number of its pad: "5" on pad 5
// needs none, "A1" on pad 1 does. Pins that are not on the footprint are ignored.
bool CExportPads::NeedsPinMap(const CPcbComponent& pcb) const {
    for (int g = 0; g < pcb.CountGates(); ++g) {
        const CGateMap& gate = pcb.GetGate(g);
        for (int i = 1; i <= gate.CountPins(); ++i) {
            const CGatePin* pin = gate.GetGatePin(i);
            if (!pin || pin->GetPcbSymbolPin() == CGatePin::kNotOnFootprint) continue;
            if (pin->GetPcbSymbolPin() != CGatePin::kSeveralPins) {
                if (!IsAllDigits(pin->GetPinNumber()) || LeadingNumber(pin->GetPinNumber()) != pin->GetPcbSymbolPin())
                    return true;
            } else if (m_multiplePins) {
                return true;
            } else {
                for (const CString& part : pin->SplitMultiplePins())
                    if (!IsAllDigits(part)) return true;
            }
        }
    }
    return false;
}

namespace {

// Calls each(pin, pin text) for every signal pin of the component, in gate
// and pin order; a pin on several pads once per pad.
template <class F>
void ForEachSignalPin(const CPcbComponent& pcb, F&& each) {
    for (int g = 0; g < pcb.CountGates(); ++g) {
        const CGateMap& gate = pcb.GetGate(g);
        for (int i = 1; i <= gate.CountPins(); ++i) {
            const CGatePin* pin = gate.GetGatePin(i);
            // A pin counts as a signal pin only if it is on the footprint and has a net name.
            if (!pin || pin->GetPcbSymbolPin() == CGatePin::kNotOnFootprint || pin->GetNetName().IsEmpty()) continue;
            if (pin->GetPcbSymbolPin() == CGatePin::kSeveralPins) {
                for (const CString& part : pin->SplitMultiplePins()) each(*pin, part);
            } else {
                each(*pin, CString::Formatted("%d", pin->GetPcbSymbolPin()));
            }
        }
    }
}

} // namespace

// Runs the same walk as WriteSignalPins, so the count in the head matches the lines written,
// including one for each pad of a pin on several.
int CExportPads::CountPcbSignalPins(const CPcbComponent& pcb) {
    int count = 0;
    ForEachSignalPin(pcb, [&](const CGatePin&, const CString&) { ++count; });
    return count;
}

void CExportPads::WriteSignalPins(const CPcbComponent& pcb) {
    // m_design may be null here, as a part library can be written without a design; the joined
    // form is used then.
    const bool pcbDesign = m_design && m_design->IsKindOf(RUNTIME_CLASS(CPcbDesign));
    ForEachSignalPin(pcb, [&](const CGatePin& pin, const CString& pinText) {
        CString net = pin.GetNetName();
        // A net that starts with a bracket loses its first and last characters, so "(GND)" becomes
        // "GND". For a lone "(" the length is held at 0 and the net becomes empty.
        if (net.GetLength() >= 1 && net[0] == '(') net = net.Mid(1, std::max(net.GetLength() - 2, 0));
        m_writer->WriteToken("SIGPIN");
        if (pcbDesign) {
            m_writer->WriteToken(pinText);
            WriteInt(50);
            WriteNameToken(net);
        } else {
            // Pad 7 on GND gives the single token "7.50.GND", where a board design writes the same
            // three values as separate tokens.
            WriteNameToken(CString::Formatted("%s.50.%s", pinText, net));
        }
        m_writer->EndLine();
    });
}

// Writes one value for every pad number from 1 to count, because the position in the list tells
// the pad. A pad no pin maps to stands for itself: with only pad 2 mapped, to "A2", a count of 3
// gives 1, A2, 3.
void CExportPads::WritePinMap(const CPcbComponent& pcb, int count) {
    for (int i = 1; i <= count; ++i) {
        CString value = CString::Formatted("%d", i);
        int gate = 0, index = 0;
        if (pcb.FindPcbSymbolPin(i, gate, index)) {
            if (const CGatePin* pin = pcb.GetPin(gate, index)) {
                value = pin->GetPinNumber();
                if (m_multiplePins && pin->IsMultiplePins())
                    value = CString::Formatted("#MPP#:%d:%s:%s", index, pin->GetPcbSymbolPins(), pin->GetPinNumber());
            }
        }
        WriteNameToken(value);
        if (i % 8 == 0) m_writer->EndLine();
    }
    m_writer->EndLine();
}

void CExportPads::WritePartAttributes(const CScmComponent* component, const CPcbComponent* pcb) {
    if (component && !component->GetDescription().IsEmpty()) {
        // The description may span lines, so its line ends are made uniform before it goes out.
        m_writer->WriteToken(CString::Formatted("PART DESC:%s", NormaliseLineEnds(component->GetDescription())));
        m_writer->EndLine();
    }
    if (!pcb) return;
    for (int i = 0; i < pcb->CountAttributes(); ++i) {
        const CAttribute& attribute = pcb->GetAttribute(i);
        m_writer->WriteToken(CString::Formatted("%s:%s", attribute.name, attribute.GetValue()));
        m_writer->EndLine();
    }
}

CString CExportPads::NormaliseLineEnds(const CString& text) {
    std::string_view in = text;
    std::string out;
    // The result is never longer than the input, so one allocation is enough.
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        // A carriage return before a line feed goes; any other one stays, and
        // so does what follows it.
        if (in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n') continue;
        // The test above looks at the input, not at what was already copied, so of two carriage
        // returns before a line feed only the second one goes.
        out += in[i];
    }
    return CString(std::move(out));
}
