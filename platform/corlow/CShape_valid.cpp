/*
 * Checks an outline against the rules whose bits are set in checks. The rules run in a fixed order
 * and the first one broken sets the error text and returns false; when all pass, error is left
 * untouched.
 */
#include "platform/corlow/CShape.h"

#include "platform/pellan/PointFunctions.h"

#include <cmath>

bool CShape::IsValid(UINT checks, CString& error) const {
    if ((checks & kValidClosed) && !IsClosed()) {
        error = "The outline is not closed.";
        return false;
    }
    if (checks & kValidSegments) {
        if (IsEmpty()) {
            error = "The outline has no segment.";
            return false;
        }
        POSITION pos = nullptr;
        // Equal ends are accepted only for an arc that sweeps exactly one full turn in either
        // direction.
        for (const CSegment* s = FirstSegment(pos); s; s = NextSegment(pos))
            if (s->Start() == s->End() && !(s->IsArc() && std::abs(s->Sweep()) == CAngle::kFullTurn)) {
                error = "The outline has a segment without length.";
                return false;
            }
    }
    if ((checks & kValidArea) && Area() == 0) {
        error = "The outline encloses no area.";
        return false;
    }
    if (checks & kValidSimple) {
        std::vector<const CSegment*> segments;
        POSITION pos = nullptr;
        for (const CSegment* s = FirstSegment(pos); s; s = NextSegment(pos)) segments.push_back(s);
        std::vector<CLargePoint> points;
        const std::size_t n = segments.size();
        // Each pair is tested once and no segment against itself, so an outline of one circle
        // passes.
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j) {
                points.clear();
                segments[i]->Crossings(*segments[j], points);
                // In a closed outline the last segment also meets the first: with four segments, 0
                // and 3 are neighbours, while 0 and 2 are not.
                const bool neighbours = j == i + 1 || (i == 0 && j == n - 1);
                for (const CLargePoint& p : points) {
                    // Segments i and i + 1 meet at the start of the later one, the closing pair at
                    // the start of segment i. Crossings are not whole coordinates, hence the
                    // tolerance of half a unit.
                    const bool sharedEnd = neighbours && (PointLargeDistance(CLargePoint(segments[j]->Start()), p) < 0.5 ||
                                                          PointLargeDistance(CLargePoint(segments[i]->Start()), p) < 0.5);
                    if (!sharedEnd) {
                        error = "The outline crosses itself.";
                        return false;
                    }
                }
            }
    }
    return true;
}
