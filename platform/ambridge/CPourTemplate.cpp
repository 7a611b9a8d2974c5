/*
 * Builds new copper for a template from its outline, then collects cut-outs from the board's
 * nodes, the pads of the other nets and the tracks. The old coppers are deleted only once the new
 * one is complete, after which it is handed to the board and tied to template and net. A refused
 * call returns before anything is changed.
 */
#include "platform/ambridge/CPourTemplate.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A track segment grown by half: a stadium round its chord.
CShape PourStadium(const CPoint& a, const CPoint& b, int half) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // A chord this short has no usable direction, and the division below needs a length above
    // zero.
    if (length < 1.0) return CShape::Circle(a, half);
    // The normal of the chord, half long. From (0,0) to (100,0) with half 10 it is (0,10), so the
    // outline runs (0,10), (0,-10), (100,-10), (100,10) and back.
    const int nx = static_cast<int>(std::lround(-dy / length * half));
    const int ny = static_cast<int>(std::lround(dx / length * half));
    CShape s;
    s.Start(CPoint(a.x + nx, a.y + ny));
    s.ArcTo(CPoint(a.x - nx, a.y - ny), CAngle::kHalfTurn);
    s.LineTo(CPoint(b.x - nx, b.y - ny));
    s.ArcTo(CPoint(b.x + nx, b.y + ny), CAngle::kHalfTurn);
    s.LineTo(CPoint(a.x + nx, a.y + ny));
    s.SetClosed(true);
    return s;
}

} // namespace

bool CPourTemplate::Pour(CTemplate* tmpl, int /*percent*/) {
    if (!tmpl || !tmpl->net || !tmpl->layer || m_mode != 1) return false;
    const long gap = tmpl->clearance > 0 ? tmpl->clearance : m_items.SpacingRules().GetWorstSpacing(kCopperItem);
    const CBox area = tmpl->outline.Box();
    auto copper = std::make_unique<CCopper>();
    // Assigns the shape part alone; the fields that CCopper adds are set one by one.
    static_cast<CShape&>(*copper) = tmpl->outline;
    copper->layer = tmpl->layer;
    copper->filled = true;
    auto cut = [&](const CShape& shape) {
        if (area.Covers(shape.Box()) != 0) copper->Cutouts().push_back(shape);
    };
    auto cutNode = [&](const CConnectPoint& node) {
        // A node without a net differs from the template's net too, so it is cut out as well.
        if (node.GetNet() == tmpl->net || !node.OnLayer(tmpl->layer)) return;
        const CPadStyle* style = node.GetStyle();
        // The circle takes the longer side: a 60 by 100 pad with gap 10 gets radius 60.
        const int half = style ? std::max(style->GetSize(), style->GetSecondDimension()) / 2 : 0;
        cut(CShape::Circle(NodeBoardPosition(node), half + static_cast<int>(gap)));
    };
    for (const auto& node : m_items.Nodes()) cutNode(*node);
    for (const auto& net : m_items.Nets()) {
        if (net.get() == tmpl->net) continue;
        for (CNode* node : net->Nodes())
            if (auto* pad = dynamic_cast<CPad*>(node); pad && pad->GetSymbolInstance()) cutNode(*pad);
    }
    for (const auto& track : m_items.Tracks()) {
        if (track->net == tmpl->net || track->layer != tmpl->layer) continue;
        const int half = track->width / 2 + static_cast<int>(gap);
        POSITION pos = nullptr;
        for (const CSegment* s = track->shape.FirstSegment(pos); s; s = track->shape.NextSegment(pos))
            cut(PourStadium(s->Start(), s->End(), half));
    }
    // Runs over a copy, so that DeleteCopper may change the template's list meanwhile.
    for (CCopper* old : std::vector<CCopper*>(tmpl->coppers)) m_items.DeleteCopper(old);
    // The board owns the copper from here on; made is a plain pointer to it.
    CCopper* made = m_items.Coppers().emplace_back(std::move(copper)).get();
    made->SetTemplate(tmpl);
    CPcbItems::SetCopperNet(made, tmpl->net);
    tmpl->coppers.push_back(made);
    return true;
}
