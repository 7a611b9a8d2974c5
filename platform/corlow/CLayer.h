#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

// A layer of a board design (copper, silk screen, ...), of a library or of a
// schematic's drawing: its name and its type. Owned by its design
// (CDesign::NewLayer) or library. A layer made from a layer definition
// answers for the definition's type where it matters.
class CLayer : public CDesignItem {
public:
    // The type of copper layers: the layers that carry connections.
    static constexpr int kElectricalType = 2;

    explicit CLayer(const CString& name, int type = 0, int definitionType = -1)
        : m_name(name), m_type(type), m_definitionType(definitionType) {}

    const CString& GetName() const { return m_name; }
    int GetType() const { return m_type; }
    bool HasDefinition() const { return m_definitionType >= 0; }
    // -1 when the layer has no definition.
    int GetDefinitionType() const { return m_definitionType; }
    // The definition's type when there is one, else the layer's own.
    int GetEffectiveType() const { return HasDefinition() ? m_definitionType : m_type; }
    bool IsElectrical() const { return GetEffectiveType() == kElectricalType; }

private:
    CString m_name;
    int m_type;
    int m_definitionType;
};
