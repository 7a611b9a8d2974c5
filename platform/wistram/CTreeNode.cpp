/*
 * Keeps the two sides of each tree link, the parent's child list and the child's parent pointer,
 * in step. The adding methods and MoveTo set both through Link, and Detach clears both.
 */
#include "platform/wistram/CTreeNode.h"

#include <memory>

CTreeNode::~CTreeNode() {
    while (!m_children.IsEmpty()) delete m_children.RemoveHead();
}

POSITION CTreeNode::FindChild(const CTreeNode* child) const {
    return m_children.Find(const_cast<CTreeNode*>(child));
}

CTreeNode* CTreeNode::Link(CTreeNode* child, POSITION before, bool atHead) {
    // The child must have no parent by now: its old list is not touched here.
    child->m_parent = this;
    if (atHead) m_children.AddHead(child);
    else if (before) m_children.InsertBefore(before, child);
    else m_children.AddTail(child);
    return child;
}

CTreeNode* CTreeNode::AddChild(void* data) {
    // The unique_ptr frees the node if linking throws; afterwards the parent's list owns it.
    auto node = std::make_unique<CTreeNode>(data);
    Link(node.get(), nullptr, false);
    return node.release();
}

CTreeNode* CTreeNode::AddChildHead(void* data) {
    auto node = std::make_unique<CTreeNode>(data);
    Link(node.get(), nullptr, true);
    return node.release();
}

CTreeNode* CTreeNode::InsertChildBefore(POSITION pos, void* data) {
    auto node = std::make_unique<CTreeNode>(data);
    Link(node.get(), pos, false);
    return node.release();
}

CTreeNode* CTreeNode::Detach() {
    if (m_parent) {
        m_parent->m_children.RemoveAt(m_parent->FindChild(this));
        m_parent = nullptr;
    }
    return this;
}

bool CTreeNode::IsWithin(const CTreeNode* node) const {
    for (const CTreeNode* n = this; n; n = n->m_parent)
        if (n == node) return true;
    return false;
}

bool CTreeNode::MoveTo(CTreeNode* newParent, bool atHead) {
    // Walks up from newParent, so this node itself is refused too. Testing before Detach leaves a
    // refused node where it was.
    if (!newParent || newParent->IsWithin(this)) return false;
    Detach();
    newParent->Link(this, nullptr, atHead);
    return true;
}
