// The wiring of a schematic file: buses with their name ranges, off-page
// references, tie dots, the wires of each net and the net-name labels.
// Generated names ("@@@B", "@@@O", "@@@D") count from 0 in every section
// of every sheet and are kept in slots for the sections after it.

#include "padstranslator/export/CExportPads.h"

#include "padstranslator/export/CTNameRange.h"
#include "platform/corlow/CComponent.h"
#include "platform/corlow/ScmSheetDesign.h"

#include <cmath>

namespace {

// Writes the wiring of a sheet as sections that build on each other. Buses, off-page references
// and tie dots each get a generated name, stored in a slot on the object itself. The connection
// and net-name sections then turn each node into a token by reading those slots, so they must run
// after the first three. Off-page references also cover the components of schematic-only part
// types, which need the marks set by WriteSchematicPartTypes, and the block ports.
CPoint Rounded(const CLargePoint& p) {
    return CPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

void EndSection(CExportWriter& writer) {
    writer.EndLine();
}

} // namespace

// Finds the first segment whose nearest point, rounded to whole units, is the given point.
// Rounding lets a point match although the nearest point is computed in fractions: (10.4, 20)
// matches (10, 20). At a corner the earlier segment wins; a point off the bus gives null.
const CSegment* CExportPads::BusSegmentAt(const CBus& bus, const CPoint& point) {
    POSITION pos = nullptr;
    for (const CSegment* s = bus.shape.FirstSegment(pos); s; s = bus.shape.NextSegment(pos)) {
        CLargePoint nearest;
        s->NearPoint(CLargePoint(point.x, point.y), nearest);
        if (Rounded(nearest) == point) return s;
    }
    return nullptr;
}

void CExportPads::WriteBusesSection() {
    m_writer->WriteToken("*BUSSES*");
    m_writer->EndLine();
    m_writer->EndLine();
    int index = 0;
    for (CBus* bus : SheetBuses()) {
        CTNameRange range;
        for (const CString& name : bus->NetNames()) range.AddName(name);
        const CString name = CString::Formatted("@@@B%d", index++);
        SetName(m_slots[kBusNameSlot], *bus, name);
        m_writer->WriteToken(name);
        const CString compact = range.CompactText();
        if (compact.IsEmpty()) m_writer->WriteToken("", true);
        else WriteNameToken(compact);
        // Neighbouring segments share a corner, so only the starts and the final end are written:
        // three segments give four points.
        WriteInt(bus->shape.CountSegments() + 1);
        m_writer->EndLine();
        POSITION pos = nullptr;
        const CSegment* last = nullptr;
        for (const CSegment* s = bus->shape.FirstSegment(pos); s; s = bus->shape.NextSegment(pos)) {
            WritePoint(s->Start());
            m_writer->EndLine();
            last = s;
        }
        if (last) {
            WritePoint(last->End());
            m_writer->EndLine();
        }
    }
    EndSection(*m_writer);
}

void CExportPads::WriteOffPageSection() {
    m_writer->WriteToken("*OFFPAGE REFS*");
    m_writer->EndLine();
    m_writer->EndLine();
    int index = 0;
    const auto& terminals = m_sheet->ScmItems().BusTerminals();
    for (CBus* bus : SheetBuses()) {
        // Terminals are numbered bus by bus, not in the order of the terminal list. One whose bus
        // is not among SheetBuses() gets no name here.
        for (const auto& terminal : terminals) {
            if (terminal->bus != bus) continue;
            const CString name = CString::Formatted("@@@O%d", index++);
            SetName(m_slots[kOffPageSlot], *terminal, name);
            m_writer->WriteToken(name);
            WriteNameToken(terminal->GetNet() ? terminal->GetNet()->GetName() : CString());
            m_writer->WriteToken(GetName(m_slots[kBusNameSlot], *bus));
            CPoint point = terminal->first;
            if (const CSegment* s = BusSegmentAt(*bus, point)) {
                // Moves the point along the bus to the level of the terminal's other end. On a
                // vertical bus, first (100, 50) and second (120, 70) give (100, 70). On a sloped
                // segment, or with no segment found, the first point stays as it is.
                if (s->Start().x == s->End().x) point.y = terminal->second.y;
                else if (s->Start().y == s->End().y) point.x = terminal->second.x;
            }
            WritePoint(point);
            m_writer->WriteToken("0 0 -1");
            m_writer->EndLine();
        }
    }
    // The schematic-only part types were marked in part type order.
    for (const auto& [owner, instances] : m_typeInstances) {
        if (!owner->Workspace().HasValue(m_slots[kScmOnlySlot])) continue;
        for (CComponent* component : instances) {
            const CString name = CString::Formatted("@@@O%d", index++);
            // A name in this slot is how NodeToken recognizes a component that is written as an
            // off-page reference instead of a part.
            SetName(m_slots[kOffPageSlot], *component, name);
            m_writer->WriteToken(name);
            // Only the first symbol instance stands for the component. It may be missing, so each
            // value taken from it has a fallback.
            const CSymbolInstance* first = component->FirstSymbolInstance();
            WriteNameToken(first && first->GetSymbol() ? first->GetSymbol()->GetName() : CString());
            m_writer->WriteToken("$ZEZOZU_SCM_ONLY");
            WritePoint(first && first->IsPlaced() ? first->GetPosition() : CPoint(0, 0));
            WriteAngle(CAngle(first ? first->GetRotation() : 0));
            WriteInt(first && first->IsMirrored() ? 1 : 0);
            WriteInt(-1);
            m_writer->EndLine();
        }
    }
    for (const auto& port : m_sheet->BlockPorts()) {
        // The counter runs on from the two loops above, which keeps the names distinct: after two
        // terminals and one component, the first port is "@@@O3".
        const CString name = CString::Formatted("@@@O%d", index++);
        SetName(m_slots[kOffPageSlot], *port, name);
        m_writer->WriteToken(name);
        WriteNameToken(GetName(m_slots[kGeneratedSymbolSlot], *port));
        m_writer->WriteToken("$ZEZOZU_SCM_ONLY");
        WritePoint(port->placement);
        WriteInt(0);
        WriteInt(0);
        WriteInt(-1);
        m_writer->WriteToken(port->GetName());
        m_writer->EndLine();
    }
    EndSection(*m_writer);
}

void CExportPads::WriteTieDotsSection() {
    m_writer->WriteToken("*TIEDOTS*");
    m_writer->EndLine();
    m_writer->EndLine();
    int index = 0;
    POSITION pos = nullptr;
    // The index runs across all nets, so a tie dot's number is unique within the section and
    // doesn't restart with each net.
    for (CNet* net = m_sheet->FirstNet(pos); net; net = m_sheet->NextNet(pos)) {
        for (CNode* node : net->Nodes()) {
            auto* junction = dynamic_cast<CJunction*>(node);
            if (!junction) continue;
            const CString name = CString::Formatted("@@@D%d", index++);
            SetName(m_slots[kTieDotSlot], *junction, name);
            m_writer->WriteToken(name);
            WritePoint(junction->GetPosition());
            m_writer->EndLine();
        }
    }
    EndSection(*m_writer);
}

// Turns a node into the name by which the other sections know it. An ordinary pad gives something
// like "U3-B.7", a pad of a schematic-only component "@@@O4.1". An empty result means the node has
// no name to write. The quote flag is set for names built from the design's own texts and stays
// false for generated ones.
CString CExportPads::NodeToken(const CNode* node, bool& quote) const {
    quote = false;
    if (const auto* pad = dynamic_cast<const CPad*>(node)) {
        const CSymbolInstance* instance = pad->GetSymbolInstance();
        if (!instance) return CString();
        const CComponent* component = instance->GetOwner();
        // This test must come before the ordinary pad name, because components with an off-page
        // name have no record in the *PART* section to refer to.
        const CString offPage = component ? GetName(m_slots[kOffPageSlot], *component) : CString();
        if (!offPage.IsEmpty()) return offPage + "." + pad->GetName();
        quote = true;
        return SymbolInstanceName(*instance) + "." + pad->GetName();
    }
    if (const auto* junction = dynamic_cast<const CJunction*>(node)) return GetName(m_slots[kTieDotSlot], *junction);
    if (const auto* terminal = dynamic_cast<const CBusTerminal*>(node)) return GetName(m_slots[kOffPageSlot], *terminal);
    if (const auto* pin = dynamic_cast<const CBlockPin*>(node)) {
        if (const auto* block = dynamic_cast<const CSheetBlock*>(pin->GetOwner())) {
            quote = true;
            return block->GetName() + "." + block->GetPortName(pin->GetPortIndex());
        }
        if (const auto* port = dynamic_cast<const CBlockPort*>(pin->GetOwner()))
            return GetName(m_slots[kOffPageSlot], *port);
    }
    return CString();
}

void CExportPads::WriteEndPoint(const CNode* node, bool& busEnd) {
    // Set before the token is looked at, so the caller learns about a bus end even if no name is
    // written.
    busEnd = dynamic_cast<const CBusTerminal*>(node) != nullptr;
    bool quote = false;
    const CString token = NodeToken(node, quote);
    if (token.IsEmpty()) return;
    if (quote) WriteNameToken(token);
    else m_writer->WriteToken(token);
}

// Gives the side to which a wire leaves the bus as 16, 32, 64 or 128, or 0 if the node is no bus
// terminal or its segment is sloped or not found. The first point lies on the bus, the second away
// from it. On a vertical bus, first (100, 50) and second (120, 70) have larger x and y at the
// second point, which gives 32.
int CExportPads::BusEntryDirection(const CNode* node) const {
    const auto* terminal = dynamic_cast<const CBusTerminal*>(node);
    if (!terminal || !terminal->bus) return 0;
    const CPoint& p = terminal->first;
    const CPoint& q = terminal->second;
    const CSegment* s = BusSegmentAt(*terminal->bus, p);
    if (!s) return 0;
    if (s->Start().x == s->End().x) {
        if (q.x < p.x) return q.y < p.y ? 64 : 128;
        return q.y < p.y ? 16 : 32;
    }
    // On a horizontal bus the axes swap roles: y tells the side of the bus and x picks between the
    // two values of that side.
    if (s->Start().y == s->End().y) {
        if (p.y < q.y) return q.x < p.x ? 64 : 128;
        return q.x < p.x ? 16 : 32;
    }
    return 0;
}

void CExportPads::WriteConnectionSection() {
    m_writer->WriteToken("*CONNECTION*");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CNet* net = m_sheet->FirstNet(pos); net; net = m_sheet->NextNet(pos)) WriteNetSignal(*net);
    EndSection(*m_writer);
}

void CExportPads::WriteNetSignal(const CNet& net) {
    m_writer->WriteToken("*SIGNAL*");
    WriteNameToken(net.GetName());
    WriteInt(0);
    m_writer->EndLine();
    for (const CDesignItem* item : net.Items(CNet::kTrack)) {
        const auto* wire = dynamic_cast<const CTrack*>(item);
        // Wires without segments are skipped, which also guarantees that last is set when the end
        // point is written below.
        if (!wire || wire->shape.CountSegments() == 0) continue;
        bool startBus = false, endBus = false;
        WriteEndPoint(wire->start, startBus);
        WriteEndPoint(wire->end, endBus);
        int arcs = 0;
        POSITION pos = nullptr;
        for (const CSegment* s = wire->shape.FirstSegment(pos); s; s = wire->shape.NextSegment(pos)) arcs += s->IsArc();
        // An arc takes a second line for its centre. A line, an arc and a line give 3 + 1 + 1 = 5
        // points.
        WriteInt(wire->shape.CountSegments() + 1 + arcs);
        int flags = 0;
        if (startBus) flags += BusEntryDirection(wire->start);
        if (endBus) flags += BusEntryDirection(wire->end);
        WriteInt(flags);
        m_writer->EndLine();
        const CSegment* last = nullptr;
        // The counting pass above has used up the position, so it is reset for the second walk.
        pos = nullptr;
        for (const CSegment* s = wire->shape.FirstSegment(pos); s; s = wire->shape.NextSegment(pos)) {
            WritePoint(s->Start());
            if (s->IsArc()) {
                m_writer->EndLine();
                WritePoint(Rounded(s->Centre()));
                m_writer->WriteToken(s->IsAntiClockwise() ? "CCW" : "CW");
            }
            m_writer->EndLine();
            last = s;
        }
        WritePoint(last->End());
        m_writer->EndLine();
    }
    m_writer->EndLine();
}

void CExportPads::WriteNetNamesSection() {
    m_writer->WriteToken("*NETNAMES*");
    m_writer->EndLine();
    m_writer->EndLine();
    POSITION pos = nullptr;
    for (CNet* net = m_sheet->FirstNet(pos); net; net = m_sheet->NextNet(pos)) {
        for (const CNode* node : net->Nodes()) {
            const CScmText* label = m_sheet->FindNetLabel(node);
            // A node counts as connected through a connection or, for a connect point, through a
            // track. One with neither gets a line even without a label, since no wire would carry
            // its net name.
            bool connected = node->FirstConnection(ConnectionKind::kAllConnections) != nullptr;
            if (const auto* point = dynamic_cast<const CConnectPoint*>(node))
                connected = connected || !NodeTracks(*point).empty();
            if (label || !connected) WriteNetNameLabel(*net, *node, label);
        }
    }
    m_writer->EndLine();
}

void CExportPads::WriteNetNameLabel(const CNet& net, const CNode& node, const CScmText* label) {
    // A label that is switched off suppresses the whole line, even for an unconnected node.
    if (label && !m_sheet->IsLabelShown(label)) return;
    WriteNameToken(net.GetName());
    bool quote = false;
    m_writer->WriteToken(NodeToken(&node, quote));
    if (label) {
        CPoint at;
        NodePosition(&node, at);
        // The label is placed relative to its node: a label at (130, 90) on a node at (100, 100)
        // is written as (30, -10).
        WritePoint(label->position - at);
        WriteAngle(CAngle(CAngle::Normalized(label->angle)));
    } else {
        WritePoint(CPoint(0, 0));
        WriteInt(0);
    }
    m_writer->EndLine();
}
