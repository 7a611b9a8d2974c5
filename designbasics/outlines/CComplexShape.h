#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/outlines/CTypedItemPtrList.h"
#include "platform/corlow/CBoundaryShape.h"

// A set of closed outlines, each with its cut-outs: the unit the outline
// operations work on. Every boundary added is a copy owned by the complex
// shape; positions stay valid until their boundary is deleted.
class FENMARCH_API CComplexShape {
public:
    // (data, true, n >= 0) announces n steps; (data, true, -1) advances one;
    // (data, false, -1) only keeps the caller's window alive.
    using ProgressCallback = void (*)(void* data, bool step, int value);

    CComplexShape();
    explicit CComplexShape(const CBoundaryShape& boundary);
    // Copies the boundaries, not the progress callback.
    CComplexShape(const CComplexShape& other);
    CComplexShape& operator=(const CComplexShape& other);
    virtual ~CComplexShape();

    void Empty();

    POSITION AddBoundary(const CBoundaryShape& boundary);
    // Inserted after the position; a null position appends.
    POSITION AddBoundary(POSITION after, const CBoundaryShape& boundary);
    POSITION AddBoundary();
    POSITION AddShape(const CShape& shape);
    POSITION AddShape(POSITION after, const CShape& shape);
    void DeleteBoundary(POSITION pos);

    CBoundaryShape* FirstBoundary(POSITION& pos) const { return m_boundaries.First(pos); }
    CBoundaryShape* NextBoundary(POSITION& pos) const { return m_boundaries.Next(pos); }
    CBoundaryShape* LastBoundary(POSITION& pos) const { return m_boundaries.Last(pos); }
    CBoundaryShape* PrevBoundary(POSITION& pos) const { return m_boundaries.Prev(pos); }
    CBoundaryShape* ThisBoundary(POSITION pos) const { return m_boundaries.This(pos); }
    POSITION FindBoundary(const CBoundaryShape* boundary) const;
    CTypedListIterator<CBoundaryShape*> BoundaryIterator() const { return CTypedListIterator<CBoundaryShape*>(m_boundaries); }
    int GetCount() const { return m_boundaries.GetCount(); }

    // The nearest point of all outlines and cut-outs to p (the first
    // boundary on a tie; the walk stops at distance 0) and its rounded
    // distance; -1 with the outputs unchanged when there is no boundary.
    long NearPoint(const CPoint& p, CPoint& nearest, CBoundaryShape*& boundary, CShape*& shape,
                   POSITION& segment) const;

    void SetProgressCallback(ProgressCallback callback, void* data);

private:
    POSITION Insert(POSITION after, CBoundaryShape* boundary);
    void SetRange(int steps);
    void StepIt();
    void Tick();
    void Init();

    CTypedItemPtrList<CBoundaryShape*> m_boundaries;
    ProgressCallback m_progress = nullptr;
    void* m_progressData = nullptr;
};
