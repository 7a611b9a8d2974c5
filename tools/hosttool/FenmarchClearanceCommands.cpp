// hosttool fenmarch pad-outline, track-outline and thermal-gaps: a board in
// the JSON host form read into the data model, and the library's clearance
// outlines of its pads, tracks and thermal reliefs printed as
// {"items": [{"id", "layer", "outlines": [...]}]}.

#include "tools/hosttool/CommandGroups.h"
#include "tools/hosttool/FenmarchClearanceCommands.h"
#include "tools/hosttool/HostLibrary.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/HostOutlineForm.h"
#include "platform/corlow/PcbDesignForm.h"
#include "platform/pellan/PointFunctions.h"

#include <climits>
#include <cmath>
#include <exception>
#include <memory>
#include <ostream>

namespace marrowick::hosttool {

namespace {

using Json = CHostJsonDocument::Json;


// The clearance exports, found by their linker names.
struct ClearanceExports {
    // The callers pass the style's second size before its first, here and in gapOfPad. All the
    // sizes are long, so a swap would compile without complaint.
    CPredefinedShape* (*predefined)(EPredefinedShape, long, long, long, const CAngle&, const CPoint&, long,
                                    bool) = nullptr;
    CBoundaryShape* (*grown)(CShape*, long) = nullptr;
    CBoundaryShape* (*track)(long, const CPoint&, const CPoint&, const CAngle&, bool) = nullptr;
    CBoundaryShape* (*connectPoint)(CConnectPoint*, CLayer*) = nullptr;
    // Outlines from connectPoint are handed back through this function, while those from the other
    // exports are held in a unique_ptr and deleted by the host.
    void (*freeConnectPoint)(CBoundaryShape*) = nullptr;
    CBoundaryShape* (*gapOfOutlines)(CShape*, CShape*, const CAngle&, const CPoint&, long, int, const CAngle&, int,
                                     bool) = nullptr;
    CBoundaryShape* (*gapOfPad)(EPredefinedShape, long, long, long, const CAngle&, const CPoint&, long, long, int,
                                const CAngle&, int, bool) = nullptr;

    // Each string is a mangled signature and has to agree with the type of its pointer, which the
    // compiler cannot check. Five of them are overloads of CreateShape told apart only by their
    // parameters: P6CShapel, for instance, stands for (CShape*, long). A changed parameter means
    // changing both the field and its string.
    bool Resolve(const HostLibrary& library) {
        predefined = library.Export<decltype(predefined)>("_Z11CreateShape16EPredefinedShapelllRK6CAngleRK6CPointlb");
        grown = library.Export<decltype(grown)>("_Z11CreateShapeP6CShapel");
        track = library.Export<decltype(track)>("_Z11CreateShapelRK6CPointS1_RK6CAngleb");
        connectPoint = library.Export<decltype(connectPoint)>("_Z20CreateConnectPtShapeP13CConnectPointP6CLayer");
        freeConnectPoint = library.Export<decltype(freeConnectPoint)>("_Z18FreeConnectPtShapeP14CBoundaryShape");
        gapOfOutlines =
            library.Export<decltype(gapOfOutlines)>("_Z11CreateShapeP6CShapeS0_RK6CAngleRK6CPointliS3_ib");
        gapOfPad = library.Export<decltype(gapOfPad)>("_Z11CreateShape16EPredefinedShapelllRK6CAngleRK6CPointlliS2_ib");
        // One missing export fails the whole set, so the commands call these pointers without
        // testing them.
        return predefined && grown && track && connectPoint && freeConnectPoint && gapOfOutlines && gapOfPad;
    }
};


// The design read and the library loaded, or the exit code why not.
struct Board : FenmarchBoard<ClearanceExports> {
    // Board pads and vias in the order of their lists in the file.
    template <typename Node>
    std::vector<Node*> NodesOf() {
        std::vector<Node*> nodes;
        // The cast keeps nodes of the wanted type or a type derived from it. The position in the
        // returned vector becomes the number in the "pad:N" ids, so both pad commands must build
        // their list here to number pads alike.
        for (const auto& n : design.PcbItems().Nodes())
            if (auto* node = dynamic_cast<Node*>(n.get())) nodes.push_back(node);
        return nodes;
    }
};


void AddOutline(Json& list, const CBoundaryShape& shape) {
    Json entry = HostOutlineForm::WriteOutline(shape, true);
    // The area is added to the entry after the outline is written, rounded so that output compares
    // equal between machines.
    entry["area"] = Thousandths(shape.RegionArea());
    list.push_back(std::move(entry));
}

Json Item(const std::string& id, const CLayer* layer, Json outlines) {
    return Json{{"id", id}, {"layer", std::string(static_cast<const char*>(layer->GetName()))}, {"outlines", std::move(outlines)}};
}

void Print(Json items, HostStreams& streams) {
    Json result = Json::object();
    result["items"] = std::move(items);
    streams.out << result.dump() << '\n';
}

// Where a pad's predefined outline is centred: its offset turned with it.
CPoint PadCentre(const CConnectPoint& pad, const CPadShape& style) {
    // Only the offset is turned, before the position is added. A pad at (1000, 500) with offset
    // (100, 0) turned by half a circle is centred at (900, 500).
    return pad.GetPosition() + PointRotate(style.GetOffset(), CPoint(), style.GetRotation());
}

// The pad's outline grown by grow: the predefined one for predefined kinds,
// the placed outline grown for free ones. Null when it vanishes.
CBoundaryShape* GrownPad(const ClearanceExports& x, CConnectPoint& pad, long grow) {
    // The style is used without a test, so callers must skip pads that have none, as RunPadOutline
    // does.
    const CPadStyle* s = pad.GetStyle();
    if (s->GetKind() == kFreeOutline) return x.grown(pad.GetShape(nullptr, false), grow);
    return x.predefined(s->GetKind(), s->GetSecondSize(), s->GetFirstSize(), s->GetChamfer(), s->GetRotation(),
                        PadCentre(pad, *s), grow, true);
}

} // namespace

// Without --grow the outline is built with a growth of 0. A negative number is accepted too, and
// anything but one or three arguments ends in the usage text.
int RunPadOutline(const std::vector<std::string>& args, HostStreams& streams) {
    long grow = 0;
    if (args.size() == 3 && args[1] == "--grow") {
        if (!ParseLong(args[2], grow)) return Usage(FenmarchGroup(), streams);
    } else if (args.size() != 1) {
        return Usage(FenmarchGroup(), streams);
    }
    Board board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    const ClearanceExports& x = board.exports;
    const std::vector<CLayer*> copper = board.CopperLayers();
    const std::vector<CPad*> pads = board.NodesOf<CPad>();
    Json items = Json::array();
    for (std::size_t i = 0; i < pads.size(); ++i) {
        CPad* pad = pads[i];
        // Skipped pads still use up their index, so an id names the same pad whether or not
        // earlier ones have a style.
        if (!pad->GetStyle()) continue;
        for (CLayer* layer : copper) {
            // A null here means there is no outline to show for the pad on this layer, and the
            // pair of pad and layer then gets no item at all.
            CBoundaryShape* shown = x.connectPoint(pad, layer);
            if (!shown) continue;
            Json outlines = Json::array();
            std::unique_ptr<CBoundaryShape> grown(GrownPad(x, *pad, grow));
            // The list has two fixed places, the grown outline first and the library's connect
            // point outline second. A vanished outline is written as null so that the second does
            // not move up into its place.
            if (grown) AddOutline(outlines, *grown);
            else outlines.push_back(nullptr);
            AddOutline(outlines, *shown);
            // The outline has been written to JSON by now, so nothing refers to it once the
            // library takes it back.
            x.freeConnectPoint(shown);
            items.push_back(Item("pad:" + std::to_string(i), layer, std::move(outlines)));
        }
    }
    Print(std::move(items), streams);
    return kDone;
}

int RunTrackOutline(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.size() != 1) return Usage(FenmarchGroup(), streams);
    Board board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    Json items = Json::array();
    const auto& tracks = board.design.PcbItems().Tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const CTrack& t = *tracks[i];
        Json outlines = Json::array();
        // NextPosn gives null after the last segment, which ends the walk. Each segment gets a
        // band of its own; they are not joined into one outline.
        for (POSITION p = t.shape.FirstPosn(); p; p = t.shape.NextPosn(p, false)) {
            const CSegment& s = t.shape.GetSegment(p);
            // The sweep is split into its size and its direction: a sweep of -90 is passed as 90
            // and false, and a straight segment with sweep 0 as 0 and true.
            std::unique_ptr<CBoundaryShape> band(
                board.exports.track(t.width, s.Start(), s.End(), CAngle(std::abs(s.Sweep())), s.Sweep() >= 0));
            if (band) AddOutline(outlines, *band);
        }
        // The item is added even when no segment gave a band, so every track of the list appears
        // once.
        items.push_back(Item("track:" + std::to_string(i), t.layer, std::move(outlines)));
    }
    Print(std::move(items), streams);
    return kDone;
}

int RunThermalGaps(const std::vector<std::string>& args, HostStreams& streams) {
    if (args.empty()) return Usage(FenmarchGroup(), streams);
    // The -1 values mean "not given", which works because the parser accepts only a gap above 0, a
    // spoke of 0 or more and a count of 1 or more. Each angle is a valid value, so it needs the
    // haveAngle flag instead.
    long gap = -1, spoke = -1, count = -1, angle = 0;
    bool follow = false, haveAngle = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool last = i + 1 >= args.size();
        // Each option that takes a value tests last before reading args[i + 1], then steps over
        // the value with the extra ++i. A missing, malformed or out of range value falls through
        // to the usage text.
        if (args[i] == "--follow") follow = true;
        else if (args[i] == "--gap" && !last && ParseLong(args[i + 1], gap) && gap > 0) ++i;
        else if (args[i] == "--spoke" && !last && ParseLong(args[i + 1], spoke) && spoke >= 0) ++i;
        else if (args[i] == "--count" && !last && ParseLong(args[i + 1], count) && count >= 1) ++i;
        else if (args[i] == "--angle" && !last && ParseLong(args[i + 1], angle)) haveAngle = true, ++i;
        else return Usage(FenmarchGroup(), streams);
    }
    if (gap < 0 || spoke < 0 || count < 1 || !haveAngle) return Usage(FenmarchGroup(), streams);
    Board board;
    if (const int code = board.Open(args[0], streams); code != kDone) return code;
    const ClearanceExports& x = board.exports;
    const std::vector<CPad*> pads = board.NodesOf<CPad>();
    const CAngle spokeAngle(CAngle::Normalized(angle));
    Json items = Json::array();
    for (const auto& zone : board.design.PcbItems().Templates()) {
        // Only zones with a net and a layer can have thermal reliefs here, and keepouts are left
        // out.
        if (!zone->net || zone->keepout || !zone->layer) continue;
        for (std::size_t i = 0; i < pads.size(); ++i) {
            CPad* pad = pads[i];
            const CPadStyle* s = pad->GetStyle();
            // The pad must share the zone's net and lie on its layer. A pad matched by two zones
            // gives two items with the same id, one for each zone.
            if (!s || pad->GetNet() != zone->net || !pad->OnLayer(zone->layer)) continue;
            Json outlines = Json::array();
            // Free outlines: the style's own outline (turned and offset
            // already) and its grown copy, placed at the pad.
            std::unique_ptr<CBoundaryShape> outer;
            // The grown copy does not depend on k, so it is built once and serves every piece of
            // the pad. If it is null, the loop below makes no pieces.
            if (s->GetKind() == kFreeOutline) outer.reset(x.grown(const_cast<CPadStyle*>(s), gap));
            // Each call makes one piece of the relief, numbered by k from 0: a count of 4 asks for
            // pieces 0, 1, 2 and 3.
            for (int k = 0; k < count; ++k) {
                CBoundaryShape* piece = nullptr;
                if (s->GetKind() == kFreeOutline) {
                    if (outer)
                        piece = x.gapOfOutlines(const_cast<CPadStyle*>(s), outer.get(), CAngle(), pad->GetPosition(),
                                                spoke, k, spokeAngle, static_cast<int>(count), follow);
                } else {
                    // Predefined kinds get the gap itself, so no grown outline is needed. The
                    // centre is worked out by PadCentre because the style's offset is not yet
                    // applied.
                    piece = x.gapOfPad(s->GetKind(), s->GetSecondSize(), s->GetFirstSize(), s->GetChamfer(),
                                       s->GetRotation(), PadCentre(*pad, *s), gap, spoke, k, spokeAngle,
                                       static_cast<int>(count), follow);
                }
                std::unique_ptr<CBoundaryShape> owned(piece);
                // Null pieces are left out without a placeholder, so the list can be shorter than
                // count and its places do not give k.
                if (owned) AddOutline(outlines, *owned);
            }
            items.push_back(Item("pad:" + std::to_string(i), zone->layer, std::move(outlines)));
        }
    }
    Print(std::move(items), streams);
    return kDone;
}

} // namespace marrowick::hosttool
