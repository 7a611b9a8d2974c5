#pragma once

#include "platform/pellan/CAngle.h"
#include "platform/pellan/CBox.h"
#include "platform/pellan/CPoint.h"

#include <vector>

class CBoundaryShape;

// One piece of an outline: a straight line, or a circular arc from its start
// to its end turning through its sweep (1/100000 degree, positive
// anticlockwise, at most one turn either way; 0 is a line). The centre of an
// arc is real-valued and follows from the ends and the sweep, except for a
// full circle (start == end), which keeps the centre it was made with.
class CSegment {
public:
    CSegment() = default;
    CSegment(const CPoint& start, const CPoint& end, int sweep = 0);
    // An arc from start to end about centre in the given direction.
    static CSegment ArcAbout(const CPoint& start, const CPoint& end, const CLargePoint& centre, bool anticlockwise);
    // A full circle starting and ending at start.
    static CSegment Circle(const CLargePoint& centre, const CPoint& start, bool anticlockwise);

    const CPoint& Start() const { return m_start; }
    const CPoint& End() const { return m_end; }
    int Sweep() const { return m_sweep; }
    bool IsArc() const { return m_sweep != 0; }
    // The arc's direction flag: true when it turns anticlockwise.
    bool IsAntiClockwise() const { return m_sweep > 0; }
    const CLargePoint& Centre() const { return m_centre; }
    // 0 for a line.
    double Radius() const;
    // The length along the segment.
    double Length() const;
    // The point halfway along.
    CLargePoint MidPoint() const;
    // The point at the fraction t (0 start, 1 end) along the segment.
    CLargePoint PointAt(double t) const;

    // Moving an end keeps an arc's centre and direction (its sweep follows).
    void SetStart(const CPoint& p);
    void SetEnd(const CPoint& p);
    void SetSweep(int sweep);
    void Reverse();

    // Bounding box, the arc's bulge included.
    CBox Box() const;
    // The nearest point of the segment to p (real-valued) and its distance.
    double NearPoint(const CLargePoint& p, CLargePoint& nearest) const;
    double Distance(const CLargePoint& p) const;

    // The points where the two segments meet (touching ends included); at
    // most two for curves, the two ends of the overlap for collinear lines.
    void Crossings(const CSegment& other, std::vector<CLargePoint>& points) const;

    // The signed area between the chord and the arc (0 for a line): what the
    // arc adds to the shoelace area of its outline.
    double BulgeArea() const;
    // Appends points along the segment (its start excluded, its end
    // included) so that no chord strays more than maxError from an arc.
    void Flatten(double maxError, std::vector<CLargePoint>& points) const;

    bool operator==(const CSegment& o) const {
        return m_start == o.m_start && m_end == o.m_end && m_sweep == o.m_sweep;
    }

private:
    void ComputeCentre();
    bool AngleOnArc(double x, double y) const;

    CPoint m_start;
    CPoint m_end;
    int m_sweep = 0;
    CLargePoint m_centre;

public:
    // The nearest points of the two segments (mine on this one) and their
    // distance; 0 where they cross or touch.
    double NearPoints(const CSegment& other, CLargePoint& mine, CLargePoint& theirs) const;

public:
    // The closed anticlockwise outline of the stroke the segment draws with
    // a pen of the width: the band along it with round ends
    // (CSegment_stroke.cpp). A circle for a segment without length; empty
    // for a width of 0 or less.
    CBoundaryShape MakeShape(int width) const;
};
