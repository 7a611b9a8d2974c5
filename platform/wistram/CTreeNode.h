#pragma once

#include "platform/mfc/CList.h"
#include "platform/mfc/WinTypes.h"

// A node of an ordered tree with one untyped data pointer per node. A node
// owns its child nodes (not their data); moving a node carries its whole
// subtree along.
class CTreeNode {
public:
    explicit CTreeNode(void* data = nullptr) : m_data(data) {}
    virtual ~CTreeNode();
    CTreeNode(const CTreeNode&) = delete;
    CTreeNode& operator=(const CTreeNode&) = delete;

    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }
    CTreeNode* GetParent() const { return m_parent; }

    int GetChildCount() const { return m_children.GetCount(); }
    POSITION GetFirstChildPosition() const { return m_children.GetHeadPosition(); }
    // The child at pos, pos moved to the next one (null at the end).
    CTreeNode* GetNextChild(POSITION& pos) const { return m_children.GetNext(pos); }
    CTreeNode* GetChildAt(POSITION pos) const { return m_children.GetAt(pos); }
    POSITION FindChild(const CTreeNode* child) const;

    // New child nodes holding data: at the end, at the head, or before pos
    // (a null pos appends).
    CTreeNode* AddChild(void* data);
    CTreeNode* AddChildHead(void* data);
    CTreeNode* InsertChildBefore(POSITION pos, void* data);

    // Takes the node out of its parent (the caller then owns it).
    CTreeNode* Detach();
    // Moves the node (with its subtree) below newParent: at the end, or at
    // the head when atHead. Moving a node below itself or its own subtree
    // is refused (false).
    bool MoveTo(CTreeNode* newParent, bool atHead = false);
    // True when this node is node or lies below it.
    bool IsWithin(const CTreeNode* node) const;

private:
    CTreeNode* Link(CTreeNode* child, POSITION before, bool atHead);

    void* m_data;
    CTreeNode* m_parent = nullptr;
    CList<CTreeNode*> m_children;
};

// A tree node whose data is a pointer of one type.
template <typename TYPE>
class CTypedTreeNode : public CTreeNode {
public:
    explicit CTypedTreeNode(TYPE data = nullptr) : CTreeNode(data) {}
    TYPE GetData() const { return static_cast<TYPE>(CTreeNode::GetData()); }
};
