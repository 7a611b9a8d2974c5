/*
 * Reads a STEP file with the kernel and turns one planar face of it into a board. ReadImport
 * transfers the file's shapes and walks their faces; FaceOutlines feeds the edges of each wire to
 * a WireOutline, and Candidate nests the resulting outlines into one boundary with cut-outs. One
 * candidate at a time is held as the best, and just the final one reaches the design's board
 * stack, together with its undo step. The face choice steers the whole projection, so the options
 * dialog must have handed it over before ReadImport runs.
 */
#include "stepexchange/import/CImportSTEPBoard.h"

#include "stepexchange/TovebrandStrings.h"
#include "stepexchange/import/CImportSTEPBoardDialog.h"
#include "stepexchange/occ/OCAFApp.h"
#include "platform/brackwith/CDesignDrawing.h"
#include "platform/corlow/CBoardStack.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/mfc/CException.h"
#include "platform/pellan/ArcAngleGivenArcPoint.h"

#include <BRep_Tool.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <STEPControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <cerrno>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CImportSTEPBoard, CSectionImport)

namespace {

// Design units per millimetre.
constexpr double kBoardUnitsPerMm = 100000.0;

// The comparison is negated so that a NaN fails it too. Such a value, or a length beyond about
// 21474.8 mm, gives 0 instead of an undefined cast; 1.6 mm gives 160000.
int ToDesignUnits(double mm) {
    const double value = std::round(mm * kBoardUnitsPerMm);
    if (!(std::abs(value) < 2147483647.0)) return 0;
    return static_cast<int>(value);
}

// Builds one outline from the edges of a wire. Edges are joined where
// their ends meet the chain's ends exactly (in design units); an edge that
// meets neither end is added after the end all the same.
class WireOutline {
public:
    explicit WireOutline(int faceChoice) : m_face(faceChoice) {}

    // False when the walk is done (a full circle made the outline).
    bool AddEdge(const TopoDS_Edge& edge);
    // The closed outline; null when there was nothing to close.
    std::unique_ptr<CShape> Finish();

private:
    CPoint ProjectPoint(const gp_Pnt& p) const { return CImportSTEPBoard::Project(p.X(), p.Y(), p.Z(), m_face); }
    // Joins the piece from p1 to p2 (sweep 0: a line) as the rules say; a
    // piece added from p2 towards p1 turns the other way.
    void Join(const CPoint& p1, const CPoint& p2, int sweep);

    int m_face;
    std::deque<CSegment> m_chain;
    std::unique_ptr<CShape> m_circle;
};

bool WireOutline::AddEdge(const TopoDS_Edge& edge) {
    Standard_Real first = 0, last = 0;
    Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, first, last);
    // An edge without a 3D curve, such as a degenerate one, adds nothing and the walk goes on.
    if (curve.IsNull()) return true;
    // Standard_False ignores the edge's orientation in the wire, so p1 and p2 follow the curve's
    // own direction from first to last. Join turns the piece round where the chain needs it.
    const TopoDS_Vertex v1 = TopExp::FirstVertex(edge, Standard_False);
    const TopoDS_Vertex v2 = TopExp::LastVertex(edge, Standard_False);
    if (v1.IsNull() || v2.IsNull()) return true;
    const CPoint p1 = ProjectPoint(BRep_Tool::Pnt(v1));
    const CPoint p2 = ProjectPoint(BRep_Tool::Pnt(v2));
    // Trimmed curves are peeled off, possibly several deep, because the type tests below need the
    // line or circle underneath.
    Handle(Geom_Curve) basis = curve;
    while (basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve))) basis = Handle(Geom_TrimmedCurve)::DownCast(basis)->BasisCurve();
    if (basis->IsKind(STANDARD_TYPE(Geom_Line))) {
        Join(p1, p2, 0);
        return true;
    }
    // Ends that project to the same design point are taken as a closed curve. A circle becomes the
    // whole outline and replaces the chain gathered so far; other closed curves are skipped.
    if (p1 == p2) {
        if (!basis->IsKind(STANDARD_TYPE(Geom_Circle))) return true;
        Handle(Geom_Circle) circle = Handle(Geom_Circle)::DownCast(basis);
        const gp_Pnt centre = circle->Location();
        m_chain.clear();
        m_circle = std::make_unique<CShape>(CShape::Circle(ProjectPoint(centre), ToDesignUnits(circle->Radius())));
        return false;
    }
    // Two ends alone leave open which way an arc bulges, so the point at the middle of the
    // parameter range decides. A curve that is neither line nor circle is also replaced by the one
    // arc given by these three points.
    Handle(Geom_TrimmedCurve) trimmed = new Geom_TrimmedCurve(curve, first, last);
    const CPoint middle = ProjectPoint(trimmed->Value((first + last) / 2));
    bool anticlockwise = true;
    const CAngle angle = ArcAngleGivenArcPoint(p1, p2, middle, anticlockwise);
    // The sign of the sweep carries the direction: clockwise is negative. Join relies on this when
    // it negates the sweep of a reversed piece.
    Join(p1, p2, anticlockwise ? angle.Value() : -angle.Value());
    return true;
}

void WireOutline::Join(const CPoint& p1, const CPoint& p2, int sweep) {
    if (m_chain.empty()) {
        m_chain.emplace_back(p1, p2, sweep);
        return;
    }
    // With a chain A to B, a piece C to B is stored as B to C with its sweep negated, and a piece
    // C to A goes to the front unchanged. The end is tested before the start, so the piece that
    // closes a loop goes to the back. The last case drops p1 and draws the piece from the chain's
    // end to p2, which keeps the chain unbroken.
    const CPoint end = m_chain.back().End();
    const CPoint start = m_chain.front().Start();
    if (p1 == end) m_chain.emplace_back(p1, p2, sweep);
    else if (p2 == end) m_chain.emplace_back(p2, p1, -sweep);
    else if (p2 == start) m_chain.emplace_front(p1, p2, sweep);
    else if (p1 == start) m_chain.emplace_front(p2, p1, -sweep);
    else m_chain.emplace_back(end, p2, sweep);
}

std::unique_ptr<CShape> WireOutline::Finish() {
    if (m_circle) return std::move(m_circle);
    if (m_chain.empty()) return nullptr;
    auto shape = std::make_unique<CShape>();
    shape->Start(m_chain.front().Start());
    for (const CSegment& segment : m_chain) {
        // A piece added after an end it did not meet starts from that end.
        const CPoint end = shape->CountSegments() ? shape->GetSegment(shape->LastPosn()).End() : segment.Start();
        shape->AddSegment(end == segment.Start() ? segment : CSegment(end, segment.End(), segment.Sweep()));
    }
    shape->Close();
    return shape;
}

// The outlines of a face that are closed, valid and not flat in either
// direction once tidied.
std::vector<std::unique_ptr<CShape>> FaceOutlines(const TopoDS_Face& face, int faceChoice) {
    std::vector<std::unique_ptr<CShape>> outlines;
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More(); wires.Next()) {
        WireOutline wire(faceChoice);
        // The explorer gives edges in the order they are stored, which need not run round the
        // loop; this is why Join tries both ends of the chain.
        for (TopExp_Explorer edges(wires.Current(), TopAbs_EDGE); edges.More(); edges.Next())
            if (!wire.AddEdge(TopoDS::Edge(edges.Current()))) break;
        std::unique_ptr<CShape> shape = wire.Finish();
        if (!shape) continue;
        CString error;
        // A wire that fails the check is left out alone; the other wires of the face still count.
        if (!shape->IsValid(CShape::kValidClosed | CShape::kValidSegments | CShape::kValidArea, error)) continue;
        shape->Tidy(false, false, true);
        const CBox box = shape->Box();
        // A face at right angles to the chosen plane can collapse to a line: for XY, a wall at
        // constant x has width 0.
        if (box.Width() == 0 || box.Height() == 0) continue;
        outlines.push_back(std::move(shape));
    }
    return outlines;
}

// The candidate of a face: the first outline that holds every other, with
// the others as cut-outs; null when there is none.
std::unique_ptr<CBoundaryShape> Candidate(const std::vector<std::unique_ptr<CShape>>& outlines) {
    // A Covers result of 2 is what counts as holding the other outline. A lone outline passes
    // without a test and becomes a board without cut-outs; an empty list falls through to null.
    for (const auto& outer : outlines) {
        bool holdsAll = true;
        for (const auto& other : outlines)
            if (other != outer && outer->Covers(*other) != 2) {
                holdsAll = false;
                break;
            }
        if (!holdsAll) continue;
        auto board = std::make_unique<CBoundaryShape>(*outer);
        for (const auto& other : outlines)
            if (other != outer) board->AddCutout(*other);
        return board;
    }
    return nullptr;
}

bool IsPlanar(const TopoDS_Face& face) {
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    // A plane may be wrapped in one or more rectangular trims, so these are removed before the
    // type is tested.
    while (!surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_RectangularTrimmedSurface)))
        surface = Handle(Geom_RectangularTrimmedSurface)::DownCast(surface)->BasisSurface();
    return !surface.IsNull() && surface->IsKind(STANDARD_TYPE(Geom_Plane));
}

} // namespace

CImportSTEPBoard::CImportSTEPBoard() {
    RegisterTovebrandStrings();
    // Silences the kernel's trace, which would go to the host's output.
    GetOCAFApplication();
}

CImportSTEPBoard::~CImportSTEPBoard() = default;

CPoint CImportSTEPBoard::Project(double x, double y, double z, int faceChoice) {
    switch (faceChoice) {
    case CImportSTEPBoardDialog::kXY: return CPoint(ToDesignUnits(x), ToDesignUnits(y));
    case CImportSTEPBoardDialog::kXZ: return CPoint(ToDesignUnits(x), ToDesignUnits(z));
    case CImportSTEPBoardDialog::kYZ: return CPoint(ToDesignUnits(y), ToDesignUnits(z));
    default: return CPoint();
    }
}

bool CImportSTEPBoard::IsMyFile(const CString& path, UINT, CTypedDocTemplate*&, void*&, bool checkContent) {
    if (!checkContent) return true;
    STEPControl_Reader reader;
    if (reader.ReadFile(path.str().c_str()) == IFSelect_RetDone) return true;
    CFileException::ThrowErrno(EIO);
}

CImportDialog* CImportSTEPBoard::GetImportDialog() {
    // The dialog keeps this address and writes through it in its destructor, so the importer must
    // outlive the dialog.
    return new CImportSTEPBoardDialog(&m_faceChoice);
}

void CImportSTEPBoard::ReadImport() {
    if (!m_Design) return;
    // The shapes share ownership of their geometry, so they stay valid after the reader goes at
    // the end of the try block.
    std::vector<TopoDS_Shape> shapes;
    try {
        STEPControl_Reader reader;
        if (reader.ReadFile(m_Path.str().c_str()) != IFSelect_RetDone) {
            Error(IDS_BOARD_UNREADABLE, m_Path);
            return;
        }
        // The kernel counts roots and shapes from 1. The two loops have separate counts because a
        // root need not give exactly one shape.
        for (Standard_Integer i = 1; i <= reader.NbRootsForTransfer(); ++i) reader.TransferRoot(i);
        for (Standard_Integer i = 1; i <= reader.NbShapes(); ++i) shapes.push_back(reader.Shape(i));
    } catch (const Standard_Failure&) {
        // Both failure paths return before m_Result is set, so an unreadable file does not end as
        // a completed import.
        Error(IDS_BOARD_UNREADABLE, m_Path);
        return;
    }

    // The best board so far; candidates that lose are never added.
    std::unique_ptr<CBoundaryShape> best;
    for (const TopoDS_Shape& shape : shapes)
        for (TopExp_Explorer faces(shape, TopAbs_FACE); faces.More(); faces.Next()) {
            const TopoDS_Face& face = TopoDS::Face(faces.Current());
            if (!IsPlanar(face)) continue;
            std::unique_ptr<CBoundaryShape> candidate = Candidate(FaceOutlines(face, m_faceChoice));
            if (!candidate) continue;
            // The first candidate is taken as it is. A later one needs a strictly larger area and
            // must not be covered by the best, so the bottom face of a plate, which projects to
            // the same outline as its top, does not replace it.
            if (!best) best = std::move(candidate);
            else if (best->Covers(*candidate) != 2 && std::abs(best->Area()) < std::abs(candidate->Area()))
                best = std::move(candidate);
        }
    if (!best) {
        Warning(IDS_BOARD_NO_OUTLINE, m_Path);
    } else {
        CBoardStack& stack = m_Design->PcbItems().Stack();
        CBoard* board = stack.AddBoard(*best);
        // The lambda captures this local copy and the board pointer rather than the importer, so
        // the undo step does not depend on this object still existing.
        CDesign* design = m_Design;
        design->RecordUndo([design, board] { design->PcbItems().Stack().DeleteBoard(board); });
    }
    // Reached without a new board as well: finding no outline is a warning, and the import still
    // completes.
    ShiftIfNeccessary();
    CDesignDrawing::ZoomAllDrawings(m_Design);
    m_Result = MerrowbyComplete;
}
