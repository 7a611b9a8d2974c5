// The board pass: one solid per board outline, with its cut-outs, drill
// holes and cavities cut in one boolean operation.

#include "stepexchange/model/CGenerateOCC.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/CWorkspace.h"
#include "platform/mfc/CUserException.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Pln.hxx>
#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressScope.hxx>
#include <Standard_Failure.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <map>
#include <set>

namespace {

// Lets the kernel's long operations poll the job's stop button.
class JobProgress : public Message_ProgressIndicator {
public:
    // Keeps a reference only, so the job must outlive the indicator. CutAll passes its own object
    // and drops the handle before it returns.
    explicit JobProgress(CProgressDialog& job) : m_job(job) {}
    // The kernel asks this during a long boolean. True makes it give up early, and the operation
    // then counts as not done.
    Standard_Boolean UserBreak() override { return m_job.TestAbort(); }
    // The base class requires this override. It draws nothing, because the job moves its own bar
    // through StepIt.
    void Show(const Message_ProgressScope&, const Standard_Boolean) override {}

private:
    CProgressDialog& m_job;
};

// One user of Fenmarch's shape-info slot for as long as it lives.
class ShapeInfoUse {
public:
    // The constructor and destructor pair the allocation with its release, so an exception thrown
    // during the board pass still gives the slot back.
    ShapeInfoUse() { CShapeInfo::AllocateShapeInfoWs(); }
    ~ShapeInfoUse() { CShapeInfo::FreeShapeInfoWs(); }
    // Not copyable, since a copy would release the slot a second time without having allocated it.
    ShapeInfoUse(const ShapeInfoUse&) = delete;
    ShapeInfoUse& operator=(const ShapeInfoUse&) = delete;
};

// The outline of a slot of the given width and overall length about the
// origin, along x (along y when turned); a circle when it is no longer
// than wide.
CShape SlotOutline(const CPadSlot& slot) {
    const int radius = slot.width / 2;
    // Half the length of the straight sides, which is also how far each end arc's centre lies from
    // the origin. A slot 40 wide and 100 long gives radius 20 and half 30, so the arcs reach x =
    // -50 and 50. At 40 by 40 half is 0 and the circle is used.
    const int half = slot.length / 2 - radius;
    if (half <= 0) return CShape::Circle(CPoint(0, 0), radius);
    CShape shape;
    shape.Start(CPoint(-half, -radius));
    shape.LineTo(CPoint(half, -radius));
    shape.ArcTo(CPoint(half, radius), CAngle::kHalfTurn);
    shape.LineTo(CPoint(-half, radius));
    shape.ArcTo(CPoint(-half, -radius), CAngle::kHalfTurn);
    shape.Close();
    if (slot.turned) shape.RotateBy(CAngle(CAngle::kQuarterTurn));
    return shape;
}

// Also the guard for a missing style. CollectHoleItems lets through only items that pass here, so
// HoleFace and FaceWithClearHoles use GetStyle() without testing it.
bool HasHole(const CConnectPoint& item) {
    const CPadStyle* style = item.GetStyle();
    return style && (style->GetHoleDiameter() > 0 || style->GetSlot().width > 0);
}

// The variant whose fitting counts: none when the design says so, else the
// output variant when set, else the current one.
const CVariant* ActiveVariant(const CDesign& design) {
    if (design.IsNoVariant()) return nullptr;
    return design.GetOutputVariant() ? design.GetOutputVariant() : design.GetCurrentVariant();
}

} // namespace

// Sets up the state the per-board pass relies on. The board count must be known before Covered is
// asked, and the level must hold the negative thickness, because GenerateBoard takes its default
// extrusion depth from it. A thickness of 1600 gives a level of -1600.
void CGenerateOCC::GenerateBoards() {
    m_boardCount = m_stack->CountBoards();
    m_currentLevel = -m_options.boardThickness;
    for (const auto& board : m_stack->Boards()) {
        GenerateBoard(board.get());
        StepIt2();
    }
}

// Decides whether an item belongs to a board by the box around it. The answer depends on
// m_boardCount, which GenerateBoards sets first.
bool CGenerateOCC::Covered(CBoard* board, const CBox& extents) const {
    // With one board every item counts as on it.
    if (m_boardCount <= 1) return true;
    return board->Covers(CShape(extents)) != 0;
}

// Walks the layers in stack order, lowering level by each thickness, until both ends of the span
// have been met. Both arguments are added to, so callers start them at 0. With layers of 35, 200
// and 35 and a span over the last two, level ends at -270, the bottom of the span, and height at
// 235. A null span leaves both untouched.
void CGenerateOCC::GetSpanLevels(const CLayerSpan* span, int& level, int& height) const {
    if (!span) return;
    bool inside = false;
    for (const CLayer* layer : m_stack->Layers()) {
        const int thickness = static_cast<int>(layer->GetThickness());
        level -= thickness;
        // Either end may come first in the stack. The first one met opens the span and the other
        // closes it.
        const bool end = layer == span->start || layer == span->end;
        if (!inside && end) {
            inside = true;
            height += thickness;
            // A span of a single layer is complete at once. Without this return the walk would go
            // on adding the layers below it.
            if (span->start == span->end) return;
            continue;
        }
        if (inside) {
            height += thickness;
            if (end) return;
        }
    }
}

// True only for a span that is present and does not go through the whole board. No span means full
// depth, so after a true answer the span can be dereferenced.
bool CGenerateOCC::IsSpanLayerDepth(const CLayerSpan* span) const {
    return span && !m_stack->IsThroughHoleSpan(*span);
}

void CGenerateOCC::CollectBlindSpanAreas() {
    // -1 stands for no slot held. An earlier slot is released before a new one is taken, so
    // repeated calls hold one slot at a time and no marks from the last run remain.
    if (m_blindSpanSlot != -1) CWorkspace::Free(m_blindSpanSlot);
    m_blindSpanSlot = CWorkspace::Allocate();
    POSITION pos = nullptr;
    for (CArea* area = m_design->FirstArea(pos); area; area = m_design->NextArea(pos))
        if ((area->GetFlags() & CArea::kBoardCutout) && area->GetSpan() && m_stack->IsBlindHoleSpan(*area->GetSpan()))
            area->Workspace().SetValue(m_blindSpanSlot, 1, true);
}

// Gathers the drilled items lying on one board. Mounting holes come with either option, while pads
// and vias need outputDrillHoles. With countOnly the fitting of components is ignored, so the
// count can include holes that the real pass leaves out.
std::vector<const CConnectPoint*> CGenerateOCC::CollectHoleItems(CBoard* board, bool countOnly) const {
    std::vector<const CConnectPoint*> items;
    const bool drills = m_options.outputDrillHoles;
    if (!drills && !m_options.outputMountingDrillHoles) return items;
    CPcbItems& pcb = m_design->PcbItems();
    const auto take = [&](const CConnectPoint* item) {
        if (!HasHole(*item)) return;
        // An item with only a slot has hole diameter 0, so the radius is raised to 1 to keep the
        // tested box from shrinking to a point.
        if (!Covered(board, CShape::Circle(item->GetPosition(), std::max(1, item->GetStyle()->GetHoleDiameter() / 2)).Box()))
            return;
        items.push_back(item);
    };
    // Board pads by their instance, in the order of the nodes.
    std::map<const CSymbolInstance*, std::vector<const CPad*>> instancePads;
    // Pads that belong to no symbol instance. They have no instance to be reached through, so they
    // are taken separately near the end.
    std::vector<const CPad*> designPads;
    for (const auto& node : pcb.Nodes())
        if (const CPad* pad = dynamic_cast<const CPad*>(node.get())) {
            if (const CSymbolInstance* instance = pad->GetSymbolInstance()) instancePads[instance].push_back(pad);
            else designPads.push_back(pad);
        }
    const auto instanceHoles = [&](const CSymbolInstance* instance, bool padsToo) {
        if (padsToo) {
            // A pad may be listed by its instance and also be among the design's nodes. The set
            // lets it through once, so it yields one cutting tool instead of two.
            std::set<const CPad*> seen;
            for (const CPad* pad : instance->Pads())
                if (seen.insert(pad).second) take(pad);
            // The index operator adds an empty list for an instance without pads, so no lookup
            // test is needed.
            for (const CPad* pad : instancePads[instance])
                if (seen.insert(pad).second) take(pad);
        }
        POSITION pos = nullptr;
        for (CMountingHole* hole = instance->FirstMountingHole(pos); hole; hole = instance->NextMountingHole(pos))
            take(hole);
    };

    for (const auto& hole : pcb.MountingHoles()) take(hole.get());
    const CVariant* variant = ActiveVariant(*m_design);
    POSITION cpos = nullptr;
    for (CComponent* component = m_design->FirstComponent(cpos); component; component = m_design->NextComponent(cpos)) {
        // A null variant is handed on as it is when the design says that no variant applies.
        if (!countOnly && !component->IsFitted(variant)) continue;
        const CSymbolInstance* instance = component->FirstSymbolInstance();
        if (!instance || !instance->IsPlaced() || !Covered(board, instance->GetExtents())) continue;
        instanceHoles(instance, drills);
    }
    POSITION ipos = nullptr;
    for (CSymbolInstance* instance = m_design->FirstSymbolInstance(ipos); instance;
         instance = m_design->NextSymbolInstance(ipos))
        if (instance->IsPlaced() && Covered(board, instance->GetExtents())) instanceHoles(instance, drills);
    if (drills) {
        for (const CPad* pad : designPads) take(pad);
        for (const auto& net : pcb.Nets())
            for (const CNode* node : net->Nodes())
                if (const CVia* via = dynamic_cast<const CVia*>(node)) take(via);
    }
    return items;
}

// The size of the progress range: one step for the body of the board, then one for each cut-out
// and hole. GenerateBoard sets the range from it before any geometry is built.
int CGenerateOCC::CountBoardCuts(CBoard* board) {
    return 1 + board->CountCutouts() + static_cast<int>(CollectHoleItems(board, true).size());
}

// A positive hole diameter takes precedence over a slot. The item must have passed HasHole, or the
// style could be null here.
TopoDS_Shape CGenerateOCC::HoleFace(const CConnectPoint& item) const {
    const CPadStyle* style = item.GetStyle();
    if (style->GetHoleDiameter() > 0) return MakeShapeFace(CShape::Circle(item.GetPosition(), style->GetHoleDiameter() / 2));
    CShape outline = SlotOutline(style->GetSlot());
    // The slot is drawn about the origin, so it is turned there first and moved to its position
    // afterwards. In the other order the turn would swing it away from its pad.
    outline.RotateBy(item.GetRotation());
    outline.ShiftBy(item.GetPosition());
    return MakeShapeFace(outline);
}

// Gathers candidates from the design itself, from the symbols of fitted components and from the
// placed symbol instances. Nothing is filtered by kind here: AddCutoutAreas tests the cut-out flag
// and the board.
std::vector<CArea*> CGenerateOCC::CutoutAreasOfDesign() const {
    std::vector<CArea*> areas;
    POSITION pos = nullptr;
    for (CArea* area = m_design->FirstArea(pos); area; area = m_design->NextArea(pos)) areas.push_back(area);
    const CVariant* variant = ActiveVariant(*m_design);
    POSITION cpos = nullptr;
    for (CComponent* component = m_design->FirstComponent(cpos); component; component = m_design->NextComponent(cpos)) {
        if (!component->IsFitted(variant)) continue;
        CSymbolInstance* instance = component->FirstSymbolInstance();
        if (!instance || !instance->IsPlaced()) continue;
        POSITION apos = nullptr;
        for (CArea* area = instance->FirstArea(apos); area; area = instance->NextArea(apos)) areas.push_back(area);
    }
    POSITION ipos = nullptr;
    for (CSymbolInstance* instance = m_design->FirstSymbolInstance(ipos); instance;
         instance = m_design->NextSymbolInstance(ipos)) {
        if (!instance->IsPlaced()) continue;
        POSITION apos = nullptr;
        for (CArea* area = instance->FirstArea(apos); area; area = instance->NextArea(apos)) areas.push_back(area);
    }
    return areas;
}

// Splits the cut-outs by depth. Those through the whole board join the outline as negative
// boundaries, and the caller merges them when added is set. Those of a partial span are only
// marked in partialSlot, for CutSpanAreas to turn into cavities later.
void CGenerateOCC::AddCutoutAreas(CBoard* board, std::vector<CArea*> areas, CComplexShape& shape,
                                  int partialSlot, bool& added) {
    for (CArea* area : areas) {
        if (!(area->GetFlags() & CArea::kBoardCutout) || !Covered(board, area->GetBasicExtents())) continue;
        if (IsSpanLayerDepth(area->GetSpan())) {
            area->Workspace().SetValue(partialSlot, 1, true);
            continue;
        }
        POSITION pos = shape.AddBoundary(area->Shape());
        CShapeInfo::SetPositive(shape.ThisBoundary(pos), false);
        added = true;
    }
}

// The sign of depth gives the direction: negative goes down from the face, positive goes up. A
// null face comes back as it is, so callers need only test the result.
TopoDS_Shape CGenerateOCC::Extrude(const TopoDS_Shape& face, int depth) const {
    if (face.IsNull()) return face;
    return BRepPrimAPI_MakePrism(face, gp_Vec(0, 0, ToModelUnits(depth)), Standard_False, Standard_True).Shape();
}

// Builds the outline's face with as many round holes as possible already in it as inner loops. On
// success items is reduced to the holes that still need a boolean cut. On each fallback to
// MakeShapeFace it is left whole, so no hole is lost. The face lies at m_currentLevel, which must
// be set beforehand.
TopoDS_Shape CGenerateOCC::FaceWithClearHoles(const CBoundaryShape& outline,
                                              std::vector<const CConnectPoint*>& items) const {
    // Holes keep this far from the outline, its cut-outs and each other.
    constexpr double kMargin = 100;
    const CShape& edge = outline;
    struct Round {
        const CConnectPoint* item;
        double x, y, r;
        bool clear;
    };
    std::vector<Round> rounds;
    std::vector<const CConnectPoint*> rest;
    std::vector<CBox> cutouts;
    POSITION cpos = nullptr;
    for (const CShape* cutout = outline.FirstCutout(cpos); cutout; cutout = outline.NextCutout(cpos))
        cutouts.push_back(cutout->Box());
    for (const CConnectPoint* item : items) {
        const int drill = item->GetStyle()->GetHoleDiameter();
        const CPoint& at = item->GetPosition();
        // Integer division on purpose equal to the one in HoleFace, so a hole has the same radius
        // whether it becomes a loop or a tool: 301 gives 150 in both.
        const double r = drill / 2;
        bool clear = drill > 0 && edge.Contains(at, false);
        if (clear) {
            CLargePoint nearest;
            POSITION segment = nullptr;
            // A drill of 300 has r = 150, so its centre must be more than 250 from the outline to
            // count as clear.
            clear = edge.NearPoint(CLargePoint(at), nearest, segment) > r + kMargin;
        }
        // Cut-outs are judged by their boxes. A hole near a slanted cut-out may be refused
        // needlessly, but that only sends it to the boolean cut, with the same result.
        for (const CBox& box : cutouts)
            clear = clear && (at.x + r + kMargin < box.left || at.x - r - kMargin > box.right ||
                              at.y + r + kMargin < box.bottom || at.y - r - kMargin > box.top);
        if (clear) rounds.push_back({item, static_cast<double>(at.x), static_cast<double>(at.y), r, true});
        else rest.push_back(item);
    }
    // Holes that meet another are not clear: a sweep along x over the
    // holes sorted by their left ends.
    std::vector<std::size_t> order(rounds.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const double la = rounds[a].x - rounds[a].r, lb = rounds[b].x - rounds[b].r;
        // Equal left ends fall back to the index, which keeps the order, and so the result, the
        // same from run to run.
        return la != lb ? la < lb : a < b;
    });
    for (std::size_t i = 0; i < order.size(); ++i) {
        Round& a = rounds[order[i]];
        for (std::size_t j = i + 1; j < order.size(); ++j) {
            Round& b = rounds[order[j]];
            // The holes are sorted by left end, so once one starts beyond the reach of this hole,
            // all later ones do too.
            if (b.x - b.r > a.x + a.r + kMargin) break;
            const double dx = a.x - b.x, dy = a.y - b.y, reach = a.r + b.r + kMargin;
            // Squared distances avoid a root. Two holes of radius 150 have a reach of 400: centres
            // 400 apart stay clear, 399 apart drops both. A hole already dropped is still
            // compared, since it can rule out further neighbours.
            if (dx * dx + dy * dy < reach * reach) a.clear = b.clear = false;
        }
    }

    // The face on a plane facing +Z: its outline anticlockwise, the holes
    // clockwise.
    const double z = ToModelUnits(m_currentLevel);
    // Such small outlines are left to MakeShapeFace, and their holes all stay in items to be cut.
    if (edge.IsCircle() || edge.CountSegments() <= 2) return MakeShapeFace(edge);
    TopoDS_Wire outer = OutlineWire(edge);
    if (outer.IsNull()) return MakeShapeFace(edge);
    if (!edge.IsAntiClockwise()) outer.Reverse();
    BRepBuilderAPI_MakeFace face(gp_Pln(gp_Pnt(0, 0, z), gp::DZ()), outer, Standard_True);
    if (!face.IsDone()) return MakeShapeFace(edge);
    // The list is replaced only now that the face exists. Any earlier and a fallback would return
    // a face without loops while the clear holes were already gone from items.
    items = rest;
    for (const Round& round : rounds) {
        if (!round.clear) {
            items.push_back(round.item);
            continue;
        }
        // The axis points along -Z, which makes the circle run clockwise seen from above, as an
        // inner loop needs. The origin offset is taken off before the conversion to model units.
        const gp_Circ circle(gp_Ax2(gp_Pnt(ToModelUnits(round.x - m_originX), ToModelUnits(round.y - m_originY), z), -gp::DZ()),
                             ToModelUnits(round.r));
        face.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    }
    return face.Face();
}

// Cuts the tools from the piece, either all in one boolean or, with m_cutOneByOne, one after
// another with each result feeding the next. Without tools the piece is returned unchanged. A
// boolean that fails raises Standard_Failure.
TopoDS_Shape CGenerateOCC::CutAll(const TopoDS_Shape& piece, const TopTools_ListOfShape& tools) {
    if (piece.IsNull() || tools.IsEmpty()) return piece;
    Handle(JobProgress) progress = new JobProgress(*this);
    const auto cut = [&](const TopoDS_Shape& argument, const TopTools_ListOfShape& with) {
        BRepAlgoAPI_Cut operation;
        // Start() resets the indicator and hands out a fresh range, so the one object serves every
        // cut of the loop below.
        const bool done = RunBoolean(operation, argument, with, progress->Start());
        // Asked before the result is looked at, because a stop by the user also leaves the boolean
        // unfinished and should not be taken for a failure of the cut.
        CheckAbort();
        if (!done) throw Standard_Failure("the boolean cut of the board failed");
        return operation.Shape();
    };
    if (!m_cutOneByOne) return cut(piece, tools);
    TopoDS_Shape result = piece;
    for (TopTools_ListIteratorOfListOfShape it(tools); it.More(); it.Next()) {
        TopTools_ListOfShape one;
        one.Append(it.Value());
        result = cut(result, one);
        StepIt();
    }
    return result;
}

// Turns the areas marked by AddCutoutAreas into cavities and appends them to the tools. Their
// levels come from the layer stack, counted from 0 at the top, and not from m_currentLevel.
void CGenerateOCC::CutSpanAreas(TopTools_ListOfShape& tools, int partialSlot) {
    POSITION pos = nullptr;
    for (CDesignItem* item = CWorkspace::First(partialSlot, pos); item; item = CWorkspace::Next(partialSlot, pos)) {
        CArea* area = dynamic_cast<CArea*>(item);
        if (!area) continue;
        int level = 0, height = 0;
        GetSpanLevels(area->GetSpan(), level, height);
        // A span of no thickness has no cavity to cut.
        if (height == 0) continue;
        CShape copy(area->Shape());
        // The area's shape is shrunk by half its line width, so a width of 200 moves the edge by
        // 100. A width of 0 or 1 halves to 0 and needs no change.
        if (copy.GetWidth() / 2 != 0) copy.Grow(-(copy.GetWidth() / 2), 3);
        const TopoDS_Shape cavity = MakeShapePrism(copy, level, -height);
        if (!cavity.IsNull()) tools.Append(cavity);
    }
}

void CGenerateOCC::AddBoardLabel(const TopoDS_Shape& piece) {
    // The kernel's booleans answer with a compound: one solid in it is the
    // board itself (else the compound would become an assembly of its own,
    // whose colour the file does not carry).
    TopoDS_Shape board = piece;
    if (piece.ShapeType() == TopAbs_COMPOUND) {
        int solids = 0, others = 0;
        TopoDS_Shape only;
        for (TopoDS_Iterator it(piece); it.More(); it.Next()) {
            // Only direct children are counted. A compound nested inside counts among the others,
            // and the piece is then stored as it came.
            if (it.Value().ShapeType() == TopAbs_SOLID) {
                ++solids;
                only = it.Value();
            } else {
                ++others;
            }
        }
        if (solids == 1 && others == 0) board = only;
    }
    const TDF_Label solid = m_shapeTool->AddShape(board, Standard_True, Standard_True);
    // The solid is placed, without any offset, as a component of a new assembly. The assembly gets
    // the name and colour, while the component's label is the one kept in m_labels.
    const TDF_Label assembly = m_shapeTool->NewShape();
    const TDF_Label component = m_shapeTool->AddComponent(assembly, solid, TopLoc_Location());
    m_labels.Append(component);
    NameAndColourLabel(assembly, "Board", true);
}

// Merges the through cut-outs into the outline, then extrudes, cuts and labels each resulting
// piece. A board without a partial span starts at level 0 and goes down by the thickness. One with
// a partial span starts at the bottom of its span and goes up by the span's height.
void CGenerateOCC::GenerateBoard(CBoard* board) {
    SetRange(CountBoardCuts(board), 0, 0, 1);
    SetPos(0);
    int baseLevel = 0;
    int depth = m_currentLevel;
    if (IsSpanLayerDepth(board->GetSpan())) {
        // GetSpanLevels adds to what it is given, so the negative board thickness must be cleared
        // first.
        depth = 0;
        GetSpanLevels(board->GetSpan(), baseLevel, depth);
        // A prism needs some height, so a span whose layers add up to nothing gets 100 instead.
        if (depth == 0) depth = 100;
    }

    // The partial cut-out slot and the shape-info slot go whatever way the
    // pass ends.
    struct Slot {
        int number = CWorkspace::Allocate();
        ~Slot() { CWorkspace::Free(number); }
    } partial;
    // Declared before the outline and therefore destroyed after it, so the shape-info slot stays
    // allocated while boundaries marked through CShapeInfo exist.
    ShapeInfoUse shapeInfo;
    CComplexShape outline(*board);
    bool added = false;
    AddCutoutAreas(board, CutoutAreasOfDesign(), outline, partial.number, added);
    if (added) outline.Merge();

    const int savedLevel = m_currentLevel;
    POSITION pos = nullptr;
    for (CBoundaryShape* merged = outline.FirstBoundary(pos); merged; merged = outline.NextBoundary(pos)) {
        CComplexShape grown;
        CBoundaryShape copy(*merged);
        // The body extends to the outer edge of the outline's line, so the boundary grows by half
        // its width. Growing can yield more than one boundary, hence the inner loop.
        if (merged->GetWidth() / 2 != 0) grown.Grow(&copy, merged->GetWidth() / 2, false, 3);
        else grown.AddBoundary(copy);
        POSITION gpos = nullptr;
        for (CBoundaryShape* b = grown.FirstBoundary(gpos); b; b = grown.NextBoundary(gpos)) {
            // The faces of the body and of its tools are built at this level and extruded by the
            // same depth, so each tool spans the full height of the piece.
            m_currentLevel = baseLevel;
            // Collected afresh for every piece, because FaceWithClearHoles removes from the list
            // the holes it has built into the face.
            std::vector<const CConnectPoint*> holes = CollectHoleItems(board, false);
            // Round holes clear inside the outline become loops of its face
            // (the same solid as cutting them, at a fraction of the time);
            // the rest are cut in the one boolean below.
            TopoDS_Shape piece = Extrude(m_cutOneByOne ? MakeShapeFace(static_cast<const CShape&>(*b))
                                                       : FaceWithClearHoles(*b, holes),
                                         depth);
            StepIt();
            if (piece.IsNull()) continue;
            TopTools_ListOfShape tools;
            POSITION cpos = nullptr;
            for (const CShape* cutout = b->FirstCutout(cpos); cutout; cutout = b->NextCutout(cpos)) {
                const TopoDS_Shape tool = Extrude(MakeShapeFace(*cutout), depth);
                if (!tool.IsNull()) tools.Append(tool);
            }
            for (const CConnectPoint* item : holes) {
                const TopoDS_Shape tool = Extrude(HoleFace(*item), depth);
                if (!tool.IsNull()) tools.Append(tool);
            }
            // The marks stay in the slot until the pass ends, so every piece of this board gets
            // the same cavities.
            CutSpanAreas(tools, partial.number);
            piece = CutAll(piece, tools);
            m_currentLevel = savedLevel;
            AddBoardLabel(piece);
        }
    }
    // A skipped piece leaves the level at baseLevel. The next board reads its depth from here, and
    // a level of 0 would give it no thickness.
    m_currentLevel = savedLevel;
}
