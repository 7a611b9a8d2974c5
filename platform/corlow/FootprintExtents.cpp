/*
 * Computes bounding boxes by growing an empty CBox with Include. The connect point overload is
 * reused for each pad of a symbol, whose mounting holes and areas are then added to the extents
 * the symbol reports itself.
 */
#include "platform/corlow/FootprintExtents.h"

#include "platform/corlow/CSymbol.h"

CBox GetBasicExtents(const CConnectPoint& point) {
    const CBoundaryShape* shape = point.GetShape(nullptr, true);
    if (shape && !shape->IsEmpty()) return shape->Box();
    CBox box;
    box.Include(point.GetPosition());
    return box;
}

CBox GetBasicExtents(const CSymbol& footprint) {
    CBox box = footprint.GetExtents();
    POSITION pos = nullptr;
    for (CPad* pad = footprint.FirstPad(pos); pad; pad = footprint.NextPad(pos)) box.Include(GetBasicExtents(*pad));
    for (CMountingHole* hole = footprint.FirstMountingHole(pos); hole; hole = footprint.NextMountingHole(pos)) {
        CBox drill;
        drill.Include(hole->GetPosition());
        // Half the diameter, rounded down: 300001 gives 150000. A hole without a style adds just
        // its centre.
        const int radius = hole->GetStyle() ? hole->GetStyle()->GetHoleDiameter() / 2 : 0;
        drill.Inflate(radius, radius, radius, radius);
        box.Include(drill);
    }
    for (CArea* area = footprint.FirstArea(pos); area; area = footprint.NextArea(pos))
        if (!area->Shape().IsEmpty()) box.Include(area->Shape().Box());
    return box;
}
