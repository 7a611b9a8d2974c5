/*
 * Manages the design's frame of layer classes, layers and units, fills it from technologies, and
 * takes a symbol's contents into the design. Frame() makes the frame on first use. DeleteContents
 * destroys it, so references got earlier end there and the next Frame() call makes a new one.
 */
#include "platform/corlow/CDesign.h"

CDesignFrame& CDesign::Frame() {
    if (!m_frame) m_frame = std::make_unique<CDesignFrame>();
    return *m_frame;
}

const CDesignFrame& CDesign::Frame() const {
    // Even reading creates the frame, so a const design that has none gets one here.
    return const_cast<CDesign*>(this)->Frame();
}

void CDesign::AddTechnology(const CString& technologyFile) {
    m_technologySources.push_back(technologyFile);
}

void CDesign::AddTechnology(const CDesign* technology) {
    if (!technology) return;
    const CDesignFrame& source = technology->Frame();
    CDesignFrame& frame = Frame();
    POSITION pos = nullptr;
    for (CLayerClass* c = source.FirstLayerClass(pos); c; c = source.NextLayerClass(pos))
        frame.AddLayerClass(c->type, c->name);
    // The frame's own layers win: a type it already has is not added again, even under another
    // name.
    for (const auto& [name, type] : source.LayerOrder())
        if (!frame.FindLayer(type)) frame.AddLayer(name, type);
    // Units and precision are overwritten, so the technology design added last decides them.
    frame.SetUserUnits(source.GetUserUnits(), source.GetUserUnitFactor());
    frame.SetUnitPrecision(source.GetUnitPrecision());
    m_technologySources.push_back(technology->GetPathName().IsEmpty() ? technology->GetName() : technology->GetPathName());
}

void CDesign::DeleteContents() {
    m_frame.reset();
    m_technologySources.clear();
}

void CDesign::Reset() {
    DeleteContents();
    m_technologyFile.Empty();
}

void CDesign::Unpack(const CSymbol* symbol) {
    if (!symbol) return;
    SetName(symbol->GetName());
    SetSymbolType(symbol->GetSymbolType());
    SetVersion(symbol->GetVersion());
    m_padNames.clear();
    m_padAttributes.clear();
    POSITION pos = nullptr;
    for (const CPad* pad = symbol->FirstPad(pos); pad; pad = symbol->NextPad(pos)) m_padNames.push_back(pad->GetName());
    for (const CAttribute& attribute : symbol->GetAttributes()) {
        if (!FindAttributeName(attribute.name)) AddAttributeName(attribute.name, 0, attribute.id);
        SetAttributeValue(attribute.name, attribute.value);
    }
    m_assocParts = symbol->AssocParts();
}
