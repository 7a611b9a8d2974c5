// The layer passes: the items of the outer copper and silk-screen layers,
// and of inner copper laid bare by blind-span cavities, as flat faces.

#include "stepexchange/model/CGenerateOCC.h"

#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CCAMSelections.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/corlow/ReferenceName.h"
#include "platform/lindqvale/CPostProcess.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <gp_Vec.hxx>

namespace {

// Option bits of the post-processing the layer passes ask for; the engine
// keeps them for its output.
constexpr int kLayerPostProcessOptions = 12671;
// Faces stand this far off the board's surfaces (design units).
constexpr int kLayerOffset = 100;
// Thickness of the thin solids of flat faces, in model units.
constexpr double kLayerThinSolid = 0.001;

// A workspace slot that marks the layer being post-processed, given back
// whatever way the pass ends.
class LayerSlot {
public:
    // Takes a slot and sets it to 1 on the layer; the slot's number is what the post-processing is
    // given to find the layer by.
    explicit LayerSlot(CLayer& layer) : m_slot(CWorkspace::Allocate()) { layer.Workspace().SetValue(m_slot, 1, true); }
    ~LayerSlot() { CWorkspace::Free(m_slot); }
    // A copy would free the same slot a second time.
    LayerSlot(const LayerSlot&) = delete;
    LayerSlot& operator=(const LayerSlot&) = delete;
    int Number() const { return m_slot; }

private:
    int m_slot;
};

// The silk-screen layer of the side (0 top, 1 bottom): the first layer of
// a silk-screen layer class on that side.
CLayer* FindSilkLayer(CPcbItems& items, int side) {
    // The order of the layers decides between several matches. A layer without a class, an
    // electrical one or one on the other side is passed over before the name is looked at.
    for (CLayer* layer : items.OrderedLayers()) {
        const CLayerClass* layerClass = layer->GetLayerClass();
        if (!layerClass || layer->IsElectrical() || layer->side != side) continue;
        if (layerClass->name.str().find("Silk") != std::string::npos ||
            layerClass->name.str().find("silk") != std::string::npos)
            return layer;
    }
    return nullptr;
}

} // namespace

// Goes from the top down: silk-screen, copper, bared inner copper, bottom copper, bottom
// silk-screen. The colour is a member that stays in force, so it must be switched before the
// layers it is meant for. Progress advances for an absent silk-screen layer too.
void CGenerateOCC::GenerateLayers() {
    CPcbItems& pcb = m_design->PcbItems();
    const Quantity_Color copper = m_colours.GetColourValue(CPreviewColours::kCopper);
    const Quantity_Color other = m_colours.GetColourValue(CPreviewColours::kOtherLayers);
    m_currentColour = other;
    GenerateLayer(FindSilkLayer(pcb, 0), nullptr, nullptr);
    StepIt2();
    m_currentColour = copper;
    GenerateLayer(pcb.FindElectricalLayer(0), nullptr, nullptr);
    StepIt2();
    // A slot number of -1 means that no slot was taken for blind spans, and it must not be passed
    // to the workspace. The inner layers are drawn here while the copper colour is still set.
    if (m_blindSpanSlot != -1) {
        POSITION pos = nullptr;
        if (CWorkspace::First(m_blindSpanSlot, pos)) GenerateBlindSpanLayers();
    }
    GenerateLayer(pcb.FindElectricalLayer(1), nullptr, nullptr);
    StepIt2();
    m_currentColour = other;
    GenerateLayer(FindSilkLayer(pcb, 1), nullptr, nullptr);
    StepIt2();
}

// Post-processes the whole design for one layer and hands the resulting items to AddLayerItems. A
// missing layer counts as done. A span and a clip come together from GenerateBlindSpanLayers; the
// outer layers pass neither.
bool CGenerateOCC::GenerateLayer(CLayer* layer, const CLayerSpan* span, const CArea* clip) {
    if (!layer) return true;
    // Declared before the post-processing so that it is destroyed after it: the mark on the layer
    // lasts as long as the items do.
    const LayerSlot slot(*layer);
    CCAMSelections selections;
    // The selection names what is left out: the classes below are selected when their output
    // option is off, and these three whatever the options say.
    selections.SetSelected(ECAMItemClass::Area, true);
    selections.SetSelected(ECAMItemClass::Board, true);
    selections.SetSelected(ECAMItemClass::Connection, true);
    if (!m_options.outputPads) {
        selections.SetSelected(ECAMItemClass::Pad, true);
        selections.SetSelected(ECAMItemClass::MountingHole, true);
    }
    if (!m_options.outputVias) selections.SetSelected(ECAMItemClass::Via, true);
    if (!m_options.outputTracks) selections.SetSelected(ECAMItemClass::Track, true);
    if (!m_options.outputCopper) selections.SetSelected(ECAMItemClass::Copper, true);
    if (!m_options.outputDocShapes) selections.SetSelected(ECAMItemClass::DocShape, true);
    CPostProcess items(slot.Number(), selections, kLayerPostProcessOptions, CString(CPostProcess::kCurrentVariant));
    // For inner copper, the cavity's area limits the items to what the cavity lays bare.
    if (clip) items.SetClipShape(CBoundaryShape(clip->Shape()), CBox());
    items.AddItem(m_design);
    return AddLayerItems(layer, items, span);
}

// Sets the level for the layer and turns each item into faces by its kind. Progress steps for each
// item, also for kinds that draw nothing.
bool CGenerateOCC::AddLayerItems(CLayer* layer, const CPostProcess& items, const CLayerSpan* span) {
    SetRange(items.CountItems(), 0, 0, 1);
    SetPos(0);
    // Side 0 is the top, side 2 an inner layer. The top gets 100; an inner layer gets 100 above
    // the level of its span; the bottom, with a thickness of 160000, gets -160100.
    if (layer->side == 0) {
        m_currentLevel = kLayerOffset;
    } else if (layer->side == 2 && span) {
        int level = 0, height = 0;
        GetSpanLevels(span, level, height);
        m_currentLevel = kLayerOffset + level;
    } else {
        m_currentLevel = -m_options.boardThickness - kLayerOffset;
    }
    for (const auto& item : items.Items()) {
        // The hook sees an item before its kind is looked at, so it is called even for items that
        // are not drawn.
        if (m_layerItemHook) m_layerItemHook(*item);
        if (item->GetDesignItem()) m_itemName = GetReferenceName(item->GetDesignItem()) + " " + layer->GetName();
        switch (item->GetKind()) {
        case CPPRItem::kPad: {
            const auto& pad = static_cast<const CPPRPadShape&>(*item);
            if (pad.IsDrilled())
                AddPadFaceWithHole(pad.GetOutline(), CShape::Circle(pad.GetDrillPosition(), pad.GetHoleDiameter() / 2));
            else
                AddShapeFace(pad.GetOutline(), false);
            break;
        }
        case CPPRItem::kText:
            // Text needs its option and is left out of SolidWorks output even when that option is
            // on.
            if (m_options.outputText && !m_options.solidWorks) AddText(static_cast<const CPPRTextItem&>(*item));
            break;
        case CPPRItem::kShapes: {
            std::size_t pos = 0;
            for (const CShape* shape = item->FirstShape(pos); shape; shape = item->NextShape(pos)) {
                // An item's shape may already be a boundary, which is used as it is; another
                // closed shape is wrapped in one first.
                const auto* boundary = dynamic_cast<const CBoundaryShape*>(shape);
                // Only a closed shape of a filled item becomes an area. An open shape, or a closed
                // one that is not filled, is drawn as its outline in the item's line width.
                if (shape->IsClosed() && item->IsFilled())
                    AddClosedShape(boundary ? *boundary : CBoundaryShape(*shape), false);
                else
                    AddStrokedShape(*shape, *item, false);
            }
            break;
        }
        default:
            break;
        }
        StepIt();
    }
    return true;
}

// Draws an inner layer once for each cavity area whose span starts or ends on it. A span between
// two inner layers therefore gives two calls with the same clip area, one for each end. A layer
// strictly between the ends is not drawn for that span.
void CGenerateOCC::GenerateBlindSpanLayers() {
    if (m_blindSpanSlot == -1) return;
    for (CLayer* layer : m_stack->Layers()) {
        if (!layer->IsElectrical() || layer->side != 2) continue;
        // The walk through the slot starts afresh for each layer.
        POSITION pos = nullptr;
        for (CDesignItem* item = CWorkspace::First(m_blindSpanSlot, pos); item;
             item = CWorkspace::Next(m_blindSpanSlot, pos)) {
            // The slot may hold items of other types; the cast leaves them, and areas without a
            // span, out.
            const CArea* area = dynamic_cast<const CArea*>(item);
            const CLayerSpan* span = area ? area->GetSpan() : nullptr;
            if (span && (span->start == layer || span->end == layer)) GenerateLayer(layer, span, area);
        }
    }
}

// Each segment becomes a face of its own, widened to the line width; the faces of neighbouring
// segments are not joined. A width of 0 draws nothing.
void CGenerateOCC::AddStrokedShape(const CShape& shape, const CPPRItem& item, bool intoCompound) {
    if (item.GetLineWidth() == 0) return;
    POSITION pos = nullptr;
    for (const CSegment* segment = shape.FirstSegment(pos); segment; segment = shape.NextSegment(pos)) {
        const CBoundaryShape stroke = segment->MakeShape(item.GetLineWidth());
        if (!stroke.IsEmpty()) AddShapeFace(stroke, intoCompound);
    }
}

// Tries the cheaper ways first: a face made directly with a round hole, then a boolean cut. For
// SolidWorks output the pad becomes a thin solid in any case. A pad whose outline gives no face is
// dropped.
void CGenerateOCC::AddPadFaceWithHole(const CShape& outline, const CShape& hole) {
    TopoDS_Shape outer = MakeShapeFace(outline);
    if (outer.IsNull()) return;
    if (!m_options.solidWorks) {
        // A null ring means that this way did not work for the outline and hole, and the cut below
        // takes over.
        const TopoDS_Shape ring = FaceWithRoundHole(outer, outline, hole);
        if (!ring.IsNull()) {
            HandOver(ring, false);
            return;
        }
    }
    TopoDS_Shape inner = MakeShapeFace(hole);
    if (!inner.IsNull()) {
        // Pad and hole are raised by the same vector before the cut, so the cut leaves a thin
        // plate with the hole right through it.
        if (m_options.solidWorks) {
            const gp_Vec thin(0, 0, kLayerThinSolid);
            outer = BRepPrimAPI_MakePrism(outer, thin, Standard_False, Standard_True).Shape();
            inner = BRepPrimAPI_MakePrism(inner, thin, Standard_False, Standard_True).Shape();
        }
        // Without a face for the hole the pad stays whole; the branch after this one still gives
        // it its thickness for SolidWorks output.
        outer = BRepAlgoAPI_Cut(outer, inner).Shape();
    } else if (m_options.solidWorks) {
        outer = BRepPrimAPI_MakePrism(outer, gp_Vec(0, 0, kLayerThinSolid), Standard_False, Standard_True).Shape();
    }
    HandOver(outer, false);
}
