// The text schematic reader: the Library section. Each component becomes a
// part with one gate per sub-part and a symbol per sub-part and variant
// (normal, DeMorgan, IEEE) with its pins; a part type read already (by an
// earlier sheet of the hierarchy) only keeps sub-part drawings that differ
// from the known ones.
#include "protelimport/schematic/CImportScm.h"

#include "librarybasics/libraries/CLibraryInfo.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/corlow/ScmItems.h"
#include "platform/pellan/PointFunctions.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr UINT kIllegalPartHeader = 21616;
constexpr UINT kIllegalPin = 21618;
constexpr UINT kPartRenamed = 21650;
constexpr UINT kLibraryCancelled = 21662;

// Kinds of the two texts hung on a pad by ReadPin: the pin number and the pin's logic name.
constexpr int kTextPinNumberText = 6;
constexpr int kTextPinNameText = 7;
constexpr int kTextByPinName = 1;
// The pin type of an electrical type outside 0 to 7: passive.
constexpr int kTextPassiveElectrical = 3;
// Lines of a component header after the name count: one ignored, the
// description, four footprints, eight ignored, the designator prefix, one
// ignored and the part type name.
constexpr int kHeaderLines = 17;
// Pad positions of two drawings within this many database units match.
constexpr int kPositionTolerance = 2;

// The limit is inclusive and applies to each axis: 100 and 102 match, 100 and 103 do not. The
// difference is taken in long long so that coordinates far apart cannot overflow.
bool Near(const CPoint& a, const CPoint& b) {
    return std::abs(static_cast<long long>(a.x) - b.x) <= kPositionTolerance &&
           std::abs(static_cast<long long>(a.y) - b.y) <= kPositionTolerance;
}

// Asks for the first footprint name only; a null part counts as having none.
bool HasFootprints(const CPart* part) {
    POSITION pos = nullptr;
    return part && part->FirstFootprintName(pos) != nullptr;
}

} // namespace

// Reads components until the announced count is reached, one fails or the file ends. Lines that
// are not "Component" are passed over and do not count. A file that ends early is accepted here if
// the components read so far were good.
bool CImportScm::ReadLibrary() {
    int count = 0;
    if (!Next() || !ReadInt(count)) return false;
    bool ok = true;
    // The count is tested before Next, so no line after the last component is consumed.
    for (int seen = 0; ok && seen < count && Next();) {
        // The number handed on is counted from 0. ReadKnownPart builds its variant keys from it,
        // and ReadPartInstance finds them by the component number of the instance, so the counting
        // must not change.
        if (Is(Keyword(), "Component")) ok = ReadComponent(seen++);
        SetPos();
    }
    return ok;
}

// Reads in three stages: the two counts, a fixed block of lines known by position, and a run of
// aliases and further words up to "Part". On success the reader stands on the line after "Part".
bool CImportScm::ReadComponentHeader(ComponentHeader& header) {
    CImportReader* reader = GetReader();
    int names = 0;
    // A failure here is not reported at once; it is kept and joined to the test for "Part" below,
    // so both give the same single error.
    const bool counts = Next() && ReadInt(header.subParts) && Next() && ReadInt(names);
    CString lines[kHeaderLines];
    for (CString& line : lines) {
        if (!reader->VeryNextLine()) {
            Error(kIllegalPartHeader);
            return false;
        }
        line = ReadLine();
    }
    header.description = lines[1];
    for (int i = 0; i < 4; ++i) header.footprints[i] = CString(lines[2 + i]).Trim();
    header.prefix = CString(lines[14]).Trim();
    header.partType = CString(lines[16]).Trim();
    bool more = Next();
    // The count includes the part type's own name, so it starts at 1: a count of 3 gives two
    // aliases. Reaching "Part" early ends the list, whatever the count says.
    for (int i = 1; more && i < names; ++i) {
        if (Is(Keyword(), "Part")) break;
        header.aliases.push_back(CString(ReadLine()).Trim());
        more = Next();
    }
    // Lines up to "Part": the first word of the last names the part type.
    while (more && !Is(Keyword(), "Part")) {
        const CString word = Keyword();
        // A word beginning with "End" means that "Part" was missed. Stopping here lets the test
        // below report it instead of running on into the next component.
        if (word.Left(3).CompareNoCase("End") == 0) break;
        header.partType = word;
        more = Next();
    }
    if (!more || !Is(Keyword(), "Part") || !counts) {
        Error(kIllegalPartHeader);
        return false;
    }
    // The line after "Part" holds a point that is not used.
    return Next();
}

// The part type name as the file spells it decides the path. The number is needed just for known
// parts, whose differing drawings are stored under it.
bool CImportScm::ReadComponent(int number) {
    ComponentHeader header;
    if (!ReadComponentHeader(header)) return false;
    if (auto it = m_PartMap->find(header.partType); it != m_PartMap->end())
        return ReadKnownPart(it->second, number, header.subParts);
    return ReadNewPart(header);
}

// Reads each sub-part's normal drawing into a temporary symbol and compares it with the gate's
// default symbol. Equal drawings are deleted; a different one is kept under a new name and
// recorded for the instances of this sheet. The part's pins are not changed.
bool CImportScm::ReadKnownPart(CPart* known, int number, int subParts) {
    CPartBody* body = known->GetBody();
    for (int i = 0; i < subParts; ++i) {
        CSymbol* drawing = m_Design->NewSymbol("VeryTemp");
        const CGate* gate = body ? body->GetGate(i) : nullptr;
        // The drawing is only compared: its pins are the known gate's already.
        if (!ReadPartBlock(drawing, nullptr, "Normal", CString())) return false;
        // The known symbol had its shapes joined when it was read, so this one needs the same step
        // first; otherwise equal drawings would compare as different.
        JoinSymbolShapes(drawing);
        CSymbol* current = gate ? m_Design->FindSymbol(gate->GetDefaultSymbolName()) : nullptr;
        if (gate && current && !SymbolsEqual(drawing, current)) {
            CString name;
            // Looks for the first unused name. For sub-part 1 of a part "X" it tries X_1_1_n, then
            // X_1_2_n and so on.
            for (int k = 1;; ++k) {
                name = CString::Formatted("%s_%d_%d_n", known->GetName().GetString(), i + 1, k);
                if (!m_Design->FindSymbol(name)) break;
            }
            drawing->SetName(name);
            // Both numbers in the key count from 0, while ReadPartInstance has sub-parts from 1
            // and subtracts 1 for its lookup. Component 4, sub-part 1 is stored as "4_0".
            m_Shared->variantSymbols[CString::Formatted("%d_%d", number, i)] = drawing;
            body->GetGate(i)->AddSymbol(name);
        } else {
            // Also reached when there is no gate or no symbol to compare with, so the temporary
            // symbol does not stay in the design.
            m_Design->DeleteSymbol(drawing);
        }
        // The other two variants are not compared, but their blocks must be consumed so that the
        // next sub-part starts at its "Normal" block.
        if (!SkipPartBlock("DeMorgan") || !SkipPartBlock("IEEE")) return false;
    }
    return true;
}

// Builds the whole part in a fixed order: name and attributes, gates with their symbols, the
// part's pins, the library, then the aliases. The later steps work on the gates and pins the
// earlier ones made.
bool CImportScm::ReadNewPart(const ComponentHeader& header) {
    CString name = header.partType;
    // The name is taken by a part that did not come through the part map, so the new one gets the
    // first free "_Renamed" number, and the user is told.
    if (const CPart* existing = m_Design->FindPart(name)) {
        for (int n = 1;; ++n) {
            name = CString::Formatted("%s_Renamed%d", header.partType.GetString(), n);
            if (!m_Design->FindPart(name)) break;
        }
        Warning(kPartRenamed, header.partType, name, existing->GetName());
    }
    // The map entry below uses the file's name and not the possibly renamed one, because instances
    // refer to the part by the file's name.
    CPart* part = m_Design->NewPart(name);
    (*m_PartMap)[header.partType] = part;
    if (!header.prefix.IsEmpty()) {
        // Keeps what stands before the question mark: "U?" gives the stem "U". A prefix without
        // one is used whole.
        const int mark = header.prefix.Find('?');
        part->SetNameStem(mark >= 0 ? header.prefix.Left(mark) : header.prefix);
    }
    part->SetDescription(header.description);
    if (!header.footprints[0].IsEmpty()) part->AddFootprint(header.footprints[0], CString());
    // The first footprint goes in without a lookup, as the part is new; the others are looked up
    // first, so a footprint listed twice is added once.
    for (int i = 1; i < 4; ++i)
        if (!header.footprints[i].IsEmpty() && !part->FindFootprint(header.footprints[i]))
            part->AddFootprint(header.footprints[i], CString());
    CPartBody* body = part->AddBody();
    // ReadPin reaches the part and its body through this member, so it must be set before the
    // first block is read. It is cleared after the last one.
    m_CurrentPart = part;
    for (int i = 1; i <= header.subParts; ++i) {
        const CString symbolName = CString::Formatted("%s_%d_n", name.GetString(), i);
        // The normal symbol is made before its block is read, so the gate has a symbol even when
        // the block draws nothing.
        CSymbol* symbol = m_Design->NewSymbol(symbolName);
        CGate* gate = body->AddGate(symbolName);
        if (!ReadPartBlock(symbol, gate, "Normal", CString())) return false;
        JoinSymbolShapes(symbol);
        AddSymbolToLibrary(symbol, false);
        // The last letter of the symbol name tells the variants apart: n, d or i. ReadPartInstance
        // swaps just that letter to reach a variant, so the name must keep ending in it.
        for (const auto& [suffix, word] : {std::pair{"d", "DeMorgan"}, std::pair{"i", "IEEE"}}) {
            CSymbol* variant = nullptr;
            const CString variantName = CString::Formatted("%s_%d_%s", name.GetString(), i, suffix);
            // The variant starts as null and is made at the first content line of its block, so an
            // empty block leaves none. The null gate keeps its pins from being added to the part a
            // second time.
            if (!ReadPartBlock(variant, nullptr, word, variantName)) return false;
            if (!variant) continue;
            JoinSymbolShapes(variant);
            AddSymbolToLibrary(variant, false);
            gate->AddSymbol(variantName);
        }
    }
    m_CurrentPart = nullptr;
    part->SetGroupName(CString());
    MapPartPadNames(part);
    SetPartPinCount(part);
    InsertMissingPartPins(part, true);
    AddPartToLibrary(part, false);
    for (const CString& aliasName : header.aliases) {
        if (aliasName.IsEmpty()) continue;
        // Copied after the pins are complete, so that an alias carries the same gates and pins as
        // the part itself.
        CPart copy(*part);
        copy.SetName(aliasName);
        CPart* alias = m_Design->AddPart(&copy);
        // A user who cancels the library transfer gets no further aliases.
        if (alias && !AddAliasPartToLibrary(alias, part)) break;
    }
    return true;
}

// Consumes lines up to the block's end word, for example "EndIEEEPart". Without that word the
// whole rest of the file is read and an error is reported.
bool CImportScm::SkipPartBlock(const char* word) {
    const CString end = CString::Formatted("End%sPart", word);
    while (Next())
        if (Is(Keyword(), end.GetString())) return true;
    Error(kIllegalPartHeader);
    return false;
}

// Reads one variant's pins and shapes into the symbol, creating it if the caller passed null.
// After a bad record the loop still runs to the end word and then returns false.
bool CImportScm::ReadPartBlock(CSymbol*& symbol, CGate* gate, const char* word, const CString& variantName) {
    const CString end = CString::Formatted("End%sPart", word);
    // Pads are numbered from 1 in each block, so variants that list their pins in the same order
    // get the same pad names as the gate's pins.
    int counter = 1;
    bool ok = true;
    while (Next()) {
        const CString keyword = Keyword();
        if (Is(keyword, end.GetString())) return ok;
        // After a failure the rest of the block is passed over.
        if (!ok) continue;
        if (!symbol) symbol = m_Design->NewSymbol(variantName);
        if (Is(keyword, "Pin")) {
            Skip();
            ok = ReadPin(symbol, gate, counter);
        } else if (IsShapeKeyword(keyword)) {
            ok = ReadShape(keyword, symbol);
        }
    }
    // A block cut off by the end of the file is damaged, not complete.
    Error(kIllegalPartHeader);
    return false;
}

// Handles a pin in one of three ways. A visible pin is drawn with pad and texts, and joins the
// gate if one is given. A hidden pin is usually kept on the part without a drawing. The hidden pin
// of a power part is drawn like a visible one, with length 0.
bool CImportScm::ReadPin(CSymbol* symbol, CGate* gate, int& counter) {
    bool dot = false, clock = false, hidden = false, showName = false, showNumber = false;
    int electrical = 0, length = 0, orientation = 0;
    CPoint p;
    unsigned colour = 0;
    CString name, number;
    if (!ReadFlag(dot) || !ReadFlag(clock) || !ReadInt(electrical) || !ReadFlag(hidden) || !ReadFlag(showName) ||
        !ReadFlag(showNumber) || !ReadLength(length) || !ReadPoint(p) || !ReadOrientation(orientation) ||
        !ReadColour(colour) || !ReadText(name) || !ReadText(number)) {
        Error(kIllegalPin);
        return false;
    }
    // Values outside 0 to 7 are replaced before the lookup: -1 or 8 becomes 3.
    const int pinType = PinTypeFromElectrical(electrical >= 0 && electrical <= 7 ? electrical : kTextPassiveElectrical);
    const CString logicName = name.IsEmpty() ? CString() : ConvertProtelText(name);
    if (hidden) {
        CPartBody* body = m_CurrentPart ? m_CurrentPart->GetBody() : nullptr;
        // Tests for a power part: this is the gate's first pin, the part has no footprint, and the
        // pin's name equals its number apart from case. The gate is null for variants and known
        // parts, so neither can match.
        if (gate && body && gate->Pins().empty() && !HasFootprints(m_CurrentPart) && name.CompareNoCase(number) == 0) {
            // A power part: its lone pin is drawn, without length.
            length = 0;
            m_Shared->powerParts.insert(body);
        } else {
            // Hidden pins belong to the part and not to a gate. The lookup by number keeps a pin
            // repeated in several sub-parts from being added twice.
            if (gate && body && !body->FindPin(kTextByPinName, number)) {
                CPartPin* pin = m_CurrentPart->AddPin(CString(), number, number);
                pin->SetLogicName(name);
                pin->SetPinType(pinType);
            }
            return true;
        }
    }
    const int u = ScaleLength(5);
    const int w = u / 2;
    std::vector<CShape> shapes;
    CShape line;
    // With a dot the line begins u further along, leaving room for a circle of radius w that
    // starts at p. The pad sits at the far end, p.x + length, in either case.
    line.Start(CPoint(dot ? p.x + u : p.x, p.y));
    CPoint padAt(p.x + length, p.y);
    line.LineTo(padAt);
    shapes.push_back(line);
    if (dot) shapes.push_back(CShape::Circle(CPoint(p.x + w, p.y), w));
    if (clock) {
        // An open wedge on the side of p away from the pin line, with its tip w beyond p.
        CShape mark;
        mark.Start(CPoint(p.x, p.y + w));
        mark.LineTo(CPoint(p.x - w, p.y));
        mark.LineTo(CPoint(p.x, p.y - w));
        shapes.push_back(mark);
    }
    // The number goes along the pin and the name on the other side of p. All positions are first
    // worked out for orientation 0 and then turned together.
    CPoint numberAt(p.x + ScaleLength(m_PinNumberOffset), p.y);
    CPoint nameAt(p.x - ScaleLength(m_PinLogicOffset), p.y);
    // Brings the orientation into 0 to 3 even if it is negative, where % alone would keep the
    // sign: -1 gives 3, and 5 gives 1.
    const int o = ((orientation % 4) + 4) % 4;
    if (o != 0) {
        const CAngle turn = Quarters(o);
        for (CShape& shape : shapes) shape.RotateBy(turn, p);
        padAt = PointRotate(padAt, p, turn);
        numberAt = PointRotate(numberAt, p, turn);
        nameAt = PointRotate(nameAt, p, turn);
    }
    for (const CShape& shape : shapes) AddShape(symbol, shape, m_LineStyles[1], colour);
    SetAttributeColour(kTextPinNumberText, static_cast<int>(colour));
    SetAttributeColour(kTextPinNameText, static_cast<int>(colour));
    SetClassColour(ItemClass<CPad>(), static_cast<int>(colour));

    // The pad is named by its place in the block, not by the pin number. The gate's pin is stored
    // under the same name, which ties the two together.
    const CString padName = CString::Formatted("%d", counter++);
    CPad* pad = symbol->AddPad(m_CrossStyle, padAt, nullptr);
    pad->SetName(padName);
    CPartPin* partPin = nullptr;
    if (gate) {
        gate->Pins().emplace_back(padName, number, number);
        // The pointer is taken after the append and is not kept beyond this call, since adding the
        // next pin may move the list's elements.
        partPin = &gate->Pins().back();
        partPin->SetPinType(pinType);
    }
    // Texts stand at 0 or a quarter turn, so they are not upside down at orientations 2 and 3. The
    // alignments below change sides there instead: the number has alignment 1 at 2 and 3, the name
    // at 0 and 1.
    const int textAngle = (o == 1 || o == 3) ? CAngle::kQuarterTurn : 0;
    CScmItems& items = Items();
    CTextStyle* style = GetTextStyle(0);
    CScmText* numberText = items.AddItemText(pad, kTextPinNumberText, numberAt, style, textAngle);
    numberText->text = number;
    if (o == 2 || o == 3) numberText->alignment = 1;
    // The number text exists even when it is not shown, whereas the name text is made only when it
    // is to be shown.
    numberText->displayed = showNumber;
    if (logicName.IsEmpty()) return true;
    if (partPin) partPin->SetLogicName(logicName);
    if (showName) {
        CScmText* nameText = items.AddItemText(pad, kTextPinNameText, nameAt, style, textAngle);
        nameText->text = logicName;
        if (o == 0 || o == 1) nameText->alignment = 1;
        nameText->verticalAlignment = 5;
    }
    return true;
}

// Styles are compared by pointer and rotations exactly; just the positions have a tolerance. Pad
// names are compared by SymbolsEqual.
bool CImportScm::PadsEqual(const CPad* a, const CPad* b) {
    const CPadStyle* sa = a->GetStyle();
    const CPadStyle* sb = b->GetStyle();
    return sa == sb && Near(a->GetPosition(), b->GetPosition()) && a->GetRotation() == b->GetRotation();
}

// Compares segments pairwise from the first, without tolerance, so the same outline begun at
// another corner counts as different. Colour and fill are not looked at.
bool CImportScm::ShapesEqual(const CDesignShape* a, const CDesignShape* b) {
    if (a->lineStyle != b->lineStyle || a->IsClosed() != b->IsClosed() || a->CountSegments() != b->CountSegments())
        return false;
    POSITION pa = nullptr, pb = nullptr;
    const CSegment* sa = a->FirstSegment(pa);
    const CSegment* sb = b->FirstSegment(pb);
    for (; sa && sb; sa = a->NextSegment(pa), sb = b->NextSegment(pb))
        if (!(*sa == *sb)) return false;
    return true;
}

// The text must match in case too. Angle, alignment and colour are not compared.
bool CImportScm::TextsEqual(const CScmText* a, const CScmText* b) {
    return a->style == b->style && Near(a->position, b->position) && a->text.Compare(b->text) == 0;
}

bool CImportScm::SymbolsEqual(CSymbol* a, CSymbol* b) {
    // Both lists equally long and each item of the first matched in the
    // second; the scan stops at the first item without a match.
    auto allMatched = [](const auto& first, const auto& second, auto equal) {
        if (first.size() != second.size()) return false;
        for (const auto* item : first)
            if (std::none_of(second.begin(), second.end(), [&](const auto* other) { return equal(item, other); }))
                return false;
        return true;
    };
    CScmItems& items = Items();
    // The order of items within a symbol does not matter, but pads must also agree in name. Pads
    // are tested first, and a mismatch there spares the shapes and texts.
    return allMatched(a->Pads(), b->Pads(),
                      [](const CPad* p, const CPad* q) { return p->GetName() == q->GetName() && PadsEqual(p, q); }) &&
           allMatched(items.ShapesOf(a), items.ShapesOf(b), ShapesEqual) &&
           allMatched(items.ItemTexts(a), items.ItemTexts(b), TextsEqual);
}

// Gives the alias the source's group, then hands it to the library procedure together with the
// source's body. Without a procedure there is nothing to do, which counts as success. False makes
// ReadNewPart stop adding aliases.
bool CImportScm::AddAliasPartToLibrary(CPart* alias, CPart* source) {
    const CLibraryInfo::AddPartToLibraryProc proc = CLibraryInfo::GetAddPartToLibraryProc();
    if (!proc) return true;
    alias->SetGroupName(source->GetGroupName());
    bool cancelled = false;
    // A plain refusal gives false without a warning; the cancel warning is given when the part was
    // added and the user then cancelled.
    const bool added = proc(alias, false, cancelled, source->GetBody());
    if (added && cancelled) {
        Warning(kLibraryCancelled);
        return false;
    }
    return added;
}
