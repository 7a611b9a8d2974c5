// The record schematic reader: wires, buses, bus entries, junctions, net
// labels, power ports and ports of the second pass. Each adds its object to
// the page and, where it can, to a net; the finishing sequence does the rest.
#include "protelimport/schematic/CImportScmV5.h"
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/corlow/ScmItems.h"

// Reads a record's keys into local variables first and adds something to the page after they have
// been accepted, so a rejected record leaves no object behind. False means the record is
// malformed; true can also mean there was nothing usable to draw. Pads and junctions are entered
// in m_Index when one exists, so that connections can be found by position. Junctions, net labels
// and named power ports are also marked for the later joining of nets. Colours are set for a whole
// class or attribute, so the last record read decides them.
bool CImportScmV5::ReadWire() {
    DrawKeys keys;
    if (!ReadDrawKeys(keys, false)) return false;
    CShape shape;
    if (!PointsShape(keys.points, shape)) return true;
    const CPoint a = shape.StartPoint();
    const CPoint b(keys.points.x.back(), keys.points.y.back());
    // AddWire takes just the two ends. A wire with bends gets its full shape put back below, while
    // two points already describe a straight line.
    CTrack* track = AddWire(a, b, m_WireStyles[keys.lineWidth]);
    SetClassColour(ItemClass<CTrack>(), static_cast<int>(keys.colour));
    if (track && keys.points.x.size() > 2) track->shape = shape;
    return true;
}

bool CImportScmV5::ReadBus() {
    DrawKeys keys;
    if (!ReadDrawKeys(keys, false)) return false;
    CShape shape;
    // Points that make no shape drop the bus without failing the import.
    if (!PointsShape(keys.points, shape)) return true;
    CBus* bus = Items().AddBus(shape, m_BusLineStyles[keys.lineWidth], m_Page);
    SetClassColour(ItemClass<CBus>(), static_cast<int>(keys.colour));
    // The bus has to exist with its final shape before its ends can be connected.
    ConnectBusEnds(bus);
    return true;
}

bool CImportScmV5::ReadBusEntry() {
    DrawKeys keys;
    if (!ReadDrawKeys(keys, false)) return false;
    // The two opposite corners are passed on as the ends; colour and line width are not used.
    AddBusEntry(keys.corner, keys.location);
    return true;
}

bool CImportScmV5::ReadJunction() {
    DrawKeys keys;
    if (!ReadDrawKeys(keys, false)) return false;
    SetClassColour(ItemClass<CJunction>(), static_cast<int>(keys.colour));
    // The junction starts on a new net without a name, because the wires through it are not looked
    // up here.
    CNet* net = AddNet(CString(), false);
    CJunction* junction = Items().AddJunction(net, keys.location, m_JunctionStyle, m_Page);
    MarkJunction(junction);
    if (m_Index) m_Index->AddNode(junction);
    return true;
}

bool CImportScmV5::ReadNetLabel() {
    TextKeys keys;
    // This loop replaces ReadTextKeys in order to take two extra keys, so it must preset the
    // system font itself.
    keys.fontId = m_SystemFont;
    int colour = 0;
    bool bad = false, failed = false;
    CString key, ignored;
    while (!failed && NextKey(key)) {
        if (key.CompareNoCase("ISMIRRORED") == 0) {
            bool mirrored = false;
            // The flag has no effect on the label, but an unreadable value still rejects the
            // record.
            failed = !ReadBool(mirrored);
        } else if (key.CompareNoCase("COLOR") == 0) {
            ReadInt(colour);
        } else if (!ReadTextKey(key, keys, bad, failed)) {
            ReadString(ignored);
        }
    }
    if (bad || failed) return Fail();
    // Comes before the test for empty text, so even a label that is not created sets the colour of
    // net names.
    SetAttributeColour(DesignAttributeId::kNetName, colour);
    if (keys.text.IsEmpty()) return true;
    const CString text = ConvertProtelText(keys.text);
    CScmText* label = Items().AddText(text, keys.location, GetTextStyle(keys.fontId), m_Page);
    label->angle = CAngle::Normalized(static_cast<long long>(keys.orientation) * CAngle::kQuarterTurn);
    // The text of a bus range stands for several nets, so it is not marked as the label of a
    // single one.
    if (IsBusRangeText(text)) label->SetVisibility(static_cast<unsigned>(colour));
    else MarkLabel(label);
    return true;
}

bool CImportScmV5::ReadPowerPort() {
    TextKeys keys;
    int style = 0, colour = 0;
    bool bad = false, failed = false;
    CString key, ignored;
    while (!failed && NextKey(key)) {
        if (key.CompareNoCase("STYLE") == 0) ReadInt(style);
        else if (key.CompareNoCase("COLOR") == 0) ReadInt(colour);
        else if (key.CompareNoCase("ISMIRRORED") == 0) {
            bool mirrored = false;
            failed = !ReadBool(mirrored);
        } else if (!ReadTextKey(key, keys, bad, failed)) {
            ReadString(ignored);
        }
    }
    if (bad || failed) return Fail();
    // The symbol depends on both style and colour; the mask keeps the low 24 bits, so any higher
    // bits cannot lead to a different symbol.
    CSymbol* symbol = GetPowerSymbol(style, static_cast<unsigned>(colour) & 0xffffff);
    CSymbolInstance* instance = m_Design->AddSymbolInstance(symbol, nullptr);
    if (!instance) return true;
    const int o = keys.orientation;
    Items().PlaceInstance(instance, keys.location,
                          CAngle::Normalized(static_cast<long long>(o) * CAngle::kQuarterTurn), m_Page);
    // Every pad is indexed, although just the first one gets the text and the net below.
    if (m_Index)
        for (CPad* placed : instance->Pads()) m_Index->AddNode(placed);
    POSITION pos = nullptr;
    CPad* pad = instance->FirstPad(pos);
    if (!pad) return true;
    // Styles 0 to 3 show the net name as a text on the pad; for other styles none is added.
    if (style >= 0 && style <= 3) {
        CPoint anchor = keys.location;
        int alignment = 0, vertical = 5;
        const int d = ScaleLength(10);
        // The text moves 10 scaled units in the direction the port points: orientation 1 raises y
        // by d and uses alignment 2 with vertical 3. A value outside 0 to 3 leaves it at the
        // port's location.
        switch (o) {
        case 0: anchor.x += d; break;
        case 1: anchor.y += d; vertical = 3; alignment = 2; break;
        case 2: anchor.x -= d; alignment = 1; break;
        case 3: anchor.y -= d; vertical = 4; alignment = 2; break;
        default: break;
        }
        // The sheet's system font is used here; a FONTID in the record is checked for range but
        // does not choose the style.
        CScmText* text = Items().AddItemText(pad, DesignAttributeId::kNetName, anchor, GetTextStyle(m_SystemFont), 0);
        text->alignment = alignment;
        text->verticalAlignment = vertical;
    }
    if (!keys.text.IsEmpty()) {
        // An existing net of that name is reused, so ports with equal names share one net. A port
        // without text joins none and is not marked.
        CNet* net = FindNet(keys.text);
        if (!net) net = AddNet(keys.text, true);
        net->AddNode(pad);
        MarkPower(instance);
    }
    return true;
}

bool CImportScmV5::ReadPort() {
    CPoint location;
    CString name, key, ignored;
    // -1 records that no STYLE key was seen, which 0 could not do, as it is a valid style.
    int style = -1, io = 0, alignment = 0, width = 0, colour = 0, area = 0, textColour = 0;
    int fontId = m_SystemFont;
    while (NextKey(key)) {
        if (ReadLocationKey(key, location)) continue;
        if (key.CompareNoCase("NAME") == 0) ReadString(name);
        else if (key.CompareNoCase("STYLE") == 0) ReadInt(style);
        else if (key.CompareNoCase("IOTYPE") == 0) ReadInt(io);
        else if (key.CompareNoCase("ALIGNMENT") == 0) ReadInt(alignment);
        else if (key.CompareNoCase("WIDTH") == 0) ReadInt(width);
        else if (key.CompareNoCase("COLOR") == 0) ReadInt(colour);
        else if (key.CompareNoCase("AREACOLOR") == 0) ReadInt(area);
        else if (key.CompareNoCase("TEXTCOLOR") == 0) ReadInt(textColour);
        else if (key.CompareNoCase("FONTID") == 0) ReadInt(fontId);
        else ReadString(ignored);
    }
    // Checked once all keys are read and before the symbol is requested, so a bad font number adds
    // nothing to the design.
    if (fontId < 0 || fontId > kMaxNumber) return Fail();
    name = ConvertProtelText(name);
    CPortLook look;
    // Without a STYLE key the direction decides the look: IOTYPE 2 alone gives style 2.
    look.style = style == -1 ? io : style;
    look.io = io;
    look.length = width;
    look.colour = static_cast<unsigned>(colour) & 0xffffff;
    look.fillColour = static_cast<unsigned>(area) & 0xffffff;
    look.isPort = !m_PortsAsBlockPorts;
    look.fontIndex = fontId;
    look.textOffset = alignment;
    CSymbolInstance* instance = m_Design->AddSymbolInstance(GetPortSymbol(look), nullptr);
    if (!instance) return true;
    Items().PlaceInstance(instance, location, 0, m_Page);
    if (m_Index)
        for (CPad* placed : instance->Pads()) m_Index->AddNode(placed);
    POSITION pos = nullptr;
    CPad* pad = instance->FirstPad(pos);
    if (!pad) return true;
    // As a block port the name is kept on the pad as its port name. In both modes the pad then
    // joins the net for that name.
    if (m_PortsAsBlockPorts) pad->AddAttribute(DesignAttributeId::kPortName, name);
    JoinPortNet(pad, name);
    // The flag that chose the kind of port also chooses which attribute takes the text colour. A
    // port without a pad returns earlier and sets none.
    SetAttributeColour(m_PortsAsBlockPorts ? DesignAttributeId::kPortName : DesignAttributeId::kNetName, textColour);
    return true;
}
