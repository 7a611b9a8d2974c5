// The symbols of a schematic file: the *CAEDECAL* section with the
// generated decals of blocks and block ports, the *PARTTYPE* section and
// the *PART* section.

#include "padstranslator/export/CExportPads.h"

#include "platform/corlow/CComponent.h"
#include "platform/corlow/LibraryFiles.h"
#include "platform/corlow/ScmSheetDesign.h"
#include "platform/cresswold/CProject.h"

#include <cstdint>
#include <cstdlib>
#include <map>

namespace {

// Writes the symbol side of a schematic file: the drawings, then the part types that refer to
// them, then the placed parts. The order of the sections matters, because they pass results on
// through name slots and marks rather than parameters. The decal section stores the symbol name of
// each block, which the block's part type reads back. The part type section marks the types that
// exist only in the schematic, and the parts section leaves those out. Numbers in a record head
// announce the lines that follow, so a head and its loops must be changed together.
CExportPads::GroupMembers SortMembers(const std::vector<CDesignItem*>& members) {
    CExportPads::GroupMembers sorted;
    for (const CDesignItem* m : members) {
        // Members of any other class match none of the three casts and are dropped from the group,
        // so they reach neither the counts nor the drawing loops.
        if (const auto* shape = dynamic_cast<const CDesignShape*>(m)) sorted.shapes.push_back(shape);
        else if (const auto* text = dynamic_cast<const CScmText*>(m)) sorted.texts.push_back(text);
        else if (const auto* pin = dynamic_cast<const CBlockPin*>(m)) sorted.pins.push_back(pin);
    }
    return sorted;
}

int CountNonEmpty(const std::vector<const CScmText*>& texts) {
    int count = 0;
    for (const CScmText* t : texts) count += t->text.IsEmpty() ? 0 : 1;
    return count;
}

// Reads the number at the start of a pin text: "12A" gives 12, while "A1" gives 0 because atoi
// stops at the first character that is no digit.
int LeadingDigitsValue(const CString& text) {
    return std::atoi(text.GetString());
}

} // namespace

// The symbols of the sheet come first, then the drawings of blocks and block ports. Blocks without
// a symbol name get one during this pass, so it has to run before WriteBlockPartType asks for that
// name.
void CExportPads::WriteCaeDecalSection() {
    m_writer->WriteToken("*CAEDECAL*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CSymbol* s = m_sheet->FirstSymbol(pos); s; s = m_sheet->NextSymbol(pos)) WriteCaeDecal(*s);
    for (const auto& block : m_sheet->Blocks()) WriteBlockCaeDecal(*block);
    for (const auto& port : m_sheet->BlockPorts()) WriteBlockPortCaeDecal(*port);
}

// Shared by blocks and block ports. It writes everything up to the pins; the caller adds exactly
// as many pin lines as it passed in pins, then the closing line end. The origin is the placement
// of the group and goes to the label, shape and text writers along with their items.
void CExportPads::WriteGroupDecalHead(const CString& name, const GroupMembers& members, int pins,
                                      const CValuePosition* label, const CPoint& origin) {
    m_writer->WriteToken(name, true);
    WritePoint(CPoint(0, 0));
    WriteInt(static_cast<int>(members.shapes.size()));
    WriteInt(pins);
    WriteInt(0);
    WriteInt(0);
    // The text count is left out altogether when every text is empty, so the head has one number
    // fewer in that case.
    if (CountNonEmpty(members.texts) != 0) WriteInt(CountNonEmpty(members.texts));
    m_writer->EndLine();
    WriteCaeDecalLabels(label, origin);
    for (const CDesignShape* shape : members.shapes)
        WriteDrawingPiece(*shape, shape->lineStyle, nullptr, origin, shape->filled, {});
    for (const CScmText* text : members.texts) WriteTextItem(SheetTextItem(*text), origin);
}

void CExportPads::WriteBlockCaeDecal(CSheetBlock& block) {
    // Members are marked before they are sorted, so items that SortMembers drops count as written
    // too.
    for (CDesignItem* m : block.members) MarkWritten(*m);
    const GroupMembers members = SortMembers(block.members);
    CString name = block.GetSymbolName();
    // The counter moves on only for blocks without a symbol name, so two unnamed blocks in a row
    // get numbers that differ by one.
    if (name.IsEmpty()) name = CString::Formatted("<Generated Symbol>%d", m_generatedSymbolCounter++);
    // Stored for a given name as well as a made one, so that WriteBlockPartType can refer to the
    // decal without repeating this choice.
    SetName(m_slots[kGeneratedSymbolSlot], block, name);
    // Pins by port number 1 .. the pin count; the count says what follows.
    const int padCount = static_cast<int>(members.pins.size());
    // The map sorts the pins by port and keeps one pin for each port; of two pins with the same
    // port the later one wins. With pins on ports 1, 2 and 5 the limit is 3, so port 5 is left out
    // and the head announces 2 pins, not 3.
    std::map<int, const CBlockPin*> pins;
    for (const CBlockPin* pin : members.pins)
        if (pin->GetPortIndex() >= 1 && pin->GetPortIndex() <= padCount) pins[pin->GetPortIndex()] = pin;

    WriteGroupDecalHead(name, members, static_cast<int>(pins.size()), block.values.FindValuePosition(8192, false),
                        block.placement);
    for (const auto& [port, pin] : pins) WriteCaeDecalPin(pin->GetPosition(), pin->GetStyle(), *pin, block.placement);
    m_writer->EndLine();
}

// Unlike a block, a port takes its name straight from the slot, and its pins are written in member
// order without a check of their port numbers. The pin count is therefore the plain size of the
// list.
void CExportPads::WriteBlockPortCaeDecal(CBlockPort& port) {
    for (CDesignItem* m : port.members) MarkWritten(*m);
    const GroupMembers members = SortMembers(port.members);
    WriteGroupDecalHead(GetName(m_slots[kGeneratedSymbolSlot], port), members, static_cast<int>(members.pins.size()),
                        port.values.FindValuePosition(16384, false), port.placement);
    for (const CBlockPin* pin : members.pins)
        WriteCaeDecalPin(pin->GetPosition(), pin->GetStyle(), *pin, port.placement);
    m_writer->EndLine();
}

// --- *PARTTYPE* -------------------------------------------------------------

void CExportPads::WriteSchematicPartTypes() {
    m_writer->WriteToken("*PARTTYPE*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    // The first instance decides for the whole type. Types without instances are skipped, which
    // also keeps front() off an empty list.
    for (const auto& [type, instances] : m_typeInstances) {
        if (instances.empty()) continue;
        if (IsSchematicOnlyInstance(*instances.front())) {
            // The mark is what WriteSchematicParts and WriteOffPageSection test later: the first
            // skips marked types, the second writes their components. The types are const keys of
            // the map, hence the cast to reach their workspace.
            const_cast<CScmPartType*>(type)->Workspace().SetValue(m_slots[kScmOnlySlot], 1, true);
            m_scmOnlyTypes.push_back(type);
            continue;
        }
        WriteSchematicPartType(*type);
    }
    // Called after the loop because m_scmOnlyTypes is complete only then.
    WriteSchematicOnlyList();
    for (const auto& block : m_sheet->Blocks()) WriteBlockPartType(*block);
}

// The part type must be flagged as schematic-only and the instance must have fewer than two pads,
// summed over all its symbol instances. Two symbols with one pad each already make it an ordinary
// part. An instance without component info or part type is ordinary as well.
bool CExportPads::IsSchematicOnlyInstance(const CComponent& instance) const {
    const CScmComponentInfo* info = m_sheet->FindComponentInfo(&instance);
    if (!info || !info->partType || !info->partType->IsScmOnly()) return false;
    int pads = 0;
    POSITION pos = nullptr;
    for (CSymbolInstance* i = instance.FirstSymbolInstance(pos); i; i = instance.NextSymbolInstance(pos)) {
        pads += static_cast<int>(i->Pads().size());
        if (pads >= 2) return false;
    }
    return true;
}

// Returns the highest footprint pin number that any gate pin maps to, or -1 without a PCB
// component or when no pin lands on the footprint. Gates count from 0 but pins from 1. With one
// pin on 5 and another on the texts "3" and "7", the result is 7.
int CExportPads::HighestMappedPin(const CScmPartType& type) {
    int highest = -1;
    if (!type.pcb) return highest;
    const CScmComponent& component = type.component;
    for (int g = 0; g < component.CountGates(); ++g)
        for (int i = 1; i <= component.GetGate(g).CountPins(); ++i) {
            const CGatePin* pin = type.pcb->GetPin(g, i);
            if (!pin) continue;
            if (pin->GetPcbSymbolPin() == CGatePin::kSeveralPins) {
                for (const CString& text : pin->PcbSymbolPins()) {
                    // The first empty text ends the list; entries behind it are not looked at.
                    if (text.IsEmpty()) break;
                    highest = std::max(highest, LeadingDigitsValue(text));
                }
            } else if (pin->GetPcbSymbolPin() != CGatePin::kNotOnFootprint) {
                highest = std::max(highest, pin->GetPcbSymbolPin());
            }
        }
    return highest;
}

// The part type's own PCB component has priority, and the libraries are read only when it is
// missing. A library that can't be opened is passed over. The first component found ends the
// search even if its symbol name is empty; an empty result means the part type gets no footprint
// line.
CString CExportPads::FindFootprintName(const CScmPartType& type) const {
    if (type.pcb) return type.pcb->GetSymbol();
    // The first component library that holds the component in its package.
    for (const CString& path : m_componentLibraries) {
        CComponentLibrary library(path);
        if (!library.OpenRead()) continue;
        // The unique_ptr takes over the object that Read returns, so it stays valid after the
        // library is closed and is freed on either way out.
        std::unique_ptr<CPcbComponent> read(library.Read(type.GetName(), type.component.GetPackage()));
        library.Close();
        if (read) return read->GetSymbol();
    }
    return CString();
}

void CExportPads::WriteSchematicPartType(const CScmPartType& type) {
    const int gates = type.component.CountGates();
    const int signalPins = type.pcb ? CountPcbSignalPins(*type.pcb) : 0;
    // Stays 0 when there is no PCB component or it needs no pin map, which is different from the
    // -1 of a map without footprint pins.
    const int mapping = type.pcb && NeedsPinMap(*type.pcb) ? HighestMappedPin(type) : 0;
    const CString footprint = FindFootprintName(type);
    const CString& reference = type.component.GetDefaultReference();

    WriteNameToken(type.GetName());
    WriteNameToken(reference.IsEmpty() ? CString("UND") : "VOR_" + reference);
    WriteInt(gates);
    WriteInt(signalPins);
    WriteInt(0);
    WriteInt(0);
    WriteInt(mapping);
    // This extra number appears only together with the footprint line further down; both depend on
    // the same test and must stay in step.
    if (!footprint.IsEmpty()) WriteInt(1);
    m_writer->EndLine();
    if (gates != 0) WriteGatePins(&type.component, type.pcb.get());
    if (signalPins != 0) WriteSignalPins(*type.pcb);
    // A map of no values (-1: no pin lands on the footprint) has no lines:
    // an empty line would end the part type before its footprint.
    if (mapping > 0) WritePinMap(*type.pcb, mapping);
    if (!footprint.IsEmpty()) {
        m_writer->WriteRaw("VORFootprint:");
        m_writer->WriteToken(footprint);
        m_writer->EndLine();
    }
    m_writer->EndLine();
}

// Gives the name of the design that holds the block's contents, or an empty name without a project
// or such a design. The part type and the placed block both call it, so their names agree.
CString CExportPads::BlockContentsName(const CSheetBlock& block) const {
    const CProject* project = m_sheet->GetProject();
    const CProjectItem* item = project ? project->GetBlockContentsDesign(block.GetName()) : nullptr;
    return item ? item->GetName() : CString();
}

void CExportPads::WriteBlockPartType(const CSheetBlock& block) {
    WriteNameToken(BlockContentsName(block));
    m_writer->WriteToken("UND");
    for (int value : {1, 0, 4, 0, 0, 0}) WriteInt(value);
    m_writer->EndLine();
    m_writer->WriteToken("G:");
    m_writer->WriteToken(GetName(m_slots[kGeneratedSymbolSlot], block), true);
    WriteInt(1);
    // The loop below writes one line for each port, so this count and the loop limit must stay the
    // same.
    WriteInt(block.CountPorts());
    m_writer->EndLine();
    for (int port = 1; port <= block.CountPorts(); ++port) {
        const CString name = block.GetPortName(port);
        // The port name is appended only if there is one: port 2 named CLK gives "2.0.U.CLK", and
        // without a name it gives "2.0.U".
        WriteNameToken(name.IsEmpty() ? CString::Formatted("%d.0.U", port) : CString::Formatted("%d.0.U.%s", port, name));
        m_writer->EndLine();
    }
    m_writer->EndLine();
    m_writer->EndLine();
}

// --- *PART* -------------------------------------------------------------------

CString CExportPads::SymbolInstanceName(const CSymbolInstance& instance) const {
    CString gate = GetName(m_slots[kGateNameSlot], instance);
    if (gate.IsEmpty()) {
        const CScmGateInfo* info = m_sheet->FindGateInfo(&instance);
        gate = CScmSheetDesign::GateString(info ? info->gateNumber : 0);
    }
    const CComponent* owner = instance.GetOwner();
    return (owner ? owner->GetName() : CString()) + "-" + gate;
}

// A set bit means hidden. The lowest four bits follow the order of kFixedKeys in NextLabelKey, 16
// and 32 stand for pin numbers and pin names, and attributes start at 64. With only the first and
// third name shown, the pin texts shown and one hidden attribute, the result is 2 + 8 + 64 = 74.
int CExportPads::HiddenFlags(const CSymbolInstance& instance) const {
    std::uint32_t flags = 0;
    const CScmComponentInfo* info = instance.GetOwner() ? m_sheet->FindComponentInfo(instance.GetOwner()) : nullptr;
    for (std::uint32_t bit = 0; bit < 4; ++bit)
        if (!info || !info->namesShown[bit]) flags |= 1u << bit;
    const CScmGateInfo* gate = m_sheet->FindGateInfo(&instance);
    if (gate && !gate->pinNumbersShown) flags |= 16;
    if (gate && !gate->pinNamesShown) flags |= 32;
    if (instance.GetOwner()) {
        const int attributes = instance.GetOwner()->CountAttributes();
        for (int k = 1; k <= attributes; ++k) {
            // Attribute k counts from 1 but the flags are stored from 0. An attribute beyond the
            // end of the stored flags counts as hidden.
            const bool shown = info && static_cast<std::size_t>(k - 1) < info->attributeShown.size() &&
                               info->attributeShown[static_cast<std::size_t>(k - 1)];
            // Bits shifted past bit 31 are lost, as in the host.
            if (!shown) flags += std::uint32_t{32} << (k % 32);
        }
    }
    return static_cast<int>(flags);
}

void CExportPads::WriteSchematicParts() {
    m_writer->WriteToken("*PART*       ITEMS");
    m_writer->EndLine();
    m_writer->EndLine();
    for (const auto& [type, instances] : m_typeInstances) {
        if (type->Workspace().HasValue(m_slots[kScmOnlySlot])) continue;
        for (CComponent* component : instances) {
            POSITION pos = nullptr;
            // Each symbol instance becomes a part record of its own, so the attributes of a
            // component with several gates are repeated in every one of them.
            for (CSymbolInstance* i = component->FirstSymbolInstance(pos); i; i = component->NextSymbolInstance(pos)) {
                const CPoint placement = i->IsPlaced() ? i->GetPosition() : CPoint(0, 0);
                WriteNameToken(SymbolInstanceName(*i));
                WriteNameToken(type->GetName());
                m_writer->WriteToken("");
                WritePoint(placement);
                // A mirrored symbol turns the other way round: a quarter turn is written as three
                // quarters. Normalizing brings a full turn, the result for rotation 0, back into
                // range.
                const int rotation = i->IsMirrored() ? CAngle::Normalized(CAngle::kFullTurn - i->GetRotation())
                                                     : i->GetRotation();
                WriteAngle(CAngle(rotation));
                WriteInt(i->IsMirrored() ? 1 : 0);
                WriteInt(i->GetSymbol() ? i->GetSymbol()->CountPads() : 0);
                WriteInt(0);
                WriteInt(0);
                WriteInt(component->CountAttributes());
                WriteInt(HiddenFlags(*i));
                m_writer->EndLine();
                WritePartLabels(*i, placement);
                WriteAttributeValues(*component);
                WritePinValuePositions(*i);
            }
        }
    }
    for (const auto& block : m_sheet->Blocks()) WriteSchematicBlock(*block);
    m_writer->EndLine();
}

// Without a style, both sizes are 0 and the font name is empty. The key is left off when empty,
// but the line itself is still written, which lets callers keep a fixed number of label lines.
void CExportPads::WriteLabelLine(const CPoint& point, const CAngle& angle, const CTextStyle* style,
                                 const CString& key) {
    WritePoint(point);
    WriteAngle(angle);
    m_writer->WriteToken("0");
    WriteLength(style ? style->GetHeight() : 0);
    WriteLength(style ? style->GetLineWidth() : 0);
    m_writer->WriteToken(style && style->IsTypeFont() ? style->GetTypeFont()->GetName() : CString(), true);
    if (!key.IsEmpty()) m_writer->WriteToken(key, true);
    m_writer->EndLine();
}

void CExportPads::WritePartLabels(const CSymbolInstance& instance, const CPoint& placement) {
    const CValuePosition* label = instance.ValuePositions().FindValuePosition(1, false);
    CPoint point = label ? label->GetPosition() - placement : CPoint(0, 0) - placement;
    const CAngle angle = label ? label->GetAngle() : CAngle();
    const CTextStyle* style = label ? label->GetStyle() : nullptr;
    const int spacing = style ? style->GetHeight() + style->GetHeight() / 2 : 0;
    const CComponent* component = instance.GetOwner();
    int position = -1;
    bool more = component != nullptr;
    // Always writes four lines, one below the other. Once NextLabelKey has no more to give, the
    // rest go out without a key; a fifth shown name or attribute gets no line.
    for (int line = 0; line < 4; ++line) {
        CString key;
        if (more) more = NextLabelKey(*component, position, key);
        WriteLabelLine(point, angle, style, key);
        point.y -= spacing;
    }
}

// The position is the caller's cursor: it starts at -1 and holds the place of the last key
// returned. Places 0 to 3 are the fixed names, attributes follow from 4. With names 0 and 2 and
// the second of two attributes shown, successive calls stop at 0, 2 and 5, then return false with
// an empty key.
bool CExportPads::NextLabelKey(const CComponent& instance, int& position, CString& key) const {
    static const char* const kFixedKeys[] = {"RefDes", "PartName", "Package", "Symbol"};
    const CScmComponentInfo* info = m_sheet->FindComponentInfo(&instance);
    const int total = 4 + instance.CountAttributes();
    // Keys are followed by their place in the order, never by name.
    for (++position; position < total; ++position) {
        if (position < 4) {
            if (info && info->namesShown[static_cast<std::size_t>(position)]) {
                key = kFixedKeys[position];
                return true;
            }
            continue;
        }
        const std::size_t index = static_cast<std::size_t>(position - 4);
        if (info && index < info->attributeShown.size() && info->attributeShown[index]) {
            key = instance.GetAttribute(position - 4).name;
            return true;
        }
    }
    key.Empty();
    return false;
}

void CExportPads::WriteAttributeValues(const CComponent& instance) {
    for (const CAttribute& attribute : instance.GetAttributes()) {
        m_writer->WriteToken(CString::Formatted("%s:%s", attribute.name, attribute.GetValue()));
        m_writer->EndLine();
    }
}

void CExportPads::WritePinValuePositions(const CSymbolInstance& instance) {
    int written = 0;
    POSITION pos = nullptr;
    for (CPad* pad = instance.FirstPad(pos); pad; pad = instance.NextPad(pos)) {
        const CScmPadInfo* info = m_sheet->FindPadInfo(pad);
        const CValuePosition* value = info ? info->values.FindValuePosition(64, false) : nullptr;
        const CPoint offset = value ? value->GetPosition() - pad->GetPosition() : CPoint(0, 0);
        // Terminal numbers count from 1 and are written from 0. The two lengths are the distance
        // of the value text from its pad, or zero when no position is stored.
        m_writer->WriteToken(CString::Formatted("%d.%s.%s", (info ? info->terminalNumber : 0) - 1,
                                                FormatLength(offset.x), FormatLength(offset.y)));
        if (++written % 5 == 0) m_writer->EndLine();
    }
    m_writer->EndLine();
}

// A value without a stored position counts as hidden, just like one that is switched off. If only
// the value of kind 8192 is displayed, the result is 2 + 32 = 34.
int CExportPads::BlockHiddenFlags(const CSheetBlock& block) {
    auto hidden = [&](int kind) {
        const CValuePosition* value = block.values.FindValuePosition(kind, false);
        return !value || !value->displayed;
    };
    return (hidden(8192) ? 1 : 0) | (hidden(32768) ? 2 : 0) | (hidden(32) ? 32 : 0);
}

void CExportPads::WriteSchematicBlock(const CSheetBlock& block) {
    WriteNameToken(block.GetName());
    WriteNameToken(BlockContentsName(block));
    WritePoint(block.placement);
    WriteInt(0);
    WriteInt(0);
    WriteInt(block.CountPorts());
    WriteInt(1);
    WriteInt(0);
    WriteInt(0);
    WriteInt(BlockHiddenFlags(block));
    m_writer->EndLine();
    const CValuePosition* label = block.values.FindValuePosition(8192, false);
    CPoint point = label ? label->GetPosition() - block.placement : CPoint(0, 0) - block.placement;
    const CAngle angle = label ? label->GetAngle() : CAngle();
    const CTextStyle* style = label ? label->GetStyle() : nullptr;
    const int spacing = style ? style->GetHeight() + style->GetHeight() / 2 : 0;
    // The two empty keys fill the block up to four label lines, the same number WritePartLabels
    // writes for a part.
    static const char* const kKeys[] = {"RefDes", "Desc", "", ""};
    for (const char* key : kKeys) {
        WriteLabelLine(point, angle, style, key);
        point.y -= spacing;
    }
    WritePortValuePositions(block);
    m_writer->EndLine();
}

// Ports count from 1 and are written from 0, five to a line. A port without a pad or a stored
// value position still gets its entry, with a zero offset, so the number of entries matches the
// port count in the head.
void CExportPads::WritePortValuePositions(const CSheetBlock& block) {
    for (int i = 1; i <= block.CountPorts(); ++i) {
        const CBlockPin* pad = block.FindPortPad(i);
        const CValuePosition* value = pad ? pad->FindValuePosition(64, false) : nullptr;
        const CPoint offset = value && pad ? value->GetPosition() - pad->GetPosition() : CPoint(0, 0);
        m_writer->WriteToken(CString::Formatted("%d.%s.%s", i - 1, FormatLength(offset.x), FormatLength(offset.y)));
        if (i % 5 == 0) m_writer->EndLine();
    }
    m_writer->EndLine();
}
