/*
 * Gathers a design's items layer by layer into m_items, whole or cut to a clip shape. AddItem
 * resolves the variant name, then hands every marked layer to a Gatherer, which picks items by
 * selection and fitting and turns them into pad, shape or text items. With a clip, pads and shapes
 * pass a quick box test (MeetsClip) and then the exact cut (Clip), which builds an intersection
 * from two subtractions. The clip has to be set before AddItem, since items already gathered are
 * not cut again. Items keep plain pointers into the design, so the design must outlive their use.
 */
#include "platform/lindqvale/CPostProcess.h"

#include "designbasics/clearance/ClearanceShapes.h"
#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/corlow/ShapeTransform.h"

#include <cmath>
#include <numbers>

namespace {

// One user of the outline kernel's shape-info slot while it lives.
class ShapeInfoHold {
public:
    // Subtract marks and reads shape info, so a hold must be alive around it; Clip keeps one
    // across both of its subtractions.
    ShapeInfoHold() { CShapeInfo::AllocateShapeInfoWs(); }
    ~ShapeInfoHold() { CShapeInfo::FreeShapeInfoWs(); }
    ShapeInfoHold(const ShapeInfoHold&) = delete;
    ShapeInfoHold& operator=(const ShapeInfoHold&) = delete;
};

// outline less the others, merged.
std::vector<CBoundaryShape> Subtract(const CBoundaryShape& outline, const std::vector<const CBoundaryShape*>& others) {
    CComplexShape shape;
    shape.AddBoundary(outline);
    for (const CBoundaryShape* other : others) {
        POSITION pos = shape.AddBoundary(*other);
        // Marked as negative, so the merge takes this boundary away from the outline instead of
        // adding it.
        CShapeInfo::SetPositive(shape.ThisBoundary(pos), false);
    }
    shape.Merge();
    // The boundaries belong to the local shape, so the positive ones are copied out before it
    // goes.
    std::vector<CBoundaryShape> result;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos))
        if (CShapeInfo::IsPositive(CShapeInfo::GetShapeInfo(static_cast<CShape*>(b)))) result.push_back(*b);
    return result;
}

} // namespace

// The working state of one AddItem call: it appends to the run's items and reads the run's slot,
// selections and clip.
struct CPostProcess::Gatherer {
    CPostProcess& run;
    CDesign& design;
    CPcbItems& items;
    const CVariant* variant = nullptr;

    // Having a value in the slot is what marks a layer; the value itself does not matter.
    bool Marked(const CLayer* layer) const { return layer && layer->Workspace().HasValue(run.m_layerSlot); }
    bool Selected(ECAMItemClass c) const { return run.m_selections.IsSelected(c); }
    // An item without a footprint instance counts as fitted, which keeps free pads. An instance
    // must be placed, and its component, if it has one, fitted in the variant.
    bool Fitted(const CSymbolInstance* instance) const {
        if (!instance) return true;
        const CComponent* component = instance->GetOwner();
        return instance->IsPlaced() && (!component || component->IsFitted(variant));
    }

    // The layer a footprint's drawing lies on once placed. A mirrored
    // instance faces the other side: its drawing goes to the layer that
    // swaps with the one it was drawn on, else to the layer of the same
    // class on the other side, else nowhere. Inner layers keep it.
    const CLayer* PlacedLayer(const CLayer* drawn, const CSymbolInstance& instance) const {
        if (!drawn || !instance.IsMirrored() || (drawn->side != 0 && drawn->side != 1)) return drawn;
        if (const CLayer* swap = drawn->GetSwapLayer()) return swap;
        // 1 - side turns 0 into 1 and 1 into 0. Where several layers match, the first in the
        // design's list wins.
        for (const auto& layer : items.Layers())
            if (layer->layerClass == drawn->layerClass && layer->side == 1 - drawn->side) return layer.get();
        return nullptr;
    }

    // The layers marked in the slot, in the design's order.
    std::vector<CLayer*> Layers() const {
        std::vector<CLayer*> layers;
        for (const auto& layer : items.Layers())
            if (Marked(layer.get())) layers.push_back(layer.get());
        return layers;
    }

    // Adds the pad, via or hole as it looks on the layer; a null shape means that it adds nothing
    // there. The outline is copied and the library's shape given back at once, so the returns
    // further down have nothing to free.
    void Pad(CConnectPoint& point, CLayer* layer) {
        CBoundaryShape* shape = CreateConnectPtShape(&point, layer);
        if (!shape) return;
        const CBoundaryShape outline(*shape);
        FreeConnectPtShape(shape);
        const CPadStyle* style = point.GetStyle();
        // Without a style the hole is 0 and the copper test below is passed over. For a hole of
        // 800 the circle's area is about 502655, and the factor 1.001 lifts the limit to about
        // 503157, so an outline that just follows the hole is dropped despite small differences,
        // while a round 1600 pad (about 2010619) stays.
        const int hole = style ? style->GetHoleDiameter() : 0;
        // A hole without copper round it shows nothing.
        if (hole > 0 && std::fabs(outline.RegionArea()) <= std::numbers::pi * hole * hole / 4 * 1.001) return;
        if (!run.m_clip) {
            run.m_items.push_back(std::make_unique<CPPRPadShape>(&point, outline, style, point.GetDrillPosition(), hole));
            return;
        }
        if (!run.MeetsClip(outline.Box())) return;
        // A pad that the clip cuts into several pieces gives one item for each piece, all with the
        // same drill position and hole; the drill data is not cut.
        for (const CBoundaryShape& piece : run.Clip(outline))
            run.m_items.push_back(std::make_unique<CPPRPadShape>(&point, piece, style, point.GetDrillPosition(), hole));
    }

    // Shapes drawn with the width (filled when closed and filled).
    void Shapes(const CDesignItem* item, const CShape& shape, int width, bool filled) {
        // Without a clip the shape keeps its line width. A filled region is copied as a
        // CBoundaryShape so that its cut-outs survive; other shapes are copied as a plain CShape.
        if (!run.m_clip) {
            auto made = std::make_unique<CPPRItem>(CPPRItem::kShapes, item);
            made->SetLineWidth(width);
            made->SetFilled(filled);
            if (shape.IsClosed() && filled) {
                const auto* boundary = dynamic_cast<const CBoundaryShape*>(&shape);
                made->AddShape(boundary ? std::make_unique<CBoundaryShape>(*boundary)
                                        : std::make_unique<CBoundaryShape>(shape));
            } else {
                made->AddShape(std::make_unique<CShape>(shape));
            }
            run.m_items.push_back(std::move(made));
            return;
        }
        CBox box = shape.Box();
        // The line reaches half its width beyond the shape's box. A track of width 200 along y = 0
        // covers y from -100 to 100 and must meet a clip that starts at y = 50.
        box.Inflate(width / 2, width / 2, width / 2, width / 2);
        if (!run.MeetsClip(box)) return;
        // Cut to the clip: the filled region, or the strokes' outlines.
        std::vector<CBoundaryShape> outlines;
        if (shape.IsClosed() && filled) {
            const auto* boundary = dynamic_cast<const CBoundaryShape*>(&shape);
            CBoundaryShape region = boundary ? *boundary : CBoundaryShape(shape);
            // The border line is centred on the edge, so the region grows by half the width to
            // take it in. Widths 0 and 1 both halve to 0 and leave the region as it is.
            if (width / 2 > 0) {
                CComplexShape grown;
                grown.Grow(&region, width / 2, false, 3);
                POSITION pos = nullptr;
                for (CBoundaryShape* b = grown.FirstBoundary(pos); b; b = grown.NextBoundary(pos)) outlines.push_back(*b);
            } else {
                outlines.push_back(region);
            }
        } else {
            // Every segment becomes an outline of its own and is cut by itself; the strokes of one
            // shape are not merged, so they may overlap where they join.
            POSITION pos = nullptr;
            for (const CSegment* segment = shape.FirstSegment(pos); segment; segment = shape.NextSegment(pos)) {
                CBoundaryShape stroke = segment->MakeShape(width);
                if (!stroke.IsEmpty()) outlines.push_back(stroke);
            }
        }
        // The line width stays 0, because the outlines already contain it; setting it as well
        // would widen the drawing twice. If the box met the clip but no outline does, the item
        // stays empty and is dropped.
        auto made = std::make_unique<CPPRItem>(CPPRItem::kShapes, item);
        made->SetFilled(true);
        for (const CBoundaryShape& outline : outlines)
            for (const CBoundaryShape& piece : run.Clip(outline)) made->AddShape(std::make_unique<CBoundaryShape>(piece));
        if (made->CountShapes() > 0) run.m_items.push_back(std::move(made));
    }

    void Text(const CFreeText& text) {
        // With a clip a text is judged by its position alone and kept whole, as its letters have
        // no outlines here to cut.
        if (run.m_clip && !run.MeetsClip(CBox(text.GetPosition(), text.GetPosition()))) return;
        CPPRTextSettings settings;
        settings.text = text.GetText();
        settings.style = text.GetStyle();
        settings.origin = text.GetPosition();
        settings.angle = text.GetAngle();
        settings.mirrored = text.IsMirrored();
        settings.justification = text.GetJustification();
        settings.underline = text.IsUnderlined() ? 1 : 0;
        auto item = std::make_unique<CPPRTextItem>(&text, settings);
        // Stroke fonts draw with the style's pen.
        item->SetLineWidth(text.GetStyle() ? text.GetStyle()->GetLineWidth() : 0);
        run.m_items.push_back(std::move(item));
    }

    // Gathers one layer in a fixed order: pads and vias, mounting holes, tracks, drawing, texts.
    // Layers that are not electrical start at the drawing.
    void Layer(CLayer* layer) {
        const bool copper = layer->IsElectrical();
        if (copper) {
            for (const auto& node : items.Nodes()) {
                if (auto* pad = dynamic_cast<CPad*>(node.get())) {
                    if (Selected(ECAMItemClass::Pad) || !pad->OnLayer(layer) || !Fitted(pad->GetSymbolInstance())) continue;
                    Pad(*pad, layer);
                } else if (auto* via = dynamic_cast<CVia*>(node.get())) {
                    // Vias belong to no component, so the variant plays no part for them.
                    if (Selected(ECAMItemClass::Via) || !via->IsLandShown(layer, true)) continue;
                    Pad(*via, layer);
                }
            }
            if (!Selected(ECAMItemClass::MountingHole)) {
                for (const auto& hole : items.MountingHoles()) Pad(*hole, layer);
                // Holes that are part of a footprint are reached through their component's first
                // symbol instance, and follow its fitting.
                POSITION cpos = nullptr;
                for (CComponent* c = design.FirstComponent(cpos); c; c = design.NextComponent(cpos)) {
                    CSymbolInstance* instance = c->FirstSymbolInstance();
                    if (!instance || !Fitted(instance)) continue;
                    POSITION hpos = nullptr;
                    for (CMountingHole* h = instance->FirstMountingHole(hpos); h; h = instance->NextMountingHole(hpos))
                        Pad(*h, layer);
                }
            }
            if (!Selected(ECAMItemClass::Track))
                for (const auto& track : items.Tracks())
                    if (track->layer == layer) Shapes(track.get(), track->shape, track->width, false);
        }
        // One class governs all drawing of the layer, the board's as well as the footprints':
        // Copper on an electrical layer, DocShape on the others.
        const ECAMItemClass drawing = copper ? ECAMItemClass::Copper : ECAMItemClass::DocShape;
        if (!Selected(drawing)) {
            for (const auto& c : items.Coppers()) {
                if (c->layer != layer) continue;
                if (!c->IsClosed() || !c->filled) {
                    Shapes(c.get(), *c, c->GetWidth(), c->filled);
                    continue;
                }
                // The cut-outs are kept apart from the outline, so they are put into one region
                // that Shapes can copy or cut as a whole.
                CBoundaryShape region(*c);
                for (const CShape& cutout : c->Cutouts()) region.AddCutout(cutout);
                Shapes(c.get(), region, c->GetWidth(), true);
            }
            if (items.HasBoard())
                for (const auto& c : items.Board().Coppers())
                    if (c->layer == layer) Shapes(c.get(), c->shape, c->GetWidth(), c->filled);
            for (const auto& d : items.DocShapes())
                if (d->layer == layer) Shapes(d.get(), *d, d->GetWidth(), d->filled);
            POSITION cpos = nullptr;
            for (CComponent* c = design.FirstComponent(cpos); c; c = design.NextComponent(cpos)) {
                CSymbolInstance* instance = c->FirstSymbolInstance();
                if (!instance || !Fitted(instance) || !instance->GetSymbol()) continue;
                const CSymbol& symbol = *instance->GetSymbol();
                for (int i = 0; i < symbol.CountCoppers(); ++i) {
                    const CFreeCopper* piece = symbol.GetCopper(i);
                    // PlacedLayer may give null for a mirrored footprint; that matches no layer,
                    // and the piece is left out.
                    if (PlacedLayer(piece->GetLayer(), *instance) != layer) continue;
                    CBoundaryShape placed(piece->GetShape());
                    // Shapes chooses between a filled region and strokes by this flag, so an open
                    // line has to stay open.
                    placed.SetClosed(piece->GetShape().IsClosed());
                    TransformShape(placed, [&](const CPoint& p) { return instance->ToBoard(p); }, instance->IsMirrored());
                    const int width = piece->GetLineStyle() ? piece->GetLineStyle()->GetWidth() : piece->GetShape().GetWidth();
                    // The item names the footprint instance as its source, so the several pieces
                    // of one footprint share a design item.
                    Shapes(instance, placed, width, piece->IsFilled());
                }
            }
        }
        if (!Selected(ECAMItemClass::Text))
            for (const auto& text : items.Texts())
                if (text->GetLayer() == layer) Text(*text);
    }
};

CPostProcess::CPostProcess(int layerSlot, const CCAMSelections& selections, int options, const CString& variantName)
    : m_layerSlot(layerSlot), m_selections(selections), m_options(options), m_variantName(variantName) {}

CPostProcess::~CPostProcess() = default;

// Keeps a copy of the clip, closed because it serves as a region. The box serves MeetsClip alone:
// a box smaller than the clip drops items early, while the cut itself follows the clip's outline.
void CPostProcess::SetClipShape(const CBoundaryShape& clip, const CBox& box) {
    m_clip = clip;
    m_clip->SetClosed(true);
    m_clipBox = box.IsEmpty() ? clip.Box() : box;
}

bool CPostProcess::MeetsClip(const CBox& box) const {
    return !m_clip || m_clipBox.Covers(box) != 0;
}

std::vector<CBoundaryShape> CPostProcess::Clip(const CBoundaryShape& outline) const {
    if (!m_clip) return {outline};
    const int cover = m_clip->Covers(outline);
    // The clip holds the outline: kept whole; apart: nothing.
    if (cover == 2) return {outline};
    if (cover == 0) return {};
    // Here the outline surrounds the clip, so the common part is the clip itself. With cut-outs
    // that need not hold, and the subtraction decides.
    if (cover == 3 && outline.CountCutouts() == 0) return {*m_clip};
    ShapeInfoHold hold;
    // The part of the outline outside the clip, then the outline less that.
    const std::vector<CBoundaryShape> outside = Subtract(outline, {&*m_clip});
    // Taking away what lies outside leaves the common part. A square with x from 20000 to 24000
    // and a clip from 22000 to 30000: outside is 20000 to 22000, the result 22000 to 24000. The
    // pointers stay good because outside is not changed again.
    std::vector<const CBoundaryShape*> tools;
    for (const CBoundaryShape& piece : outside) tools.push_back(&piece);
    return Subtract(outline, tools);
}

// Appends to what was gathered before; a null design adds nothing. An item that shows on two
// marked layers, such as a via, is gathered once for each.
void CPostProcess::AddItem(CDesign* design) {
    if (!design) return;
    Gatherer gatherer{*this, *design, design->PcbItems()};
    // An empty name, or one the design does not know, leaves the variant null.
    if (m_variantName == CString(kCurrentVariant)) gatherer.variant = design->GetCurrentVariant();
    else if (!m_variantName.IsEmpty()) gatherer.variant = design->FindVariant(m_variantName);
    for (CLayer* layer : gatherer.Layers()) gatherer.Layer(layer);
}
