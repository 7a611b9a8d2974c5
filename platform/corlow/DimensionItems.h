#pragma once

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/COrigin.h"
#include "platform/corlow/ScmItems.h"
#include "platform/pellan/CAngle.h"
#include "platform/pellan/CPoint.h"

// The kinds of dimension beside the linear one (CLinearDimension.h), the
// pieces dimensions and call-outs are drawn with, and the items that
// dimensions may not be tied to.

// A radius dimension: an arc (centre, radius, angle range and direction)
// and the arrow's end on it. Its points are the centre and the arrow's end.
class CRadialDimension : public CDimension {
public:
    int GetKind() const override { return 8; }
    CPoint GetStartPoint() const override { return m_centre; }
    CPoint GetEndPoint() const override { return m_arrowEnd; }
    void SetStartPoint(const CPoint& point) override { m_centre = point; }
    void SetEndPoint(const CPoint& point) override { m_arrowEnd = point; }

    const CPoint& GetArrowEnd() const { return m_arrowEnd; }
    int GetRadius() const { return m_radius; }
    CAngle GetStartAngle() const { return m_startAngle; }
    CAngle GetEndAngle() const { return m_endAngle; }
    bool IsAntiClockwise() const { return m_antiClockwise; }
    // Sets the arc; the arrow keeps its direction from the centre and lands
    // on the new arc.
    void ChangeArc(const CPoint& centre, int radius, CAngle startAngle, CAngle endAngle, bool antiClockwise);

private:
    CPoint m_centre;
    CPoint m_arrowEnd;
    int m_radius = 0;
    CAngle m_startAngle;
    CAngle m_endAngle;
    bool m_antiClockwise = true;
};

// An angle dimension between two lines, a1-a2 and b1-b2 (a1 and b1 the
// points where the lines meet or are measured from), measured from the
// first line's direction to the second's, anticlockwise or clockwise.
class CAngularDimension : public CDimension {
public:
    int GetKind() const override { return 16; }
    CPoint GetStartPoint() const override { return m_a1; }
    CPoint GetEndPoint() const override { return m_b1; }
    void SetStartPoint(const CPoint& point) override { m_a1 = point; }
    void SetEndPoint(const CPoint& point) override { m_b1 = point; }

    void GetLines(CPoint& a1, CPoint& a2, CPoint& b1, CPoint& b2) const;
    void SetLines(const CPoint& a1, const CPoint& a2, const CPoint& b1, const CPoint& b2);
    bool IsAntiClockwise() const { return m_antiClockwise; }
    void SetAntiClockwise(bool antiClockwise) { m_antiClockwise = antiClockwise; }
    // The turn from the first line to the second in the dimension's
    // direction, within one turn.
    CAngle GetMeasurementAngle() const;

private:
    CPoint m_a1, m_a2, m_b1, m_b2;
    bool m_antiClockwise = true;
};

// The drawn pieces of dimensions and call-outs: a dimension's lines
// (extension and arrow lines), its arrow heads and a call-out's outline.
class CDimensionLine : public CBoardCopper {};
class CDimensionArrow : public CBoardCopper {};
class CCallOutShape : public CBoardCopper {};

// Where an item shows one of its values (its name, its part...).
class CTextPosition : public CDesignItem {
public:
    CPoint position;
};

// A teardrop joining a track to a pad (the origin mark is COrigin.h's).
class CTeardrop : public CDesignItem {};

// A hole in a drawn design shape: the outline of the hole, and the shape it
// cuts (not owned).
class CDesignCutout : public CLayerShape {
public:
    CDesignShape* cuts = nullptr;
};
