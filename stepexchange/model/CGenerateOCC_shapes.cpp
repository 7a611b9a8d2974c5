// Outlines to faces and prisms: every flat piece of the model passes
// through here, in the plane of the current level.

#include "stepexchange/model/CGenerateOCC.h"

#include "designbasics/outlines/CComplexShape.h"
#include "platform/corlow/CBoundaryShape.h"
#include "platform/corlow/CSegment.h"
#include "platform/corlow/CShape.h"
#include "platform/pellan/CAngle.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <Geom_Curve.hxx>
#include <TopoDS_Wire.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepLib.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GC_MakeArcOfCircle.hxx>
#include <GC_MakeCircle.hxx>
#include <GC_MakeSegment.hxx>
#include <Geom_Plane.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Builder.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <TopoDS_Face.hxx>
#include <gp_Ax3.hxx>
#include <gp_Circ.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// Thickness of the thin solids of flat faces, in model units.
constexpr double kThinSolid = 0.001;
// Arcs of this sweep or less are drawn as their chord.
constexpr int kOneDegree = CAngle::kFullTurn / 360;

struct ModelPlane {
    const CGenerateOCC& generator;
    int originX;
    int originY;
    gp_Pnt operator()(double x, double y) const {
        return gp_Pnt(generator.ToModelUnits(x - originX), generator.ToModelUnits(y - originY),
                      generator.ToModelUnits(generator.GetCurrentLevel()));
    }
};

// A circle of the given centre and radius (design units) as one edge.
void AddCircleEdge(const ModelPlane& plane, const CGenerateOCC& generator, double cx, double cy, double radius,
                   BRepBuilderAPI_MakeWire& wire) {
    gp_Circ circle(gp_Ax2(plane(cx, cy), gp::DZ()), generator.ToModelUnits(radius));
    BRepBuilderAPI_MakeEdge edge(circle);
    if (edge.IsDone()) wire.Add(edge.Edge());
}

} // namespace

Handle(Geom_Curve) CGenerateOCC::SegmentCurve(const CSegment& segment) const {
    const ModelPlane plane{*this, m_originX, m_originY};
    // Arcs of one degree or less are drawn as their chord.
    // The sweep as the host's angles hold it: normalised into one turn, so
    // that a clockwise arc counts by its turn the long way round.
    const int normalised = ((segment.Sweep() % CAngle::kFullTurn) + CAngle::kFullTurn) % CAngle::kFullTurn;
    const bool arc = normalised != 0 && normalised > kOneDegree;
    const CPoint& s = segment.Start();
    const CPoint& e = segment.End();
    if (s.x - m_originX == e.x - m_originX && s.y - m_originY == e.y - m_originY) return nullptr;
    if (arc) {
        const CLargePoint mid = segment.MidPoint();
        GC_MakeArcOfCircle curve(plane(s.x, s.y), plane(mid.x, mid.y), plane(e.x, e.y));
        if (!curve.IsDone()) return nullptr;
        return Handle(Geom_Curve)(curve.Value());
    }
    GC_MakeSegment curve(plane(s.x, s.y), plane(e.x, e.y));
    if (!curve.IsDone()) return nullptr;
    return Handle(Geom_Curve)(curve.Value());
}

void CGenerateOCC::AddSegmentEdge(const CSegment& segment, BRepBuilderAPI_MakeWire& wire) const {
    const Handle(Geom_Curve) curve = SegmentCurve(segment);
    if (curve.IsNull()) return;
    BRepBuilderAPI_MakeEdge edge(curve);
    if (edge.IsDone()) wire.Add(edge.Edge());
}

// The wire making of the kernel looks for each new edge's vertices among
// all the wire's vertices, which costs the square of the edges; here each
// edge takes the vertex its predecessor ends on. False for an outline
// whose segments do not join end to start, or that does not close.
bool CGenerateOCC::MakeOutlineWire(const CShape& shape, TopoDS_Wire& wire) const {
    const ModelPlane plane{*this, m_originX, m_originY};
    struct Piece {
        Handle(Geom_Curve) curve;
        const CSegment* segment;
    };
    std::vector<Piece> pieces;
    pieces.reserve(static_cast<std::size_t>(shape.CountSegments()));
    POSITION pos = nullptr;
    for (const CSegment* segment = shape.FirstSegment(pos); segment; segment = shape.NextSegment(pos)) {
        Handle(Geom_Curve) curve = SegmentCurve(*segment);
        if (curve.IsNull()) continue;
        if (!pieces.empty() && !(pieces.back().segment->End() == segment->Start())) return false;
        pieces.push_back({std::move(curve), segment});
    }
    if (pieces.empty() || !(pieces.back().segment->End() == pieces.front().segment->Start())) return false;
    BRep_Builder builder;
    builder.MakeWire(wire);
    const CPoint& origin = pieces.front().segment->Start();
    const TopoDS_Vertex first = BRepBuilderAPI_MakeVertex(plane(origin.x, origin.y)).Vertex();
    TopoDS_Vertex start = first;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const CPoint& to = pieces[i].segment->End();
        const TopoDS_Vertex end = i + 1 == pieces.size() ? first : BRepBuilderAPI_MakeVertex(plane(to.x, to.y)).Vertex();
        BRepBuilderAPI_MakeEdge edge(pieces[i].curve, start, end);
        if (!edge.IsDone()) return false;
        builder.Add(wire, edge.Edge());
        start = end;
    }
    wire.Closed(Standard_True);
    return true;
}

TopoDS_Wire CGenerateOCC::OutlineWire(const CShape& shape) const {
    TopoDS_Wire wire;
    if (MakeOutlineWire(shape, wire)) return wire;
    // Outlines with gaps go through the kernel's wire making, as they always did.
    BRepBuilderAPI_MakeWire made;
    POSITION pos = nullptr;
    for (const CSegment* segment = shape.FirstSegment(pos); segment; segment = shape.NextSegment(pos))
        AddSegmentEdge(*segment, made);
    if (!made.IsDone()) return TopoDS_Wire();
    made.Build();
    return made.Wire();
}

// The kernel's face making fits a plane through the wire (its normal along
// the wire's turn), classifies the wire against it and checks the edges;
// an outline of the current level gives all that at once. Outlines with
// gaps or without area go the kernel's way.
TopoDS_Shape CGenerateOCC::OutlineFace(const CShape& shape) const {
    TopoDS_Wire wire;
    const double area = shape.Area();
    if (std::abs(area) >= 1 && MakeOutlineWire(shape, wire)) {
        const gp_Ax3 axes(gp_Pnt(0, 0, ToModelUnits(m_currentLevel)), area > 0 ? gp::DZ() : -gp::DZ(), gp::DX());
        TopoDS_Face face;
        BRep_Builder builder;
        builder.MakeFace(face, new Geom_Plane(axes), Precision::Confusion());
        builder.Add(face, wire);
        return face;
    }
    wire = OutlineWire(shape);
    if (wire.IsNull()) return TopoDS_Shape();
    BRepBuilderAPI_MakeFace face(wire, Standard_False);
    if (!face.IsDone()) return TopoDS_Shape();
    return face.Face();
}

TopoDS_Shape CGenerateOCC::MakeShapeFace(const CShape& shape) const {
    const ModelPlane plane{*this, m_originX, m_originY};
    BRepBuilderAPI_MakeWire wire;
    POSITION pos = nullptr;
    const CSegment* first = shape.FirstSegment(pos);
    if (!first) return TopoDS_Shape();
    if (shape.CountSegments() <= 2 && first->Start() == first->End()) {
        // A point: a circle of one database unit about it.
        AddCircleEdge(plane, *this, first->Start().x, first->Start().y, 1.0, wire);
    } else if (shape.IsCircle()) {
        AddCircleEdge(plane, *this, first->Centre().x, first->Centre().y, first->Radius(), wire);
    } else {
        return OutlineFace(shape);
    }
    if (!wire.IsDone()) return TopoDS_Shape();
    wire.Build();
    BRepBuilderAPI_MakeFace face(wire.Wire(), Standard_False);
    if (!face.IsDone()) return TopoDS_Shape();
    return face.Face();
}

TopoDS_Shape CGenerateOCC::MakeShapePrism(const CShape& shape, int top, int height) {
    const int saved = m_currentLevel;
    m_currentLevel = top - height;
    TopoDS_Shape result = OutlineFace(shape);
    if (!result.IsNull() && height != 0)
        result = BRepPrimAPI_MakePrism(result, gp_Vec(0, 0, ToModelUnits(height)), Standard_False, Standard_True).Shape();
    m_currentLevel = saved;
    return result;
}

// Gives every edge of the flat faces its curve in the face's plane, kept
// with the edge: without it the STEP writer works each one out again from
// the bounds of the whole face, and a character outline of some hundred
// edges costs it seconds.
void CGenerateOCC::StorePlaneCurves(const TopoDS_Shape& shape) {
    for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next()) {
        TopTools_ListOfShape edges;
        for (TopExp_Explorer edge(face.Current(), TopAbs_EDGE); edge.More(); edge.Next()) edges.Append(edge.Current());
        BRepLib::BuildPCurveForEdgesOnPlane(edges, TopoDS::Face(face.Current()));
    }
}

TopoDS_Shape CGenerateOCC::FaceWithRoundHole(const TopoDS_Shape& outer, const CShape& outline, const CShape& hole) const {
    // The hole keeps this far inside the outline (design units).
    constexpr double kMargin = 100;
    POSITION pos = nullptr;
    const CSegment* rim = hole.IsCircle() ? hole.FirstSegment(pos) : nullptr;
    if (!rim || outer.IsNull() || outer.ShapeType() != TopAbs_FACE) return TopoDS_Shape();
    const CLargePoint centre = rim->Centre();
    const double radius = rim->Radius();
    CLargePoint nearest;
    POSITION segment = nullptr;
    if (radius <= 0 || !outline.Contains(centre, false) || outline.NearPoint(centre, nearest, segment) <= radius + kMargin)
        return TopoDS_Shape();
    const TopoDS_Face& face = TopoDS::Face(outer);
    const Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (surface.IsNull()) return TopoDS_Shape();
    gp_Dir normal = surface->Axis().Direction();
    if (face.Orientation() == TopAbs_REVERSED) normal.Reverse();
    // The hole runs the other way round from the outline.
    const ModelPlane plane{*this, m_originX, m_originY};
    const gp_Circ circle(gp_Ax2(plane(centre.x, centre.y), normal.Reversed()), ToModelUnits(radius));
    BRepBuilderAPI_MakeFace made(face);
    made.Add(BRepBuilderAPI_MakeWire(BRepBuilderAPI_MakeEdge(circle).Edge()).Wire());
    if (!made.IsDone()) return TopoDS_Shape();
    return made.Face();
}

// A boolean gives its result as a compound; nested in the label's compound
// it would become an assembly of its own, whose colour the STEP writer
// leaves out.
TopoDS_Compound CGenerateOCC::FlatCompound(const TopoDS_Shape& shape) {
    TopoDS_Compound compound;
    TopoDS_Builder builder;
    builder.MakeCompound(compound);
    const std::function<void(const TopoDS_Shape&)> add = [&](const TopoDS_Shape& piece) {
        if (piece.ShapeType() != TopAbs_COMPOUND) {
            builder.Add(compound, piece);
            return;
        }
        for (TopoDS_Iterator it(piece); it.More(); it.Next()) add(it.Value());
    };
    if (!shape.IsNull()) add(shape);
    return compound;
}

// A compound is written as an assembly with a part, a representation and
// a context for each face in it; a lone face is one part of its own. (A
// shell would hold several faces in one part, but the faces of a shell in
// the file must be connected.)
TopoDS_Shape CGenerateOCC::LabelShape(const TopoDS_Shape& shape) {
    const TopoDS_Compound compound = FlatCompound(shape);
    TopoDS_Iterator it(compound);
    if (!it.More()) return compound;
    const TopoDS_Shape first = it.Value();
    it.Next();
    return !it.More() && first.ShapeType() == TopAbs_FACE ? first : compound;
}

void CGenerateOCC::HandOver(const TopoDS_Shape& piece, bool intoCompound) {
    if (piece.IsNull()) return;
    if (!intoCompound) {
        const TopoDS_Shape shape = LabelShape(piece);
        StorePlaneCurves(shape);
        const TDF_Label label = m_shapeTool->AddShape(shape, Standard_True, Standard_True);
        m_labels.Append(label);
        NameAndColourLabel(label, m_itemName, true);
        return;
    }
    if (m_fuseMode) {
        m_fusePieces.Append(piece);
        return;
    }
    TopoDS_Builder builder;
    if (m_compound.IsNull()) builder.MakeCompound(m_compound);
    builder.Add(m_compound, piece);
}

void CGenerateOCC::AddShapeFace(const CShape& shape, bool intoCompound) {
    TopoDS_Shape piece = OutlineFace(shape);
    if (piece.IsNull()) return;
    if (m_options.solidWorks)
        piece = BRepPrimAPI_MakePrism(piece, gp_Vec(0, 0, kThinSolid), Standard_False, Standard_True).Shape();
    HandOver(piece, intoCompound);
}

bool CGenerateOCC::RunBoolean(BRepAlgoAPI_BooleanOperation& operation, const TopoDS_Shape& argument,
                              const TopTools_ListOfShape& tools, const Message_ProgressRange& range) {
    TopTools_ListOfShape arguments;
    arguments.Append(argument);
    operation.SetArguments(arguments);
    operation.SetTools(tools);
    operation.SetRunParallel(Standard_False);
    operation.Build(range);
    return operation.IsDone() && !operation.HasErrors();
}

// All the holes in one boolean: cut one after the other, each cut works
// through the piece with the holes so far, the square of their count.
TopoDS_Shape CGenerateOCC::CutHoles(const TopoDS_Shape& piece, const TopTools_ListOfShape& holes) {
    if (holes.IsEmpty()) return piece;
    BRepAlgoAPI_Cut cut;
    if (RunBoolean(cut, piece, holes)) return cut.Shape();
    TopoDS_Shape result = piece;
    for (TopTools_ListIteratorOfListOfShape hole(holes); hole.More(); hole.Next())
        result = BRepAlgoAPI_Cut(result, hole.Value()).Shape();
    return result;
}

void CGenerateOCC::AddComplexShapeFaces(const CComplexShape& shape, bool intoCompound) {
    const auto thin = [&](TopoDS_Shape piece) {
        if (!piece.IsNull() && m_options.solidWorks)
            piece = BRepPrimAPI_MakePrism(piece, gp_Vec(0, 0, kThinSolid), Standard_False, Standard_True).Shape();
        return piece;
    };
    POSITION pos = nullptr;
    for (CBoundaryShape* boundary = shape.FirstBoundary(pos); boundary; boundary = shape.NextBoundary(pos)) {
        // The outline alone: its cut-outs are cut below.
        TopoDS_Shape piece = thin(MakeShapeFace(static_cast<const CShape&>(*boundary)));
        if (piece.IsNull()) continue;
        TopTools_ListOfShape holes;
        POSITION cpos = nullptr;
        for (const CShape* cutout = boundary->FirstCutout(cpos); cutout; cutout = boundary->NextCutout(cpos)) {
            const TopoDS_Shape hole = thin(MakeShapeFace(*cutout));
            if (!hole.IsNull()) holes.Append(hole);
        }
        piece = CutHoles(piece, holes);
        HandOver(piece, intoCompound);
    }
}

void CGenerateOCC::AddClosedShape(const CBoundaryShape& boundary, bool intoCompound) {
    CComplexShape shape;
    if (boundary.GetWidth() != 0) {
        CBoundaryShape copy(boundary);
        shape.Grow(&copy, boundary.GetWidth() / 2, false, 3);
    } else {
        shape.AddBoundary(boundary);
    }
    AddComplexShapeFaces(shape, intoCompound);
}
