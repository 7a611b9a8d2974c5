// Track, Arc and Fill records: routed tracks, coppers, drawing and board
// outline pieces; after the passes the joining of open outlines and the
// keep-out areas.
#include "protelimport/pcbascii/CImportPcb.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ShapeTransform.h"
#include "protelimport/entry/CComponentInfo.h"
#include "platform/dovecrest/ShapeJoining.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {


// Gathers the fields of a line-work record in LineFields, builds a CShape from them and lets the
// net, the layer and m_libraryMode decide which item takes that shape. Outside library mode a line
// with a net becomes a CTrack between two nodes of that net; other free lines and the fills go
// through AddFreeShape, and component lines are first mapped into the footprint. A reader returns
// false only after Error, when a field cannot be read; a record with nowhere to go is dropped with
// true. Outlines arrive in separate pieces, so JoinOpenShapes has to run before MakeKeepoutAreas,
// which takes closed shapes only.
constexpr int kJoinTolerance = 2;
constexpr int kOuterKeepout = 17;
// MakeKeepoutAreas gives this type to each area it makes, then changes it to kOuterKeepout for the
// one, if any, whose box covers all the others.
constexpr int kKeepout = 52010;

// The outline of an arc about centre from start to end angle (anticlockwise);
// equal angles (0 and 360 among them) give the whole circle.
CShape ArcOutline(const CPoint& c, int r, CAngle a, CAngle b) {
    CShape shape;
    if (a == b) {
        // With equal ends, an arc's centre cannot be told from its end points and sweep, so the
        // circle is made of two half turns: radius 10 about (0,0) runs (-10,0), (10,0), (-10,0).
        shape.Start(CPoint(c.x - r, c.y));
        shape.ArcTo(CPoint(c.x + r, c.y), CAngle::kHalfTurn);
        shape.ArcTo(CPoint(c.x - r, c.y), CAngle::kHalfTurn);
        shape.SetClosed(true);
        return shape;
    }
    const CPoint s = PointRotate(CPoint(c.x + r, c.y), c, a);
    const CPoint e = PointRotate(CPoint(c.x + r, c.y), c, b);
    shape.Start(s);
    // The difference may be negative and is taken in long long to leave room: from 270 to 90
    // degrees it is -180 degrees, which Normalized then brings into range.
    shape.ArcTo(e, CAngle::Normalized(static_cast<long long>(b) - a));
    return shape;
}

// Joins the open outlines of one kind of item until a round joins nothing,
// then tidies them all.
template <typename T>
T* Ptr(const std::unique_ptr<T>& p) {
    return p.get();
}
// The unique_ptr overload serves the owning lists, this one the vector of plain pointers that
// JoinFootprintShapes collects; with both, JoinKind needs only one body.
template <typename T>
T* Ptr(T* p) {
    return p;
}

// The caller's remove must take the item out of the list as well as free it, since the loops go by
// index and size. Further rounds are needed because a join can bring new ends within reach: if B
// touches only C and C touches A, the first scan passes B, joins A with C, and B fits in the next
// round. Each join uses up one item, so the rounds come to an end.
template <typename List, typename Remove>
void JoinKind(List& items, Remove remove) {
    using Item = std::remove_pointer_t<decltype(Ptr(items.front()))>;
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            Item* s = Ptr(items[i]);
            if (s->IsClosed()) continue;
            std::vector<Item*> consumed;
            bool restart = false;
            for (std::size_t j = i + 1; j < items.size() && !restart; ++j) {
                Item* t = Ptr(items[j]);
                // Consumed items stay in the list until this scan is over and must be passed over
                // here.
                if (std::find(consumed.begin(), consumed.end(), t) != consumed.end()) continue;
                CShape* survivor = nullptr;
                if (!TryAndJoinShapes(*s, *t, survivor, kJoinTolerance)) continue;
                joined = true;
                if (survivor == s) {
                    consumed.push_back(t);
                    if (s->IsClosed()) break;
                } else {
                    // The other item now holds the joined outline, so s is finished and the scan
                    // cannot go on with it.
                    consumed.push_back(s);
                    restart = true;
                }
            }
            // Removal waits for the end of the inner loop; erasing earlier would shift the items
            // under j and free objects that s or t still point to.
            for (Item* c : consumed) remove(c);
            // The ++i of the loop wraps this largest value to 0, so the scan begins again at the
            // first item.
            if (restart) i = static_cast<std::size_t>(-1);
        }
    }
    for (auto& item : items) item->Tidy(true, false, true);
}

} // namespace

// A component, net, polygon or width of -1 means that the record does not give it. For the width
// this keeps a missing key apart from an explicit 0, so each reader can apply its own default.
struct CImportPcb::LineFields {
    int component = -1;
    int net = -1;
    int polygon = -1;
    CString layerName;
    bool hasLayer = false;
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = -1;
    bool polygonOutline = false;
    CPoint centre;
    int radius = 0;
    CAngle start;
    CAngle end;
};

// Keys may come in any order. For a fill, COMPONENT, POLYGON and POLYGONOUTLINE fall through to
// the last branch and keep their defaults. A length, flag or angle that cannot be read ends the
// loop with false, while a failed layer name merely leaves hasLayer false.
bool CImportPcb::ReadLineFields(LineFields& f, bool arc, bool fill) {
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("COMPONENT") && !fill) f.component = ReadInt();
        else if (is("NET")) f.net = ReadInt();
        else if (is("POLYGON") && !fill) f.polygon = ReadInt();
        else if (is("LAYER")) f.hasLayer = ReadLayerName(f.layerName);
        else if (is("WIDTH")) ok = ReadLength(f.width);
        else if (is("POLYGONOUTLINE") && !fill) ok = ReadBool(f.polygonOutline);
        else if (!arc && is("X1")) ok = ReadLength(f.x1);
        else if (!arc && is("Y1")) ok = ReadLength(f.y1);
        else if (!arc && is("X2")) ok = ReadLength(f.x2);
        else if (!arc && is("Y2")) ok = ReadLength(f.y2);
        else if (arc && is("LOCATION.X")) ok = ReadLength(f.centre.x);
        else if (arc && is("LOCATION.Y")) ok = ReadLength(f.centre.y);
        else if (arc && is("RADIUS")) ok = ReadLength(f.radius);
        else if (arc && is("STARTANGLE")) ok = ReadRotation(f.start);
        else if (arc && is("ENDANGLE")) ok = ReadRotation(f.end);
        else Value();
    }
    return ok;
}

bool CImportPcb::ReadTrack(Pass /*pass*/, bool arc) {
    LineFields f;
    if (!ReadLineFields(f, arc, false)) {
        Error(arc ? 21608 : 21609);
        return false;
    }
    if (f.width < 0) f.width = arc ? 0 : static_cast<int>(PcbFields::kUnitsPerMil);
    CLayer* layer = f.hasLayer ? LookupLayer(f.layerName.str(), false) : nullptr;
    const CShape outline = arc ? ArcOutline(f.centre, f.radius, f.start, f.end)
                               : [&] {
                                     CShape s;
                                     s.Start(CPoint(f.x1, f.y1));
                                     s.LineTo(CPoint(f.x2, f.y2));
                                     return s;
                                 }();
    // A line without a NET key goes to m_noNet only on a single electrical layer of a design,
    // outside a polygon and with m_noNetTracksAsCopper off. Otherwise net stays null and the line
    // becomes a free shape, as it does when NetOf yields nothing.
    CNet* net = nullptr;
    if (f.net != -1) {
        net = NetOf(f.net);
    } else if (!m_libraryMode && f.polygon == -1 && layer && !layer->allLayers && layer->IsElectrical() &&
               !m_noNetTracksAsCopper) {
        net = m_noNet;
    }
    if (!net || m_libraryMode) {
        AddFreeShape(f, outline, false);
        return true;
    }
    CPcbItems& items = Items();
    // Shared nodes are what connects the routing: a track from (0,0) to (100,0) leaves a junction
    // at (100,0), and the next track from there on the same net and layer picks it up instead of
    // adding a second one.
    auto nodeAt = [&](const CPoint& p) -> CConnectPoint* {
        if (CConnectPoint* n = FindNode(net, p, layer)) return n;
        CJunction* j = items.AddNode<CJunction>();
        j->SetPosition(p);
        j->SetLayer(layer);
        AddToNet(net, j);
        return j;
    };
    const CPoint a = outline.StartPoint();
    const CPoint b = outline.GetSegment(outline.LastPosn()).End();
    CConnectPoint* n1 = nodeAt(a);
    CConnectPoint* n2 = nodeAt(b);
    // Both ends came out as one node, as with a line of no length, so there is no pair of nodes
    // for a track to run between.
    if (n1 == n2) return true;
    CTrack* track = items.AddTrack(net, n1, n2, f.width);
    track->layer = layer;
    track->shape = outline;
    track->shape.SetWidth(f.width);
    track->style = FindTrackStyle(f.width);
    m_ImportFlags[0] |= 1;
    return true;
}

bool CImportPcb::ReadFill() {
    LineFields f;
    if (!ReadLineFields(f, false, true)) {
        Error(21609);
        return false;
    }
    if (f.width < 0) f.width = 0;
    // X1,Y1 and X2,Y2 are opposite corners: (0,0) and (100,50) give (0,0), (100,0), (100,50),
    // (0,50) and back to (0,0).
    CShape outline;
    outline.Start(CPoint(f.x1, f.y1));
    outline.LineTo(CPoint(f.x2, f.y1));
    outline.LineTo(CPoint(f.x2, f.y2));
    outline.LineTo(CPoint(f.x1, f.y2));
    outline.LineTo(CPoint(f.x1, f.y1));
    outline.SetClosed(true);
    AddFreeShape(f, outline, true);
    return true;
}

// In a library the shape goes to the current footprint, as copper on a single electrical layer and
// as a CDocShape otherwise. In a design a single electrical layer gives copper, another single
// layer a CDocShape, and no layer or an all-layers one a board outline.
void CImportPcb::AddFreeShape(const LineFields& f, const CShape& outline, bool fill) {
    CPcbItems& items = Items();
    CLayer* layer = f.hasLayer ? LookupLayer(f.layerName.str(), false) : nullptr;
    CLayerShape* shape = nullptr;
    if (m_libraryMode) {
        // Line work of a library belongs to the footprint being read.
        if (!m_currentFootprint) return;
        if (layer && !layer->allLayers && layer->IsElectrical()) {
            shape = m_currentFootprint->AddCopper();
        } else {
            shape = m_currentFootprint->DocShapes().emplace_back(std::make_unique<CDocShape>()).get();
            if (layer && layer->allLayers) layer = nullptr;
        }
        static_cast<CShape&>(*shape) = outline;
        shape->SetWidth(f.width);
        shape->layer = layer;
        shape->filled = fill;
        return;
    }
    if (layer && !layer->allLayers && layer->IsElectrical()) {
        // A pour's outline comes with its Polygon record.
        if (f.polygon != -1 && f.polygonOutline) return;
        auto copper = std::make_unique<CCopper>();
        const auto tmpl = m_templates.find(f.polygon);
        // Copper of a known polygon takes the net of its template, whatever NET the record gives.
        // The record's own net counts only for fills without such a template; lines with a net do
        // not get here in a design, as ReadTrack makes tracks of them.
        if (f.polygon != -1 && tmpl != m_templates.end()) {
            copper->SetTemplate(tmpl->second);
            // The template keeps a plain pointer, which stays valid below because moving the
            // unique_ptr into Coppers() does not move the copper itself.
            tmpl->second->coppers.push_back(copper.get());
            if (tmpl->second->net) CPcbItems::SetCopperNet(copper.get(), tmpl->second->net);
        } else if (fill && f.net != -1) {
            if (CNet* net = NetOf(f.net)) CPcbItems::SetCopperNet(copper.get(), net);
        }
        shape = copper.get();
        items.Coppers().push_back(std::move(copper));
    } else if (layer && !layer->allLayers) {
        items.DocShapes().push_back(std::make_unique<CDocShape>());
        shape = items.DocShapes().back().get();
    } else if (m_libraryMode) {
        items.DocShapes().push_back(std::make_unique<CDocShape>());
        shape = items.DocShapes().back().get();
        layer = nullptr;
    } else {
        items.Boards().push_back(std::make_unique<CBoardOutline>());
        shape = items.Boards().back().get();
        layer = nullptr;
    }
    static_cast<CShape&>(*shape) = outline;
    shape->SetWidth(f.width);
    shape->layer = layer;
    shape->filled = fill;
}

void CImportPcb::JoinFootprintShapes(CSymbol* footprint) {
    // Builds the remover for one owning list; erasing the unique_ptr destroys the item, so its
    // pointer must not be used afterwards.
    auto drop = [](auto& list) {
        return [&list](auto* item) { std::erase_if(list, [item](const auto& p) { return p.get() == item; }); };
    };
    JoinKind(footprint->DocShapes(), drop(footprint->DocShapes()));
    std::vector<CCopper*> coppers;
    POSITION pos = nullptr;
    for (CCopper* c = footprint->FirstCopper(pos); c; c = footprint->NextCopper(pos)) coppers.push_back(c);
    // Both steps are needed: without the erase JoinKind would meet the deleted copper again, and
    // without DeleteCopper the joined piece would stay in the footprint.
    JoinKind(coppers, [&](CCopper* c) {
        std::erase(coppers, c);
        footprint->DeleteCopper(c);
    });
    JoinKind(footprint->Areas(), drop(footprint->Areas()));
}

// Component line work goes into the component's footprint, in footprint
// coordinates; a line already drawn there (either way round) is not made
// again.
bool CImportPcb::ReadComponentTrack(bool arc) {
    LineFields f;
    if (!ReadLineFields(f, arc, false)) {
        Error(arc ? 21608 : 21609);
        return false;
    }
    if (f.width < 0) f.width = 0;
    const CComponentInfo* record = RecordOf(f.component);
    if (!record) return true;
    CSymbol* footprint = FootprintOf(f.component);
    CShape outline;
    if (arc) {
        outline = ArcOutline(f.centre, f.radius, f.start, f.end);
    } else {
        outline.Start(CPoint(f.x1, f.y1));
        outline.LineTo(CPoint(f.x2, f.y2));
    }
    // Mirroring turns arcs round: the whole outline goes through the
    // footprint's map, so bottom-side arcs keep their shape.
    TransformShape(outline, [&](const CPoint& p) { return ToFootprint(*record, p); }, record->IsBottom());
    const bool keepout = f.hasLayer && EqualNoCase(f.layerName.str(), "KEEPOUT");
    CLayer* layer = nullptr;
    // Keep-out lines start from the top layer, not from the layer that the name KEEPOUT maps to,
    // and then go through the footprint's layer map like the others.
    if (keepout) layer = m_topLayer;
    else if (f.hasLayer) layer = LookupLayer(f.layerName.str(), false);
    layer = ToFootprint(*record, layer);
    if (!layer) return true;
    const CSegment& first = outline.GetSegment(outline.FirstPosn());
    for (const auto& d : footprint->DocShapes()) {
        if (d->layer != layer || d->IsEmpty()) continue;
        const CSegment& other = d->GetSegment(d->FirstPosn());
        // Comparing the sweep keeps an arc apart from a straight line with the same ends; a line
        // from (100,0) to (0,0) matches one from (0,0) to (100,0).
        if (other.Sweep() == first.Sweep() &&
            ((other.Start() == first.Start() && other.End() == first.End()) ||
             (other.Start() == first.End() && other.End() == first.Start())))
            return true;
    }
    CLayerShape* shape = nullptr;
    if (keepout) {
        CDesignArea* area = footprint->Areas().emplace_back(std::make_unique<CDesignArea>()).get();
        area->type |= 0x8000;
        shape = area;
    } else if (layer->IsElectrical()) {
        shape = footprint->AddCopper();
    } else {
        shape = footprint->DocShapes().emplace_back(std::make_unique<CDocShape>()).get();
    }
    static_cast<CShape&>(*shape) = outline;
    shape->SetWidth(f.width);
    shape->layer = layer;
    return true;
}

void CImportPcb::JoinOpenShapes() {
    CPcbItems& items = Items();
    auto drop = [](auto& list) {
        return [&list](auto* item) { std::erase_if(list, [item](const auto& p) { return p.get() == item; }); };
    };
    JoinKind(items.DocShapes(), drop(items.DocShapes()));
    JoinKind(items.Boards(), drop(items.Boards()));
    JoinKind(items.Areas(), drop(items.Areas()));
    // In a design coppers are left unjoined; AddFreeShape hands plain pointers to some of them to
    // the polygon templates, which any deletion there would have to reckon with.
    if (m_libraryMode) JoinKind(items.Coppers(), [&items](CCopper* c) { items.DeleteCopper(c); });
}

void CImportPcb::MakeKeepoutAreas() {
    const auto it = m_layerMap.find("KEEPOUT");
    if (it == m_layerMap.end() || !it->second) return;
    const CLayer* keepout = it->second;
    CPcbItems& items = Items();
    std::vector<CDesignArea*> made;
    auto& shapes = items.DocShapes();
    for (auto s = shapes.begin(); s != shapes.end();) {
        if ((*s)->layer != keepout || !(*s)->IsClosed()) {
            ++s;
            continue;
        }
        // The geometry is copied before the erase below, which destroys the source shape; open
        // shapes on the layer stay in DocShapes.
        auto area = std::make_unique<CDesignArea>();
        static_cast<CShape&>(*area) = static_cast<const CShape&>(**s);
        area->type = kKeepout;
        area->layer = items.GetAllLayers();
        made.push_back(area.get());
        items.Areas().push_back(std::move(area));
        s = shapes.erase(s);
    }
    for (CDesignArea* a : made) {
        const CBox box = a->Box();
        // A lone area passes, as it is compared with nothing else. With boxes from 0 to 100 and
        // from 20 to 40, the first becomes the outer one; if no box covers all the others, every
        // area keeps kKeepout. The loop stops at the first match, so at most one area is changed.
        const bool coversAll = std::all_of(made.begin(), made.end(),
                                           [&](const CDesignArea* o) { return o == a || box.Covers(o->Box()) == 2; });
        if (coversAll) {
            a->type = kOuterKeepout;
            break;
        }
    }
}
