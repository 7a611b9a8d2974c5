// Copper pours: the free copper each pour outline holds is marked before
// anything is written, written with its outline in *POUR* and left out of
// the other sections.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CBoardItems.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CLocateItems.h"
#include "platform/corlow/CPcbItems.h"

#include <algorithm>
#include <cmath>

namespace {

// The largest spacing any rule gives copper.
long CopperSearchSpacing(const CDesignSpacingRules& rules) {
    // Stays 0 when no rule concerns copper. A rule counts if either of its sides is copper or any
    // item.
    long largest = 0;
    for (const CSpacingRule& r : rules.Rules())
        if (r.first == kCopperItem || r.second == kCopperItem || r.first == kAnyItem || r.second == kAnyItem)
            largest = std::max(largest, r.spacing);
    return largest;
}

// Whether the outline holds the copper: inside it, or touching it from
// inside with every corner on or within it.
bool Holds(const CShape& outline, const CShape& copper) {
    // A result of 2 settles it as held and 1 calls for the corner test below; with any other value
    // the copper is not held.
    const int covers = outline.Covers(copper);
    if (covers == 2) return true;
    if (covers != 1) return false;
    POSITION pos = nullptr;
    // Every segment start has to pass, so one corner outside the outline is enough to refuse the
    // copper.
    for (const CSegment* s = copper.FirstSegment(pos); s; s = copper.NextSegment(pos))
        if (!outline.Contains(s->Start(), true, 1.0)) return false;
    return true;
}

} // namespace

// Ties each free copper to the first pour area, in board order, that has the same net and holds
// it. The mark goes in the copper's pour slot, and m_anyPoured tells WritePoursSection whether
// there is anything to write.
void CExportPads::MarkPouredCopper() {
    m_anyPoured = false;
    CPcbItems& items = m_design->PcbItems();
    CBoardItems& board = items.Board();
    bool anyOutline = false;
    // Only areas of kind 1 with a net can take copper, so without one there is no need to set up
    // the locator.
    for (const auto& a : board.Areas()) anyOutline = anyOutline || (a->kind == 1 && a->net);
    if (!anyOutline) return;
    const long spacing = CopperSearchSpacing(items.SpacingRules());
    const CLocateItems locator(m_design, false, false, false);
    std::vector<CDesignItem*> found;
    for (const auto& a : board.Areas()) {
        if (a->kind != 1 || !a->net) continue;
        // A spacing of 200 and an outline width of 100 widen the search box by 250 on each side.
        // The cap at a quarter of INT_MAX leaves room for adding the distance to int coordinates.
        const int distance = static_cast<int>(std::min<long long>(spacing + a->GetWidth() / 2, INT_MAX / 4));
        CBox box = a->shape.Box();
        box.Inflate(distance, distance, distance, distance);
        // The same vector serves every area, so it is emptied before each search.
        found.clear();
        locator.Locate(a->layer, box, found);
        for (CDesignItem* item : found) {
            auto* copper = dynamic_cast<CBoardCopper*>(item);
            // Copper that already has a mark is passed over, so overlapping pours cannot claim it
            // twice and it is written under one outline only.
            if (!copper || copper->kind != 1 || copper->net != a->net || GetPourMark(*copper)) continue;
            if (!Holds(a->shape, copper->shape)) continue;
            // The area's address is the mark; it stays good because the board keeps the areas
            // while the design is being written.
            copper->Workspace().SetValue(m_slots[kPourSlot], reinterpret_cast<INT_PTR>(a.get()), true);
            m_anyPoured = true;
        }
    }
}

// Writes each outline followed by the copper marked for it, and each copper followed by its
// cutouts. Records refer to their parent by name, so a name is made before the records that need
// it.
void CExportPads::WritePoursSection() {
    if (!m_anyPoured) return;
    CBoardItems& board = m_design->PcbItems().Board();
    m_writer->WriteToken("*POUR*");
    m_writer->EndLine();
    m_writer->EndLine();
    // The head fields that outlines and hatches share. The line is left open, since an outline may
    // still add its net name. An outline is its own owner; a hatch names its outline.
    auto head = [&](const CString& name, const char* type, const CString& owner) {
        m_writer->WriteToken(name);
        m_writer->WriteToken(type);
        WritePoint(CPoint(0, 0));
        WriteInt(1);
        m_writer->WriteToken("0");
        m_writer->WriteToken(owner);
    };
    for (const auto& a : board.Areas()) {
        // Once the section is written at all, every area of kind 1 appears in it, including those
        // without a net or without copper.
        if (a->kind != 1) continue;
        const CString pour = NextLineItemName();
        head(pour, "POUROUT", pour);
        if (a->net) WriteNameToken(a->net->GetName());
        m_writer->EndLine();
        WritePourPiece(a->shape, a->GetWidth(), a->layer);
        for (const auto& c : board.Coppers()) {
            // A match on the address keeps each copper with the one area that claimed it, even
            // where areas share a net.
            if (GetPourMark(*c) != a.get()) continue;
            const CString hatch = NextLineItemName();
            head(hatch, "HATOUT", pour);
            m_writer->EndLine();
            WritePourPiece(c->shape, c->GetWidth(), c->layer);
            POSITION pos = nullptr;
            for (const CShape* cutout = c->shape.FirstCutout(pos); cutout; cutout = c->shape.NextCutout(pos)) {
                // The running counter gives each void a number of its own; the void's last field
                // names the hatch it is cut from.
                m_writer->WriteToken(CString::Formatted("VOID%d", m_lineItemCounter++));
                m_writer->WriteToken("VOIDOUT");
                WritePoint(CPoint(0, 0));
                WriteInt(1);
                WriteInt(128);
                m_writer->WriteToken(hatch);
                m_writer->EndLine();
                WritePourPiece(*cutout, c->GetWidth(), c->layer);
            }
        }
    }
}

// Coordinates are written as they are, with no origin taken off, which fits the (0, 0) in the
// heads above.
void CExportPads::WritePourPiece(const CShape& shape, int width, const CLayer* layer) {
    const bool circle = shape.IsClosed() && shape.IsCircle();
    int arcs = 0;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) arcs += s->IsArc() ? 1 : 0;
    m_writer->WriteToken(circle ? "CIRCLE" : shape.IsClosed() ? "POLY" : "SEG");
    // A closed triangle with one curved side has the counts 4 and 1: three segment starts and the
    // closing corner, with one centre line for the arc.
    WriteInt(circle ? 2 : shape.CountSegments() + 1);
    WriteInt(circle ? 0 : arcs);
    WriteLength(width);
    WriteInt(GetLayerNumber(layer));
    m_writer->EndLine();
    const CSegment* last = nullptr;
    pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        WritePoint(s->Start());
        // An arc takes a second line with its centre and angles, straight after the line with its
        // start. The arc count in the head tells how many such lines there are, and a circle has
        // none.
        if (s->IsArc() && !circle) {
            m_writer->EndLine();
            WritePoint(CPoint(static_cast<int>(std::llround(s->Centre().x)), static_cast<int>(std::llround(s->Centre().y))));
            WriteArcAngle(CAngle(CAngle::kQuarterTurn), false);
            WriteArcAngle(CAngle(std::abs(s->Sweep())), s->IsAntiClockwise());
        }
        m_writer->EndLine();
        last = s;
    }
    // The head counts one point more than there are segments: an open
    // shape ends at its last segment's end, a closed one at its first
    // corner again, so the count and the points written agree.
    if (!circle && last) {
        WritePoint(last->End());
        m_writer->EndLine();
    }
}
