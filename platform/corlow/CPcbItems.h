#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CDesignSpacingRules.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CLinearDimension.h"
#include "platform/corlow/SymbolItems.h"
#include "platform/corlow/CLayerShape.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CPadStyle.h"
#include "platform/corlow/CShape.h"
#include "platform/mfc/CString.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

#include <memory>
#include <utility>
#include <vector>

// The board items of a PCB design: layers and their order, pad styles,
// pads, vias, nets with their tracks, coppers, drawing, outline pieces and
// areas. Every item is owned by the CPcbItems that made it; nets refer to
// their nodes, tracks and coppers without owning them.
//
// Threads: like the rest of the data model, used from one thread at a time.

class CPage;
class CTrackStyle;
class CBoardItems;
class CBoardStack;

// A via of a net: it runs through a span of layers.
class CVia : public CConnectPoint {
public:
    CLayerSpan* span = nullptr;
    int lock = 0;
    bool OnLayer(const CLayer*) const override { return true; }
    // Null for a via through every layer.
    CLayerSpan* GetLayerSpan() const { return span; }
};

// Where tracks of a net meet away from pads and vias.
class CJunction : public CConnectPoint {
public:
    bool OnLayer(const CLayer* l) const override { return !GetLayer() || GetLayer() == l; }
    // The schematic page the junction is on; null on a board.
    CPage* page = nullptr;
};

// A routed track of a net between two nodes.
class CTrack : public CDesignItem {
public:
    CConnectPoint* start = nullptr;
    CConnectPoint* end = nullptr;
    int width = 0;
    CLayer* layer = nullptr;
    CShape shape;

    // The net the track routes, the schematic page it is drawn on (null on a
    // board) and its style there, how far its right-angle corners are
    // chamfered (1: a full 45-degree cut, 0: none), whether its wide ends are
    // backed off from narrower copper and whether its ends are square rather
    // than round. Every segment of the shape has the width.
    CNet* net = nullptr;
    CPage* page = nullptr;
    const CTrackStyle* style = nullptr;
    CNet* GetNet() const override { return net; }
    double chamferFactor = 1.0;
    bool backedOff = false;
    bool squareEnds = false;

    // The style of each segment in shape order (CDifferentialPair.cpp): a
    // segment without one of its own has the track's style.
    const CTrackStyle* GetSegmentStyle(int index) const;
    void SetSegmentStyle(int index, const CTrackStyle* segmentStyle);
    void SetDefaultStyle(const CTrackStyle* trackStyle) { style = trackStyle; }
    // The differential pair whose trunk route holds the track; null for none.
    CDifferentialPair* GetDifferentialPair() const { return pair; }
    CDifferentialPair* pair = nullptr;
    // The track's length along its segments.
    double Length() const;

private:
    std::vector<const CTrackStyle*> m_segmentStyles;
};

// A bus terminal, a node of a net that keeps its own outline on every
// layer. On a schematic it is where a bus entry meets a bus: the net runs
// from its first point (on the bus) to its second (where the wire meets
// it), and it stands at the second point.
class CBusTerminal : public CConnectPoint {
public:
    CBus* bus = nullptr;
    CPoint first;
    CPoint second;
    CPage* page = nullptr;
};

// The tracks of the point's net that start or end at it, in net order.
std::vector<CTrack*> NodeTracks(const CConnectPoint& point);
// Where the point stands on the board: a pad of a placed symbol instance
// where the instance puts it, any other point at its own position.
CPoint NodeBoardPosition(const CConnectPoint& point);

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

    // A zone of a board: its layer and outline, whether it keeps copper out
    // instead of pouring it, how it joins pads of its net (the gap of the
    // thermal relief and its spoke width; 0 when not given), the clearance
    // it keeps from other copper, and the areas it was filled with.
    CLayer* layer = nullptr;
    bool keepout = false;
    long thermalGap = 0;
    long spokeWidth = 0;
    long clearance = 0;
    CBoundaryShape outline;
    std::vector<CBoundaryShape> filled;
};

// Exact likeness of two pad styles, exceptions included (names aside).
bool SamePadStyle(const CPadStyle& a, const CPadStyle& b);

// A net's members by kind, in the order added.
std::vector<CTrack*> NetTracks(const CNet& net);
std::vector<CCopper*> NetCoppers(const CNet& net);
// Whether the net has neither nodes nor tracks nor coppers.
bool IsEmptyNet(const CNet& net);

class CPcbItems {
public:
    CPcbItems();
    ~CPcbItems();
    CPcbItems(const CPcbItems&) = delete;
    CPcbItems& operator=(const CPcbItems&) = delete;

    // Layer classes and layers, in the order made.
    CLayerClass* FindLayerClass(const CString& name) const;
    // The first class of the type.
    CLayerClass* FindLayerClass(int type) const;
    CLayerClass* AddLayerClass(const CString& name, int type);
    // A layer of the class answers for the class's type; without one, for
    // its own type.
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

    // Pads (of no symbol instance), vias and junctions.
    template <typename Node, typename... Args>
    Node* AddNode(Args&&... args) {
        m_nodes.push_back(std::make_unique<Node>(std::forward<Args>(args)...));
        return static_cast<Node*>(m_nodes.back().get());
    }
    const std::vector<std::unique_ptr<CConnectPoint>>& Nodes() const { return m_nodes; }
    // The first node of the net at the point on the layer; null when none.
    static CConnectPoint* FindNode(const CNet* net, const CPoint& point, const CLayer* layer);
    void AddNodeToNet(CNet* net, CNode* node) { net->AddNode(node); }
    // A track of the net between two of its nodes.
    CTrack* AddTrack(CNet* net, CConnectPoint* a, CConnectPoint* b, int width);

    CMountingHole* AddMountingHole();
    const std::vector<std::unique_ptr<CMountingHole>>& MountingHoles() const { return m_holes; }

    std::vector<std::unique_ptr<CCopper>>& Coppers() { return m_coppers; }
    std::vector<std::unique_ptr<CDocShape>>& DocShapes() { return m_docShapes; }
    std::vector<std::unique_ptr<CBoardOutline>>& Boards() { return m_boards; }
    std::vector<std::unique_ptr<CDesignArea>>& Areas() { return m_areas; }
    std::vector<std::unique_ptr<CTemplate>>& Templates() { return m_templates; }
    // Puts the copper on the net (null: on none).
    static void SetCopperNet(CCopper* copper, CNet* net);
    // Removes a copper from its net and template and deletes it.
    void DeleteCopper(CCopper* copper);

    // Free texts of the board and its linear dimensions.
    std::vector<std::unique_ptr<CFreeText>>& Texts() { return m_texts; }
    std::vector<std::unique_ptr<CLinearDimension>>& Dimensions() { return m_dimensions; }

    // Materials and net names known to the design.
    std::vector<CString> materials;
    std::vector<CString> netNames;

    // Net classes by name (compared without regard to case), the spacing
    // rules and the differential pairs.
    CNetClass* AddNetClass(const CString& name);
    CNetClass* FindNetClass(const CString& name) const;
    const std::vector<std::unique_ptr<CNetClass>>& NetClasses() const { return m_netClasses; }
    CDesignSpacingRules& SpacingRules() { return m_spacingRules; }
    const CDesignSpacingRules& SpacingRules() const { return m_spacingRules; }
    CDifferentialPair* AddDifferentialPair(CNet* first, CNet* second);
    const std::vector<std::unique_ptr<CDifferentialPair>>& DifferentialPairs() const { return m_pairs; }
    const std::vector<std::unique_ptr<CTrack>>& Tracks() const { return m_tracks; }

private:
    std::vector<std::unique_ptr<CLayerClass>> m_classes;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    CLayer m_allLayers;
    std::vector<std::unique_ptr<CLayerSpan>> m_spans;
    CLayerSpan m_allSpan;
    std::vector<std::unique_ptr<CPadStyle>> m_padStyles;
    std::vector<std::unique_ptr<CNet>> m_nets;
    std::vector<std::unique_ptr<CTrack>> m_tracks;
    std::vector<std::unique_ptr<CConnectPoint>> m_nodes;
    std::vector<std::unique_ptr<CMountingHole>> m_holes;
    std::vector<std::unique_ptr<CCopper>> m_coppers;
    std::vector<std::unique_ptr<CDocShape>> m_docShapes;
    std::vector<std::unique_ptr<CBoardOutline>> m_boards;
    std::vector<std::unique_ptr<CDesignArea>> m_areas;
    std::vector<std::unique_ptr<CTemplate>> m_templates;
    std::vector<std::unique_ptr<CFreeText>> m_texts;
    std::vector<std::unique_ptr<CLinearDimension>> m_dimensions;
    std::vector<std::unique_ptr<CNetClass>> m_netClasses;
    CDesignSpacingRules m_spacingRules;
    std::vector<std::unique_ptr<CDifferentialPair>> m_pairs;

public:
    // Styles, free copper, areas, grouped drawing, bitmaps and settings of
    // the board (CBoardItems.h), made on first use.
    CBoardItems& Board();
    bool HasBoard() const { return m_board != nullptr; }

private:
    std::shared_ptr<CBoardItems> m_board;

public:
    // The layer stack and the board outlines of the board's 3D model
    // (CBoardStack.h), made on first use.
    CBoardStack& Stack();

private:
    std::shared_ptr<CBoardStack> m_stack;

public:
    // The design's own thermal rules (those of nets without a class of
    // their own).
    CThermalRules& ThermalRules() { return m_thermalRules; }
    const CThermalRules& ThermalRules() const { return m_thermalRules; }
    // Takes the class off every net that has it and deletes it.
    void DeleteNetClass(CNetClass* netClass);
    // Takes the nodes off their nets and off every track that ends at them,
    // and deletes them (nodes the design does not hold, such as pads of
    // symbol instances, are left alone).
    void DeleteNodes(const std::vector<CConnectPoint*>& nodes);
    // Takes the track off its net and deletes it.
    void DeleteTrack(CTrack* track);

private:
    CThermalRules m_thermalRules;

public:
    // Layer spans for vias (CLayerSpan.cpp): a composite span of the member
    // spans in stack order (owned here like the others); the span from the
    // top copper layer to the bottom one (the span of every layer when the
    // board has no such span); the span with the fewest layers that holds
    // both layers (the first on a tie; null when none).
    CLayerSpan* AddCompositeSpan(const CString& name, const std::vector<CLayerSpan*>& members);
    CLayerSpan* GetThroughHoleSpan();
    CLayerSpan* BestFitLayerSpan(const CLayer* first, const CLayer* second) const;
};
