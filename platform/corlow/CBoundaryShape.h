#pragma once

#include "platform/corlow/CShape.h"

// A closed outline with cut-outs: the area inside the outline and outside
// every cut-out. The boundary owns its cut-outs.
class CBoundaryShape : public CShape {
public:
    CBoundaryShape() { SetClosed(true); }
    // The shape, closed, without cut-outs.
    explicit CBoundaryShape(const CShape& shape);
    CBoundaryShape(const CBoundaryShape& other);
    CBoundaryShape& operator=(const CBoundaryShape& other);
    ~CBoundaryShape() override;

    // Appends a copy of the shape (closed) as a cut-out.
    POSITION AddCutout(const CShape& cutout);
    int CountCutouts() const { return m_cutouts.GetCount(); }
    const CShape* FirstCutout(POSITION& pos) const;
    const CShape* NextCutout(POSITION& pos) const;
    CShape* GetCutout(POSITION pos) const { return static_cast<CShape*>(m_cutouts.GetAt(pos)); }
    void DeleteCutout(POSITION pos);
    void DeleteCutouts();
    // The position of the first cut-out (null when none), for walks that
    // delete as they go: NextCutout answers the cut-out at a position and
    // moves the position on.
    POSITION FirstCutoutPosn() const { return m_cutouts.GetHeadPosition(); }

    // Inside the outline and not inside a cut-out; points within tol of the
    // outline or of a cut-out's edge count as inside when edgeIncluded.
    bool Contains(const CLargePoint& p, bool edgeIncluded, bool outlineOnly = false, double tol = 0.0) const;
    // The nearest point of the outline or of a cut-out (when withCutouts).
    double NearPoint(const CLargePoint& p, CLargePoint& nearest, const CShape*& shape, POSITION& segment,
                     bool withCutouts) const;
    // The area of the region: the outline's less its cut-outs' (unsigned).
    double RegionArea() const;

    // The item that keeps the outline: outlines that are a design's own
    // (a pad style's, a connect point's) have one; outlines made for a
    // caller have none and are deleted by it. Copies have none.
    virtual const CDesignItem* GetOwner() const { return m_owner; }
    void SetOwner(const CDesignItem* owner) { m_owner = owner; }

private:
    CPtrList m_cutouts; // CShape*, owned
    const CDesignItem* m_owner = nullptr;

public:
    // Whether the area inside counts as copper (filled) or only its edge.
    bool GetFilled() const { return m_filled; }
    void SetFilled(bool filled) { m_filled = filled; }
    // The nearest points of this outline (with its cut-outs when
    // withCutouts) and the other outline (its outer edge only); cutout
    // receives the cut-out of this outline the first point lies on (null
    // for the outline itself). With separate set, a filled region that
    // holds the other's start point is 0 from it. -1 when either is empty.
    double NearPoints(const CShape& other, CLargePoint points[2], const CShape*& cutout, POSITION positions[2],
                      bool separate) const;
    // Against one segment of another outline.
    double NearPoints(const CSegment& other, CLargePoint points[2], const CShape*& cutout, POSITION& position,
                      bool separate) const;
    // Whether the outline has at least n cut-outs.
    bool UptoNCutouts(int n) const { return CountCutouts() >= n; }

private:
    bool m_filled = true;
};
