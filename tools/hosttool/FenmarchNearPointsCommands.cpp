// hosttool fenmarch near-points and drc-areas: a board in the JSON host form
// read into the data model and measured by the library's item distances
// and DRC area pieces.
//
// near-points prints {"pairs": [{"a", "b", "layer", "distance", "points"}]}
// for every pair of items of different nets on a copper layer whose boxes
// come within D (default 0); drc-areas takes every zone outline as a rule
// check area of its layer and prints the pieces of each track and pad
// outline: {"items": [{"id", "layer", "state", "pieces": [{"start", "end",
// "at_crossing", "valid", "areas"}]}]}.

#include "tools/hosttool/FenmarchNearPointsCommands.h"

#include "designbasics/clearance/CDrcAreas.h"
#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchClearanceCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CArea.h"
#include "platform/corlow/CCommonShape.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CHostJsonDocument.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/gorsedge/CTiledPlane.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;

struct MeasureExports {
    // The mangled names in Resolve encode the parameter types but not the return types, so a wrong
    // return type here would still resolve. Keep both in step with the library.
    long (*nearPoints)(CDesignItem*, CDesignItem*, CLayer*&, CPoint*, POSITION*, int, int, bool, bool) = nullptr;
    CBoundaryShape* (*track)(long, const CPoint&, const CPoint&, const CAngle&, bool) = nullptr;
    // Shapes made by connectPoint are handed back through freeConnectPoint, whereas those made by
    // track are owned by a unique_ptr and deleted.
    CBoundaryShape* (*connectPoint)(CConnectPoint*, CLayer*) = nullptr;
    void (*freeConnectPoint)(CBoundaryShape*) = nullptr;
    int (*setupAreas)(CDesign*, const CBoundaryShape*, CLayer*, const CBox*, CSegAreaIntersectList*&) = nullptr;
    bool (*firstPiece)(const CBoundaryShape*, const CSegAreaIntersectList*, tag_SUBSEG_CONTROL&, tag_SEG_INFO&) = nullptr;
    bool (*nextPiece)(tag_SUBSEG_CONTROL&, tag_SEG_INFO&) = nullptr;
    void (*applyCutoutMap)(CCommonShape*, int&) = nullptr;

    // All or nothing: with one export missing the result is false, so users of a resolved table
    // need no checks of their own.
    bool Resolve(const HostLibrary& library) {
        nearPoints = library.Export<decltype(nearPoints)>(
            "_ZN13CItemDistance10NearPointsEP11CDesignItemS1_RP6CLayerP6CPointPP11PositionTagiibb");
        track = library.Export<decltype(track)>("_Z11CreateShapelRK6CPointS1_RK6CAngleb");
        connectPoint = library.Export<decltype(connectPoint)>("_Z20CreateConnectPtShapeP13CConnectPointP6CLayer");
        freeConnectPoint = library.Export<decltype(freeConnectPoint)>("_Z18FreeConnectPtShapeP14CBoundaryShape");
        setupAreas = library.Export<decltype(setupAreas)>(
            "_ZN9CDrcAreas30SetupShapeDrcAreaIntersectionsEP7CDesignPK14CBoundaryShapeP6CLayerPK4CBoxRP17"
            "CTypedItemPtrListIP22tag_SEG_AREA_INTERSECTE");
        firstPiece = library.Export<decltype(firstPiece)>(
            "_ZN9CDrcAreas15FirstSubSegmentEPK14CBoundaryShapePK17CTypedItemPtrListIP22tag_SEG_AREA_INTERSECTER18"
            "tag_SUBSEG_CONTROLR12tag_SEG_INFO");
        nextPiece = library.Export<decltype(nextPiece)>(
            "_ZN9CDrcAreas14NextSubSegmentER18tag_SUBSEG_CONTROLR12tag_SEG_INFO");
        applyCutoutMap =
            library.Export<decltype(applyCutoutMap)>("_ZN13CItemDistance20ApplyCopperCutoutMapEP12CCommonShapeRi");
        return nearPoints && track && connectPoint && freeConnectPoint && setupAreas && firstPiece && nextPiece &&
               applyCutoutMap;
    }
};

using MeasuredBoard = FenmarchBoard<MeasureExports>;

// One item of a layer: what is measured, its id and its box.
struct LayerItem {
    // Not owned. Pads and vias belong to the board, track segments and fills to the LayerItems
    // that listed them.
    CDesignItem* item;
    std::string id;
    CNet* net;
    // Used only to find candidate pairs; the distance itself is measured on item.
    CBox box;
};

Json PointJson(const CPoint& p) {
    return Json::array({p.x, p.y});
}

std::string LayerName(const CLayer* layer) {
    return layer ? std::string(static_cast<const char*>(layer->GetName())) : std::string();
}

// The items of the board on the layer, pads and vias with the outline the
// library gives them there.
struct LayerItems {
    // The entries point into segments and fills, whose objects are allocated singly so that their
    // addresses hold while the vectors grow. Keep this struct alive as long as the items are in
    // use.
    std::vector<LayerItem> items;
    std::vector<std::unique_ptr<CTrackSegment>> segments;
    std::vector<std::unique_ptr<CCommonShape>> fills;

    // Fills with many cut-outs get a cut-out map in the slot.
    void Collect(MeasuredBoard& board, CLayer* layer, int& mapSlot) {
        const MeasureExports& x = board.exports;
        CPcbItems& pcb = board.design.PcbItems();
        int padIndex = 0, viaIndex = 0;
        for (const auto& node : pcb.Nodes()) {
            auto* pad = dynamic_cast<CPad*>(node.get());
            auto* via = dynamic_cast<CVia*>(node.get());
            if (!pad && !via) continue;
            // The counter moves on before a pad or via can be skipped below, so an id means the
            // same node on every layer.
            const std::string id = pad ? "pad:" + std::to_string(padIndex++) : "via:" + std::to_string(viaIndex++);
            CConnectPoint* point = pad ? static_cast<CConnectPoint*>(pad) : via;
            if (!point->GetStyle()) continue;
            // The outline depends on the layer, and a null one means there is nothing to measure
            // on it, so the node is left out.
            CBoundaryShape* shown = x.connectPoint(point, layer);
            if (!shown) continue;
            // The outline serves only to get the box, which is copied into the entry before the
            // outline is freed. What gets measured later is the connect point itself.
            items.push_back({point, id, point->GetNet(), shown->Box()});
            x.freeConnectPoint(shown);
        }
        const auto& tracks = pcb.Tracks();
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            CTrack* track = tracks[t].get();
            if (track->layer != layer) continue;
            int index = 0;
            for (POSITION p = track->shape.FirstPosn(); p; p = track->shape.NextPosn(p, false), ++index) {
                segments.push_back(std::make_unique<CTrackSegment>(track, p));
                CBox box = segments.back()->GetSegment().Box();
                // The segment's box covers the centre line only, so half the width is added on
                // each side: a width of 300 grows it by 150.
                const int half = static_cast<int>(track->width / 2);
                box.Inflate(half, half, half, half);
                items.push_back({segments.back().get(), "track:" + std::to_string(t) + "/" + std::to_string(index),
                                 track->net, box});
            }
        }
        const auto& zones = pcb.Templates();
        for (std::size_t z = 0; z < zones.size(); ++z) {
            CTemplate* zone = zones[z].get();
            // Keepouts are left out, as are zones of other layers. A zone that stays contributes
            // one item for each of its filled pieces, and none if it has no fill.
            if (zone->layer != layer || zone->keepout) continue;
            for (std::size_t f = 0; f < zone->filled.size(); ++f) {
                // Works on a separate shape, so setting net and layer here leaves the zone's own
                // fill unchanged.
                fills.push_back(std::make_unique<CCommonShape>(zone->filled[f]));
                fills.back()->SetNet(zone->net);
                fills.back()->SetLayer(layer);
                // The slot is passed by reference and shared by all fills; RunNearPoints later
                // hands the same slot to the distance call, so collecting has to come before
                // measuring.
                x.applyCutoutMap(fills.back().get(), mapSlot);
                items.push_back({fills.back().get(), "zone:" + std::to_string(z) + "/" + std::to_string(f), zone->net,
                                 fills.back()->Box()});
            }
        }
    }
};

} // namespace

int RunNearPoints(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.empty()) return Usage(FenmarchGroup(), streams);
    std::string only;
    long within = 0;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An option that needs a value but stands last matches neither branch below and ends in
        // the usage text, as does a negative --within.
        const bool last = i + 1 >= args.size();
        if (args[i] == "--layer" && !last) only = args[++i];
        else if (args[i] == "--within" && !last && ParseLong(args[i + 1], within) && within >= 0) ++i;
        else return Usage(FenmarchGroup(), streams);
    }
    MeasuredBoard board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    const std::vector<CLayer*> layers = board.CopperLayers(only);
    // Only a layer asked for by name has to exist. Without --layer, a board with no copper layers
    // just gives an empty list.
    if (!only.empty() && layers.empty()) {
        streams.err << "hosttool fenmarch: " << args[0] << ": no copper layer " << only << '\n';
        return kBadInput;
    }
    Json pairs = Json::array();
    const int reach = static_cast<int>(within);
    // One slot lives across all layers and is released once after the loop, when no more distances
    // are measured.
    int mapSlot = -1;
    for (CLayer* layer : layers) {
        LayerItems collected;
        collected.Collect(board, layer, mapSlot);
        const std::vector<LayerItem>& items = collected.items;
        // Candidate pairs by their boxes.
        CTiledPlane plane;
        // The plane stores the addresses of the entries, so items must not grow or be reordered
        // from here on. The const_cast only satisfies the void pointer parameter.
        for (const LayerItem& item : items) plane.AddItem(item.box, const_cast<LayerItem*>(&item));
        std::vector<void*> near;
        for (std::size_t i = 0; i < items.size(); ++i) {
            CBox box = items[i].box;
            // Growing one box of the pair by the full reach is enough. With a reach of 5, spans 0
            // to 10 and 14 to 20 meet once the first becomes -5 to 15.
            box.Inflate(reach, reach, reach, reach);
            plane.FindItems(box, near);
            for (void* found : near) {
                const auto* other = static_cast<const LayerItem*>(found);
                // The entry's index is recovered from its address, which works because the plane
                // holds pointers into this same vector.
                const std::size_t j = static_cast<std::size_t>(other - items.data());
                // Drops the item itself and the second sighting of a pair: items 2 and 5 are
                // measured at i = 2 and skipped at i = 5. Two items without a net compare equal
                // here, so they are skipped too.
                if (j <= i || other->net == items[i].net) continue;
                // Passed by reference, so the library may change it; the printed layer name is
                // taken from it afterwards and not from the loop's layer.
                CLayer* at = layer;
                CPoint points[2];
                POSITION positions[2] = {nullptr, nullptr};
                const long d = board.exports.nearPoints(items[i].item, other->item, at, points, positions, -1,
                                                        mapSlot, true, true);
                // A negative result counts as no distance. The upper limit is tested again because
                // boxes are only a coarse filter: gaps of 80 in both x and y pass a reach of 100,
                // yet the corners lie about 113 apart.
                if (d < 0 || d > within) continue;
                pairs.push_back(Json{{"a", items[i].id},
                                     {"b", other->id},
                                     {"layer", LayerName(at)},
                                     {"distance", d},
                                     {"points", Json::array({PointJson(points[0]), PointJson(points[1])})}});
            }
        }
    }
    CWorkspace::Free(mapSlot);
    Json result = Json::object();
    result["pairs"] = std::move(pairs);
    streams.out << result.dump() << '\n';
    return kDone;
}

namespace {

// Every zone outline of the board as a rule check area of its layer, with
// the zone's id.
std::map<const CDesignItem*, std::string> AddZoneAreas(CDesign& design) {
    // Keyed by the address of each area added, so that a piece can be traced back to its zone. The
    // areas are added to the design itself, and a second call on the same board would add them
    // again.
    std::map<const CDesignItem*, std::string> names;
    const auto& zones = design.PcbItems().Templates();
    for (std::size_t z = 0; z < zones.size(); ++z) {
        CArea* area = design.AddRuleCheckArea();
        // Keepouts are not filtered out here, unlike in the near-points collection.
        area->Shape() = zones[z]->outline;
        area->SetLayer(zones[z]->layer);
        names[area] = "zone:" + std::to_string(z);
    }
    return names;
}

Json Pieces(const MeasureExports& x, CDesign& design, const CBoundaryShape& outline, CLayer* layer,
            const std::map<const CDesignItem*, std::string>& names, int& state) {
    CSegAreaIntersectList* list = nullptr;
    state = x.setupAreas(&design, &outline, layer, nullptr, list);
    // Takes over the list right after the call, so it is freed on every way out. The raw pointer
    // stays usable below while owned lives.
    std::unique_ptr<CSegAreaIntersectList> owned(list);
    Json pieces = Json::array();
    tag_SUBSEG_CONTROL control;
    tag_SEG_INFO info;
    // control carries the position from one call to the next, so the same object has to be passed
    // throughout, and info is read before the next step.
    for (bool going = x.firstPiece(&outline, list, control, info); going; going = x.nextPiece(control, info)) {
        Json areas = Json::array();
        // A piece without a current entry gets an empty list of areas. names.at throws for an area
        // it doesn't know, so every area met here must have come from AddZoneAreas.
        if (control.current)
            for (const CDesignItem* a : control.current->areas) areas.push_back(names.at(a));
        pieces.push_back(Json{{"start", PointJson(info.start)},
                              {"end", PointJson(info.end)},
                              {"at_crossing", info.atCrossing != 0},
                              {"valid", info.valid != 0},
                              {"areas", std::move(areas)}});
    }
    return pieces;
}

} // namespace

int RunDrcAreas(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.size() != 1) return Usage(FenmarchGroup(), streams);
    MeasuredBoard board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    const MeasureExports& x = board.exports;
    // Has to come before the first outline is handled, since the intersections are worked out
    // against the areas the design holds at that moment.
    const auto names = AddZoneAreas(board.design);
    Json items = Json::array();
    auto add = [&](const std::string& id, CLayer* layer, const CBoundaryShape& outline) {
        int state = 0;
        // A statement of its own, because Pieces also fills in state, which the entry built next
        // reads.
        Json pieces = Pieces(x, board.design, outline, layer, names, state);
        items.push_back(Json{{"id", id}, {"layer", LayerName(layer)}, {"state", state}, {"pieces", std::move(pieces)}});
    };
    const auto& tracks = board.design.PcbItems().Tracks();
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const CTrack& track = *tracks[t];
        int index = 0;
        for (POSITION p = track.shape.FirstPosn(); p; p = track.shape.NextPosn(p, false), ++index) {
            const CSegment& s = track.shape.GetSegment(p);
            // The sweep is split into a size and a direction: a negative one is passed as its
            // absolute value with false. A straight segment with sweep 0 passes true.
            std::unique_ptr<CBoundaryShape> band(
                x.track(track.width, s.Start(), s.End(), CAngle(std::abs(s.Sweep())), s.Sweep() >= 0));
            // A segment without a band is left out, but index still counts it, so the ids keep
            // matching the track's segments.
            if (band) add("track:" + std::to_string(t) + "/" + std::to_string(index), track.layer, *band);
        }
    }
    int padIndex = 0;
    for (const auto& node : board.design.PcbItems().Nodes()) {
        auto* pad = dynamic_cast<CPad*>(node.get());
        if (!pad) continue;
        // Taken before the style check, which gives a pad the same number as in near-points, where
        // pads without a style are counted as well.
        const int index = padIndex++;
        if (!pad->GetStyle()) continue;
        for (CLayer* layer : board.CopperLayers(std::string())) {
            CBoundaryShape* shown = x.connectPoint(pad, layer);
            if (!shown) continue;
            // The outline is freed on the next line, so add has to finish with it first; the entry
            // it stores holds only JSON values.
            add("pad:" + std::to_string(index), layer, *shown);
            x.freeConnectPoint(shown);
        }
    }
    Json result = Json::object();
    // Track segments come first, then the pads in node order, each with one entry for every copper
    // layer it has an outline on.
    result["items"] = std::move(items);
    streams.out << result.dump() << '\n';
    return kDone;
}

} // namespace marrowick::hosttool
