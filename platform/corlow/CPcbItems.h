#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CShape.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <vector>

// The board items of a PCB design: layers and their order, pad styles,
// pads, vias, nets with their tracks, coppers, drawing, outline pieces and
// areas. Every item is owned by the CPcbItems that made it; nets refer to
// their nodes and coppers without owning them.
//
// Threads: like the rest of the data model, used from one thread at a time.

class CNet;

// A kind of layer (copper, silk, paste...); its type says what its layers
// carry (2: electrical).
struct CLayerClass {
    CString name;
    int type = 0;
};

class CLayer : public CDesignItem {
public:
    CString name;
    CLayerClass* layerClass = nullptr;
    // The layer's own type, used when it has no class.
    int type = 0;
    // 0 top, 1 bottom, 2 inner, 5 not sided.
    int side = 0;
    // Routing bias: 1 horizontal, 2 vertical, 5 plane; 0 none.
    int bias = 0;
    // Place in the layer order; -1 when not placed.
    int order = -1;
    CString netName;
    CString material;
    // General visibility word of the layer's first colour set.
    unsigned visibility = 0xFFFFFFFFu;
    bool allLayers = false;

    int GetType() const { return layerClass ? layerClass->type : type; }
};

// The layers a via or hole runs through.
struct CLayerSpan {
    CLayer* start = nullptr;
    CLayer* end = nullptr;
    CString name;
};

// The shape of a pad on one layer where it differs from the style's own.
struct CPadException {
    CLayer* layer = nullptr;
    int kind = 0;
    int first = 0;
    int second = 0;
};

// A pad shape: predefined kind (1 circle, 2 square, 3 rectangle, 4 rounded
// rectangle, 5 chamfered rectangle, 6 oblong, 9 octagon), two sizes (the
// first never the larger), corner size, drill and plating.
class CPadStyle {
public:
    CString name;
    int kind = 1;
    int first = 0;
    int second = 0;
    int corner = 0;
    int drill = 0;
    bool plated = true;
    std::vector<CPadException> exceptions;

    bool SameShape(const CPadStyle& o) const {
        return kind == o.kind && first == o.first && second == o.second && corner == o.corner && drill == o.drill &&
               plated == o.plated;
    }
    bool operator==(const CPadStyle& o) const;
    // The outline of the style's shape about the origin.
    CShape Outline() const;
};

// A connection point of a net: a pad, a via or a junction.
class CNode : public CDesignItem {
public:
    enum Kind { kPad, kVia, kJunction };
    explicit CNode(Kind kind) : m_kind(kind) {}
    Kind GetKind() const { return m_kind; }
    CPoint position;
    CNet* net = nullptr;
    // Whether the node lies on the layer.
    virtual bool OnLayer(const CLayer* layer) const = 0;

private:
    Kind m_kind;
};

class CPad : public CNode {
public:
    CPad() : CNode(kPad) {}
    CPadStyle* style = nullptr;
    CLayer* layer = nullptr;
    CAngle rotation;
    CString name;
    bool OnLayer(const CLayer* l) const override { return !layer || layer->allLayers || layer == l; }
};

class CVia : public CNode {
public:
    CVia() : CNode(kVia) {}
    CPadStyle* style = nullptr;
    CLayerSpan* span = nullptr;
    CAngle rotation;
    int lock = 0;
    bool OnLayer(const CLayer*) const override { return true; }
};

class CJunction : public CNode {
public:
    CJunction() : CNode(kJunction) {}
    CLayer* layer = nullptr;
    bool OnLayer(const CLayer* l) const override { return !layer || layer == l; }
};

class CMountingHole : public CDesignItem {
public:
    CPadStyle* style = nullptr;
    CPoint position;
    CLayer* layer = nullptr;
    CLayerSpan* span = nullptr;
    CAngle rotation;
    bool componentVia = false;
};

// A routed track of a net between two nodes.
class CTrack {
public:
    CNode* start = nullptr;
    CNode* end = nullptr;
    int width = 0;
    CLayer* layer = nullptr;
    CShape shape;
};

class CTemplate;

// Outlines with a layer: copper, drawing, board outline pieces and areas.
class CLayerShape : public CShape {
public:
    CLayer* layer = nullptr;
    bool filled = false;
};

class CCopper : public CLayerShape {
public:
    CNet* net = nullptr;
    CTemplate* owner = nullptr;
};

class CDocShape : public CLayerShape {};
class CBoardOutline : public CLayerShape {};

class CDesignArea : public CLayerShape {
public:
    int type = 0;
};

// A poured copper area of a net.
class CTemplate {
public:
    CNet* net = nullptr;
    std::vector<CCopper*> coppers;
};

class CNet {
public:
    CString name;
    bool userName = true;
    std::vector<CNode*> nodes;
    std::vector<std::unique_ptr<CTrack>> tracks;
    std::vector<CCopper*> coppers;

    bool IsEmpty() const { return nodes.empty() && tracks.empty() && coppers.empty(); }
    CTrack* AddTrack(CNode* a, CNode* b, int width);
};

class CPcbItems {
public:
    CPcbItems();

    // Layer classes and layers, in the order made.
    CLayerClass* FindLayerClass(const CString& name) const;
    // The first class of the type.
    CLayerClass* FindLayerClass(int type) const;
    CLayerClass* AddLayerClass(const CString& name, int type);
    CLayer* AddLayer(const CString& name, CLayerClass* layerClass, int type, int side);
    CLayer* FindLayer(const CString& name) const;
    // The first electrical layer on the side (0 top, 1 bottom).
    CLayer* FindElectricalLayer(int side) const;
    CLayer* GetAllLayers() { return &m_allLayers; }
    const std::vector<std::unique_ptr<CLayer>>& Layers() const { return m_layers; }
    void SetLayerInOrder(CLayer* layer, int position) { layer->order = position; }
    // The layers by their place in the order (placed ones first).
    std::vector<CLayer*> OrderedLayers() const;
    // Orders the layers as a new design would: top layers, copper, bottom.
    void SetDefaultLayerOrder();

    CLayerSpan* FindLayerSpan(const CLayer* start, const CLayer* end) const;
    CLayerSpan* AddLayerSpan(CLayer* start, CLayer* end, const CString& name);
    // The span of every layer.
    CLayerSpan* GetAllLayersSpan() { return &m_allSpan; }
    const std::vector<std::unique_ptr<CLayerSpan>>& Spans() const { return m_spans; }

    CPadStyle* FindPadStyle(const CPadStyle& like) const;
    CPadStyle* AddPadStyle(std::unique_ptr<CPadStyle> style);
    const std::vector<std::unique_ptr<CPadStyle>>& PadStyles() const { return m_padStyles; }

    CNet* AddNet(const CString& name, bool userName);
    void DeleteNet(CNet* net);
    const std::vector<std::unique_ptr<CNet>>& Nets() const { return m_nets; }

    template <typename Node>
    Node* AddNode() {
        m_nodes.push_back(std::make_unique<Node>());
        return static_cast<Node*>(m_nodes.back().get());
    }
    const std::vector<std::unique_ptr<CNode>>& Nodes() const { return m_nodes; }
    // The first node of the net at the point on the layer; null when none.
    static CNode* FindNode(const CNet* net, const CPoint& point, const CLayer* layer);
    void AddNodeToNet(CNet* net, CNode* node);

    CMountingHole* AddMountingHole();
    const std::vector<std::unique_ptr<CMountingHole>>& MountingHoles() const { return m_holes; }

    std::vector<std::unique_ptr<CCopper>>& Coppers() { return m_coppers; }
    std::vector<std::unique_ptr<CDocShape>>& DocShapes() { return m_docShapes; }
    std::vector<std::unique_ptr<CBoardOutline>>& Boards() { return m_boards; }
    std::vector<std::unique_ptr<CDesignArea>>& Areas() { return m_areas; }
    std::vector<std::unique_ptr<CTemplate>>& Templates() { return m_templates; }
    // Removes a copper from its net and template and deletes it.
    void DeleteCopper(CCopper* copper);

    // Materials and net names known to the design.
    std::vector<CString> materials;
    std::vector<CString> netNames;

private:
    std::vector<std::unique_ptr<CLayerClass>> m_classes;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    CLayer m_allLayers;
    std::vector<std::unique_ptr<CLayerSpan>> m_spans;
    CLayerSpan m_allSpan;
    std::vector<std::unique_ptr<CPadStyle>> m_padStyles;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<std::unique_ptr<CNode>> m_nodes;
    std::vector<std::unique_ptr<CMountingHole>> m_holes;
    std::vector<std::unique_ptr<CCopper>> m_coppers;
    std::vector<std::unique_ptr<CDocShape>> m_docShapes;
    std::vector<std::unique_ptr<CBoardOutline>> m_boards;
    std::vector<std::unique_ptr<CDesignArea>> m_areas;
    std::vector<std::unique_ptr<CTemplate>> m_templates;
};
