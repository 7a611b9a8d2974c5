/*
 * Joins two open outlines by trying the four ways their ends can meet, in a fixed order. Append
 * always extends the end of its head, so the other cases first reverse an outline or swap the
 * roles.
 */
#include "platform/dovecrest/ShapeJoining.h"

#include "platform/corlow/CShape.h"

#include <cstdlib>

namespace {

// Compares each axis on its own, so the reach is a square, not a circle.
bool Near(const CPoint& a, const CPoint& b, int tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

CPoint EndPoint(const CShape& s) {
    return s.GetSegment(s.LastPosn()).End();
}

// Appends the segments of tail to head, the first one starting exactly at
// head's end.
void Append(CShape& head, const CShape& tail) {
    bool first = true;
    const CPoint join = EndPoint(head);
    for (POSITION pos = tail.FirstPosn(); pos; pos = tail.NextPosn(pos, false)) {
        CSegment s = tail.GetSegment(pos);
        // Closes the gap that tolerance allows: a tail starting at (10,1) is pulled to a head
        // ending at (10,0).
        if (first) s.SetStart(join);
        first = false;
        head.AddSegment(s);
    }
}

} // namespace

bool TryAndJoinShapes(CShape& first, CShape& second, CShape*& survivor, int tolerance) {
    survivor = nullptr;
    if (first.IsClosed() || second.IsClosed() || first.IsEmpty() || second.IsEmpty()) return false;
    const CPoint s1 = first.StartPoint(), e1 = EndPoint(first);
    const CPoint s2 = second.StartPoint(), e2 = EndPoint(second);
    if (Near(e1, s2, tolerance)) {
        Append(first, second);
    } else if (Near(e1, e2, tolerance)) {
        CShape reversed(second);
        reversed.Reverse();
        Append(first, reversed);
    } else if (Near(s1, e2, tolerance)) {
        Append(second, first);
        survivor = &second;
    } else if (Near(s1, s2, tolerance)) {
        // Once reversed, first ends where second starts and can be extended as usual.
        first.Reverse();
        Append(first, second);
    } else {
        return false;
    }
    if (!survivor) survivor = &first;
    if (survivor->CountSegments() > 1 && Near(survivor->StartPoint(), EndPoint(*survivor), tolerance)) {
        CSegment& last = survivor->GetSegment(survivor->LastPosn());
        // Moves the last end exactly onto the start, as the two may still differ by up to the
        // tolerance.
        last.SetEnd(survivor->StartPoint());
        survivor->SetClosed(true);
    }
    return true;
}
