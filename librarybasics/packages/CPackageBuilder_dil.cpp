// The dual-in-line generator: DIL bodies, DIL switches and LED digit
// displays.

#include "librarybasics/packages/CPackageBuilder.h"

#include "platform/corlow/CSymbol.h"

#include <algorithm>
#include <array>

namespace {


// Red, green and blue of a colour of the named-colour table.
std::array<int, 3> NamedColourValues(const char* name) {
    int index = 0;
    for (const CNamedColour* c = CCompPackageDef::FirstNamedColour(index); c; c = CCompPackageDef::NextNamedColour(index))
        if (CString(c->name) == name) return {c->red, c->green, c->blue};
    // A name that is not in the table gives black.
    return {0, 0, 0};
}

} // namespace

// The steps depend on each other: the pads fix the direction, the direction shapes the body, the
// notch shortens the body, and only then are the top details and the main box made from what is
// left.
void CPackageBuilder::GenerateDil() {
    if (!m_footprint) return;
    Begin(true);
    CBox pads;
    POSITION pos = nullptr;
    // Collects pad positions, not pad outlines, so the box runs between pad centres.
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos)) pads.Include(pad->GetPosition());
    if (pads.IsEmpty()) return; // no pads to stand between
    // Mounting pads are taken to be the last ones: 16 pads with a mount count of 2 leave 14 signal
    // pads.
    const int signalPads = m_footprint->GetPadCount() - m_def.m_mountCount;
    if (signalPads > 1) {
        CPad* first = nullptr;
        CPad* second = nullptr;
        FirstTwoPads(first, second);
        // Pads 1 and 2 at the same x mean rows running up the board (1), otherwise rows running
        // across (2). With fewer than two signal pads the stored direction is kept.
        m_def.m_orient = first->GetPosition().x == second->GetPosition().x ? 1 : 2;
    }
    const int orient = m_def.m_orient == 2 ? 2 : 1;

    const CBox extents = GetExtents(*m_footprint, m_layerClass);
    CBox body = pads;
    const int inside = m_def.m_inside;
    // Along the rows the body grows to the extents if these are longer: widths of 1000000 and
    // 800000 add 100000 at each end. Across the rows it is pulled in from the pad centres by the
    // inset.
    if (orient == 2) {
        const int dx = extents.Width() > pads.Width() ? Half(extents.Width() - pads.Width()) : 0;
        body = CBox(pads.left - dx, pads.bottom + inside, pads.right + dx, pads.top - inside);
    } else {
        const int dy = extents.Height() > pads.Height() ? Half(extents.Height() - pads.Height()) : 0;
        body = CBox(pads.left + inside, pads.bottom - dy, pads.right - inside, pads.top + dy);
    }

    // Must run before the digit and the main box, because it takes the notched end strip off the
    // body passed to it.
    if (signalPads > 1 && m_def.m_style != CCompPackageDef::eDILSwitch) AddDilNotch(body, orient);
    if (m_def.m_style == CCompPackageDef::eLEDdisplay) AddDigit(body, orient);
    const int height = m_def.m_height;
    if (m_def.m_style == CCompPackageDef::eDILSwitch) {
        // The raised frame takes 0.75 mm, or half the height of a low body: 400000 splits into
        // 325000 and 75000, 100000 into two halves of 50000.
        const int lift = std::min(MmHundredths(75), height / 2);
        m_def.m_height = height - lift;
        AddSwitchTop(body, orient, signalPads, lift);
    }
    AddBox(body);
    // The height was lowered only so that the switch top and the box would use it; the definition
    // must keep its full height.
    m_def.m_height = height;

    const int lead = LeadLength();
    int number = 1;
    for (CPad* pad = m_footprint->FirstPad(pos); pad; pad = m_footprint->NextPad(pos), ++number) {
        if (number > signalPads) AddMount(*pad);
        else AddPin(*pad, lead, body, height);
    }
}

// Two boxes one margin wide form the end at pad 1, with a gap between them as the notch. The
// caller must ensure that two pads exist. The body edge then moves in by the margin, so the main
// box does not fill the gap.
void CPackageBuilder::AddDilNotch(CBox& body, int orient) {
    CPad* first = nullptr;
    CPad* second = nullptr;
    FirstTwoPads(first, second);
    const CPoint& q1 = first->GetPosition();
    const CPoint& q2 = second->GetPosition();
    const int e = CCompPackageDef::GetMargin();
    // Applied on both sides of the centre, 0.25 mm makes a notch 0.5 mm wide.
    const int f = MmHundredths(25);
    const int mm = kMm;
    const CPoint c = Centre(body);
    CPoint dot;
    if (orient == 2) {
        const bool atLeft = q1.x < q2.x;
        const int x1 = atLeft ? body.left : body.right - e;
        AddBox(CBox(x1, body.bottom, x1 + e, c.y - f));
        AddBox(CBox(x1, c.y + f, x1 + e, body.top));
        if (atLeft) {
            body.left += e;
            // Measured from the edge just moved, so the dot lies 1 mm inside the main box and not
            // on the end strip.
            dot = CPoint(body.left + mm, body.bottom + mm);
        } else {
            body.right -= e;
            dot = CPoint(body.right - mm, body.top - mm);
        }
    } else {
        const bool atBottom = q1.y < q2.y;
        const int y1 = atBottom ? body.bottom : body.top - e;
        AddBox(CBox(body.left, y1, c.x - f, y1 + e));
        AddBox(CBox(c.x + f, y1, body.right, y1 + e));
        // The horizontal case turned by a quarter: the left end becomes the bottom end, and the
        // dot's lower side becomes the right side.
        if (atBottom) {
            body.bottom += e;
            dot = CPoint(body.right - mm, body.bottom + mm);
        } else {
            body.top -= e;
            dot = CPoint(body.left + mm, body.top - mm);
        }
    }
    AddPrimitive(CCompDefPrim::eDisk, m_def.m_pinColour, kPlastic,
                 {dot.x, dot.y, m_def.m_standoff + m_def.m_height + MmHundredths(5), MmHundredths(20), 0});
}

void CPackageBuilder::AddDigit(const CBox& body, int orient) {
    const int w = static_cast<int>(body.Width());
    const int h = static_cast<int>(body.Height());
    const int s = std::min(w, h);
    // Stroke and border shrink with the body: a smaller side of 600000 gives 30000 and 100000, one
    // of 120000 gives 20000 and 30000.
    const int t = std::min(MmHundredths(30), s / 6);
    const int k = std::min(kMm, s / 4);
    const CPoint c = Centre(body);
    // Segments drawn flat on the top: no thickness.
    const int z = m_def.m_standoff + m_def.m_height + MmHundredths(1);
    auto segment = [&](int x1, int x2, int y1, int y2) {
        AddPrimitive(m_def.m_pinColour, CBox(x1, y1, x2, y2), z, z, kPlastic);
    };
    const int cx = c.x, cy = c.y;
    if (orient == 2) {
        // Three parallel bars lie across the pad rows and four pieces join their ends, so the
        // digit stands along the rows. It takes up half the body's width: 800000 gives 200000 on
        // either side of the centre.
        const int u = w / 4;
        const int l = (h - 2 * k) / 2;
        segment(cx + u - t, cx + u, cy - l + t, cy + l);
        segment(cx + t, cx + u - t, cy - l, cy - l + t);
        segment(cx, cx + t, cy - l + t, cy + l);
        segment(cx + t, cx + u - t, cy + l, cy + l + t);
        segment(cx - u + t, cx, cy - l, cy - l + t);
        segment(cx - u + t, cx, cy + l, cy + l + t);
        segment(cx - u, cx - u + t, cy - l + t, cy + l);
    } else {
        const int v = h / 4;
        const int l = (w - 2 * k) / 2;
        segment(cx - l + t, cx + l, cy + v - t, cy + v);
        segment(cx - l, cx - l + t, cy + t, cy + v - t);
        segment(cx - l + t, cx + l, cy, cy + t);
        segment(cx + l, cx + l + t, cy + t, cy + v - t);
        segment(cx - l, cx - l + t, cy - v + t, cy);
        segment(cx + l, cx + l + t, cy - v + t, cy);
        segment(cx - l + t, cx + l, cy - v, cy - v + t);
    }
}

// Expects the height already reduced by lift: z0 is then the top of the lowered box, and the frame
// ends at the full height.
void CPackageBuilder::AddSwitchTop(const CBox& body, int orient, int signalPads, int lift) {
    const int w = static_cast<int>(body.Width());
    const int h = static_cast<int>(body.Height());
    const int k = std::min(kMm, std::min(w, h) / 4);
    const int z0 = m_def.m_standoff + m_def.m_height;
    // The arrays are kept in locals because the colour pointers below point into them.
    const std::array<int, 3> charcoalValues = NamedColourValues("Charcoal");
    const std::array<int, 3> ivoryValues = NamedColourValues("Ivory");
    const int* charcoal = charcoalValues.data();
    const int* ivory = ivoryValues.data();
    const int* colour = m_def.m_bodyColour;
    CBox window = body;
    window.Inflate(-k, -k, -k, -k);
    AddPrimitive(charcoal, window, z0 + MmHundredths(1), z0 + MmHundredths(1), kPlastic);
    const int x1 = body.left, y1 = body.bottom, x2 = body.right, y2 = body.top;
    AddPrimitive(colour, CBox(x1, y1, x1 + k, y2), z0, z0 + lift, kPlastic);
    AddPrimitive(colour, CBox(x1, y1, x2, y1 + k), z0, z0 + lift, kPlastic);
    AddPrimitive(colour, CBox(x2 - k, y1, x2, y2), z0, z0 + lift, kPlastic);
    AddPrimitive(colour, CBox(x1, y2 - k, x2, y2), z0, z0 + lift, kPlastic);
    const int count = signalPads / 2;
    // Two signal pads make one switch; stopping at zero also keeps the pitch divisions below from
    // dividing by zero.
    if (count <= 0) return;
    int x = x1 + k, y = y1 + k;
    const int half = k / 2;
    if (orient == 2) {
        // Each pitch holds one opening and one separator of width k. With w 1000000, k 100000 and
        // 4 switches the pitch is 225000 and the opening 125000, and the last separator coincides
        // with the right rail.
        const int pitch = (w - k) / count;
        const int a = pitch - k;
        const int slot = h - 2 * k;
        for (int i = 0; i < count; ++i, x += pitch) {
            AddPrimitive(ivory, CBox(x, y + slot / 2 - half, x + a, y + slot / 2 + half), z0, z0 + lift, kPlastic);
            AddPrimitive(colour, CBox(x + a, y, x + pitch, y + slot), z0, z0 + lift, kPlastic);
        }
    } else {
        const int pitch = (h - k) / count;
        // Here slot is the opening along the rows and a the one across them, the reverse of the
        // branch above.
        const int slot = pitch - k;
        const int a = w - 2 * k;
        for (int i = 0; i < count; ++i, y += pitch) {
            AddPrimitive(ivory, CBox(x + a / 2 - half, y, x + a / 2 + half, y + slot), z0, z0 + lift, kPlastic);
            AddPrimitive(colour, CBox(x, y + slot, x + a, y + pitch), z0, z0 + lift, kPlastic);
        }
    }
}
