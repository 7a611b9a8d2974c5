#pragma once

#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <map>
#include <memory>
#include <vector>

class CBaseDesign;
class CLayer;
class CSymbolInstance;
class CDifferentialPair;

// The net a pad joins inside its symbol instance: the nodes, breakouts,
// wires and coppers with which the instance routes the pad. They stand on
// the design's net together with the pad.
class CSymInstNet : public CDesignItem {
public:
    void AddNode(CNode* node) { m_nodes.push_back(node); }
    void AddBreakout(CDesignItem* item) { m_breakouts.push_back(item); }
    void AddWire(CDesignItem* item) { m_wires.push_back(item); }
    void AddCopper(CCopper* copper) { m_coppers.push_back(copper); }
    const std::vector<CNode*>& Nodes() const { return m_nodes; }
    const std::vector<CDesignItem*>& Breakouts() const { return m_breakouts; }
    const std::vector<CDesignItem*>& Wires() const { return m_wires; }
    const std::vector<CCopper*>& Coppers() const { return m_coppers; }

private:
    std::vector<CNode*> m_nodes;
    std::vector<CDesignItem*> m_breakouts;
    std::vector<CDesignItem*> m_wires;
    std::vector<CCopper*> m_coppers;
};

// A node that stands somewhere: at a position, on a layer, with a style.
class CConnectPoint : public CNode {
public:
    const CPadStyle* GetStyle() const { return m_style; }
    void SetStyle(const CPadStyle* style) { m_style = style; }
    const CPoint& GetPosition() const { return m_position; }
    void SetPosition(const CPoint& position) { m_position = position; }
    CLayer* GetLayer() const { return m_layer; }
    void SetLayer(CLayer* layer) { m_layer = layer; }
    const CAngle& GetRotation() const { return m_rotation; }
    void SetRotation(const CAngle& rotation) { m_rotation = rotation; }
    // Whether the point stands on the layer: on every layer when it has
    // none or stands on the layer for all layers.
    virtual bool OnLayer(const CLayer* layer) const { return !m_layer || m_layer->allLayers || m_layer == layer; }

    // The point's own outline (its style's outline placed at its position,
    // owned by the point; PlaceShape makes it again after the style or the
    // position changed); null before it is placed or without a style.
    virtual CBoundaryShape* GetShape(CLayer* layer, bool outline) const { return m_placed.get(); }
    void PlaceShape();
    // Whether the point shows its land (copper round its hole) on the layer;
    // asked without the land flag it always does.
    bool IsLandShown(const CLayer* layer, bool land) const;
    void SetLandShown(const CLayer* layer, bool shown);
    // The narrowest track that ends at the point (0 when none).
    long GetMinWidth() const;

private:
    const CPadStyle* m_style = nullptr;
    CPoint m_position;
    CLayer* m_layer = nullptr;
    CAngle m_rotation;
    std::unique_ptr<CPadShape> m_placed;
    std::vector<const CLayer*> m_hiddenLands;

public:
    // Where the point's hole is drilled: the point's position (its outline
    // may stand off it by its shape's offset).
    const CPoint& GetDrillPosition() const { return m_position; }
};

// A pad of a symbol instance or block instance (a block's pin): its name,
// the item it belongs to, its shape on each layer, the instance's own net
// that it joins inside the instance (if any) and, for a block's pin, the
// pad inside the block it is connected to.
class CPad : public CConnectPoint {
public:
    explicit CPad(CBaseDesign* owner, const CString& name = CString()) : m_owner(owner), m_name(name) {}

    CBaseDesign* GetOwner() const { return m_owner; }
    CSymbolInstance* GetSymbolInstance() const override;
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }

    // The pad's shape on the layer; its placed outline (CConnectPoint) when
    // it has none of its own there.
    CBoundaryShape* GetShape(CLayer* layer, bool /*outline*/) const override;
    void SetShape(CLayer* layer, const CBoundaryShape& shape);

    CSymInstNet* GetSymInstNet() const { return m_symInstNet; }
    void SetSymInstNet(CSymInstNet* net) { m_symInstNet = net; }
    CPad* GetHierConnectedPad() const { return m_hierConnected; }
    void SetHierConnectedPad(CPad* pad) { m_hierConnected = pad; }

private:
    CBaseDesign* m_owner;
    CString m_name;
    std::map<const CLayer*, std::unique_ptr<CBoundaryShape>> m_shapes;
    CSymInstNet* m_symInstNet = nullptr;
    CPad* m_hierConnected = nullptr;

public:
    // The name of the block pin a block instance's pad stands for (the
    // argument is the host's kind of name; every kind gives the pin name).
    const CString& GetPinName(int /*kind*/ = 1) const { return m_pinName; }
    void SetPinName(const CString& name) { m_pinName = name; }
    // True for the pad of a block-port symbol instance (symbol type 1).
    bool IsBlockPort() const;

private:
    CString m_pinName;

public:
    // The differential pairs that start or end at the pad, in the order
    // they were told; null after the last.
    CDifferentialPair* FirstDifferentialPair(POSITION& pos) const;
    CDifferentialPair* NextDifferentialPair(POSITION& pos) const;
    void AddDifferentialPair(CDifferentialPair* pair);

private:
    std::vector<CDifferentialPair*> m_pairs;
};

// A bond pad of a symbol instance (a wire bond's landing).
class CBondPad : public CConnectPoint {};

// A mounting hole of a symbol instance or of a board: on a board it runs
// through a span of layers and may stand for a component's via.
class CMountingHole : public CConnectPoint {
public:
    CLayerSpan* GetSpan() const { return m_span; }
    void SetSpan(CLayerSpan* span) { m_span = span; }
    bool IsComponentVia() const { return m_componentVia; }
    void SetComponentVia(bool componentVia) { m_componentVia = componentVia; }

private:
    CLayerSpan* m_span = nullptr;
    bool m_componentVia = false;
};
