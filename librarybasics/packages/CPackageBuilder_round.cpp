// The generators of round bodies: axial, MELF, can and LED.

#include "librarybasics/packages/CPackageBuilder.h"

#include "designbasics/designhelpers/ColourBands.h"
#include "platform/corlow/CSymbol.h"
#include "platform/mfc/CArray.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Pipe rotations: lying along x, along y.
constexpr int kAlongX = 90000;
constexpr int kAlongY = 0;

CPoint StepAlong(const CPoint& from, int distance, bool horizontal) {
    return horizontal ? CPoint(from.x + distance, from.y) : CPoint(from.x, from.y + distance);
}

} // namespace

// A pin length of 0 in the definition means the standard one, which reaches the default length
// below the standoff.
int CPackageBuilder::LeadLength() const {
    return m_def.m_pinLength != 0 ? m_def.m_pinLength : m_def.m_standoff + CCompPackageDef::GetDefaultLength();
}

// Takes the radius from the largest shape of the layer class that starts with an arc; of equal
// areas the first wins. Starting at -1 lets a shape of zero area count too. Without such a shape
// the radius is half the width of the extents.
int CPackageBuilder::RoundBodyRadius(const CBox& extents) const {
    double largest = -1;
    int radius = -1;
    for (const auto& shape : m_footprint->DocShapes()) {
        if (shape->IsEmpty() || !MatchesLayerClass(*shape, m_layerClass)) continue;
        const CSegment& first = shape->GetSegment(shape->FirstPosn());
        const double area = std::fabs(shape->Area());
        if (!first.IsArc() || area <= largest) continue;
        largest = area;
        radius = static_cast<int>(first.Radius());
    }
    return radius >= 0 ? radius : Half(extents.Width());
}

// Unlike RoundBodyRadius this accepts any kind of outline, and falls back to the footprint's whole
// extents when the layer class has no shape.
CBox CPackageBuilder::LargestShapeBox() const {
    double largest = -1;
    CBox box;
    for (const auto& shape : m_footprint->DocShapes()) {
        if (shape->IsEmpty() || !MatchesLayerClass(*shape, m_layerClass)) continue;
        const double area = std::fabs(shape->Area());
        if (area <= largest) continue;
        largest = area;
        box = shape->Box();
    }
    return largest >= 0 ? box : GetExtents(*m_footprint, m_layerClass);
}

void CPackageBuilder::GenerateAxial() {
    if (!m_footprint) return;
    Begin(true);
    CBox box = LargestShapeBox();
    CPad* first = nullptr;
    CPad* second = nullptr;
    if (m_footprint->GetPadCount() >= 2) {
        FirstTwoPads(first, second);
        const CPoint& p1 = first->GetPosition();
        const CPoint& p2 = second->GetPosition();
        // The axis follows the larger distance between the two pads, with a tie going to x, and
        // overwrites the definition's orientation. With fewer than two pads that orientation
        // stands. The 64-bit subtraction keeps pads far apart from overflowing.
        m_def.m_orient = std::llabs(static_cast<long long>(p1.x) - p2.x) < std::llabs(static_cast<long long>(p1.y) - p2.y) ? 1 : 2;
    }
    const bool horizontal = m_def.m_orient == 2;
    CCompPackageDef::AdjustBodyToAvoidPads(box, m_footprint, horizontal);

    int radius = Half(horizontal ? box.Height() : box.Width());
    // The height only limits the radius, and a height of 0 means no limit.
    if (m_def.m_height != 0 && m_def.m_height / 2 < radius) radius = m_def.m_height / 2;
    long long length = horizontal ? box.Width() : box.Height();
    const CPoint centre = Centre(box);
    if (length < MmHundredths(10)) {
        // Too short for a body: only the centre line along the axis stays,
        // for the leads to bend to.
        if (horizontal) box.bottom = box.top = centre.y;
        else box.left = box.right = centre.x;
        length = 0;
    }
    int b = static_cast<int>(length);
    if (m_def.m_roundedEnds && radius < b) {
        // Rounded ends take their room from the body: radius 100 and length 400 become radius 90
        // and length 310. A body no longer than its radius keeps its sizes.
        radius = 9 * radius / 10;
        b -= radius;
    }
    // The inset is applied only while some radius is left, so a large value cannot make the body
    // vanish.
    if (radius - m_def.m_inside > 0) radius -= m_def.m_inside;
    if (b > 0) {
        AddPrimitive(CCompDefPrim::ePipe, m_def.m_bodyColour, kPlastic,
                     {centre.x, centre.y, m_def.m_standoff + radius, radius, b, horizontal ? kAlongX : kAlongY,
                      m_def.m_roundedEnds ? 1 : 0});
        if (m_def.m_striped) AddAxialStripe(centre, radius, b, horizontal);
    }
    // The leads come last because they need the final box and radius: they bend to the edges of
    // the adjusted box, and passing 2 * radius puts their upper end at the height of the body's
    // axis.
    const int lead = LeadLength();
    POSITION pos = nullptr;
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos))
        AddBentWirePin(*pad, lead, box, m_def.m_orient, 2 * radius);
}

void CPackageBuilder::AddAxialStripe(const CPoint& centre, int radius, int length, bool horizontal) {
    // Bands are one width wide with half a width between them. For a length of 200 in hundredths,
    // the width is 20 and the pitch 30, so the first band is centred 30 in from the end.
    const int width = std::min(MmHundredths(30), length / 10);
    const int pitch = 3 * width / 2;
    CPoint position = StepAlong(centre, pitch - length / 2, horizontal);
    int step = pitch;
    const CPad* first = FindPad("1");
    const CPad* second = FindPad("2");
    if (first && second) {
        const bool firstBefore = horizontal ? first->GetPosition().x < second->GetPosition().x
                                            : first->GetPosition().y < second->GetPosition().y;
        // The bands start at pin 1's end when m_stripePin1 is set and at pin 2's end otherwise,
        // stepping towards the middle. If either pad is missing, they start at the low end of the
        // axis.
        if (firstBefore == !m_def.m_stripePin1) {
            position = StepAlong(centre, length / 2 - pitch, horizontal);
            step = -pitch;
        }
    }
    const int rotation = horizontal ? kAlongX : kAlongY;
    const int z = m_def.m_standoff + radius;
    // The ring is slightly wider than the body, as an equal radius would put both surfaces in the
    // same place.
    const int ringRadius = radius + MmHundredths(2);
    CArray<DWORD, DWORD> bands;
    if (GetColourBands(m_component, bands, CCompPackageDef::ToRef(m_def.m_stripeColour), m_def.m_stripe5Band)) {
        for (int i = 0; i < bands.GetSize(); ++i) {
            // A negative entry draws no band, but the position still moves on, so the later bands
            // keep their places and a gap shows.
            if (static_cast<std::int32_t>(bands[i]) >= 0) {
                const int colour[3] = {GetRValue(bands[i]), GetGValue(bands[i]), GetBValue(bands[i])};
                AddPrimitive(CCompDefPrim::ePipe, colour, kPlastic, {position.x, position.y, z, ringRadius, width, rotation, 0});
            }
            position = StepAlong(position, step, horizontal);
        }
        return;
    }
    // Without colour bands there is a single stripe, wider than one band but starting at the same
    // place.
    AddPrimitive(CCompDefPrim::ePipe, m_def.m_stripeColour, kPlastic,
                 {position.x, position.y, z, ringRadius, std::min(MmHundredths(75), length / 5), rotation, 0});
}

void CPackageBuilder::GenerateMelf() {
    if (!m_footprint) return;
    Begin(true);
    CBox box;
    if (m_footprint->GetPadCount() >= 2) {
        CPad* first = nullptr;
        CPad* second = nullptr;
        FirstTwoPads(first, second);
        // Only pads with exactly equal x lie along y; any other pair is taken as lying along x.
        m_def.m_orient = first->GetPosition().x == second->GetPosition().x ? 1 : 2;
        box = PadExtents(*first);
        box.Include(PadExtents(*second));
    } else {
        box = GetExtents(*m_footprint, m_layerClass);
        if (box.IsEmpty()) return; // a footprint of nothing
        m_def.m_orient = box.Width() > box.Height() ? 2 : 1;
    }
    const bool horizontal = m_def.m_orient == 2;
    const int rotation = horizontal ? kAlongX : kAlongY;
    const int radius = Half(horizontal ? box.Height() : box.Width());
    const long long length = horizontal ? box.Width() : box.Height();
    // The caps are MmHundredths(5) larger in radius than the body, and raising the shared axis by
    // the same amount makes them touch height 0. The standoff plays no part here.
    const int z = radius + MmHundredths(5);
    const CPoint centre = Centre(box);
    // Bodies and caps of no length cannot be built: small pads get none.
    const long long bodyLength = length - MmHundredths(60);
    if (bodyLength > 0)
        AddPrimitive(CCompDefPrim::ePipe, m_def.m_bodyColour, kPlastic,
                     {centre.x, centre.y, z, radius, static_cast<int>(bodyLength), rotation, 0});
    POSITION pos = nullptr;
    // Every pad gets a cap centred on its own position, while the body above spans just the first
    // two pads.
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos)) {
        const CBox extents = PadExtents(*pad);
        const long long capLength = (horizontal ? extents.Width() : extents.Height()) - CCompPackageDef::GetMargin();
        if (capLength <= 0) continue;
        const CPoint& at = pad->GetPosition();
        AddPrimitive(CCompDefPrim::ePipe, m_def.m_pinColour, kMetal,
                     {at.x, at.y, z, radius + MmHundredths(5), static_cast<int>(capLength), rotation, 0});
    }
}

// Sets radius and centre only when it returns true, so callers must stop on false. The centre is
// that of all extents, while the radius may come from a single shape. Begin has already run when
// empty extents make it return false.
bool CPackageBuilder::BeginRoundBody(int& radius, CPoint& centre) {
    if (!m_footprint) return false;
    Begin(true);
    const CBox extents = GetExtents(*m_footprint, m_layerClass);
    if (extents.IsEmpty()) return false; // a footprint of nothing
    radius = RoundBodyRadius(extents);
    centre = Centre(extents);
    return true;
}

void CPackageBuilder::GenerateCan() {
    int radius = 0;
    CPoint centre;
    if (!BeginRoundBody(radius, centre)) return;
    const bool showsInside = m_def.m_topColoured || !m_def.m_topClosed;
    // The inner radius stays 0 for a plain closed can, which turns the ring at the top into a full
    // disk. Otherwise the wall is m_inside thick, or a tenth of the radius when that value is not
    // between 0 and the radius: radius 100 with m_inside 0 gives 90.
    int inner = 0;
    if (showsInside)
        inner = m_def.m_inside > 0 && m_def.m_inside < radius ? radius - m_def.m_inside : 9 * radius / 10;
    const int bottom = m_def.m_standoff;
    const int top = bottom + m_def.m_height;
    const int* body = m_def.m_bodyColour;
    AddPrimitive(CCompDefPrim::eStack, body, kPlastic, {centre.x, centre.y, bottom, radius, m_def.m_height, 0});
    if (m_def.m_striped) AddCanStripe(centre, radius, inner);
    AddPrimitive(CCompDefPrim::eDisk, body, kPlastic, {centre.x, centre.y, top, radius, inner});
    AddPrimitive(CCompDefPrim::eDisk, body, kPlastic, {centre.x, centre.y, bottom, radius, 0});
    if (!showsInside || inner <= 0) {
        AddPinsAsWires();
        return;
    }
    int z = top;
    // A tall enough can has its top surface sunk by the margin, with a short inner wall joining it
    // to the rim; a lower one keeps it level with the rim.
    if (m_def.m_height > CCompPackageDef::GetDefaultLength()) {
        z -= CCompPackageDef::GetMargin();
        AddPrimitive(CCompDefPrim::eStack, body, kPlastic, {centre.x, centre.y, z, inner, CCompPackageDef::GetMargin(), 0});
    }
    if (m_def.m_topClosed) {
        AddPrimitive(CCompDefPrim::eDisk, m_def.m_topColour, kPlastic, {centre.x, centre.y, z, inner, 0});
    } else {
        // An open can shows its inner wall over the full height and a floor just above the bottom
        // disk.
        AddPrimitive(CCompDefPrim::eStack, body, kPlastic, {centre.x, centre.y, bottom, inner, m_def.m_height, 0});
        AddPrimitive(CCompDefPrim::eDisk, body, kPlastic, {centre.x, centre.y, bottom + MmHundredths(5), inner, 0});
    }
    AddPinsAsWires();
}

void CPackageBuilder::AddCanStripe(const CPoint& centre, int radius, int innerRadius) {
    const int m = MmHundredths(5);
    const int width = innerRadius > 0 ? radius - innerRadius : radius / 20;
    // The stripe is first laid out on the +x side and then turned towards its pad. Radius 100 and
    // inner radius 90 give x from 85 to 105 and y from -5 to 5, in hundredths from the centre, so
    // it shows on both faces of the wall.
    CPoint a(centre.x + radius + m, centre.y - radius / 20);
    CPoint b(centre.x + radius - width - m, centre.y + radius / 20);
    const CPad* pad = FindPad("1");
    // Pad 2 is looked up only when pad 1 exists; if the pad wanted is missing, the stripe stays on
    // the +x side.
    if (pad && !m_def.m_stripePin1) pad = FindPad("2");
    if (pad) {
        const CAngle angle = PointAngle(pad->GetPosition(), centre);
        a = PointRotate(a, centre, angle);
        b = PointRotate(b, centre, angle);
    }
    AddPrimitive(m_def.m_stripeColour, CBox(a, b), m_def.m_standoff,
                 m_def.m_standoff + m_def.m_height + MmHundredths(5), kPlastic);
}

void CPackageBuilder::GenerateLed() {
    int radius = 0;
    CPoint c;
    if (!BeginRoundBody(radius, c)) return;
    const int* body = m_def.m_bodyColour;
    AddPrimitive(CCompDefPrim::eStack, body, kPlastic, {c.x, c.y, m_def.m_standoff, radius, m_def.m_height, 0});
    // The sphere is centred on the upper end of the cylinder and has its radius, so the upper half
    // forms the dome and the LED ends at standoff + height + radius.
    AddPrimitive(CCompDefPrim::eSphere, body, kPlastic, {c.x, c.y, m_def.m_standoff + m_def.m_height, radius});
    AddPrimitive(CCompDefPrim::eDisk, body, kPlastic, {c.x, c.y, m_def.m_standoff, radius, 0});
    AddPinsAsWires();
}

// Round bodies get straight wires on all pads, whatever the pin style or mount count says.
void CPackageBuilder::AddPinsAsWires() {
    const int lead = LeadLength();
    POSITION pos = nullptr;
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos)) AddWirePin(*pad, lead);
}
