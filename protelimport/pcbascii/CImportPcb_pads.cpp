// Pad styles, Pad records (pads, mounting holes, paste shapes), the pads'
// nets, Via records and the numbering of alphanumeric pad names.
#include "protelimport/pcbascii/CImportPcb.h"
#include "protelimport/pcbascii/PcbFields.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ShapeTransform.h"
#include "protelimport/entry/CComponentInfo.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {


// Turns pad and via fields into shared pad styles and the items that use them. Styles are stored
// with the smaller extent first, and the quarter turn this may need comes back in StyleResult, so
// whoever places an item adds it to the item's own rotation. ReadPad keeps the file's name of each
// footprint pad in the workspace slot m_wsPadName, because a non-numeric name does not become the
// pad's real name; NumberPads later gives such pads numbers, and ReadPadNet uses the slot to find
// them again. Pads therefore have to be read before their nets.
const char* const kPinNameAttribute = "BrenmoorPinName";

struct ShapeKind {
    int kind = CPadStyle::kRound;
    int corner = 0;
};

// Kind and corner of a shape name; a name outside the table reads as ROUND.
ShapeKind KindOf(const CString& shape, int x, int y) {
    // The corner is a quarter of the smaller extent in whole units: ROUNDEDRECTANGLE 60 by 40 gets
    // 10. OCTAGONAL 60 by 40 is chamfered with corner 10, while 60 by 60 is a true octagon with
    // corner 0.
    const int quarter = std::min(x, y) / 4;
    if (EqualNoCase(shape.str(), "RECTANGLE")) return {x == y ? CPadStyle::kSquare : CPadStyle::kRectangle, 0};
    if (EqualNoCase(shape.str(), "OCTAGONAL"))
        return {x == y ? CPadStyle::kOctagon : CPadStyle::kChamfered, x == y ? 0 : quarter};
    if (EqualNoCase(shape.str(), "ROUNDEDRECTANGLE")) return {CPadStyle::kRoundedRectangle, quarter};
    return {x == y ? CPadStyle::kRound : CPadStyle::kFinger, 0};
}

CString PadStyleName(const CPcbItems& items, int kind) {
    const char* base = kind == CPadStyle::kRound              ? "Round"
                       : kind == CPadStyle::kSquare           ? "Square"
                       : kind == CPadStyle::kRectangle        ? "Rectangle"
                       : kind == CPadStyle::kRoundedRectangle ? "Rounded"
                       : kind == CPadStyle::kChamfered        ? "Chamfered"
                       : kind == CPadStyle::kFinger           ? "Oblong"
                                                              : "Octagon";
    // Numbering starts at 1 and counts the styles of the same kind already present, so with two
    // round styles the next is "Round3". The name must be made before the new style is added, or
    // it would count itself.
    int count = 1;
    for (const auto& s : items.PadStyles())
        if (s->GetShape() == kind) ++count;
    return CString::Formatted("%s%d", base, count);
}

void PlacePoint(CConnectPoint* point, const CPadStyle* style, const CPoint& at, CLayer* layer, const CAngle& rotation) {
    point->SetStyle(style);
    point->SetPosition(at);
    point->SetLayer(layer);
    point->SetRotation(rotation);
}

// The slot holds the CString pointer that ReadPad stored as an integer. The result can be null,
// and callers test for that.
CString* PadNameOf(const CPad* pad, int slot) {
    return reinterpret_cast<CString*>(pad->Workspace().GetValue(slot));
}

} // namespace

// Anything but a plain run of digits counts: "12" is numeric, while "A1", "-1" and the empty name
// are alphanumeric. The cast to unsigned char is needed because isdigit is undefined for negative
// char values.
bool CImportPcb::IsAlphanumericPadName(std::string_view name) {
    if (name.empty()) return true;
    return std::any_of(name.begin(), name.end(), [](char c) { return !std::isdigit(static_cast<unsigned char>(c)); });
}

CString CImportPcb::GetPadStyleName(int kind) const {
    return PadStyleName(m_Design->PcbItems(), kind);
}

// Pads that differ only by a quarter turn share one style: 60 by 40 and 40 by 60 both give size 40
// and second dimension 60, the former with a quarter turn in the result. KindOf may run before the
// swap, since it treats both extents alike.
CImportPcb::StyleResult CImportPcb::SimplePadStyle(const CString& shape, int x, int y, int drill, bool plated) {
    const ShapeKind k = KindOf(shape, x, y);
    StyleResult result;
    if (x > y) {
        std::swap(x, y);
        result.rotation = CAngle(CAngle::kQuarterTurn);
    }
    // The size is the smaller extent, the second dimension the larger.
    const CPadShapeValues values{k.kind, x, y, k.corner, 0};
    const CPadStyle like(CString(), values, drill, plated);
    CPcbItems& items = Items();
    // An existing style with these values is used again; a new one gets its name only when none is
    // found.
    result.style = items.FindPadStyle(like);
    if (!result.style)
        result.style = items.AddPadStyle(std::make_unique<CPadStyle>(PadStyleName(items, k.kind), values, drill, plated));
    return result;
}

// The middle shape gives the base style, including its kind, corner and quarter turn; top and
// bottom can only add exceptions for m_layer1 and m_layer32.
CImportPcb::StyleResult CImportPcb::PadStyleWithExceptions(const PadShape& top, const PadShape& mid,
                                                           const PadShape& bottom, int drill, bool plated) {
    const ShapeKind k = KindOf(mid.shape, mid.x, mid.y);
    StyleResult result;
    CPadShapeValues values{k.kind, mid.x, mid.y, k.corner, 0};
    if (mid.x > mid.y) {
        std::swap(values.size, values.second);
        result.rotation = CAngle(CAngle::kQuarterTurn);
    }
    // The exceptions go into the candidate before the search, so that FindPadStyle is given the
    // complete style. If a match exists the candidate is simply discarded.
    auto candidate = std::make_unique<CPadStyle>(CString(), values, drill, plated);
    auto except = [&](const PadShape& side, CLayer* layer) {
        if (side.shape != mid.shape && side.x != values.size && side.y != values.second)
            candidate->AddException(layer, CPadShapeValues{KindOf(side.shape, side.x, side.y).kind, side.y, side.x, 0, 0});
    };
    except(top, m_layer1);
    except(bottom, m_layer32);
    CPcbItems& items = Items();
    result.style = items.FindPadStyle(*candidate);
    if (!result.style) {
        candidate->SetName(PadStyleName(items, k.kind));
        result.style = items.AddPadStyle(std::move(candidate));
    }
    return result;
}

// Three equal shapes need no exceptions. If they differ, a pad on the top or bottom layer takes
// just the shape of that side, and any other pad, one without a layer included, gets the style
// with exceptions.
CImportPcb::StyleResult CImportPcb::PadStyleForLayer(const CLayer* layer, const PadShape& top, const PadShape& mid,
                                                     const PadShape& bottom, int drill, bool plated) {
    if (top.shape == mid.shape && mid.shape == bottom.shape && top.x == mid.x && mid.x == bottom.x &&
        top.y == mid.y && mid.y == bottom.y)
        return SimplePadStyle(top.shape, top.x, top.y, drill, plated);
    if (layer && layer == m_topLayer) return SimplePadStyle(top.shape, top.x, top.y, drill, plated);
    if (layer && layer == m_bottomLayer) return SimplePadStyle(bottom.shape, bottom.x, bottom.y, drill, plated);
    return PadStyleWithExceptions(top, mid, bottom, drill, plated);
}

// A pad goes to the footprint of its component, to the footprint being read in the library pass,
// or to the design itself. A component without a record, or a library pad without a current
// footprint, is skipped without an error.
bool CImportPcb::ReadPad(Pass pass) {
    int componentId = -1;
    CString layerName;
    bool hasLayer = false;
    int x = 0, y = 0, drill = 0;
    CString name;
    // The general keys fill all three shapes and the TOP, MID and BOT keys just one, so the later
    // key wins: XSIZE 60 followed by TOPXSIZE 80 leaves the top at 80 and the other two at 60.
    PadShape top, mid, bottom;
    bool plated = false;
    CAngle rotation;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        int length = 0;
        if (is("COMPONENT")) componentId = ReadInt();
        else if (is("LAYER")) hasLayer = ReadLayerName(layerName);
        else if (is("X")) ok = ReadLength(x);
        else if (is("Y")) ok = ReadLength(y);
        else if (is("NAME")) name = CString(Value());
        else if (is("SHAPE")) top.shape = mid.shape = bottom.shape = CString(Value());
        else if (is("XSIZE")) { ok = ReadLength(length); top.x = mid.x = bottom.x = length; }
        else if (is("YSIZE")) { ok = ReadLength(length); top.y = mid.y = bottom.y = length; }
        else if (is("TOPSHAPE")) top.shape = CString(Value());
        else if (is("TOPXSIZE")) ok = ReadLength(top.x);
        else if (is("TOPYSIZE")) ok = ReadLength(top.y);
        else if (is("MIDSHAPE")) mid.shape = CString(Value());
        else if (is("MIDXSIZE")) ok = ReadLength(mid.x);
        else if (is("MIDYSIZE")) ok = ReadLength(mid.y);
        else if (is("BOTSHAPE")) bottom.shape = CString(Value());
        else if (is("BOTXSIZE")) ok = ReadLength(bottom.x);
        else if (is("BOTYSIZE")) ok = ReadLength(bottom.y);
        else if (is("DIAMETER")) { ok = ReadLength(length); top.x = top.y = mid.x = mid.y = bottom.x = bottom.y = length; }
        else if (is("HOLESIZE")) ok = ReadLength(drill);
        else if (is("PLATED")) ok = ReadBool(plated);
        else if (is("ROTATION")) ok = ReadRotation(rotation);
        else Value();
    }
    if (!ok) {
        Error(21605);
        return false;
    }
    CLayer* layer = hasLayer ? LookupLayer(layerName.str(), true) : nullptr;
    // The style follows the layer as the file gives it, before a bottom-side
    // component's swap.
    const StyleResult style = PadStyleForLayer(layer, top, mid, bottom, drill, plated);
    CPcbItems& items = Items();
    CPoint at(x, y);
    CSymbol* owner = nullptr;
    if (componentId != -1) {
        const CComponentInfo* record = RecordOf(componentId);
        if (!record) return true;
        owner = FootprintOf(componentId);
        // Position, rotation and layer all have to go through the footprint's map; leaving one out
        // would mix board and footprint coordinates.
        at = ToFootprint(*record, at);
        rotation = ToFootprint(*record, rotation);
        layer = ToFootprint(*record, layer);
    } else if (pass == Pass::kLibrary) {
        owner = m_currentFootprint;
        if (!owner) return true;
    }
    // On such a layer there is no pad to make: the style serves only for its outline, which is
    // moved to the pad's position and stored as a filled, closed shape.
    if (layer && !layer->allLayers && layer->GetEffectiveType() != 1 && !layer->IsElectrical()) {
        auto shape = std::make_unique<CDocShape>();
        static_cast<CShape&>(*shape) = style.style->Outline();
        ShiftShape(*shape, at);
        shape->SetClosed(true);
        shape->layer = layer;
        shape->filled = true;
        shape->SetWidth(static_cast<int>(PcbFields::kUnitsPerMil));
        (owner ? owner->DocShapes() : items.DocShapes()).push_back(std::move(shape));
        return true;
    }
    // Adds the quarter turn of the style to the pad's own rotation: a 60 by 40 pad at 90 degrees
    // uses the 40 by 60 style at 180 degrees.
    const CAngle padRotation(CAngle::Normalized(static_cast<long long>(rotation) + style.rotation));
    if (!owner) {
        // A free pad of the design; its name is not kept.
        PlacePoint(items.AddNode<CPad>(nullptr), style.style, at, layer, padRotation);
        return true;
    }
    // The name "0" marks a mounting hole, which has no pad name; ReadPadNet accordingly skips that
    // name for components.
    if (name == "0") {
        PlacePoint(owner->AddMountingHole(), style.style, at, layer, padRotation);
        return true;
    }
    CPad* pad = owner->AddPad(style.style, at, layer);
    pad->SetRotation(padRotation);
    // The name is stored for numeric pads too, since NumberPads decides by this slot which pads
    // need a number.
    pad->Workspace().SetValue(m_wsPadName, reinterpret_cast<INT_PTR>(new CString(name)), false);
    const bool alphanumeric = IsAlphanumericPadName(name.str());
    // An alphanumeric name is kept as an attribute and SetName is not called; the pad gets its
    // number from NumberPads.
    if (alphanumeric) {
        if (m_libraryMode && !m_Design->FindAttributeName(CString(kPinNameAttribute)))
            m_Design->AddAttributeName(kPinNameAttribute, 0);
        pad->SetAttribute(kPinNameAttribute, 0, name);
    } else {
        pad->SetName(name);
    }
    SetPadNaming(owner, alphanumeric);
    return true;
}

// Connects pads that already exist. A component pad is found by name in the placed instance, a
// free pad by exact position and layer. Records without a net or a name, and those whose pad is
// not found, are passed over with true.
bool CImportPcb::ReadPadNet() {
    int componentId = -1;
    int net = -1;
    int x = 0, y = 0;
    CString name;
    CString layerName;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("COMPONENT")) componentId = ReadInt();
        else if (is("NET")) net = ReadInt();
        else if (is("X")) ok = ReadLength(x);
        else if (is("Y")) ok = ReadLength(y);
        else if (is("NAME")) name = CString(Value());
        else if (is("LAYER")) layerName = CString(Value());
        else Value();
    }
    if (!ok) {
        Error(21605);
        return false;
    }
    if (net == -1 || name.IsEmpty()) return true;
    CNet* target = NetOf(net);
    if (!target) return true;
    if (componentId != -1) {
        const CComponent* component = PlacedComponent(componentId);
        CSymbolInstance* instance = component ? component->FirstSymbolInstance() : nullptr;
        if (!instance || name == "0") return true;
        CPad* pad = instance->FindPad(name);
        if (!pad) {
            // An alphanumeric name: the footprint pad that the file named so.
            for (const CPad* own : instance->GetSymbol()->Pads()) {
                // The slot belongs to the footprint's pad, not to the instance's, so the match is
                // made there and the current name of that pad then leads to the pad of the
                // instance.
                const CString* fileName = PadNameOf(own, m_wsPadName);
                if (fileName && *fileName == name) {
                    pad = instance->FindPad(own->GetName());
                    break;
                }
            }
        }
        // A pad that already has a net keeps it, so the first record to reach it decides.
        if (pad && !pad->GetNet()) AddToNet(target, pad);
        return true;
    }
    const CLayer* layer = LookupLayer(layerName.str(), true);
    // The index is built on the first free pad and not refreshed while it has entries, so all free
    // pads must be placed before this; one added later would not be found.
    if (m_padIndex.empty()) {
        for (const auto& node : Items().Nodes())
            if (auto* pad = dynamic_cast<CPad*>(node.get()))
                m_padIndex[NodeKey{nullptr, pad->GetPosition().x, pad->GetPosition().y}].push_back(pad);
    }
    const auto it = m_padIndex.find(NodeKey{nullptr, x, y});
    if (it == m_padIndex.end()) return true;
    // Several pads can share a position, for instance one on each side of the board; the layer
    // tells them apart, and the search ends at the first that fits.
    for (CPad* pad : it->second) {
        if (pad->GetLayer() != layer) continue;
        if (!pad->GetNet()) AddToNet(target, pad);
        break;
    }
    return true;
}

bool CImportPcb::ReadVia() {
    int net = -1;
    int x = 0, y = 0, sx = 0, sy = 0, drill = 0;
    // Without the keys a via is round and plated, whereas a pad without PLATED is not plated.
    CString shape = "ROUND";
    bool plated = true;
    CAngle rotation;
    CString startName, endName;
    bool hasStart = false, hasEnd = false;
    bool ok = true;
    std::string_view key;
    while (ok && NextKey(key)) {
        auto is = [&](const char* k) { return EqualNoCase(key, k); };
        if (is("NET")) net = ReadInt();
        else if (is("X")) ok = ReadLength(x);
        else if (is("Y")) ok = ReadLength(y);
        else if (is("SHAPE")) shape = CString(Value());
        else if (is("XSIZE")) ok = ReadLength(sx);
        else if (is("YSIZE")) ok = ReadLength(sy);
        else if (is("DIAMETER")) { ok = ReadLength(sx); sy = sx; }
        else if (is("HOLESIZE")) ok = ReadLength(drill);
        else if (is("PLATED")) ok = ReadBool(plated);
        else if (is("ROTATION")) ok = ReadRotation(rotation);
        else if (is("STARTLAYER")) hasStart = ReadLayerName(startName);
        else if (is("ENDLAYER")) hasEnd = ReadLayerName(endName);
        else if (is("LAYER")) LookupLayer(Value(), true);
        else Value();
    }
    if (!ok) {
        Error(21611);
        return false;
    }
    const StyleResult style = SimplePadStyle(shape, sx, sy, drill, plated);
    CPcbItems& items = Items();
    CLayer* start = hasStart ? LookupLayer(startName.str(), true) : nullptr;
    CLayer* end = hasEnd ? LookupLayer(endName.str(), true) : nullptr;
    // Without both ends the via runs through every layer.
    CLayerSpan* span = items.GetAllLayersSpan();
    // One end alone is not enough to make a span, so such a via also keeps the span of all layers.
    // An existing span between the two layers is used again before a new one is added, named after
    // both.
    if (start && end) {
        span = items.FindLayerSpan(start, end);
        if (!span) span = items.AddLayerSpan(start, end, CString::Formatted("%s-%s", start->GetName(), end->GetName()));
    }
    const CAngle viaRotation(CAngle::Normalized(static_cast<long long>(rotation) + style.rotation));
    // A footprint holds no vias here: the via becomes a mounting hole flagged as a component via,
    // with its span but without a net.
    if (m_libraryMode) {
        if (!m_currentFootprint) return true;
        CMountingHole* hole = m_currentFootprint->AddMountingHole();
        PlacePoint(hole, style.style, CPoint(x, y), nullptr, viaRotation);
        hole->SetSpan(span);
        hole->SetComponentVia(true);
        return true;
    }
    // A missing NET key and a number that NetOf cannot resolve both lead to m_noNet, so a via of
    // the design is not left without a net.
    CNet* target = net == -1 ? m_noNet : NetOf(net);
    if (!target) target = m_noNet;
    CVia* via = items.AddNode<CVia>();
    PlacePoint(via, style.style, CPoint(x, y), nullptr, viaRotation);
    via->span = span;
    via->lock = 8;
    AddToNet(target, via);
    return true;
}

// Numbers the pads without a usable numeric name, in the order of the list, after the largest
// number in use: with "1", "7", "A" and "K", A becomes 8 and K 9. If no pad has a numeric name,
// counting starts at 1. The names in the workspace slot stay as they are, so ReadPadNet can still
// match them.
void CImportPcb::NumberPads(const std::vector<CPad*>& pads) {
    std::vector<CPad*> marked;
    int largest = 0;
    bool anyUnmarked = false;
    for (CPad* pad : pads) {
        const CString* fileName = PadNameOf(pad, m_wsPadName);
        const std::string_view text = fileName ? std::string_view(fileName->str()) : std::string_view();
        if (text.empty() || text.front() == '_' || IsAlphanumericPadName(text)) {
            marked.push_back(pad);
        } else {
            anyUnmarked = true;
            // The largest number has to be known before any name is given out, hence the second
            // loop; numbering at once could repeat a number that comes later in the list.
            largest = std::max(largest, PcbFields::ToInt(pad->GetName().str()));
        }
    }
    int number = anyUnmarked ? largest + 1 : 1;
    for (CPad* pad : marked) pad->SetName(CString::Formatted("%d", number++));
}
