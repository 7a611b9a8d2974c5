// The PCB file's own library and placement: part decals (footprints,
// deviant instances, free-pad styles), part types, parts and free pads.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbol.h"

#include <cmath>
#include <cstdlib>

namespace {

// The footprint pad number a pad of an instance stands for: its name read
// as a number; 0 when the name is not one.
int PadNumber(const CPad& pad) {
    const CString& name = pad.GetName();
    if (name.IsEmpty()) return 0;
    char* end = nullptr;
    const long n = std::strtol(name.GetString(), &end, 10);
    // The whole name has to be a number from 1 to INT_MAX: "12" gives 12, while "A1", "3x", "0"
    // and "-2" give 0. The upper limit guards the cast where long is wider than int.
    return end && *end == '\0' && n > 0 && n <= INT_MAX ? static_cast<int>(n) : 0;
}

CPoint RotateAbout(const CPoint& p, const CPoint& about, int angle) {
    // An angle of no turn, or of whole turns, returns the point exactly, without a trip through
    // floating point.
    if (CAngle::Normalized(angle) == 0) return p;
    const double a = angle * M_PI / CAngle::kHalfTurn;
    const double dx = static_cast<double>(p.x) - about.x, dy = static_cast<double>(p.y) - about.y;
    // Turns from x toward y for a positive angle: (10, 0) about the origin by a quarter turn gives
    // (0, 10). The differences are taken in double, so far apart points don't overflow.
    return CPoint(static_cast<int>(std::llround(about.x + dx * std::cos(a) - dy * std::sin(a))),
                  static_cast<int>(std::llround(about.y + dx * std::sin(a) + dy * std::cos(a))));
}

// The text a shown value of a part is known by.
CString LabelText(const CValuePosition& value) {
    // A name of its own wins over the kind. Unnamed kinds other than 1 and 5 are known by their
    // number, so kind 7 gives "7".
    if (!value.name.IsEmpty()) return value.name;
    switch (value.kind) {
    case 1: return "Ref.Des.";
    case 5: return "Part Type";
    default: return CString::Formatted("%d", value.kind);
    }
}

} // namespace

// Names each deviant instance after its footprint and a number counted per footprint, so the
// second deviant of R0805 is "R0805#2#". It has to run before the decals and parts are written,
// because both sections refer to the instance by this name.
void CExportPads::NameDeviantInstances() {
    const int counterSlot = m_slots[kDeviantCountSlot];
    POSITION pos = nullptr;
    for (CComponent* c = m_design->FirstComponent(pos); c; c = m_design->NextComponent(pos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* i = c->FirstSymbolInstance(ipos); i; i = c->NextSymbolInstance(ipos)) {
            CSymbol* footprint = i->GetSymbol();
            if (!i->IsDeviant() || !footprint) continue;
            INT_PTR counter = footprint->Workspace().GetValue(counterSlot);
            // A slot below 1 means the footprint has not been counted yet; numbering starts at 1.
            if (counter < 1) counter = 1;
            SetName(m_slots[kDeviantNameSlot], *i,
                    CString::Formatted("%s#%d#", footprint->GetName(), static_cast<int>(counter)));
            // The slot holds the next free number. It stays in the footprint's workspace, so
            // another run over the same values would go on counting instead of starting again.
            footprint->Workspace().SetValue(counterSlot, counter + 1, true);
        }
    }
}

void CExportPads::WritePcbPartDecals() {
    m_writer->WriteToken("*PARTDECAL*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CSymbol* s = m_design->FirstSymbol(pos); s; s = m_design->NextSymbol(pos))
        if (!s->IsDocSymbol()) WritePartDecal(*s);
    pos = nullptr;
    for (CComponent* c = m_design->FirstComponent(pos); c; c = m_design->NextComponent(pos)) {
        POSITION ipos = nullptr;
        // The same condition as in NameDeviantInstances, so every instance named there gets its
        // decal. The test for a footprint also protects WriteDeviantDecal, which dereferences it
        // unchecked.
        for (CSymbolInstance* i = c->FirstSymbolInstance(ipos); i; i = c->NextSymbolInstance(ipos))
            if (i->IsDeviant() && i->GetSymbol()) WriteDeviantDecal(*i);
    }
    WriteLocalPadDecals();
}

// The drawing and the terminals come from the shared footprint, while the pad stacks come from the
// instance's own pads, matched by number.
void CExportPads::WriteDeviantDecal(const CSymbolInstance& instance) {
    CSymbol& footprint = *instance.GetSymbol();
    const std::map<int, CFreePad*> pads = NumberedPads(footprint);
    // Every count of the head is the number of records that follow it: a
    // footprint numbered 1, 2, 4 has three terminals, and an instance pad
    // that stands for no footprint pad gets no pad stack.
    std::vector<std::pair<int, const CPad*>> stacks;
    for (const CPad* pad : InstancePads(instance)) {
        const int number = PadNumber(*pad);
        // If the footprint has pads 1, 2 and 4 and the instance has "1", "2" and "A1", three
        // terminals but only two stacks are written. A matched pad without a style is left out
        // too, since the stack is written from it.
        if (pads.count(number) && pad->GetStyle()) stacks.emplace_back(number, pad);
    }
    WriteNameToken(GetDeviantName(instance));
    WriteDecalHead(footprint, static_cast<int>(pads.size()), static_cast<int>(stacks.size()));
    WriteDecalDrawing(footprint);
    for (const auto& [number, pad] : pads) WriteTerminal(*pad, footprint.GetOrigin());
    for (const auto& [number, pad] : stacks)
        WritePadStack(*pad->GetStyle(), false, CString::Formatted("%d", number).str(), pad->GetRotation());
    m_writer->EndLine();
}

// Works in two passes: the first names every distinct style in use by a free pad, the second
// writes one decal for each. WriteFreePads looks the names up again, so this has to come before
// it.
void CExportPads::WriteLocalPadDecals() {
    int counter = 1;
    std::vector<CPadStyle*> styles;
    for (CPad* pad : m_freePads) {
        // The pad hands out its style as const, but SetName stores the decal name on the style
        // itself.
        auto* style = const_cast<CPadStyle*>(pad->GetStyle());
        // A style that already has a decal name was met before, so pads sharing a style lead to
        // one decal.
        if (!style || !GetLocalDecalName(*style).IsEmpty()) continue;
        SetName(m_slots[kLocalDecalSlot], *style,
                style->GetName().IsEmpty() ? CString::Formatted("ZEZOZU_Local%d", counter++)
                                           : "ZEZOZU_" + style->GetName());
        styles.push_back(style);
    }
    const bool metric = m_design->GetUnitName().CompareNoCase("mm") == 0;
    for (const CPadStyle* style : styles) {
        WriteNameToken(GetLocalDecalName(*style));
        m_writer->WriteToken(metric ? "M" : "I");
        WritePoint(CPoint(0, 0));
        WritePoint(CPoint(0, 0));
        for (int v : {0, 0, 1, 1, 0}) WriteInt(v);
        m_writer->EndLine();
        // The decal consists of one terminal at the origin and the pad stack for pin 1, so placing
        // it at the pad's position puts the pad where it belongs.
        m_writer->WriteRaw("T");
        WritePoint(CPoint(0, 0));
        WritePoint(CPoint(0, 0));
        WriteInt(1);
        m_writer->EndLine();
        // Written unturned, because pads at different angles share the decal; WriteFreePads gives
        // each pad's angle with its placement.
        WritePadStack(*style, false, "1", CAngle());
        m_writer->EndLine();
    }
}

void CExportPads::WritePcbPartTypes() {
    m_writer->WriteToken("*PARTTYPE*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CComponent* c = m_design->FirstComponent(pos); c; c = m_design->NextComponent(pos)) {
        // The component's own footprint name comes first, then that of its first instance's
        // footprint. With neither, the name stays empty and is still written, which keeps the
        // field in place.
        CString decal = c->GetFootprintName();
        if (decal.IsEmpty())
            if (const CSymbolInstance* i = c->FirstSymbolInstance(); i && i->GetSymbol()) decal = i->GetSymbol()->GetName();
        WriteNameToken(c->GetName());
        WriteNameToken(decal);
        m_writer->WriteToken("I");
        // A default reference "R" gives "VOR_R"; WritePartType builds its family name by the same
        // rule.
        WriteNameToken(c->GetDefaultReference().IsEmpty() ? CString("UND") : "VOR_" + c->GetDefaultReference());
        // A board component carries no gate map of its own: no signal pins
        // and no pin map.
        for (int v : {0, 0, 0, 0}) WriteInt(v);
        m_writer->EndLine();
        m_writer->EndLine();
    }
}

// Writes one record per instance: the names, the placement, the attributes behind their count, and
// the shown labels behind theirs.
void CExportPads::WritePcbParts() {
    m_writer->WriteToken("*PART*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CComponent* c = m_design->FirstComponent(pos); c; c = m_design->NextComponent(pos)) {
        POSITION ipos = nullptr;
        for (CSymbolInstance* i = c->FirstSymbolInstance(ipos); i; i = c->NextSymbolInstance(ipos)) {
            // The name after the @ has to be one from the decal section, so a deviant instance
            // uses its numbered name and not that of its footprint.
            const CString decal = i->IsDeviant() ? GetDeviantName(*i) : i->GetSymbol() ? i->GetSymbol()->GetName()
                                                                                         : c->GetFootprintName();
            WriteNameToken(c->GetName());
            WriteNameToken(c->GetName() + "@" + decal);
            m_writer->Separate(0);
            // An unplaced instance ends its line after the names, but its attribute and label
            // counts still follow.
            if (i->IsPlaced()) {
                const CPoint& at = i->GetPosition();
                const int rotation = CAngle::Normalized(i->GetRotation());
                const bool mirrored = i->IsMirrored();
                WritePoint(at);
                // A mirrored part is turned the other way round: 30 degrees are written as a full
                // turn less 30, which is 330.
                WriteAngle(CAngle(mirrored ? CAngle::Normalized(CAngle::kFullTurn - rotation) : rotation));
                m_writer->WriteToken("U");
                m_writer->WriteToken(mirrored ? "M" : "N");
                // Without a name label the label stands at the part, turned
                // with it.
                CPoint label = at;
                int labelAngle = 0;
                if (const CValuePosition* v = i->ValuePositions().FindValuePosition(1, false)) {
                    label = i->ToBoard(v->GetPosition());
                    // From here on the angle is relative to the part. The difference can be
                    // negative until it is normalised below.
                    labelAngle = i->AngleToBoard(v->GetAngle()).Value() - rotation;
                }
                const CBox extents = i->GetExtents();
                // A hidden name whose label lies outside the part is moved to the middle of the
                // extents. The edges are added in long long, since two large int coordinates could
                // overflow.
                if (!i->GetNameDisplayed() && !extents.IsEmpty() && !extents.Contains(label))
                    label = CPoint(static_cast<int>((static_cast<long long>(extents.left) + extents.right) / 2),
                                   static_cast<int>((static_cast<long long>(extents.bottom) + extents.top) / 2));
                labelAngle = CAngle::Normalized(labelAngle);
                if (mirrored) {
                    // Mirrors about the part's x: with the part at 100, a label at 130 moves to
                    // 70.
                    label.x = 2 * at.x - label.x;
                    labelAngle = CAngle::Normalized(CAngle::kFullTurn - labelAngle);
                }
                // Undoes the part's rotation, so that the offset written next is that of an
                // unturned part. With the part at (100, 100) turned by 90 degrees, a label at
                // (100, 130) goes to (130, 100) and the offset is (30, 0). The flip above reversed
                // the sense of rotation, so a mirrored part is turned by plus rotation.
                if (rotation != 0) label = RotateAbout(label, at, mirrored ? rotation : CAngle::kFullTurn - rotation);
                WritePoint(label - at);
                WriteAngle(CAngle(labelAngle));
                WriteInt(i->GetPinValuesDisplayed() ? 16 : 0);
            }
            m_writer->EndLine();
            WriteInt(i->CountAttributes());
            m_writer->EndLine();
            for (const CAttribute& a : i->GetAttributes()) {
                m_writer->WriteToken(CString::Formatted("%s:%s", a.name, a.GetValue()));
                m_writer->EndLine();
            }
            int shown = 0;
            // The count stands before the lines, hence a pass of its own. Its test has to stay the
            // same as the one in the loop below.
            for (const CValuePosition& v : i->ValuePositions().Values()) shown += v.displayed ? 1 : 0;
            WriteInt(shown);
            m_writer->EndLine();
            for (const CValuePosition& v : i->ValuePositions().Values()) {
                if (!v.displayed) continue;
                m_writer->WriteToken(LabelText(v), true);
                WriteInt(GetLayerNumber(v.layer));
                m_writer->WriteToken(v.mirrored ? "M" : "N");
                m_writer->EndLine();
            }
        }
    }
}

void CExportPads::WriteFreePads() {
    for (CPad* pad : m_freePads) {
        // Pads already marked as written are passed over, and so are those without a style, which
        // got no decal name from WriteLocalPadDecals.
        if (IsWritten(*pad) || !pad->GetStyle()) continue;
        m_writer->WriteToken("ZEZOZU_FREEPAD");
        WriteNameToken(GetLocalDecalName(*pad->GetStyle()));
        WritePoint(pad->GetPosition());
        WriteAngle(pad->GetRotation());
        m_writer->WriteToken("U");
        WriteInt(GetLayerNumber(pad->GetLayer()));
        m_writer->EndLine();
    }
}
