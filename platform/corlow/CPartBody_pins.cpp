// The pins of a part and its footprint list.
#include "platform/corlow/CPart.h"

CPartPin* CPartBody::AddPin(const CString& gate, const CString& pcbPin, const CString& name) {
    // Duplicates are accepted; FindPin then gives the one added first.
    m_pins.push_back(std::make_unique<CPartPin>(gate, pcbPin, name));
    return m_pins.back().get();
}

CPartPin* CPartBody::FindPin(int kind, const CString& text) const {
    for (const auto& pin : m_pins) {
        const CString& key = pin->GetName(kind);
        if (key.CompareNoCase(text.str()) == 0) return pin.get();
    }
    return nullptr;
}

CPartPin* CPart::AddPin(const CString& gate, const CString& pcbPin, const CString& name) {
    // When the body is shared, the pin shows up in every part that holds the same body.
    if (!GetBody()) AddBody();
    return GetBody()->AddPin(gate, pcbPin, name);
}

bool CPart::FindFootprint(const CString& name) const {
    // Only the added names count; the default footprint name is not looked at.
    for (const CString& n : m_footprintNames)
        if (n.CompareNoCase(name.str()) == 0) return true;
    return false;
}
