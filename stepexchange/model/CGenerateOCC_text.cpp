// Text: one label per text item, a compound of the faces of its
// characters, underline and overbars.

#include "stepexchange/model/CGenerateOCC.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CTextManager.h"
#include "platform/lindqvale/CPPRItem.h"
#include "platform/pellan/PointFunctions.h"
#include "platform/wistram/IncrementString.h"

#include <BRepAlgoAPI_Fuse.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Builder.hxx>

#include <vector>

namespace {

// How far a pen lift may stand off the stroke's line and still continue
// its run (design units).
constexpr long kStrokeRunTolerance = 2;

// While a stroke string is united: the shape-info slot is held and the
// generator's fuse mode is on; both go back whatever way the string ends.
class StrokeFuseScope {
public:
    StrokeFuseScope(bool& fuseMode, TopTools_ListOfShape& fused) : m_fuseMode(fuseMode), m_fused(fused) {
        CShapeInfo::AllocateShapeInfoWs();
        m_fuseMode = true;
    }
    ~StrokeFuseScope() {
        m_fuseMode = false;
        // After a normal end FusePiecesIntoCompound has emptied the list already; this drops the
        // pieces that an exception left, so that they cannot join the next string's union.
        m_fused.Clear();
        CShapeInfo::FreeShapeInfoWs();
    }
    // A copy would give the shape-info slot back a second time.
    StrokeFuseScope(const StrokeFuseScope&) = delete;
    StrokeFuseScope& operator=(const StrokeFuseScope&) = delete;

private:
    bool& m_fuseMode;
    TopTools_ListOfShape& m_fused;
};

} // namespace

// Collects the faces of all the item's strings in a fresh m_compound, by one of three routes per
// string: outlines, barcode boxes or pen strokes. The label, its name and its colour come last,
// when the compound is complete.
void CGenerateOCC::AddText(const CPPRTextItem& item) {
    CTextManager text(m_design, item.GetString(), item.GetTextStyle(), item.GetOrigin(), item.GetAngle(),
                      item.IsMirrored(), item.GetJustification(), item.GetUnderline(), false);
    TopoDS_Builder builder;
    m_compound.Nullify();
    builder.MakeCompound(m_compound);
    CTextString string;
    for (bool more = text.FirstString(string); more; more = text.NextString(string)) {
        if (text.IsTypeFont()) {
            CBoundaryShape outline;
            for (bool shape = text.FirstShape(outline); shape; shape = text.NextShape(outline))
                AddClosedShape(outline, true);
        } else if (text.IsBarcodeFont()) {
            std::vector<CBox> boxes;
            text.BarcodeBoxArray(string.index, string.length, string.origin, boxes);
            for (const CBox& box : boxes) AddClosedShape(CBoundaryShape(text.TransformBox(box)), true);
        } else {
            AddStrokeText(text, item);
        }
        // The fuse scope of AddStrokeText has ended by now, so fuse mode is off again and the bars
        // are not united with the strokes.
        if (text.GetUnderline()) AddTextBar(text, string, text.GetUnderlineOffset());
        if (string.overbar) AddTextBar(text, string, text.GetBarOffset());
    }
    const TopoDS_Shape shape = LabelShape(m_compound);
    StorePlaneCurves(shape);
    const TDF_Label label = m_shapeTool->AddShape(shape, Standard_True, Standard_True);
    NameAndColourLabel(label, m_textName, true);
    // Stepped on after use, so that the next text item finds its name ready.
    IncrementString(m_textName);
    m_labels.Append(label);
}

// Turns each pen-down move into an outline of the item's line width and gathers the outlines of
// connected strokes in one run, merged in the plane before its faces are made. After a stroke from
// (0,0) to (100,0), a lift to (100,1) is within the tolerance of 2 and keeps the run; a lift to
// (100,50) ends it.
void CGenerateOCC::AddStrokeText(CTextManager& text, const CPPRTextItem& item) {
    const StrokeFuseScope scope(m_fuseMode, m_fusePieces);
    CComplexShape run;
    const auto flush = [&] {
        if (run.GetCount() == 0) return;
        // Called once per run that has outlines, so one text item can reach the hook several
        // times; lifts in a row find the run empty and do not.
        if (m_layerItemHook) m_layerItemHook(item);
        run.Merge();
        AddComplexShapeFaces(run, true);
        run.Empty();
    };
    bool hasPrevious = false;
    CPoint previous;
    bool hasStroke = false;
    CPoint strokeStart, strokeEnd;
    CStrokePoint point;
    for (bool more = text.FirstStringStrokePoint(point); more; more = text.NextStringStrokePoint(point)) {
        // A pen-down point with no point before it draws nothing; it just becomes the start of the
        // next stroke.
        if (point.penDown && hasPrevious) {
            hasStroke = true;
            strokeStart = previous;
            strokeEnd = point.point;
            const CBoundaryShape stroke = CSegment(previous, point.point).MakeShape(item.GetLineWidth());
            if (!stroke.IsEmpty()) run.AddBoundary(stroke);
        } else if (!point.penDown) {
            // A lift that carries on along the stroke's line keeps the run.
            if (!(hasStroke && IsPointOnLine(point.point, strokeStart, strokeEnd, true, kStrokeRunTolerance))) flush();
        }
        // Lifts move the start too: the next stroke begins where the pen was set down.
        previous = point.point;
        hasPrevious = true;
    }
    // No lift need follow the last stroke, so its run is still open here.
    flush();
    // Has to happen before the scope ends, since its destructor clears the pieces.
    FusePiecesIntoCompound();
}

// Adds the union of m_fusePieces to the compound and empties the list. No pieces leave the
// compound as it is, and a single piece goes in without a boolean operation.
void CGenerateOCC::FusePiecesIntoCompound() {
    TopoDS_Builder builder;
    if (m_compound.IsNull()) builder.MakeCompound(m_compound);
    if (m_fusePieces.IsEmpty()) return;
    TopoDS_Shape fused = m_fusePieces.First();
    if (m_fusePieces.Extent() > 1) {
        // All at once: fused one after the other, each fuse works through
        // the union so far.
        TopTools_ListOfShape tools = m_fusePieces;
        // The list is a copy, so the first piece stays in m_fusePieces as the argument: of four
        // pieces, the first is fused with the other three as tools.
        tools.RemoveFirst();
        try {
            BRepAlgoAPI_Fuse fuse;
            // A false result and an exception both end in a null shape, which selects the
            // piece-by-piece way below.
            fused = RunBoolean(fuse, m_fusePieces.First(), tools) ? fuse.Shape() : TopoDS_Shape();
        } catch (const Standard_Failure&) {
            fused.Nullify();
        }
        if (fused.IsNull()) {
            fused = m_fusePieces.First();
            for (TopTools_ListIteratorOfListOfShape piece(tools); piece.More(); piece.Next()) {
                try {
                    // A throw comes before the assignment and leaves the union so far intact. If B
                    // of A, B and C fails, B enters the compound by itself, followed by the union
                    // of A and C.
                    fused = BRepAlgoAPI_Fuse(fused, piece.Value()).Shape();
                } catch (const Standard_Failure&) {
                    builder.Add(m_compound, piece.Value());
                }
            }
        }
    }
    m_fusePieces.Clear();
    builder.Add(m_compound, fused);
}

// Lays out the bar along the string, inset by half its width at the start, and transforms each
// corner. With width 10, origin (0,0), string width 200 and offset 30, it runs from x 5 to 195 and
// y 25 to 35.
void CGenerateOCC::AddTextBar(CTextManager& text, const CTextString& string, int offset) {
    const int w = text.GetBarWidth();
    const int x0 = string.origin.x + w / 2;
    const int x1 = x0 + text.StringWidth(string.index, string.length) - w;
    const int y = string.origin.y + offset;
    CBoundaryShape bar;
    bar.Start(text.TransformPoint(CPoint(x0, y - w / 2)));
    bar.LineTo(text.TransformPoint(CPoint(x1, y - w / 2)));
    bar.LineTo(text.TransformPoint(CPoint(x1, y + w / 2)));
    bar.LineTo(text.TransformPoint(CPoint(x0, y + w / 2)));
    bar.Close();
    AddClosedShape(bar, true);
}
