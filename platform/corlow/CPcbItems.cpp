#include "platform/corlow/CPcbItems.h"

#include <algorithm>
#include <cmath>

bool CPadStyle::operator==(const CPadStyle& o) const {
    if (!SameShape(o) || exceptions.size() != o.exceptions.size()) return false;
    for (std::size_t i = 0; i < exceptions.size(); ++i) {
        const CPadException& a = exceptions[i];
        const CPadException& b = o.exceptions[i];
        if (a.layer != b.layer || a.kind != b.kind || a.first != b.first || a.second != b.second) return false;
    }
    return true;
}

CShape CPadStyle::Outline() const {
    // first is the smaller size; the outline spans second along x.
    const int hx = second / 2;
    const int hy = first / 2;
    if (kind == 1) return CShape::Circle(CPoint(0, 0), hy);
    CShape shape;
    if (kind == 6) {
        const int r = hy;
        shape.Start(CPoint(-hx + r, -hy));
        shape.LineTo(CPoint(hx - r, -hy));
        shape.ArcTo(CPoint(hx - r, hy), CAngle::kHalfTurn);
        shape.LineTo(CPoint(-hx + r, hy));
        shape.ArcTo(CPoint(-hx + r, -hy), CAngle::kHalfTurn);
        shape.Close();
        return shape;
    }
    // A regular octagon's chamfer is its width over 2 + sqrt 2.
    const int c = kind == 9                  ? static_cast<int>(first / (2.0 + std::sqrt(2.0)))
                  : (kind == 4 || kind == 5) ? std::min(corner, hy)
                                             : 0;
    if (c == 0) return CShape(CBox(-hx, -hy, hx, hy));
    const int sweep = kind == 4 ? CAngle::kQuarterTurn : 0;
    auto corner = [&](const CPoint& p) {
        if (sweep) shape.ArcTo(p, sweep);
        else shape.LineTo(p);
    };
    shape.Start(CPoint(-hx + c, -hy));
    shape.LineTo(CPoint(hx - c, -hy));
    corner(CPoint(hx, -hy + c));
    shape.LineTo(CPoint(hx, hy - c));
    corner(CPoint(hx - c, hy));
    shape.LineTo(CPoint(-hx + c, hy));
    corner(CPoint(-hx, hy - c));
    shape.LineTo(CPoint(-hx, -hy + c));
    corner(CPoint(-hx + c, -hy));
    shape.Close();
    return shape;
}

CTrack* CNet::AddTrack(CNode* a, CNode* b, int width) {
    tracks.push_back(std::make_unique<CTrack>());
    CTrack* track = tracks.back().get();
    track->start = a;
    track->end = b;
    track->width = width;
    return track;
}

CPcbItems::CPcbItems() {
    m_allLayers.name = "All Layers";
    m_allLayers.allLayers = true;
    m_allLayers.side = 5;
    m_allSpan.name = "All Layers";
}

CLayerClass* CPcbItems::FindLayerClass(const CString& name) const {
    for (const auto& c : m_classes)
        if (c->name.CompareNoCase(name) == 0) return c.get();
    return nullptr;
}

CLayerClass* CPcbItems::FindLayerClass(int type) const {
    for (const auto& c : m_classes)
        if (c->type == type) return c.get();
    return nullptr;
}

CLayerClass* CPcbItems::AddLayerClass(const CString& name, int type) {
    m_classes.push_back(std::make_unique<CLayerClass>(CLayerClass{name, type}));
    return m_classes.back().get();
}

CLayer* CPcbItems::AddLayer(const CString& name, CLayerClass* layerClass, int type, int side) {
    m_layers.push_back(std::make_unique<CLayer>());
    CLayer* layer = m_layers.back().get();
    layer->name = name;
    layer->layerClass = layerClass;
    layer->type = type;
    layer->side = side;
    return layer;
}

CLayer* CPcbItems::FindLayer(const CString& name) const {
    for (const auto& l : m_layers)
        if (l->name.CompareNoCase(name) == 0) return l.get();
    return nullptr;
}

CLayer* CPcbItems::FindElectricalLayer(int side) const {
    CLayer* found = nullptr;
    for (const auto& l : m_layers) {
        if (l->GetType() != 2 || l->side != side) continue;
        // The outermost: the first on top, the last on the bottom by order.
        if (!found || (side == 0 ? l->order >= 0 && (found->order < 0 || l->order < found->order)
                                 : l->order > found->order))
            found = l.get();
    }
    return found;
}

std::vector<CLayer*> CPcbItems::OrderedLayers() const {
    std::vector<CLayer*> layers;
    for (const auto& l : m_layers) layers.push_back(l.get());
    std::stable_sort(layers.begin(), layers.end(), [](const CLayer* a, const CLayer* b) {
        if ((a->order < 0) != (b->order < 0)) return a->order >= 0;
        return a->order < b->order;
    });
    return layers;
}

void CPcbItems::SetDefaultLayerOrder() {
    // Top-side layers, then copper from top through inner to bottom, then
    // bottom-side layers, then the rest; each group keeps its making order.
    auto group = [](const CLayer* l) {
        const bool copper = l->GetType() == 2;
        if (!copper) return l->side == 0 ? 0 : l->side == 1 ? 4 : 5;
        return l->side == 0 ? 1 : l->side == 1 ? 3 : 2;
    };
    std::vector<CLayer*> layers;
    for (const auto& l : m_layers) layers.push_back(l.get());
    std::stable_sort(layers.begin(), layers.end(), [&](const CLayer* a, const CLayer* b) {
        if (group(a) != group(b)) return group(a) < group(b);
        if (a->order >= 0 && b->order >= 0) return a->order < b->order;
        return false;
    });
    int position = 4;
    for (CLayer* l : layers) l->order = position++;
}

CLayerSpan* CPcbItems::FindLayerSpan(const CLayer* start, const CLayer* end) const {
    for (const auto& s : m_spans)
        if (s->start == start && s->end == end) return s.get();
    return nullptr;
}

CLayerSpan* CPcbItems::AddLayerSpan(CLayer* start, CLayer* end, const CString& name) {
    m_spans.push_back(std::make_unique<CLayerSpan>(CLayerSpan{start, end, name}));
    return m_spans.back().get();
}

CPadStyle* CPcbItems::FindPadStyle(const CPadStyle& like) const {
    for (const auto& s : m_padStyles)
        if (*s == like) return s.get();
    return nullptr;
}

CPadStyle* CPcbItems::AddPadStyle(std::unique_ptr<CPadStyle> style) {
    m_padStyles.push_back(std::move(style));
    return m_padStyles.back().get();
}

CNet* CPcbItems::AddNet(const CString& name, bool userName) {
    m_nets.push_back(std::make_unique<CNet>());
    m_nets.back()->name = name;
    m_nets.back()->userName = userName;
    return m_nets.back().get();
}

void CPcbItems::DeleteNet(CNet* net) {
    for (CNode* n : net->nodes) n->net = nullptr;
    for (CCopper* c : net->coppers) c->net = nullptr;
    std::erase_if(m_nets, [net](const auto& n) { return n.get() == net; });
}

CNode* CPcbItems::FindNode(const CNet* net, const CPoint& point, const CLayer* layer) {
    if (!net) return nullptr;
    for (CNode* n : net->nodes)
        if (n->position == point && n->OnLayer(layer)) return n;
    return nullptr;
}

void CPcbItems::AddNodeToNet(CNet* net, CNode* node) {
    node->net = net;
    net->nodes.push_back(node);
}

CMountingHole* CPcbItems::AddMountingHole() {
    m_holes.push_back(std::make_unique<CMountingHole>());
    return m_holes.back().get();
}

void CPcbItems::DeleteCopper(CCopper* copper) {
    if (copper->net) std::erase(copper->net->coppers, copper);
    if (copper->owner) std::erase(copper->owner->coppers, copper);
    std::erase_if(m_coppers, [copper](const auto& c) { return c.get() == copper; });
}
