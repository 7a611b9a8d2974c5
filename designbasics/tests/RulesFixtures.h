/*
 * Puts together a small in-memory board that a test can extend one call at a time. The members
 * build on each other as they are initialised: the items belong to the design, the layer class
 * comes from the items, and the four layers need that class. Nets, nodes and tracks are then made
 * through the items, while the struct itself owns the styles. Nodes have to exist and be in place
 * before a track joins them.
 */
#pragma once

// A four-layer board built step by step for the routing-rule tests: nets,
// pads, vias, junctions, tracks along points, spans and rule check areas.

#include "platform/corlow/CArea.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CNetStyles.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ScmItems.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace rules_fixture {

struct RulesBoard {
    CPcbDesign design;
    // Refers into the design above, so it must be declared after it, and a board has to stay where
    // it was built.
    CPcbItems& items = design.PcbItems();
    CLayerClass* copper = items.AddLayerClass("Copper", CLayer::kElectricalType);
    // Top (key 1), two inner layers (key 2, where alternate styles hold)
    // and bottom (key 0), in that order.
    CLayer* top = AddCopper("Top", 0, 1, 0);
    CLayer* inner1 = AddCopper("Inner1", 2, 2, 1);
    CLayer* inner2 = AddCopper("Inner2", 2, 2, 2);
    CLayer* bottom = AddCopper("Bottom", 1, 0, 3);
    // The styles are held by pointer so that they stay at their address when the vector grows. The
    // raw pointers handed out below remain valid as long as the board does.
    std::vector<std::unique_ptr<CTrackStyle>> trackStyles;
    std::vector<std::unique_ptr<CPadStyle>> padStyles;

    // The order is the position in the stack from 0 for the top, and is separate from the key: the
    // bottom layer has key 0 but position 3.
    CLayer* AddCopper(const char* name, int side, int key, int order) {
        CLayer* layer = items.AddLayer(name, copper, CLayer::kElectricalType, side);
        layer->key = key;
        items.SetLayerInOrder(layer, order);
        return layer;
    }

    CNetStylesTable& Styles() { return design.NetStyles(); }
    CTrackStyle* TrackStyle(const char* name, int width) {
        trackStyles.push_back(std::make_unique<CTrackStyle>(name, width));
        return trackStyles.back().get();
    }
    CPadStyle* ViaStyle(const char* name) {
        padStyles.push_back(std::make_unique<CPadStyle>(CString(name)));
        return padStyles.back().get();
    }

    CNet* Net(const char* name, CNetClass* netClass = nullptr) {
        CNet* net = items.AddNet(name, true);
        net->SetNetClass(netClass);
        return net;
    }
    // Without a net the pad is placed on the board but joined to nothing; vias and junctions work
    // the same way.
    CPad* Pad(CNet* net, int x, int y, const char* name = "1") {
        CPad* pad = items.AddNode<CPad>(nullptr, CString(name));
        pad->SetPosition(CPoint(x, y));
        if (net) items.AddNodeToNet(net, pad);
        return pad;
    }
    CVia* Via(CNet* net, int x, int y, CLayerSpan* span = nullptr) {
        CVia* via = items.AddNode<CVia>();
        via->SetPosition(CPoint(x, y));
        via->span = span;
        if (net) items.AddNodeToNet(net, via);
        return via;
    }
    CJunction* Junction(CNet* net, int x, int y, CLayer* layer = nullptr) {
        CJunction* junction = items.AddNode<CJunction>();
        junction->SetPosition(CPoint(x, y));
        junction->SetLayer(layer);
        if (net) items.AddNodeToNet(net, junction);
        return junction;
    }
    // A track from a to b through the corners between, on the layer.
    CTrack* Track(CNet* net, CConnectPoint* a, CConnectPoint* b, CLayer* layer, int width = 10,
                  std::initializer_list<CPoint> corners = {}) {
        CTrack* track = items.AddTrack(net, a, b, width);
        track->layer = layer;
        // The path copies the positions of its ends at this moment, so moving a pad later does not
        // move the track. Pads at (0,0) and (100,50) with a corner at (100,0) give two segments.
        track->shape.Start(a->GetPosition());
        for (const CPoint& c : corners) track->shape.LineTo(c);
        track->shape.LineTo(b->GetPosition());
        track->shape.SetWidth(width);
        return track;
    }
    // The edges come in the order left, bottom, right, top, so 0, 0, 100, 50 is an area 100 wide
    // and 50 high.
    CArea* Area(const char* name, int l, int b, int r, int t, CLayer* layer = nullptr) {
        CArea* area = design.AddRuleCheckArea();
        area->SetName(name);
        area->Shape() = CBoundaryShape(CShape(CBox(l, b, r, t)));
        area->SetLayer(layer);
        return area;
    }
};

} // namespace rules_fixture
