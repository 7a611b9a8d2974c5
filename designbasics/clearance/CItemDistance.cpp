/*
 * Answers how much spacing the design's rules ask for and which outline an item presents on a
 * layer. The spacing queries look up the rule by item class, net class and layer key, and
 * GetSpacing adds the larger guard spacing of the two nets on top. GetItemShapeForLayer and
 * AdjustConnectPointShape both choose between land, drill and nothing; the first may allocate the
 * drill, which FreeItemShapeForLayer must then release, while the second fills storage the caller
 * supplies.
 */
#include "designbasics/clearance/CItemDistance.h"

#include "designbasics/clearance/ClearanceShapes.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"

#include <algorithm>
#include <new>

namespace {

const CNetClass* NetClassOf(const CNet* net) {
    return net ? net->GetNetClass() : nullptr;
}

int LayerKey(const CLayer* layer) {
    return layer ? layer->key : -1;
}

// A pad outline's style and its sizes; null style for other outlines.
const CPadStyle* StyleOf(const CBoundaryShape* shape) {
    auto* pad = dynamic_cast<const CPadShape*>(shape);
    return pad ? pad->GetPadStyle() : nullptr;
}

long SecondSize(const CBoundaryShape* shape) {
    auto* pad = dynamic_cast<const CPadShape*>(shape);
    return pad ? pad->GetSecondSize() : 0;
}

} // namespace

long CItemDistance::GetWorstSpacing(CDesign* design, EItemClass itemClass) {
    return design ? design->PcbItems().SpacingRules().GetWorstSpacing(itemClass) : 0;
}

long CItemDistance::GetWorstSpacing(CDesign* design, EItemClass itemClass, CNet* net, CLayer* layer) {
    if (!design) return 0;
    return design->PcbItems().SpacingRules().GetWorstSpacing(CDesignSpacingRules::AdjustClass(itemClass),
                                                              NetClassOf(net), LayerKey(layer));
}

long CItemDistance::GetWorstDiffPairSpacing(CDesign* design) {
    // Starts at -1 so that a design without pairs can be told from one whose largest gap is 0.
    long worst = -1;
    if (!design) return worst;
    for (const auto& pair : design->PcbItems().DifferentialPairs()) {
        int index = 0;
        for (const CDifferentialGap* g = pair->FirstGap(index); g; g = pair->NextGap(index))
            worst = std::max(worst, g->gap);
    }
    return worst;
}

long CItemDistance::GetWorstGuardSpacing(CDesign* design) {
    long worst = 0;
    if (!design) return worst;
    POSITION pos = nullptr;
    // Nets with an owner are passed over here; the loop below takes the nets of the PCB items
    // whatever their owner.
    for (CNet* net = design->FirstNet(pos); net; net = design->NextNet(pos))
        if (!net->GetOwner()) worst = std::max(worst, net->GetGuardSpacing());
    if (design->HasPcbItems())
        for (const auto& net : design->PcbItems().Nets()) worst = std::max(worst, net->GetGuardSpacing());
    return worst;
}

long CItemDistance::GetGuardSpacing(const CNet* first, const CNet* second) {
    if (first == second) return 0;
    return std::max(first ? first->GetGuardSpacing() : 0L, second ? second->GetGuardSpacing() : 0L);
}

long CItemDistance::GetGuardSpacing(const CDesignItem* first, const CDesignItem* second) {
    return GetGuardSpacing(first ? first->GetNet() : nullptr, second ? second->GetNet() : nullptr);
}

long CItemDistance::GetSpacing(CDesign* design, CNet* firstNet, EItemClass firstClass, CNet* secondNet,
                               EItemClass secondClass, CLayer* layer) {
    if (!design) return -1;
    const long rule = design->PcbItems().SpacingRules().GetSpacing(firstClass, NetClassOf(firstNet), secondClass,
                                                                   NetClassOf(secondNet), LayerKey(layer),
                                                                   CString(), CString());
    // No rule stays no rule: a guard spacing does not make one.
    if (rule < 0) return rule;
    // Example: a rule of 200 with guard spacings 50 and 80 gives 280, as the two guards are not
    // added together.
    return rule + GetGuardSpacing(firstNet, secondNet);
}

CBoundaryShape* CItemDistance::GetItemShapeForLayer(CDesignItem* item, CLayer* layer, bool flag, bool land) {
    CBoundaryShape* shape = nullptr;
    auto* point = dynamic_cast<CConnectPoint*>(item);
    if (point) shape = point->GetShape(layer, flag);
    else if (auto* area = dynamic_cast<CArea*>(item)) shape = &area->Shape();
    else shape = dynamic_cast<CBoundaryShape*>(item);
    // Bus terminals are connect points too but keep their outline, as do areas and plain shapes;
    // the land and drill choice below is for other connect points.
    if (!shape || !point || dynamic_cast<CBusTerminal*>(point)) return shape;
    const CPadStyle* style = StyleOf(shape);
    const long h = SecondSize(shape);
    // With a drill of 40 and a second size of 30 the hole is wider than the land, so a new drill
    // outline stands in for it; a hidden land without a drill leaves nothing. A failed allocation
    // also answers null.
    if (style && (style->GetDrillWidth() > h || !point->IsLandShown(layer, land)))
        return style->GetDrillWidth() > 0 ? new (std::nothrow) CDrill(style, point->GetPosition()) : nullptr;
    if (h == 0) return nullptr;
    return shape;
}

void CItemDistance::FreeItemShapeForLayer(CBoundaryShape* shape) {
    // Null and other outlines fail the cast, so whatever GetItemShapeForLayer answered can be
    // passed in.
    if (dynamic_cast<CDrill*>(shape) && !shape->GetOwner()) delete shape;
}

void CItemDistance::AdjustConnectPointShape(CConnectPoint* point, CBoundaryShape*& shape, CDrill& drill,
                                            CBoundaryShape*& grown, CLayer* layer) {
    auto* pad = dynamic_cast<CPadShape*>(shape);
    if (!pad || !point) return;
    const CPadStyle* style = pad->GetPadStyle();
    if (style && (style->GetDrillWidth() > pad->GetSecondSize() || !point->IsLandShown(layer, true))) {
        if (style->GetDrillWidth() != 0) {
            // The caller's drill object is reused, so shape is good only as long as that object
            // lives and must not be deleted.
            drill.Set(style, point->GetPosition());
            shape = &drill;
        } else {
            shape = nullptr;
        }
        return;
    }
    if (pad->GetSecondSize() == 0) {
        shape = nullptr;
        return;
    }
    if (!layer || !style || pad->IsPadStyleException() || style->GetKind() == kRing) return;
    const long oversize = layer->GetPadOversize(pad);
    if (oversize == 0) return;
    if (-oversize < style->GetSecondSize() || -oversize < style->GetFirstSize()) {
        // grown and shape now name the same new outline, so it must be deleted once only; on every
        // other path grown keeps the value it came in with.
        grown = CreateShape(pad, oversize);
        shape = grown;
    }
}

bool CItemDistance::IsExceptionPad(const CDesignItem* item) {
    auto* point = dynamic_cast<const CConnectPoint*>(item);
    return point && point->GetStyle() && point->GetStyle()->HasExceptions();
}

bool CItemDistance::IsOversizedPad(const CDesignItem* item, const CLayer* layer) {
    if (!layer || layer->GetEffectiveType() != CLayer::kMaskType) return false;
    auto* point = dynamic_cast<const CConnectPoint*>(item);
    if (!point) return false;
    const CLayerClass* layerClass = layer->GetLayerClass();
    if (!layerClass || layerClass->padOversize == 0) return false;
    return !point->GetStyle() || !point->GetStyle()->GetException(layer, true);
}
