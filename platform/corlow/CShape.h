#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CSegment.h"
#include "platform/mfc/CList.h"

#include <span>
#include <vector>

// An outline of the design: segments in order, each starting where the one
// before ends, walked by POSITION. A closed shape's last segment ends where
// its first starts. Positions stay valid until their segment is removed.
class CShape : public CDesignItem {
public:
    CShape() = default;
    // The closed anticlockwise outline of a box.
    explicit CShape(const CBox& box);
    CShape(const CShape& other);
    CShape& operator=(const CShape& other);
    ~CShape() override = default;

    // A closed anticlockwise circle of two half arcs starting at the right.
    static CShape Circle(const CPoint& centre, int radius);

    // Building: the first point, then lines and arcs to the next points;
    // Close adds the segment back to the start when the ends differ.
    void Start(const CPoint& p);
    POSITION LineTo(const CPoint& p);
    POSITION ArcTo(const CPoint& p, int sweep);
    POSITION AddSegment(const CSegment& segment);
    void Close();
    bool IsClosed() const { return m_closed; }
    void SetClosed(bool closed) { m_closed = closed; }
    void DeleteAll();

    int GetWidth() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    int CountSegments() const { return m_segments.GetCount(); }
    bool IsEmpty() const { return m_segments.IsEmpty(); }
    POSITION FirstPosn() const { return m_segments.GetHeadPosition(); }
    POSITION LastPosn() const { return m_segments.GetTailPosition(); }
    // The position after (before) pos; with wrap the first (last) after the
    // end, else null.
    POSITION NextPosn(POSITION pos, bool wrap) const;
    POSITION PrevPosn(POSITION pos, bool wrap) const;
    CSegment& GetSegment(POSITION pos) { return m_segments.GetAt(pos); }
    const CSegment& GetSegment(POSITION pos) const { return m_segments.GetAt(pos); }
    // Iteration without wrap: the segment at pos (null when pos is null),
    // pos moved on.
    const CSegment* FirstSegment(POSITION& pos) const;
    const CSegment* NextSegment(POSITION& pos) const;
    CPoint StartPoint() const;

    // Splits the segment at pos at p: the segment then ends at p and a new
    // one from p to its old end follows it (arcs keep their centre). Answers
    // the new segment's position.
    POSITION InsertSegmentBeforeEnd(POSITION pos, const CPoint& p);
    void RemoveSegment(POSITION pos) { m_segments.RemoveAt(pos); }
    // Move the start (end) of the segment at pos and with it the end (start)
    // of the segment before (after) it, so the outline stays joined (closed
    // shapes wrap). Arcs keep their centre and direction.
    void SetSegmentStart(POSITION pos, const CPoint& p);
    void SetSegmentEnd(POSITION pos, const CPoint& p);

    CBox Box() const;
    // Signed area of the closed outline, arcs included: positive when it runs
    // anticlockwise.
    double Area() const;
    bool IsAntiClockwise() const { return Area() > 0; }
    void Reverse();

    // Whether p lies inside the closed outline (by winding); a point within
    // tol of the outline counts as inside when edgeIncluded.
    bool Contains(const CLargePoint& p, bool edgeIncluded, double tol = 0.0) const;
    bool Contains(const CPoint& p, bool edgeIncluded, double tol = 0.0) const {
        return Contains(CLargePoint(p), edgeIncluded, tol);
    }
    // The nearest point of the outline to p, its segment and its distance;
    // -1 for an empty shape (outputs unchanged).
    double NearPoint(const CLargePoint& p, CLargePoint& nearest, POSITION& segment) const;
    // The winding round p (p off the outline) from the given segments and
    // the closing chord only: for a caller that knows the other segments'
    // boxes miss the ray from p to the right, which is all they could add.
    int Winding(const CLargePoint& p, std::span<const POSITION> segments) const;
    // Where the two outlines cross or touch.
    void Crossings(const CShape& other, std::vector<CLargePoint>& points) const;
    // 0: apart; 1: the outlines cross or touch; 2: this closed outline holds
    // the other; 3: the other holds this one.
    int Covers(const CShape& other) const;

    // Tidies the outline: dropEmpty removes segments without length (a
    // circle stays), joinLines joins neighbouring lines running the same
    // way into one, joinArcs neighbouring arcs of one circle and direction
    // (sweeps under a full turn together). Answers the number of segments
    // removed.
    int Tidy(bool joinLines, bool joinArcs, bool dropEmpty);

    // The points of the outline lowest and highest along the direction (the
    // first found on a tie).
    void Extremes(CAngle direction, CLargePoint& lowest, CLargePoint& highest) const;

    // Grows a closed outline by width (shrinks it for a negative width):
    // every segment moves outwards by the width (arcs stay concentric),
    // corners that open get joins about the old corner (style 3: round
    // arcs; the other styles are not told apart yet), corners that close get
    // lines through the old corner. The loops that closing corners leave are
    // not removed here.
    void Grow(int width, UINT style);

    // Cuts a closed outline where it crosses itself and breaks it into the
    // loops between the crossings; the loops running the given way are kept
    // (the largest stays in this shape, the others go to others when given),
    // those running the other way are dropped. Answers the number of loops
    // kept.
    int RemoveSelfIntersections(bool anticlockwise, std::vector<CShape>* others);

    // The outline as points (the start first, closed shapes not repeating
    // it), arcs cut into chords that stray at most maxError.
    std::vector<CLargePoint> Flatten(double maxError) const;

    // Moves every segment by the offset.
    void ShiftBy(const CPoint& offset);
    // Turns every segment by the angle about the point (ends rounded to the
    // nearest unit, arcs keep their sweep).
    void RotateBy(CAngle angle, const CPoint& about = CPoint());
    // Whether the closed outline is one circle: arcs of one centre and
    // radius that together turn once round.
    bool IsCircle() const;

private:
    // The winding number of the closed outline around p (p not on it).
    int Winding(const CLargePoint& p) const;

    CList<CSegment> m_segments;
    bool m_closed = false;
    int m_width = 0;
    // Where the next built segment starts.
    CPoint m_pen;
    bool m_started = false;

public:
    // The boundary outline that holds this shape as a cut-out; null for
    // every other shape (copies included).
    const CShape* GetCutoutOwner() const { return m_cutoutOwner; }
    void SetCutoutOwner(const CShape* owner) { m_cutoutOwner = owner; }
    // The nearest points of the two outlines (points[0] on this one) and
    // their segments; 0 where they cross or touch. With filled set, an
    // outline that holds the other (a closed one) is 0 from it too. -1 when
    // either is empty.
    double NearPoints(const CShape& other, CLargePoint points[2], POSITION positions[2], bool filled) const;
    // The same against one segment of the other outline.
    double NearPoints(const CSegment& other, CLargePoint points[2], POSITION& position) const;

private:
    const CShape* m_cutoutOwner = nullptr;

public:
    // Checks of an outline (CShape_valid.cpp), as bits: kValidClosed the
    // outline is closed, kValidSegments it has a segment and none without
    // length (a circle aside), kValidArea it encloses some area,
    // kValidSimple no two of its segments cross away from their shared
    // ends. False with the first failure named in error.
    enum : UINT { kValidClosed = 1, kValidSegments = 4, kValidArea = 8, kValidSimple = 16 };
    bool IsValid(UINT checks, CString& error) const;
};
