#pragma once

#include "platform/mfc/CString.h"

// A layer of a design or library: its name and its type. A layer made from
// a layer definition answers for the definition's type where it matters.
class CLayer {
public:
    // The type of copper layers: the layers that carry connections.
    static constexpr int kElectricalType = 2;

    CLayer(const CString& name, int type, int definitionType = -1)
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
