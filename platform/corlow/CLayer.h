#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"

// A layer definition of a board: a kind of layer (copper, silk, paste...)
// whose type says what its layers carry (CLayer::kElectricalType: copper).
struct CLayerClass {
    CString name;
    int type = 0;
};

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

    // Board layers: the definition the layer was made from (its type is the
    // layer's definition type), the side (0 top, 1 bottom, 2 inner, 5 not
    // sided), the routing bias (1 horizontal, 2 vertical, 5 plane; 0 none),
    // the place in the layer order (-1 when not placed), a plane's net name,
    // the material, the visibility word of the first colour set, and whether
    // this is the layer that stands for all layers.
    CLayerClass* layerClass = nullptr;
    int side = 0;
    int bias = 0;
    int order = -1;
    CString netName;
    CString material;
    unsigned visibility = 0xFFFFFFFFu;
    bool allLayers = false;

private:
    CString m_name;
    int m_type;
    int m_definitionType;
};

// The layers a via or hole runs through, from start to end.
struct CLayerSpan {
    CLayer* start = nullptr;
    CLayer* end = nullptr;
    CString name;
};
