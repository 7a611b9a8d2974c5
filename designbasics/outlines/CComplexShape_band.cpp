// Bands: every point within a half-width of a run of segments, with round
// ends, as one closed outline.

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/OutlineHelpers.h"

#include <cmath>
#include <cstdlib>

namespace {

CPoint ToPoint(double x, double y) {
    return CPoint(static_cast<int>(Round(x)), static_cast<int>(Round(y)));
}

void AddAnticlockwise(CComplexShape& pieces, CShape& shape) {
    shape.Close();
    if (shape.Area() < 0) shape.Reverse();
    if (shape.Area() > 0) pieces.AddShape(shape);
}

// The pieces whose union is the band about one segment, its end caps left
// to the caller.
void AddSegmentPiece(CComplexShape& pieces, const CSegment& s, int w) {
    if (!s.IsArc()) {
        const double dx = static_cast<double>(s.End().x) - s.Start().x;
        const double dy = static_cast<double>(s.End().y) - s.Start().y;
        const double len = std::hypot(dx, dy);
        if (len == 0) return;
        const double nx = -dy / len * w, ny = dx / len * w;
        CShape r;
        r.Start(ToPoint(s.Start().x - nx, s.Start().y - ny));
        r.LineTo(ToPoint(s.End().x - nx, s.End().y - ny));
        r.LineTo(ToPoint(s.End().x + nx, s.End().y + ny));
        r.LineTo(ToPoint(s.Start().x + nx, s.Start().y + ny));
        AddAnticlockwise(pieces, r);
        return;
    }
    const CLargePoint& c = s.Centre();
    const double radius = s.Radius();
    if (radius == 0) return;
    auto along = [&](const CPoint& p, double r) {
        return ToPoint(c.x + (p.x - c.x) * r / radius, c.y + (p.y - c.y) * r / radius);
    };
    CShape r;
    if (radius > w) {
        r.Start(along(s.Start(), radius - w));
        r.LineTo(along(s.Start(), radius + w));
        r.ArcTo(along(s.End(), radius + w), s.Sweep());
        r.LineTo(along(s.End(), radius - w));
        r.ArcTo(along(s.Start(), radius - w), -s.Sweep());
    } else {
        // The inner edge vanishes: the sector holds everything.
        const CPoint centre = ToPoint(c.x, c.y);
        r.Start(centre);
        r.LineTo(along(s.Start(), radius + w));
        r.ArcTo(along(s.End(), radius + w), s.Sweep());
    }
    AddAnticlockwise(pieces, r);
}

} // namespace

void CComplexShape::SelectedGrow(CShape* result, CShape* source, POSITION from, POSITION to, long width) {
    result->DeleteAll();
    if (source->IsEmpty() || width <= 0) return;
    if (!from) from = source->FirstPosn();
    const int w = static_cast<int>(width);

    // The section, thinned: steps of 10 units or less are merged into the
    // next one.
    CShape thin;
    const CPoint first = source->GetSegment(from).Start();
    CPoint run = first;
    thin.Start(run);
    for (POSITION pos = from; pos && pos != to; pos = source->NextPosn(pos, false)) {
        const CSegment& s = source->GetSegment(pos);
        CPoint next = run;
        if (std::llabs(static_cast<long long>(s.End().x) - run.x) > 10) next.x = s.End().x;
        if (std::llabs(static_cast<long long>(s.End().y) - run.y) > 10) next.y = s.End().y;
        if (next == run) continue;
        const CPoint at = thin.IsEmpty() ? first : thin.GetSegment(thin.LastPosn()).End();
        thin.AddSegment(CSegment(at, next, s.Sweep()));
        run = next;
    }
    if (thin.IsEmpty()) {
        // Nothing left of the section but its start: a circle about it.
        result->Start(CPoint(first.x - w, first.y));
        result->ArcTo(CPoint(first.x + w, first.y), CAngle::kHalfTurn);
        result->ArcTo(CPoint(first.x - w, first.y), CAngle::kHalfTurn);
        result->SetClosed(true);
        return;
    }

    CComplexShape pieces;
    CShape cap = CShape::Circle(first, w);
    pieces.AddShape(cap);
    for (POSITION pos = thin.FirstPosn(); pos; pos = thin.NextPosn(pos, false)) {
        const CSegment& s = thin.GetSegment(pos);
        AddSegmentPiece(pieces, s, w);
        CShape joint = CShape::Circle(s.End(), w);
        pieces.AddShape(joint);
    }
    pieces.Merge();
    // The band is the largest outline; holes where the section loops are
    // not part of a single outline.
    double best = 0;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = pieces.FirstBoundary(pos); b; b = pieces.NextBoundary(pos)) {
        const double area = std::fabs(b->Area());
        if (area <= best) continue;
        best = area;
        *result = static_cast<const CShape&>(*b);
    }
    result->SetClosed(true);
}
