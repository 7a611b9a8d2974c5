/*
 * Implements a closed outline that owns its cut-outs through untyped list entries. Copying and
 * assigning rebuild the cut-outs one by one with AddCutout, so each copy is closed and refers to
 * its new boundary. The region queries ask the outline first and then correct the answer with the
 * cut-outs.
 */
#include "platform/corlow/CBoundaryShape.h"

#include <cmath>
#include <memory>

CBoundaryShape::CBoundaryShape(const CShape& shape) : CShape(shape) {
    Close();
}

CBoundaryShape::CBoundaryShape(const CBoundaryShape& other) : CShape(other), m_filled(other.m_filled) {
    for (POSITION p = other.m_cutouts.GetHeadPosition(); p;)
        AddCutout(*static_cast<const CShape*>(other.m_cutouts.GetNext(p)));
}

CBoundaryShape& CBoundaryShape::operator=(const CBoundaryShape& other) {
    // Assigning to itself would otherwise delete the cut-outs before they are copied. An
    // assignment leaves the target's own m_owner as it was.
    if (this == &other) return *this;
    CShape::operator=(other);
    m_filled = other.m_filled;
    DeleteCutouts();
    for (POSITION p = other.m_cutouts.GetHeadPosition(); p;)
        AddCutout(*static_cast<const CShape*>(other.m_cutouts.GetNext(p)));
    return *this;
}

CBoundaryShape::~CBoundaryShape() {
    DeleteCutouts();
}

POSITION CBoundaryShape::AddCutout(const CShape& cutout) {
    // The smart pointer holds the copy until the list has taken it, so a failing AddTail does not
    // leak it.
    auto copy = std::make_unique<CShape>(cutout);
    copy->Close();
    copy->SetCutoutOwner(this);
    const POSITION pos = m_cutouts.AddTail(copy.get());
    copy.release();
    return pos;
}

const CShape* CBoundaryShape::FirstCutout(POSITION& pos) const {
    pos = m_cutouts.GetHeadPosition();
    return NextCutout(pos);
}

const CShape* CBoundaryShape::NextCutout(POSITION& pos) const {
    if (!pos) return nullptr;
    return static_cast<const CShape*>(m_cutouts.GetNext(pos));
}

void CBoundaryShape::DeleteCutout(POSITION pos) {
    // The list stores plain pointers and frees nothing itself. The entry is read before RemoveAt,
    // which makes the position invalid.
    delete static_cast<CShape*>(m_cutouts.GetAt(pos));
    m_cutouts.RemoveAt(pos);
}

void CBoundaryShape::DeleteCutouts() {
    while (!m_cutouts.IsEmpty()) delete static_cast<CShape*>(m_cutouts.RemoveHead());
}

bool CBoundaryShape::Contains(const CLargePoint& p, bool edgeIncluded, bool outlineOnly, double tol) const {
    if (!CShape::Contains(p, edgeIncluded, tol)) return false;
    if (outlineOnly) return true;
    for (POSITION pos = m_cutouts.GetHeadPosition(); pos;) {
        // The flag is inverted for the hole. With a cut-out from 40 to 60 each way, the point (40,
        // 50) is on its edge: edgeIncluded true keeps it in the region, false leaves it out.
        const CShape* cutout = static_cast<const CShape*>(m_cutouts.GetNext(pos));
        // A cut-out's edge belongs to the region's edge.
        if (cutout->Contains(p, !edgeIncluded, tol)) return false;
    }
    return true;
}

// A negative distance means that no point was found, and shape is then left unset. On a tie the
// earlier find stays: an outline at 5 and two cut-outs at 3 give the first cut-out. The segment
// position belongs to the returned shape.
double CBoundaryShape::NearPoint(const CLargePoint& p, CLargePoint& nearest, const CShape*& shape,
                                 POSITION& segment, bool withCutouts) const {
    double best = CShape::NearPoint(p, nearest, segment);
    if (best >= 0) shape = this;
    if (!withCutouts) return best;
    for (POSITION pos = m_cutouts.GetHeadPosition(); pos;) {
        const CShape* cutout = static_cast<const CShape*>(m_cutouts.GetNext(pos));
        CLargePoint q;
        POSITION s = nullptr;
        const double d = cutout->NearPoint(p, q, s);
        if (d >= 0 && (best < 0 || d < best)) {
            best = d;
            nearest = q;
            segment = s;
            shape = cutout;
        }
    }
    return best;
}

// Absolute values make the sign of Area irrelevant: a 100 by 100 outline with a 20 by 20 cut-out
// gives 10000 - 400 = 9600. This holds for cut-outs that lie inside the outline and do not
// overlap.
double CBoundaryShape::RegionArea() const {
    double area = std::fabs(Area());
    for (POSITION pos = m_cutouts.GetHeadPosition(); pos;)
        area -= std::fabs(static_cast<const CShape*>(m_cutouts.GetNext(pos))->Area());
    return area;
}
