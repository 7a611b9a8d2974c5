/*
 * Keeps a colour name and the matching colour value for each index, and loads and saves the names
 * with the solid flag. Names and values change together in SetColourName, which the defaults, the
 * loading and later changes all go through. The defaults must be set before loading, since
 * LoadColours asks the settings only for indices already in the map.
 */
#include "stepexchange/colours/CPreviewColours.h"

#include "stepexchange/colours/NamedColours.h"
#include "platform/wistram/CRegistry.h"

namespace {

const char* const kColoursSection = "STEP";

CString ColourValueName(int index) {
    return CString::Formatted("Colour_%d", index);
}

} // namespace

CPreviewColours::CPreviewColours() {
    SetColourName(kBackground, "Black");
    SetColourName(kBoard, "DarkGreen");
    SetColourName(kComponents, "Charcoal");
    SetColourName(kCopper, "DarkGoldenrod");
    SetColourName(kOtherLayers, "Bisque");
    SetColourName(kHoles, "Seashell");
    LoadColours();
}

void CPreviewColours::LoadColours() {
    CAppRegistry registry(kColoursSection);
    for (auto& [index, name] : m_names) {
        CString stored;
        // Replaces the entry of an existing key, which leaves the map iteration valid. An index
        // without a stored name keeps its present colour.
        if (registry.GetValue(ColourValueName(index), stored)) SetColourName(index, stored);
    }
    registry.GetValue("ViewSolid", m_solid);
}

bool CPreviewColours::SaveColours() const {
    CAppRegistry registry(kColoursSection);
    bool ok = true;
    // The write stands before "&& ok", so the remaining colours are still written after one has
    // failed.
    for (const auto& [index, name] : m_names) ok = registry.SetValue(ColourValueName(index), name) && ok;
    return registry.SetValue("ViewSolid", m_solid) && ok;
}

CString CPreviewColours::GetColourName(int index) const {
    auto it = m_names.find(index);
    return it == m_names.end() ? CString("brown") : it->second;
}

Quantity_Color CPreviewColours::GetColourValue(int index) const {
    auto it = m_values.find(index);
    return it == m_values.end() ? NamedColours::Fallback() : it->second;
}

void CPreviewColours::SetColourName(int index, const CString& name) {
    m_names[index] = name;
    // Starts with the fallback, so a name that is not found still gets a colour; the name itself
    // is kept as given.
    Quantity_Color colour = NamedColours::Fallback();
    NamedColours::Lookup(name, colour);
    m_values[index] = colour;
}
