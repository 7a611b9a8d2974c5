/*
 * Keeps a list of heap-allocated boundaries, answers nearest-point queries over it and relays
 * progress to a callback. The adding methods copy their argument, or create an empty boundary, and
 * pass the new object through Insert into m_boundaries, from which DeleteBoundary or Empty removes
 * it. Copying repeats that path boundary by boundary, so two complex shapes share no boundary. The
 * progress methods do nothing while no callback is set.
 */
#include "designbasics/outlines/CComplexShape.h"

#include "designbasics/outlines/OutlineHelpers.h"

#include <memory>

CComplexShape::CComplexShape() = default;

CComplexShape::CComplexShape(const CBoundaryShape& boundary) {
    AddBoundary(boundary);
}

CComplexShape::CComplexShape(const CComplexShape& other) {
    POSITION pos = nullptr;
    for (CBoundaryShape* b = other.FirstBoundary(pos); b; b = other.NextBoundary(pos)) AddBoundary(*b);
}

// The self test must come before Empty, which would otherwise delete the boundaries about to be
// copied. The target keeps its own progress callback and trace report.
CComplexShape& CComplexShape::operator=(const CComplexShape& other) {
    if (this == &other) return *this;
    Empty();
    POSITION pos = nullptr;
    for (CBoundaryShape* b = other.FirstBoundary(pos); b; b = other.NextBoundary(pos)) AddBoundary(*b);
    return *this;
}

CComplexShape::~CComplexShape() = default;

void CComplexShape::Empty() {
    m_boundaries.DeleteAll();
}

POSITION CComplexShape::Insert(POSITION after, CBoundaryShape* boundary) {
    return after ? m_boundaries.TransferInsertAfter(after, boundary) : m_boundaries.TransferAddTail(boundary);
}

POSITION CComplexShape::AddBoundary(const CBoundaryShape& boundary) {
    return Insert(nullptr, new CBoundaryShape(boundary));
}

POSITION CComplexShape::AddBoundary(POSITION after, const CBoundaryShape& boundary) {
    return Insert(after, new CBoundaryShape(boundary));
}

POSITION CComplexShape::AddBoundary() {
    return Insert(nullptr, new CBoundaryShape);
}

POSITION CComplexShape::AddShape(const CShape& shape) {
    return Insert(nullptr, new CBoundaryShape(shape));
}

POSITION CComplexShape::AddShape(POSITION after, const CShape& shape) {
    return Insert(after, new CBoundaryShape(shape));
}

void CComplexShape::DeleteBoundary(POSITION pos) {
    m_boundaries.DeleteThis(pos);
}

POSITION CComplexShape::FindBoundary(const CBoundaryShape* boundary) const {
    return m_boundaries.Find(const_cast<CBoundaryShape*>(boundary));
}

long CComplexShape::NearPoint(const CPoint& p, CPoint& nearest, CBoundaryShape*& boundary, CShape*& shape,
                              POSITION& segment) const {
    // -1 means nothing found yet, so the first distance of 0 or more is accepted whatever its
    // size.
    double best = -1;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = FirstBoundary(pos); b; b = NextBoundary(pos)) {
        CLargePoint q;
        const CShape* s = nullptr;
        POSITION seg = nullptr;
        const double d = b->NearPoint(CLargePoint(p), q, s, seg, true);
        if (d < 0 || (best >= 0 && d >= best)) continue;
        best = d;
        nearest = CPoint(static_cast<int>(Round(q.x)), static_cast<int>(Round(q.y)));
        boundary = b;
        shape = const_cast<CShape*>(s);
        segment = seg;
        // The rounded distance ends the walk: at 0.3 the answer is already 0, and no later
        // boundary could lower it.
        if (Round(d) == 0) break;
    }
    return best < 0 ? -1 : Round(best);
}

void CComplexShape::SetProgressCallback(ProgressCallback callback, void* data) {
    m_progress = callback;
    m_progressData = data;
}

void CComplexShape::SetRange(int steps) {
    // The total announced lies five above the argument: 20 becomes 25.
    if (m_progress) m_progress(m_progressData, true, steps + 5);
}

void CComplexShape::StepIt() {
    if (m_progress) m_progress(m_progressData, true, -1);
}

void CComplexShape::Tick() {
    if (m_progress) m_progress(m_progressData, false, -1);
}

void CComplexShape::Init() {
    m_progress = nullptr;
    m_progressData = nullptr;
}
