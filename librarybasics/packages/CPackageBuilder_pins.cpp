/*
 * Builds the solid primitives of a package's pins and mounts from the pads and holes of its
 * footprint. A walk over the pads sends each one to a mount or to the pin shape chosen by the pin
 * style, and each shape hands its boxes, cylinders, sphere or elbow to AddPrimitive. CalcPinOffset
 * and GetPinOrient supply the direction and distance from pin to body, working from their
 * arguments alone. Heights, colours and styles are read from m_def, so it must be filled in before
 * pins are added.
 */
#include "librarybasics/packages/CPackageBuilder.h"

#include "platform/corlow/CSymbol.h"
#include "platform/pellan/PointFunctions.h"

#include <cmath>
#include <cstdlib>

namespace {


// A point without a style reads as drill 0. Wire, square and bent pins and mounts then skip it,
// while AddDilPin turns to the pad size instead.
int PinDrillOf(const CConnectPoint& point) {
    return point.GetStyle() ? point.GetStyle()->GetHoleDiameter() : 0;
}

int PinSizeOf(const CConnectPoint& point) {
    return point.GetStyle() ? point.GetStyle()->GetSize() : 0;
}

int AbsLength(int value) {
    return value < 0 ? -value : value;
}

// A box centred on a point, of the given width and depth (halves truncate).
CBox BoxCentredOn(const CPoint& centre, int width, int depth) {
    return CBox(centre.x - width / 2, centre.y - depth / 2, centre.x + width / 2, centre.y + depth / 2);
}

} // namespace

void CPackageBuilder::AddPin(const CPad& pad, int length, const CBox& body, int top) {
    // Only DIL pins take this side from the definition; box pins work out their own from where the
    // pad lies around the body.
    const int side = m_def.m_orient == 2 ? kTopBottom : kLeftRight;
    switch (m_def.m_pinStyle) {
    case 1: AddDilPin(pad, length, body, top, side); break;
    case 2:
    case 3: AddBoxPin(pad, body, top); break;
    case 4: AddWirePin(pad, length); break;
    case 5: AddSquarePin(pad, length); break;
    case 6: AddSolderBall(pad); break;
    default: break;
    }
}

void CPackageBuilder::AddWirePin(const CConnectPoint& pad, int length) {
    // The pin is MmHundredths(10) thinner than its hole: in hundredths of a millimetre, a drill of
    // 80 gives a radius of (80 - 10) / 2 = 35. A hole no wider than that clearance gives no pin.
    const int radius = (PinDrillOf(pad) - MmHundredths(10)) / 2;
    if (length <= 0 || radius <= 0) return;
    const CPoint& at = pad.GetDrillPosition();
    AddPrimitive(CCompDefPrim::eStack, m_def.m_pinColour, kMetal,
                 {at.x, at.y, m_def.m_standoff + m_def.m_pinOffset - length, radius, length, 1});
}

void CPackageBuilder::AddSquarePin(const CConnectPoint& pad, int length) {
    // Dividing by 1.414 gives the side of the square whose diagonal is the drill, so the corners
    // stay inside the round hole. In hundredths, a drill of 100 gives a side of 70, less 10 of
    // clearance, and so a half side of 30.
    const int half = (static_cast<int>(std::trunc(PinDrillOf(pad) / 1.414)) - MmHundredths(10)) / 2;
    if (length <= 0 || half <= 0) return;
    const CPoint& at = pad.GetDrillPosition();
    // The top is the pin length itself, as the bodies read by the 3D
    // exchange have always had it.
    AddPrimitive(m_def.m_pinColour, CBox(at.x - half, at.y - half, at.x + half, at.y + half),
                 m_def.m_standoff + m_def.m_pinOffset - length, length, kMetal);
}

void CPackageBuilder::AddSolderBall(const CConnectPoint& pad) {
    // The ball is limited by both the pad and the standoff and hangs with its top at the standoff.
    // Size 60 and standoff 40 give radius min(30, 20) = 20 and centre height 20, so the ball fills
    // 0 to 40.
    const int radius = std::min(PinSizeOf(pad) / 2, m_def.m_standoff / 2);
    if (radius < 1) return;
    const CPoint& at = pad.GetPosition();
    const int z = m_def.m_standoff < 2 * radius ? radius : m_def.m_standoff - radius;
    AddPrimitive(CCompDefPrim::eSphere, m_def.m_pinColour, kMetal, {at.x, at.y, z, radius});
}

void CPackageBuilder::AddDilPin(const CConnectPoint& pad, int length, const CBox& body, int top, int side) {
    const int drill = PinDrillOf(pad);
    // A pad without a hole still gets a leg, sized from the pad instead of the drill.
    const int radius = ((drill != 0 ? drill : PinSizeOf(pad)) - MmHundredths(10)) / 2;
    if (radius <= 0) return;
    const CPoint& at = pad.GetDrillPosition();
    const CPinOffset offset = CalcPinOffset(at.x, at.y, body, side, m_def.m_style);
    const int t = MmHundredths(25);
    int w = PinSizeOf(pad);
    // A pad no wider than the clearance keeps its full size, so the shoulder's width never drops
    // to zero or below because of it.
    if (w > MmHundredths(10)) w -= MmHundredths(10);
    const int zc = m_def.m_standoff + top / 2;
    // The shoulder is centred halfway between the pin and the body and spans the whole offset plus
    // one thickness t, so it overlaps both the leg and the body by t / 2. An axis without an
    // offset gets the pad's width w.
    const CPoint shoulderCentre(at.x + offset.dx / 2, at.y + offset.dy / 2);
    AddPrimitive(m_def.m_pinColour,
                 BoxCentredOn(shoulderCentre, offset.dx != 0 ? AbsLength(offset.dx) + t : w, offset.dy != 0 ? AbsLength(offset.dy) + t : w),
                 zc - t / 2, zc + t / 2, kMetal);
    // The leg runs from the foot to the shoulder's underside; its numbers
    // give the foot as the top and the upper end as the bottom, which is how
    // the 3D exchange has always read them.
    const int foot = m_def.m_standoff - length;
    // With standoff 50, length 300, top 100 and t 25, the foot is at -250 and the upper end at
    // -250 + |12 - 50 - 300| = 88, which equals the shoulder's underside 50 + 50 - 12.
    AddPrimitive(m_def.m_pinColour, BoxCentredOn(at, 2 * (radius / 2), 2 * (radius / 2)),
                 foot + AbsLength(t / 2 - top / 2 - length), foot, kMetal);
}

void CPackageBuilder::AddBoxPin(const CConnectPoint& pad, const CBox& body, int top) {
    CBox box = PadExtents(pad);
    const int margin = MmHundredths(10);
    // Both sides must exceed 30 hundredths before 10 is taken off every edge, so more than 10 is
    // left each way.
    if (box.Width() > MmHundredths(30) && box.Height() > MmHundredths(30)) box.Inflate(-margin, -margin, -margin, -margin);
    const int t = MmHundredths(25);
    const CPoint& at = pad.GetPosition();
    const int x = at.x;
    const int side = GetPinOrient(at, body);
    const int angle = CalcPinOffset(at.x, at.y, body, side, m_def.m_style).angle * 100000;
    // The pieces below are cut as if the pin left the body towards +x. A quarter turn first swaps
    // the pad's width and height to suit that, and the loop then turns each piece by the same
    // angle. For 90 degrees the two turns make 180, so the pieces cover the pad again when its
    // extents are symmetric about its position.
    if (angle != 0) box.Rotate(angle, at);
    CBox pieces[3];
    if (m_def.m_pinStyle == 2) { // gull wing: leg, foot out, shoulder in
        pieces[0] = CBox(x - t / 2, box.bottom, x + t / 2, box.top);
        pieces[1] = CBox(x + t / 2, box.bottom, box.right, box.top);
        pieces[2] = CBox(box.left, box.bottom, x - t / 2, box.top);
    } else { // J lead: outer, foot, shoulder
        pieces[0] = CBox(box.right - t, box.bottom, box.right, box.top);
        pieces[1] = CBox(box.left, box.bottom, box.right - t, box.top);
        pieces[2] = CBox(box.left + t, box.bottom, box.right - t, box.top);
    }
    const int zc = m_def.m_standoff + top / 2;
    // The heights follow the order of the pieces: the leg runs from 0 to the shoulder's top, the
    // foot from 0 to t, and the shoulder is t thick around zc. Reordering the pieces means
    // reordering both arrays.
    const int z1[3] = {0, 0, zc - t / 2};
    const int z2[3] = {zc + t / 2, t, zc + t / 2};
    for (int i = 0; i < 3; ++i) {
        if (angle != 0) pieces[i].Rotate(angle, at);
        AddPrimitive(m_def.m_pinColour, pieces[i], z1[i], z2[i], kMetal);
    }
}

void CPackageBuilder::AddBentWirePin(const CConnectPoint& pad, int length, const CBox& body, int side, int diameter) {
    const int radius = (PinDrillOf(pad) - MmHundredths(10)) / 2;
    if (radius <= 0) return;
    const CPoint& at = pad.GetDrillPosition();
    const CPinOffset offset = CalcPinOffset(at.x, at.y, body, side, m_def.m_style);
    // The elbow rises from length below the standoff to diameter / 2 above it, the axis of a round
    // body resting on the standoff, and then runs by the offset to the body.
    AddPrimitive(CCompDefPrim::eElbow, m_def.m_pinColour, kMetal,
                 {at.x, at.y, m_def.m_standoff - length, offset.dx, offset.dy, length + diameter / 2, radius});
}

void CPackageBuilder::AddMount(const CConnectPoint& point) {
    if (m_def.m_mountStyle != 1) return;
    const int radius = (PinDrillOf(point) - MmHundredths(10)) / 2;
    if (radius <= 0) return;
    const CPoint& at = point.GetDrillPosition();
    AddPrimitive(CCompDefPrim::eStack, m_def.m_mountColour, kMetal,
                 {at.x, at.y, m_def.m_standoff + m_def.m_mountOffset - m_def.m_mountLength, radius, m_def.m_mountLength, 1});
}

void CPackageBuilder::AddPinsAndMounts(int length, const CBox& body, int top, bool holes) {
    // The last m_mountCount pads in footprint order are mounts: with 10 pads and 2 mounts, pads 9
    // and 10 go to AddMount. The number is the position in the walk, not the pad's name.
    const int signalPads = m_footprint->GetPadCount() - m_def.m_mountCount;
    int number = 1;
    POSITION pos = nullptr;
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos), ++number) {
        if (number > signalPads) AddMount(*pad);
        else AddPin(*pad, length, body, top);
    }
    if (!holes) return;
    for (CMountingHole* hole = m_footprint->FirstMountingHole(pos); hole; hole = m_footprint->NextMountingHole(pos))
        AddMount(*hole);
}

// Quad packages get only an angle here; the other styles also get the distance to the body. Angles
// are in whole degrees and point from the body out to the pin.
CPinOffset CPackageBuilder::CalcPinOffset(int x, int y, const CBox& body, int side, int style) {
    const CPoint centre = Centre(body);
    CPinOffset offset;
    if (style == CCompPackageDef::eQuad) {
        const CPoint corners[4] = {CPoint(body.right, body.bottom), CPoint(body.right, body.top),
                                   CPoint(body.left, body.top), CPoint(body.left, body.bottom)};
        const CAngle pin = PointAngle(CPoint(x, y), centre);
        // The corners run from lower right round to lower left, so sectors 0 to 3 are right, top,
        // left and bottom. The -90 stays when no sector takes the pin and is the same direction as
        // 270.
        offset.angle = -90;
        for (int i = 0; i < 4; ++i)
            if (pin.IsBetween(PointAngle(corners[i], centre), PointAngle(corners[(i + 1) % 4], centre))) {
                offset.angle = 90 * i;
                break;
            }
        return offset;
    }
    if (side == kLeftRight) {
        // With a body from 0 to 100, a pin at -30 gets dx 30 and a pin at 130 gets dx -30. The
        // other axis moves only for a pin beyond the body's ends, which is led to the centre line.
        offset.dx = x < body.left ? body.left - x : body.right - x;
        offset.dy = y < body.bottom || y > body.top ? centre.y - y : 0;
        offset.angle = x < centre.x ? 180 : 0;
    } else {
        offset.dx = x < body.left || x > body.right ? centre.x - x : 0;
        offset.dy = y >= body.bottom ? body.top - y : body.bottom - y;
        offset.angle = y < centre.y ? 270 : 90;
    }
    return offset;
}

// The lines from the centre through the body's corners divide the plane into four sectors, so the
// body's proportions matter. For a body 200 wide and 100 high centred on 0, a pin at (90, 60)
// counts as top or bottom.
int CPackageBuilder::GetPinOrient(const CPoint& pin, const CBox& body) {
    const CPoint centre = Centre(body);
    const CAngle angle = PointAngle(pin, centre);
    auto corner = [&](int x, int y) { return PointAngle(CPoint(x, y), centre); };
    const bool above = angle.IsBetween(corner(body.right, body.top), corner(body.left, body.top));
    const bool below = angle.IsBetween(corner(body.left, body.bottom), corner(body.right, body.bottom));
    return above || below ? kTopBottom : kLeftRight;
}

int CCompPackageDef::GetPinOrient(const CPoint& pin, const CBox& body) {
    return CPackageBuilder::GetPinOrient(pin, body);
}

// Narrows the body along one axis so that it clears pad 1. The opposite side is mirrored about the
// old centre, so the centre stays put: a box from 0 to 100 with the pad's right edge at 15 and a
// margin of 5 becomes 20 to 80. Without a footprint or a pad 1 the box is unchanged.
void CCompPackageDef::AdjustBodyToAvoidPads(CBox& box, const CSymbol* footprint, bool horizontal) {
    const CPad* pad = footprint ? footprint->FindPad(CString("1")) : nullptr;
    if (!pad) return;
    const CBox extents = CPackageBuilder::PadExtents(*pad);
    if (box.Covers(extents) != 2) return;
    const CPoint centre = CPackageBuilder::Centre(box);
    const int margin = GetMargin();
    const CPoint& at = pad->GetPosition();
    if (horizontal) {
        if (at.x < centre.x) {
            box.left = extents.right + margin;
            box.right = 2 * centre.x - box.left;
        } else {
            box.right = extents.left - margin;
            box.left = 2 * centre.x - box.right;
        }
    } else if (at.y < centre.y) {
        box.bottom = extents.top + margin;
        box.top = 2 * centre.y - box.bottom;
    } else {
        box.top = extents.bottom - margin;
        box.bottom = 2 * centre.y - box.top;
    }
}
