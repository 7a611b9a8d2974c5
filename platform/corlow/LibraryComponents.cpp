/*
 * Splits and joins the pin lists of gate pins and searches gate maps for a footprint pin.
 */
#include "platform/corlow/LibraryComponents.h"

CString CGatePin::GetPcbSymbolPins() const {
    CString text;
    for (const CString& pin : m_pcbSymbolPins) {
        if (!text.IsEmpty()) text += ',';
        text += pin;
    }
    return text;
}

std::vector<CString> CGatePin::SplitMultiplePins() const {
    std::vector<CString> pins;
    std::string_view text = m_number;
    std::size_t start = 0;
    // Runs one step past the end to close the last pin; "1, 2" gives two pins, as empty pieces are
    // dropped.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != ' ') continue;
        if (i > start) pins.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pins;
}

bool CGatePin::IsMultiplePins() const {
    return SplitMultiplePins().size() > 1;
}

// gate and pin keep their values when nothing is found.
bool CPcbComponent::FindPcbSymbolPin(int pcbPin, int& gate, int& pin) const {
    for (int g = 0; g < CountGates(); ++g)
        for (int p = 1; p <= m_gates[g]->CountPins(); ++p)
            if (m_gates[g]->GetPin(p) == pcbPin) {
                gate = g;
                pin = p;
                return true;
            }
    return false;
}
