/*
 * Keeps the links between nets, nodes and connections consistent while any of them is added,
 * moved, merged or destroyed. A net owns its connections and only points to its nodes and other
 * items; a connection enters itself in the lists of its end nodes and takes itself out again.
 * Nodes, nets and connections clear the pointers to themselves when they are destroyed. The First
 * and Next walks share NextMatching, which keeps its place in the caller's POSITION.
 */
#include "platform/corlow/CNet.h"

#include "platform/corlow/CBlockInstance.h"
#include "platform/corlow/CPcbItems.h"

#include <algorithm>
#include <cstdint>

namespace {

template <class T>
void EraseFirst(std::vector<T*>& items, const T* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it != items.end()) items.erase(it);
}

// POSITION as one past an index.
std::size_t IndexOf(POSITION pos) {
    return reinterpret_cast<std::uintptr_t>(pos);
}
POSITION PositionAfter(std::size_t index) {
    return reinterpret_cast<POSITION>(index + 1);
}

// Serves vectors of plain pointers and of unique_ptr alike. The position holds the index to look
// at next, so null starts at 0, and after a match at index 2 it is 3. It does not return to null
// at the end, as that would restart the walk; callers stop at the null result. Removing an element
// already passed shifts the rest down, and the walk then skips one.
template <class List, class Match>
auto NextMatching(const List& items, POSITION& pos, Match match) -> decltype(&*items[0]) {
    for (std::size_t i = IndexOf(pos); i < items.size(); ++i)
        if (match(items[i])) {
            pos = PositionAfter(i);
            return &*items[i];
        }
    pos = PositionAfter(items.size());
    return nullptr;
}

} // namespace

CNode::~CNode() {
    if (m_net) EraseFirst(m_net->m_nodes, this);
    // Connections outlive their ends: they forget this one.
    for (CConnection* connection : m_connections) {
        // One node can be both ends, so both are tested.
        if (connection->m_start == this) connection->m_start = nullptr;
        if (connection->m_end == this) connection->m_end = nullptr;
    }
}

CConnection* CNode::FirstConnection(POSITION& pos, int mask) const {
    pos = nullptr;
    return NextConnection(pos, mask);
}

CConnection* CNode::NextConnection(POSITION& pos, int mask) const {
    return NextMatching(m_connections, pos, [mask](const CConnection* c) { return (c->GetKind() & mask) != 0; });
}

// The list is a snapshot, so attaching or detaching connections does not disturb a loop over it. A
// connection with both ends here is in it twice.
std::vector<CConnection*> CNode::Connections(int mask) const {
    std::vector<CConnection*> connections;
    for (CConnection* c : m_connections)
        if (c->GetKind() & mask) connections.push_back(c);
    return connections;
}

CConnection::CConnection(CNet* net, int kind, CNode* start, CNode* end, bool inSymbolInstance)
    : m_net(net), m_kind(kind), m_start(start), m_end(end), m_inSymbolInstance(inSymbolInstance) {
    Attach(m_start, this);
    Attach(m_end, this);
}

CConnection::~CConnection() {
    // A connection that starts and ends at one node is in that node's list twice, and each Detach
    // takes out one entry.
    Detach(m_start, this);
    Detach(m_end, this);
}

void CConnection::Attach(CNode* node, CConnection* connection) {
    if (node) node->m_connections.push_back(connection);
}

void CConnection::Detach(CNode* node, CConnection* connection) {
    if (node) EraseFirst(node->m_connections, connection);
}

void CConnection::SetStartNode(CNode* node) {
    // Detaching has to come first, while m_start still names the old node. A null node leaves this
    // end free.
    Detach(m_start, this);
    m_start = node;
    Attach(m_start, this);
}

void CConnection::SetEndNode(CNode* node) {
    Detach(m_end, this);
    m_end = node;
    Attach(m_end, this);
}

CNode* CCopper::FirstTerminal(POSITION& pos) const {
    pos = nullptr;
    return NextTerminal(pos);
}

CNode* CCopper::NextTerminal(POSITION& pos) const {
    return NextMatching(m_terminals, pos, [](const CNode*) { return true; });
}

void CCopper::DeleteTerminal(CNode* terminal) {
    // Only the pointer leaves the list; the node itself is not destroyed.
    EraseFirst(m_terminals, terminal);
}

bool CBus::FindNetName(const CString& name) const {
    for (const CString& carried : m_netNames)
        if (carried.CompareNoCase(name) == 0) return true;
    return false;
}

CNet::~CNet() {
    // The nodes are not owned and may outlive the net. Clearing the connections then runs their
    // destructors, which take them out of the nodes' lists.
    for (CNode* node : m_nodes) node->m_net = nullptr;
    m_connections.clear();
}

CDesignItem* CNet::GetCommonOwner(const CDesignItem* a, const CDesignItem* b) {
    // Climbs from a outwards and, at each step, along the whole chain of b, so the first hit is
    // the innermost. With a in blocks A, B, C and b in A, D, both outermost first, C and B fail
    // and A is returned. Anything but a block instance fails the cast and gives null.
    for (auto* outer = dynamic_cast<const CBlockInstance*>(a); outer; outer = outer->GetParent())
        for (auto* inner = dynamic_cast<const CBlockInstance*>(b); inner; inner = inner->GetParent())
            if (inner == outer) return const_cast<CBlockInstance*>(outer);
    return nullptr;
}

void CNet::AddNode(CNode* node) {
    if (!node || node->m_net == this) return;
    // The old net must let go before m_net changes, since DeleteNode ignores a node that is not
    // its own.
    if (node->m_net) node->m_net->DeleteNode(node);
    node->m_net = this;
    m_nodes.push_back(node);
}

void CNet::DeleteNode(CNode* node) {
    if (!node || node->m_net != this) return;
    EraseFirst(m_nodes, node);
    node->m_net = nullptr;
}

CNode* CNet::FirstNode(POSITION& pos) const {
    pos = nullptr;
    return NextNode(pos);
}

CNode* CNet::NextNode(POSITION& pos) const {
    return NextMatching(m_nodes, pos, [](const CNode*) { return true; });
}

CConnection* CNet::AddConnection(int kind, CNode* start, CNode* end, bool inSymbolInstance) {
    // The constructor attaches the connection to its end nodes. The net keeps ownership, so the
    // returned pointer is good until the connection is deleted or its owning net goes.
    m_connections.push_back(std::make_unique<CConnection>(this, kind, start, end, inSymbolInstance));
    return m_connections.back().get();
}

void CNet::DeleteConnection(CConnection* connection) {
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [connection](const auto& c) { return c.get() == connection; });
    if (it != m_connections.end()) m_connections.erase(it);
}

CConnection* CNet::FirstConnection(POSITION& pos, int mask) const {
    pos = nullptr;
    return NextConnection(pos, mask);
}

CConnection* CNet::NextConnection(POSITION& pos, int mask) const {
    // A kind is taken when its bit is in the mask: 6 takes routed (2) and wire (4) but not bus
    // (16).
    return NextMatching(m_connections, pos, [mask](const auto& c) { return (c->GetKind() & mask) != 0; });
}

void CNet::AddItem(ItemKind kind, CDesignItem* item) {
    if (item) m_items[kind].push_back(item);
}

void CNet::RemoveItem(CDesignItem* item) {
    for (auto& items : m_items) EraseFirst(items, item);
}

CDesignItem* CNet::FirstItem(ItemKind kind) const {
    return m_items[kind].empty() ? nullptr : m_items[kind].front();
}

bool CNet::HasMembersBesideNodes() const {
    if (!m_connections.empty()) return true;
    for (const auto& items : m_items)
        if (!items.empty()) return true;
    return false;
}

void CBus::AddNetName(const CString& name, int index) {
    // With three names, index 1 inserts before the second, while -1, 3 and above append.
    if (index < 0 || index >= static_cast<int>(m_netNames.size()))
        m_netNames.push_back(name);
    else
        m_netNames.insert(m_netNames.begin() + index, name);
}

void CNet::MergeNet(CNet* other) {
    if (!other || other == this) return;
    // The lists are changed directly because AddNode would erase from the other net's list while
    // this loop runs over it.
    for (CNode* node : other->m_nodes) {
        node->m_net = this;
        m_nodes.push_back(node);
    }
    other->m_nodes.clear();
    for (auto& connection : other->m_connections) {
        connection->SetNet(this);
        // Moving the unique_ptr leaves the connection at its address, so its end nodes' pointers
        // to it stay good. The null pointers left behind are cleared after the loop.
        m_connections.push_back(std::move(connection));
    }
    other->m_connections.clear();
    for (int kind = 0; kind < kItemKinds; ++kind) {
        for (CDesignItem* item : other->m_items[kind]) {
            // Tracks and coppers hold a pointer to their net, which has to follow the move.
            if (auto* track = dynamic_cast<CTrack*>(item)) track->net = this;
            if (auto* copper = dynamic_cast<CCopper*>(item)) copper->SetNet(this);
            m_items[kind].push_back(item);
        }
        other->m_items[kind].clear();
    }
}
