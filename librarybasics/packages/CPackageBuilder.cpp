/*
 * Measures a component's footprint and appends body primitives made from it to one package
 * definition. The constructor looks up symbol, design and layer class once, and AddShapeBody or
 * AddBox chooses the form of the body from what the measuring functions find. Bodies end in
 * AddPrimitive, so the order of calls is the order of the primitives. Standoff, height, inset and
 * colours are read from the definition at each call, so a generator must set them before it asks
 * for a body.
 */
#include "librarybasics/packages/CPackageBuilder.h"

#include "platform/corlow/CArea.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/FootprintExtents.h"
#include "platform/wistram/CLengthUnit.h"
#include "platform/wistram/CRegistry.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Bit of an area's property flags that marks it as an outline of the body.
constexpr unsigned kBodyAreaFlag = 0x20000;

// The area of a box in square database units; boards of 100 mm square are
// already 10^14 of them.
long long BoxAreaOf(const CBox& box) {
    return box.IsEmpty() ? 0 : box.Width() * box.Height();
}

// Takes the larger of the low edges and the smaller of the high ones: spans 0..10 and 6..20 give
// 6..10.
CBox BoxIntersection(const CBox& a, const CBox& b) {
    if (a.IsEmpty() || b.IsEmpty()) return CBox();
    return CBox(std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::min(a.right, b.right),
                std::min(a.top, b.top));
}

// An outline that may become a Shape body: a drawing shape or a marked area.
struct BodyOutlineCandidate {
    // Not owned; null after the search means that no outline was found.
    const CShape* shape = nullptr;
    const CArea* area = nullptr;
};

double OutlineAreaOf(const CShape& shape) {
    return std::fabs(shape.Area());
}

} // namespace

// Without a component the footprint, design and layer class stay null, which is why the generators
// test the footprint first.
CPackageBuilder::CPackageBuilder(CCompPackageDef& def, CComponent* component) : m_def(def), m_component(component) {
    if (!component) return;
    CSymbolInstance* instance = component->FirstSymbolInstance();
    m_footprint = instance ? instance->GetSymbol() : nullptr;
    m_design = component->GetDesign();
    m_layerClass = GetLayerClass(m_design);
}

// Uses the footprint unchecked, so the caller must have ruled out null.
void CPackageBuilder::Begin(bool discard) {
    if (discard) m_def.DiscardPrimitives(true);
    m_def.m_footprintName = m_footprint->GetName();
}

// Inputs.

CString CCompPackageDef::GetCompLayerClassName() {
    CString name;
    CRegistry("3DView").GetValue("CompLayerClassName", name);
    return name;
}

CLayerClass* CPackageBuilder::GetLayerClass(CDesign* design) {
    const CString name = CCompPackageDef::GetCompLayerClassName();
    if (!design || name.IsEmpty() || !design->HasPcbItems()) return nullptr;
    return design->PcbItems().FindLayerClass(name);
}

bool CPackageBuilder::MatchesLayerClass(const CLayerShape& shape, const CLayerClass* layerClass) {
    return !layerClass || (shape.layer && shape.layer->GetLayerClass() == layerClass);
}

// The box starts from the centre point, so it reaches the centre even when the counted shapes lie
// to one side: basic extents 0..100 with one shape at 60..80 give 50..80.
CBox CPackageBuilder::GetExtents(const CSymbol& footprint, const CLayerClass* layerClass) {
    const CBox basic = GetBasicExtents(footprint);
    if (basic.IsEmpty()) return basic;
    CBox box;
    box.Include(Centre(basic));
    bool matched = false;
    for (const auto& shape : footprint.DocShapes()) {
        if (shape->IsEmpty() || !MatchesLayerClass(*shape, layerClass)) continue;
        box.Include(shape->Box());
        matched = true;
    }
    return matched ? box : basic;
}

bool CPackageBuilder::TooLarge(const CBox& box, const CDesign* design) {
    if (!design || !design->HasPcbItems()) return false;
    const auto& boards = const_cast<CDesign*>(design)->PcbItems().Boards();
    if (boards.empty()) return false;
    __int128 covered = 0, total = 0;
    for (const auto& board : boards) {
        const CBox extents = board->Box();
        covered += BoxAreaOf(BoxIntersection(box, extents));
        total += BoxAreaOf(extents);
    }
    // Whole-number form of the 90 % test: 91 of 100 gives 910 > 900 and is too large, exactly 90
    // is not. Boards without area give 0 > 0, which is false.
    return covered * 10 > total * 9;
}

bool CPackageBuilder::IsSmallCircle(const CShape& shape) {
    return shape.IsCircle() && shape.GetSegment(shape.FirstPosn()).Radius() < kMm;
}

CBox CPackageBuilder::PadExtents(const CConnectPoint& pad) {
    return GetBasicExtents(pad);
}

CPad* CPackageBuilder::FindPad(const char* name) const {
    return m_footprint ? m_footprint->FindPad(CString(name)) : nullptr;
}

// The names count only as a pair: if either is missing, both pointers are replaced by the first
// two pads in order. A footprint is required here, and second stays null when it has a single pad.
void CPackageBuilder::FirstTwoPads(CPad*& first, CPad*& second) const {
    first = FindPad("1");
    second = FindPad("2");
    if (first && second) return;
    // Footprints whose pads carry other names: the first two in order.
    POSITION pos = nullptr;
    first = m_footprint->FirstPad(pos);
    second = first ? m_footprint->NextPad(pos) : nullptr;
}

// The caller fills bottom and top with defaults first; an attribute that is missing, unreadable or
// out of range leaves its default standing. The result tests only the final top, so it does not
// tell whether an attribute was found.
bool CCompPackageDef::GetAreaHeight(const CArea* area, int& bottom, int& top) {
    auto read = [area](int id, int& into) {
        const CAttribute* attribute = area ? area->FindAttribute(id) : nullptr;
        double value = 0;
        if (!attribute || !CLengthUnit::ReadLengthValue(attribute->GetValue(), value, CLengthUnit::kMillimetre, '.'))
            return;
        // Rounds halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
        const double rounded = value >= 0 ? std::trunc(value + 0.5) : std::trunc(value - 0.5);
        // Checked before the cast, because converting a double outside the int range is undefined.
        if (rounded >= INT_MIN && rounded <= INT_MAX) into = static_cast<int>(rounded);
    };
    read(DesignAttributeId::kHeight, top);
    read(DesignAttributeId::kBaseHeight, bottom);
    top = std::max(top, bottom);
    return top >= 0;
}

// Bodies.

CCompDefPrim* CPackageBuilder::AddPrimitive(const int* colour, const CBox& box, int z1, int z2, int material) {
    return AddPrimitive(CCompDefPrim::eBox, colour, material, {box.left, box.bottom, z1, box.right, box.top, z2});
}

// Unused numbers are passed as 0 and surplus ones dropped; kNumbers must stay at least ten for the
// constructor call below. The new primitive joins the definition's list, and the returned pointer
// lets the caller finish it, as AddShape does with its outline.
CCompDefPrim* CPackageBuilder::AddPrimitive(int type, const int* colour, int material,
                                            std::initializer_list<int> numbers) {
    int n[CCompDefPrim::kNumbers] = {};
    std::copy_n(numbers.begin(), std::min<std::size_t>(numbers.size(), CCompDefPrim::kNumbers), n);
    auto* primitive = new CCompDefPrim(type, colour, material, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9]);
    m_def.m_primitives.AddTail(primitive);
    return primitive;
}

void CPackageBuilder::AddShape(const CShape& outline, const CArea* area) {
    int bottom = m_def.m_standoff;
    int top = m_def.m_height;
    if (area) CCompPackageDef::GetAreaHeight(area, bottom, top);
    CCompDefPrim* primitive = AddPrimitive(CCompDefPrim::eShape, m_def.m_bodyColour, 1, {bottom, top - bottom});
    primitive->SetShape(outline);
    const CBox box = outline.Box();
    // The inset is skipped when it would use up the narrower side: with an inset of 10000, a side
    // of 20000 stays as drawn and one of 20001 shrinks.
    if (std::min(box.Width(), box.Height()) - 2LL * m_def.m_inside > 0) primitive->GrowShape(-m_def.m_inside);
}

// Marked areas take precedence over drawing shapes, and a plain box is the last resort. The
// extents are returned even when no body is made, because the callers place pins against them.
CBox CPackageBuilder::AddShapeBody(bool always) {
    const CBox extents = GetExtents(*m_footprint, m_layerClass);
    if (extents.IsEmpty()) return extents; // a footprint of nothing: no body
    CSymbolInstance* instance = m_component->FirstSymbolInstance();
    // The component's extents on the board.
    CBox placed;
    // All four corners are transformed, since two opposite ones could give too small a box for a
    // rotated placement.
    const CBox basic = GetBasicExtents(*m_footprint);
    if (!basic.IsEmpty())
        for (const CPoint& corner : {basic.BottomLeft(), basic.TopRight(), CPoint(basic.left, basic.top),
                                     CPoint(basic.right, basic.bottom)})
            placed.Include(instance->ToBoard(corner));
    if (TooLarge(placed, m_design)) return extents;

    std::vector<const CArea*> marked;
    POSITION pos = nullptr;
    for (CArea* area = m_footprint->FirstArea(pos); area; area = m_footprint->NextArea(pos))
        if ((area->GetPropertyFlags() & kBodyAreaFlag) && !area->Shape().IsEmpty()) marked.push_back(area);
    BodyOutlineCandidate outline;
    // Starting below zero lets an outline of zero area still be chosen; the strict comparison
    // keeps the first of equal outlines.
    double largest = -1;
    if (!marked.empty()) {
        for (const CArea* area : marked)
            if (OutlineAreaOf(area->Shape()) > largest) {
                largest = OutlineAreaOf(area->Shape());
                outline = {&area->Shape(), area};
            }
    } else {
        for (const auto& shape : m_footprint->DocShapes())
            if (shape->IsClosed() && !shape->IsEmpty() && !IsSmallCircle(*shape) &&
                MatchesLayerClass(*shape, m_layerClass) && OutlineAreaOf(*shape) > largest) {
                largest = OutlineAreaOf(*shape);
                outline = {shape.get(), nullptr};
            }
    }

    // An embedded component gets a body only when the caller insists or an area is marked.
    const bool body = instance->GetSymbolType() != SymbolType::kEmbeddedComponent || always || !marked.empty();
    if (!body) return extents;
    if (!outline.shape) {
        CBox box = extents;
        box.Inflate(-m_def.m_inside, -m_def.m_inside, -m_def.m_inside, -m_def.m_inside);
        AddPrimitive(m_def.m_bodyColour, box, m_def.m_standoff, m_def.m_standoff + m_def.m_height, 1);
        return extents;
    }
    AddShape(*outline.shape, outline.area);
    // The largest outline is already in the list, so it is recognised by its address and passed
    // over.
    if (marked.empty())
        for (const auto& shape : m_footprint->DocShapes())
            if (shape.get() != outline.shape && shape->IsClosed() && !shape->IsEmpty() && !IsSmallCircle(*shape))
                AddShape(*shape, nullptr);
    for (const CArea* area : marked)
        if (area != outline.area) AddShape(area->Shape(), area);
    return extents;
}

// An open top wins over a coloured one, but needs a narrower side of three margins, so that two
// walls leave at least one margin between them. A smaller box falls through to the coloured or
// solid form.
void CPackageBuilder::AddBox(const CBox& box) {
    const long long side = std::min(box.Width(), box.Height());
    const int top = m_def.m_standoff + m_def.m_height;
    if (!m_def.m_topClosed && side >= 3LL * CCompPackageDef::GetMargin()) {
        AddBoxSides(box, CCompPackageDef::GetMargin());
    } else if (m_def.m_topColoured) {
        // The lid is 0.05 mm (5000 units) thick and sits inside walls of the same thickness, so
        // the top colour shows within a thin rim of body colour.
        const int lid = MmHundredths(5);
        AddBoxSides(box, lid);
        CBox inner = box;
        inner.Inflate(-lid, -lid, -lid, -lid);
        AddPrimitive(m_def.m_topColour, inner, top - lid, top, 1);
    } else {
        AddPrimitive(m_def.m_bodyColour, box, m_def.m_standoff, top, 1);
    }
}

// Builds four walls and a floor, leaving the top open. The walls run the full length of their
// sides and overlap at the corners.
void CPackageBuilder::AddBoxSides(const CBox& box, int wall) {
    const int bottom = m_def.m_standoff;
    const int top = bottom + m_def.m_height;
    const int* colour = m_def.m_bodyColour;
    AddPrimitive(colour, CBox(box.left, box.bottom, box.left + wall, box.top), bottom, top, 1);
    AddPrimitive(colour, CBox(box.right - wall, box.bottom, box.right, box.top), bottom, top, 1);
    AddPrimitive(colour, CBox(box.left, box.bottom, box.right, box.bottom + wall), bottom, top, 1);
    AddPrimitive(colour, CBox(box.left, box.top - wall, box.right, box.top), bottom, top, 1);
    AddPrimitive(colour, box, bottom, bottom + wall, 1);
}
