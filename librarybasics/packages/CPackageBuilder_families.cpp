// The generators that build from the footprint's own drawing or pads:
// outline (Shape), Box, Quad, Bead and Chip bodies.

#include "librarybasics/packages/CPackageBuilder.h"

#include "platform/corlow/CSymbol.h"

namespace {

// The Bead's ball has a material of its own, which has no name.
constexpr int kBeadMaterial = 3;

} // namespace

void CPackageBuilder::GenerateShape() {
    if (!m_footprint) return;
    Begin(false);
    // Kept because the default below hides whether a height was given: a negative one lets
    // AddShapeBody leave out the body of an embedded component, while 0 still asks for it.
    const int heightBefore = m_def.m_height;
    if (m_def.m_height <= 0) {
        m_def.m_height = CCompPackageDef::GetDefaultLength();
        // Only a missing height brings in this default, and a pin length already set is kept.
        if (m_def.m_pinLength == 0) m_def.m_pinLength = m_def.m_standoff + kMm;
    }
    const CBox body = AddShapeBody(heightBefore >= 0);
    AddPinsAndMounts(m_def.m_pinLength, body, m_def.m_height, true);
}

void CPackageBuilder::GenerateBox() {
    if (!m_footprint) return;
    Begin(true);
    const CBox extents = GetExtents(*m_footprint, m_layerClass);
    // Empty extents drop the body, but the pins and mounts are still made.
    if (!extents.IsEmpty()) AddBox(extents);
    AddPinsAndMounts(m_def.m_pinLength, extents, m_def.m_height, true);
}

// Keeps the primitives already there, always asks for a body, and puts no posts on mounting holes.
void CPackageBuilder::GenerateQuad() {
    if (!m_footprint) return;
    Begin(false);
    const CBox body = AddShapeBody(true);
    AddPinsAndMounts(m_def.m_pinLength, body, m_def.m_height, false);
}

void CPackageBuilder::GenerateBead() {
    if (!m_footprint) return;
    Begin(true);
    const CBox extents = GetExtents(*m_footprint, m_layerClass);
    const CPoint centre = Centre(extents);
    // The ball rests on the standoff: height 200000 and standoff 10000 give radius 100000, centre
    // at 110000 and top at 210000.
    const int radius = m_def.m_height / 2;
    if (!extents.IsEmpty())
        AddPrimitive(CCompDefPrim::eSphere, m_def.m_bodyColour, kBeadMaterial,
                 {centre.x, centre.y, radius + m_def.m_standoff, radius});
    AddPinsAndMounts(m_def.m_pinLength, extents, m_def.m_standoff + m_def.m_height, true);
}

void CPackageBuilder::GenerateChip() {
    if (!m_footprint) return;
    Begin(true);
    const CPad* first = FindPad("1");
    const CPad* second = FindPad("2");
    // The old primitives are already gone here, so a footprint without pads named 1 and 2 ends
    // with none.
    if (!first || !second) return;
    const int inside = m_def.m_inside > 0 ? m_def.m_inside : MmHundredths(10);
    const int bottom = m_def.m_standoff;
    const int top = bottom + m_def.m_height;
    CBox p1 = PadExtents(*first);
    CBox p2 = PadExtents(*second);
    CBox both = p1;
    both.Include(p2);
    // The body is inset twice as far as the caps, so they enclose its ends: with an inset of 10000
    // and a pad edge at 0, the cap starts at 10000 and the body at 20000. Pads too small for this
    // get one plain block.
    if (p1.Width() > 2LL * inside && p1.Height() > 2LL * inside) {
        both.Inflate(-2 * inside, -2 * inside, -2 * inside, -2 * inside);
        AddPrimitive(m_def.m_bodyColour, both, bottom + inside, top - inside, kPlastic);
        for (CBox* cap : {&p1, &p2}) {
            cap->Inflate(-inside, -inside, -inside, -inside);
            AddPrimitive(m_def.m_pinColour, *cap, bottom, top, kMetal);
        }
    } else {
        AddPrimitive(m_def.m_bodyColour, both, bottom, top, kPlastic);
    }
}
