#pragma once

#include "platform/corlow/CColourSet.h"
#include "platform/corlow/CDesignItem.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <vector>

class CPadShape;
class CTemplateShape;
struct CLayerSpan;

// A layer definition of a board: a kind of layer (copper, silk, paste...)
// whose type says what its layers carry (CLayer::kElectricalType: copper).
struct CLayerClass {
    CString name;
    int type = 0;

    // Switches by type id, one bit each (10: drills are shown on the
    // class's layers, 11: pads are); all on unless turned off.
    unsigned long long switches = ~0ULL;
    // What pads grow by on the class's layers (negative: shrink); 0 none.
    long padOversize = 0;
    // Layer keys on which the class shows no items.
    std::vector<int> hiddenKeys;

    static constexpr int kDrillsShown = 10;
    static constexpr int kPadsShown = 11;
    bool IsEnabled(int typeId) const { return typeId >= 0 && typeId < 64 && (switches >> typeId & 1ULL) != 0; }
    void SetEnabled(int typeId, bool on) {
        if (typeId < 0 || typeId >= 64) return;
        if (on) switches |= 1ULL << typeId;
        else switches &= ~(1ULL << typeId);
    }
    // Whether the class shows the item on the layer of that key.
    bool IsEnabled(const CDesignItem* item, int key) const {
        for (int k : hiddenKeys)
            if (k == key) return false;
        return true;
    }

    // A class a symbol must have a layer of.
    bool essential = false;
    void SetEssential(bool value) { essential = value; }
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

    // Types of layer that never show pads or vias: drawing and the board
    // outline.
    static constexpr int kDrawingType = 1;
    static constexpr int kOutlineType = 8;
    // Solder and paste masks: where pads are oversized.
    static constexpr int kMaskType = 4;

    // The number by which spacing rules and layer classes know the layer,
    // and a word of flags the host keeps with it.
    int key = 0;
    unsigned flags = 0;
    // The flag of a layer whose copper pours are not poured again.
    static constexpr unsigned kNoPourFlag = 0x100;
    CLayerClass* GetLayerClass() const { return layerClass; }
    // Whether an item on the given layer stands on this one: an item of no
    // layer, or on the layer for all layers, stands on every layer; the
    // layer for all layers holds every item.
    virtual bool Contains(const CLayer* other) const { return !other || other == this || other->allLayers || allLayers; }
    // What pads grow by on this layer (the class's oversize; 0 none).
    long GetPadOversize(const CPadShape* shape) const { return layerClass ? layerClass->padOversize : 0; }
    // The name the layer is known by across designs: its class's name when
    // it has one, else its own.
    const CString& GetCommonName() const { return layerClass ? layerClass->name : m_name; }

private:
    CString m_name;
    int m_type;
    int m_definitionType;

public:
    // A plane layer: the net its copper belongs to and the copper pours
    // (templates) of other nets, and of its own, poured on it.
    CNet* GetNet() const override { return m_planeNet; }
    void SetNet(CNet* net) { m_planeNet = net; }
    void AddTemplate(CTemplateShape* shape) { m_templates.push_back(shape); }
    CTemplateShape* FirstTemplate(POSITION& pos) const;
    CTemplateShape* NextTemplate(POSITION& pos) const;
    // The layers the layer stands for: a composite layer its members, every
    // other layer itself.
    void AddMemberLayer(CLayer* layer) { m_members.push_back(layer); }
    CLayer* FirstLayer(POSITION& pos) const;
    CLayer* NextLayer(POSITION& pos) const;

private:
    CNet* m_planeNet = nullptr;
    std::vector<CTemplateShape*> m_templates;
    std::vector<CLayer*> m_members;

public:
    // The layer's thickness in the board's stack (database units; 0 when
    // not known), for the 3D model of the board.
    long GetThickness() const { return m_thickness; }
    void SetThickness(long thickness) { m_thickness = thickness; }

private:
    long m_thickness = 0;

public:
    // The layer of a rule check area asked about another layer: the layer
    // for all layers and a composite layer resolve the layers they stand
    // for (a member, or the layer itself), a layer itself; null when the
    // area's layer does not stand on it. A null layer resolves to this one.
    virtual CLayer* ResolveLayer(CLayer* layer);
    // Whether an area on this layer concerns vias of the span: the layer
    // for all layers concerns every span, another layer (or one of a
    // composite layer's members) one that runs through it.
    virtual bool CoversSpan(const CLayerSpan* span) const;

    // Display (CColourSet.h): the layer's colour set, which holds its own
    // general word; the layer is shown while that word is not hidden. The
    // flag is the host's (make the set when missing); every layer has one.
    CColourSet* GetColourSet(bool = true) { return &m_colourSet; }
    const CColourSet* GetColourSet(bool = true) const { return &m_colourSet; }
    bool GetVisible() const { return (m_colourSet.GetGeneralVisibility() & CColourSet::kHidden) == 0; }
    // The layer of the other side that takes this one's place when the
    // board is turned over; null for none.
    CLayer* GetSwapLayer() const { return m_swapLayer; }
    void SetSwapLayer(CLayer* layer) { m_swapLayer = layer; }

private:
    CColourSet m_colourSet;
    CLayer* m_swapLayer = nullptr;
};

// The layers a via or hole runs through, from start to end.
struct CLayerSpan {
    CLayer* start = nullptr;
    CLayer* end = nullptr;
    CString name;

    // A composite span (a stack of vias joined by zero-length connections):
    // its member spans in stack order, top first; not owned. Empty for an
    // ordinary span. CLayerSpan.cpp.
    std::vector<CLayerSpan*> members;
    bool IsComposite() const { return !members.empty(); }
    CLayerSpan* FirstLayerSpan(POSITION& pos) const;
    CLayerSpan* NextLayerSpan(POSITION& pos) const;
    CLayerSpan* PrevLayerSpan(POSITION& pos) const;
    // Kinds by the sides of the end layers (side 0 the top copper layer,
    // 1 the bottom one): through both outer layers (also a span without
    // ends, the span of every layer), blind one of them, buried neither.
    bool IsThroughHoleSpan() const;
    bool IsBlindHoleSpan() const;
    bool IsBuriedHoleSpan() const;
    // Whether the layer lies between the ends (by layer order, ends
    // included); a span without ends holds every layer.
    bool Contains(const CLayer* layer) const;
    // Whether every layer of the other span lies in this one.
    bool ContainsLayerSpan(const CLayerSpan* other) const;
    // The number of layers from end to end (by layer order); a span
    // without ends counts as more than any other.
    int GetNumberOfLayers() const;

    // Display of the span's vias (CColourSet.h), with the span's general
    // word.
    CColourSet colourSet;
    CColourSet* GetColourSet(bool = true) { return &colourSet; }
};

