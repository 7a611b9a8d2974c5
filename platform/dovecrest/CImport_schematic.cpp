/*
 * Joins buses and replaces junctions while a schematic is read, keeping the links between lines,
 * nodes and nets whole. Joining leaves the geometry to TryAndJoinShapes and then works out anew
 * which nodes sit at the ends of the surviving bus. Replacing a junction moves its net, wires,
 * buses and texts to another node before the junction is deleted. The remaining helpers pass
 * through to the symbol or the design's schematic items.
 */
#include "platform/dovecrest/CImport.h"

#include "platform/corlow/CDesign.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/ScmItems.h"
#include "platform/dovecrest/ShapeJoining.h"

namespace {

CPoint EndOf(const CShape& shape) {
    return shape.IsEmpty() ? CPoint() : shape.GetSegment(shape.LastPosn()).End();
}

} // namespace

// On success the bus that is not the survivor still exists, but without nodes; on failure survivor
// is null.
bool CImport::TryAndJoinBusses(CBus* first, CBus* second, CBus*& survivor, int tolerance) {
    survivor = nullptr;
    if (!first || !second || first == second) return false;
    // Which ends of the joined line the nodes belong to follows the points.
    struct End {
        CPoint point;
        CNode* node;
    };
    // Taken before the join, because TryAndJoinShapes may reverse or extend the shapes and the old
    // ends could no longer be read from them.
    const End ends[] = {{first->shape.StartPoint(), first->startNode}, {EndOf(first->shape), first->endNode},
                        {second->shape.StartPoint(), second->startNode}, {EndOf(second->shape), second->endNode}};
    CShape* joined = nullptr;
    if (!TryAndJoinShapes(first->shape, second->shape, joined, tolerance)) return false;
    survivor = joined == &first->shape ? first : second;
    CBus* other = survivor == first ? second : first;
    for (const CString& name : other->NetNames())
        if (!survivor->FindNetName(name)) survivor->AddNetName(name, -1);
    const CPoint start = survivor->shape.StartPoint();
    const CPoint end = EndOf(survivor->shape);
    survivor->startNode = nullptr;
    survivor->endNode = nullptr;
    // Buses (0,0)-(10,0) and (0,0)-(0,5) join into a line from (10,0) to (0,5): both former end
    // nodes are kept, and a node at (0,0) is dropped as an inner point. On a closed line start and
    // end are equal, so the first match takes the start and the next one the end.
    for (const End& e : ends) {
        if (!e.node) continue;
        if (e.point == start && !survivor->startNode)
            survivor->startNode = e.node;
        else if (e.point == end && !survivor->endNode)
            survivor->endNode = e.node;
    }
    other->startNode = nullptr;
    other->endNode = nullptr;
    return true;
}

void CImport::ReplaceJunctionNode(CJunction* junction, CNode* node) {
    if (!junction || !m_Design) return;
    std::vector<CTrack*> wires;
    for (const auto& wire : m_Design->ScmItems().Wires()) wires.push_back(wire.get());
    ReplaceJunctionNode(junction, node, wires);
}

// The list must hold each wire that ends on the junction, since only these are moved over before
// the junction goes.
void CImport::ReplaceJunctionNode(CJunction* junction, CNode* node, const std::vector<CTrack*>& wires) {
    if (!junction || !node || junction == node || !m_Design) return;
    CScmItems& items = m_Design->ScmItems();
    // The nets meet here: a user's name outlives a made-up one.
    CNet* net = junction->GetNet();
    CNet* other = node->GetNet();
    if (net && !other)
        net->AddNode(node);
    else if (net && other != net) {
        // The net that calls MergeNet is the one kept; when both names or neither are the user's,
        // that is the junction's net.
        if (other->IsUserDefinedName() && !net->IsUserDefinedName())
            other->MergeNet(net);
        else
            net->MergeNet(other);
    }
    auto* point = dynamic_cast<CConnectPoint*>(node);
    // Both ends are tested, as a wire may start and end on the same junction.
    for (CTrack* wire : wires) {
        if (wire->start == junction) wire->start = point;
        if (wire->end == junction) wire->end = point;
    }
    for (CBus* bus : items.BusesOn(junction->page)) {
        if (bus->startNode == junction) bus->startNode = node;
        if (bus->endNode == junction) bus->endNode = node;
    }
    items.MoveItemTexts(junction, node);
    // Deletion has to wait until nets, lines and texts have left the junction.
    items.DeleteJunction(junction, false);
}

void CImport::SetSymbolType(CSymbol* symbol, int type) {
    if (symbol) symbol->SetSymbolType(type);
}

const CTypeFont* CImport::FindFont(const CString& name) {
    return m_Design ? m_Design->ScmItems().FindFont(name) : nullptr;
}

// The slot must hold either 0, for which nothing is deleted, or a CString made with new.
void CImport::DeleteWorkspaceStrings(int slot, CDesignItem* item) {
    if (!item) return;
    delete reinterpret_cast<CString*>(item->Workspace().GetValue(slot));
}
