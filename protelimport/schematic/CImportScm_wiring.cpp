// The text schematic reader: buses, wires, bus entries, junctions, net
// labels, ports and power objects of a sheet. Each adds its object to the
// page and, where it can, to a net; the finishing sequence does the rest.
#include "protelimport/schematic/CImportScm.h"
#include "protelimport/schematic/ScmPageIndex.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/DesignAttributeIds.h"
#include "platform/corlow/ItemClasses.h"
#include "platform/corlow/ScmItems.h"

// The name is looked up before a net is made, so two power objects called "VCC" end on one net
// instead of two.
CNet* CImportScm::NamedNet(const CString& name) {
    CNet* net = FindNet(name);
    return net ? net : AddNet(name, true);
}

// Files the pads under where they stand at this moment, so the instance has to be placed on the
// page first. Does nothing while there is no index to keep in step.
void CImportScm::IndexPads(CSymbolInstance* instance) {
    if (m_Index)
        for (CPad* placed : instance->Pads()) m_Index->AddNode(placed);
}

bool CImportScm::ReadBus() {
    int width = 0;
    unsigned colour = 0;
    std::vector<CPoint> points;
    if (!ReadWidthCode(width) || !ReadColour(colour) || !Skip() || !ReadPoints(points)) return false;
    // A record without points was read correctly but draws nothing; true says that the reading
    // went well, not that a bus was made.
    if (points.empty()) return true;
    SetClassColour(ItemClass<CBus>(), static_cast<int>(colour));
    ConnectBusEnds(Items().AddBus(PointsOutline(points, false), m_BusLineStyles[width], m_Page));
    return true;
}

bool CImportScm::ReadWire() {
    int width = 0;
    unsigned colour = 0;
    std::vector<CPoint> points;
    if (!ReadWidthCode(width) || !ReadColour(colour) || !Skip() || !ReadPoints(points)) return false;
    if (points.empty()) return true;
    SetClassColour(ItemClass<CTrack>(), static_cast<int>(colour));
    // AddWire gets only the first and last points. Its straight line already fits a wire of two
    // points; with three or more, the bends have to come from the full outline.
    CTrack* track = AddWire(points.front(), points.back(), m_WireStyles[width]);
    if (track && points.size() > 2) track->shape = PointsOutline(points, false);
    return true;
}

bool CImportScm::ReadBusEntry() {
    CPoint a, b;
    if (!ReadPoint(a) || !ReadPoint(b) || !Skip()) return false;
    // The entry is only put by here; ConnectBusEntries ties it to a bus and a wire later,
    // whichever of its ends comes first.
    AddBusEntry(a, b);
    return true;
}

bool CImportScm::ReadJunction() {
    CPoint at;
    if (!ReadPoint(at) || !Skip()) return false;
    // The junction starts on an unnamed net of its own, because NodesAt answers only with nodes
    // that have a net. It is marked so that ConnectJunctions can later join it to the wires
    // running through it.
    CJunction* junction = Items().AddJunction(AddNet(CString(), false), at, m_JunctionStyle, m_Page);
    MarkJunction(junction);
    if (m_Index) m_Index->AddNode(junction);
    return true;
}

bool CImportScm::ReadNetLabel() {
    TextFields fields;
    if (!ReadTextFields(fields)) return false;
    SetAttributeColour(DesignAttributeId::kNetName, static_cast<int>(fields.colour));
    CString& text = fields.text;
    // Takes off one enclosing pair: "(RD)" becomes "RD", while "()" is too short and stays. The
    // apostrophe goes next, so "(RD')" ends as "RD" too.
    if (text.GetLength() > 2 && text[0] == '(' && text[text.GetLength() - 1] == ')')
        text = text.Mid(1, text.GetLength() - 2);
    if (text.GetLength() > 1 && text[text.GetLength() - 1] == '\'') text = text.Left(text.GetLength() - 1);
    if (text.IsEmpty()) return true;
    CScmText* label = Items().AddText(text, fields.at, fields.style, m_Page);
    label->angle = Quarters(fields.orientation).Value();
    // A bus range ("D[0..7]") is shown and names nothing.
    const int bracket = text.Find('[');
    // The dots count only after the bracket: "D[0..7]" is a range, while "D[3]" and "A..B" are
    // marked as labels for AttachNetLabels.
    if (bracket < 0 || text.Find("..", bracket) < 0) MarkLabel(label);
    else label->SetVisibility(fields.colour);
    return true;
}

bool CImportScm::ReadPort() {
    CPortLook look;
    CPoint at;
    CString name;
    unsigned textColour = 0;
    if (!ReadInt(look.style) || !ReadInt(look.io) || !Skip() || !ReadInt(look.length) || !ReadPoint(at) ||
        !ReadColour(look.colour) || !ReadColour(look.fillColour) || !ReadColour(textColour) || !Skip() ||
        !ReadText(name))
        return false;
    SetAttributeColour(m_PortsAsBlockPorts ? DesignAttributeId::kPortName : DesignAttributeId::kNetName,
                       static_cast<int>(textColour));
    look.isPort = !m_PortsAsBlockPorts;
    look.fontIndex = 0;
    look.textOffset = 1;
    // The null owner makes this one of the design's own instances, which the index reports through
    // OwnPadsAt and not ComponentPadsAt.
    CSymbolInstance* instance = m_Design->AddSymbolInstance(GetPortSymbol(look), nullptr);
    if (!instance) return true;
    Items().PlaceInstance(instance, at, 0, m_Page);
    IndexPads(instance);
    CPad* pad = instance->Pads().empty() ? nullptr : instance->Pads().front();
    if (!pad) return true;
    name = ConvertProtelText(name);
    if (m_PortsAsBlockPorts) pad->AddAttribute(DesignAttributeId::kPortName, name);
    // A port names the wire it stands on.
    JoinPortNet(pad, name);
    return true;
}

bool CImportScm::ReadPowerObject() {
    int style = 0, orientation = 0;
    CPoint at;
    unsigned colour = 0;
    CString name;
    if (!ReadInt(style) || !ReadPoint(at) || !ReadOrientation(orientation) || !ReadColour(colour) || !Skip() ||
        !ReadText(name))
        return false;
    CSymbolInstance* instance = m_Design->AddSymbolInstance(GetPowerSymbol(style, colour), nullptr);
    if (!instance) return true;
    Items().PlaceInstance(instance, at, Quarters(orientation).Value(), m_Page);
    IndexPads(instance);
    CPad* pad = instance->Pads().empty() ? nullptr : instance->Pads().front();
    if (!pad) return true;
    if (style >= 0 && style <= 3) {
        CPoint anchor = at;
        int alignment = 0, vertical = 5;
        const int d = ScaleLength(10);
        // Wraps the orientation into 0 to 3 even when it is negative: -1 gives (-1 + 4) % 4 = 3,
        // the default branch. The name is then set 10 file units off along +x, +y, -x or -y.
        switch (((orientation % 4) + 4) % 4) {
        case 0: anchor.x += d; break;
        case 1: anchor.y += d; alignment = 2; vertical = 3; break;
        case 2: anchor.x -= d; alignment = 1; break;
        default: anchor.y -= d; alignment = 2; vertical = 4; break;
        }
        CScmText* text = Items().AddItemText(pad, DesignAttributeId::kNetName, anchor, GetTextStyle(0), 0);
        text->alignment = alignment;
        text->verticalAlignment = vertical;
    }
    // An object without a name is still drawn, but its pad joins no net here and it is not marked.
    if (!name.IsEmpty()) {
        NamedNet(name)->AddNode(pad);
        MarkPower(instance);
    }
    return true;
}
