#pragma once

#include "platform/corlow/CDesignItem.h"
#include "platform/corlow/CLayerShape.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/WinTypes.h"

#include <memory>
#include <vector>

class CConnection;
class CNet;
class CNetClass;
class CTemplate;
class CPage;
class CLineStyle;

// Kinds of connection, as bits of the masks that walks take; kAllConnections
// takes every kind.
namespace ConnectionKind {
inline constexpr int kUnrouted = 1;
inline constexpr int kRouted = 2;
inline constexpr int kWire = 4;
inline constexpr int kBreakout = 8;
inline constexpr int kBus = 16;
inline constexpr int kAllConnections = 31;
} // namespace ConnectionKind

// Something a net is made of: a pad, a terminal, a bus entry. It may be on
// one net and be the start or end of connections.
//
// Nodes, nets and connections tell each other when one of them goes, so
// that none keeps a pointer to a dead one.
class CNode : public CDesignItem {
public:
    CNode() = default;
    CNode(const CNode&) = delete;
    CNode& operator=(const CNode&) = delete;
    ~CNode() override;

    CNet* GetNet() const override { return m_net; }

    // The connections of the kinds in mask that start or end here, in the
    // order attached; null after the last.
    CConnection* FirstConnection(POSITION& pos, int mask) const;
    CConnection* NextConnection(POSITION& pos, int mask) const;
    CConnection* FirstConnection(int mask) const {
        POSITION pos = nullptr;
        return FirstConnection(pos, mask);
    }
    // The same as a list, for walks that move connections away.
    std::vector<CConnection*> Connections(int mask) const;

private:
    friend class CNet;
    friend class CConnection;
    CNet* m_net = nullptr;
    std::vector<CConnection*> m_connections;
};

// A connection of a net between two of its nodes (or other items).
class CConnection : public CDesignItem {
public:
    CConnection(CNet* net, int kind, CNode* start, CNode* end, bool inSymbolInstance);
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;
    ~CConnection() override;

    int GetKind() const { return m_kind; }
    CNet* GetNet() const override { return m_net; }
    CNode* GetStartNode() const { return m_start; }
    CNode* GetEndNode() const { return m_end; }
    void SetStartNode(CNode* node);
    void SetEndNode(CNode* node);
    // True for a connection drawn inside a symbol instance.
    bool IsInSymbolInstance() const { return m_inSymbolInstance; }
    // The net that now owns the connection (a merge of nets moves it).
    void SetNet(CNet* net) { m_net = net; }

private:
    friend class CNode;
    static void Attach(CNode* node, CConnection* connection);
    static void Detach(CNode* node, CConnection* connection);

    CNet* m_net;
    int m_kind;
    CNode* m_start;
    CNode* m_end;
    bool m_inSymbolInstance;
};

// A copper area of a net with its terminal nodes, where pads meet it: its
// outline on its layer and, for a poured area, the template it belongs to.
class CCopper : public CLayerShape {
public:
    CNet* GetNet() const override { return m_net; }
    void SetNet(CNet* net) { m_net = net; }
    const CString& GetNetName() const { return m_netName; }
    void SetNetName(const CString& name) { m_netName = name; }

    void AddTerminal(CNode* terminal) { m_terminals.push_back(terminal); }
    // The terminals in order; null after the last.
    CNode* FirstTerminal(POSITION& pos) const;
    CNode* NextTerminal(POSITION& pos) const;
    void DeleteTerminal(CNode* terminal);

    CTemplate* GetTemplate() const { return m_template; }
    void SetTemplate(CTemplate* owner) { m_template = owner; }

    // Holes in a filled copper, each a closed outline.
    std::vector<CShape>& Cutouts() { return m_cutouts; }
    const std::vector<CShape>& Cutouts() const { return m_cutouts; }

private:
    std::vector<CShape> m_cutouts;

private:
    CNet* m_net = nullptr;
    CTemplate* m_template = nullptr;
    CString m_netName;
    std::vector<CNode*> m_terminals;
};

// A bus: a node that carries the names of the nets it bundles.
class CBus : public CNode {
public:
    void AddNetName(const CString& name) { m_netNames.push_back(name); }
    // Compared without regard to case.
    bool FindNetName(const CString& name) const;

private:
    std::vector<CString> m_netNames;

public:
    // The schematic bus: its drawn line, the page it is on, the nodes at its
    // start and end (a sheet entry or block port pad; null while free) and
    // its line style.
    // Inserts a net name at index (-1: at the end).
    void AddNetName(const CString& name, int index);
    // The first net name; empty when it carries none.
    CString FirstNetName() const { return m_netNames.empty() ? CString() : m_netNames.front(); }
    const std::vector<CString>& NetNames() const { return m_netNames; }
    CShape shape;
    CPage* page = nullptr;
    CNode* startNode = nullptr;
    CNode* endNode = nullptr;
    const CLineStyle* lineStyle = nullptr;
};

// A net: its name (given by the user or made up by the program), the item
// that owns it (a block instance for the nets of a block; null for the
// design's own), its nodes, its connections (owned) and the other items it
// is routed with (tracks, breakouts, wires, coppers, templates).
class CNet : public CDesignItem {
public:
    enum ItemKind { kTrack, kBreakout, kWire, kCopper, kTemplate, kItemKinds };

    explicit CNet(const CString& name, bool userDefinedName = true) : m_name(name), m_userDefined(userDefinedName) {}
    CNet(const CNet&) = delete;
    CNet& operator=(const CNet&) = delete;
    ~CNet() override;

    const CString& GetName() const { return m_name; }
    // The name by which buses carry the net.
    const CString& GetNetName() const { return m_name; }
    bool IsUserDefinedName() const { return m_userDefined; }
    void SetName(const CString& name, bool userDefined) {
        m_name = name;
        m_userDefined = userDefined;
    }

    CDesignItem* GetOwner() const { return m_owner; }
    void SetOwner(CDesignItem* owner) { m_owner = owner; }
    // The innermost block instance that holds both items (each a block
    // instance, or anything else for the design's top level); null for the
    // top level.
    static CDesignItem* GetCommonOwner(const CDesignItem* a, const CDesignItem* b);

    // Nodes in the order added. A node is on one net at a time: adding it
    // takes it off the one it was on.
    void AddNode(CNode* node);
    void DeleteNode(CNode* node);
    CNode* FirstNode(POSITION& pos) const;
    CNode* NextNode(POSITION& pos) const;
    const std::vector<CNode*>& Nodes() const { return m_nodes; }

    CConnection* AddConnection(int kind, CNode* start, CNode* end, bool inSymbolInstance = false);
    void DeleteConnection(CConnection* connection);
    // The net's connections of the kinds in mask; null after the last.
    CConnection* FirstConnection(POSITION& pos, int mask = ConnectionKind::kAllConnections) const;
    CConnection* NextConnection(POSITION& pos, int mask = ConnectionKind::kAllConnections) const;

    // Tracks, breakouts, wires, coppers and templates: not owned.
    void AddItem(ItemKind kind, CDesignItem* item);
    // Takes the item off the net, whatever its kind.
    void RemoveItem(CDesignItem* item);
    CDesignItem* FirstItem(ItemKind kind) const;
    // The items of the kind in the order added.
    const std::vector<CDesignItem*>& Items(ItemKind kind) const { return m_items[kind]; }
    // Whether the net has a member besides its nodes.
    bool HasMembersBesideNodes() const;

    // The net's class (its spacing and track rules; null for none) and the
    // extra clearance other nets keep from it.
    CNetClass* GetNetClass() const { return m_netClass; }
    void SetNetClass(CNetClass* netClass) { m_netClass = netClass; }
    long GetGuardSpacing() const { return m_guardSpacing; }
    void SetGuardSpacing(long spacing) { m_guardSpacing = spacing; }

private:
    friend class CNode;
    CString m_name;
    bool m_userDefined;
    CDesignItem* m_owner = nullptr;
    std::vector<CNode*> m_nodes;
    std::vector<std::unique_ptr<CConnection>> m_connections;
    std::vector<CDesignItem*> m_items[kItemKinds];
    CNetClass* m_netClass = nullptr;
    long m_guardSpacing = 0;

public:
    // Takes over every node, connection and item of the other net, which is
    // left empty (its owner deletes it); merging a net with itself does
    // nothing.
    void MergeNet(CNet* other);

    // Marks the net's route between two of its nodes: the tracks of the
    // shortest way along the net's tracks (by length; the first found on a
    // tie) get the value in the slot. The flags are the host's and are not
    // looked at. False, nothing marked, when the tracks do not join them.
    // CNet_follow.cpp.
    bool FollowNodeToNode(CNode* from, CNode* to, int slot, INT_PTR value, int flags) const;
};
