// Moving what an item holds, its extents, and deleting its coppers.
#include "platform/corlow/CBaseDesign.h"

#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/ShapeTransform.h"

#include <algorithm>

namespace {

CPoint Moved(const CPoint& p, const CPoint& offset) {
    return CPoint(p.x + offset.x, p.y + offset.y);
}

} // namespace

// Pads, bond pads and holes get a new position: an offset of (10, -5) takes a pad from (100, 200)
// to (110, 195). Symbol-instance nets are not touched, and the redraw and undo arguments are not
// used.
void CBaseDesign::ShiftBy(const CPoint& offset, bool, void*) {
    for (const auto& pad : m_pads) pad->SetPosition(Moved(pad->GetPosition(), offset));
    for (const auto& pad : m_bondPads) pad->SetPosition(Moved(pad->GetPosition(), offset));
    for (const auto& hole : m_holes) hole->SetPosition(Moved(hole->GetPosition(), offset));
    for (const auto& copper : m_coppers) ShiftShape(*copper, offset);
}

// Pads and holes count as points, without their size. An empty copper is skipped so that its box
// cannot affect the result.
CBox CBaseDesign::GetExtents() const {
    CBox box;
    for (const auto& pad : m_pads) box.Include(pad->GetPosition());
    for (const auto& pad : m_bondPads) box.Include(pad->GetPosition());
    for (const auto& hole : m_holes) box.Include(hole->GetPosition());
    for (const auto& copper : m_coppers)
        if (!copper->IsEmpty()) box.Include(copper->Box());
    return box;
}

// The net and the template let go of the copper first, because the last step frees it.
void CBaseDesign::DeleteCopper(CCopper* copper) {
    if (!copper) return;
    if (copper->GetNet()) copper->GetNet()->RemoveItem(copper);
    if (copper->GetTemplate()) std::erase(copper->GetTemplate()->coppers, copper);
    std::erase_if(m_coppers, [copper](const auto& c) { return c.get() == copper; });
}
