#pragma once

#include "designbasics/FenmarchApi.h"
#include "platform/wistram/CTreeNode.h"

#include <memory>

class CBoundaryShape;

// The boundaries of one complex shape in a tree by containment, flattened
// into outlines (the root's children) with their holes (the outlines'
// children). Without the records (use-shape-info off) nesting is even-odd;
// with them, the positive, negative and inverted flags decide. Dropped
// boundaries end as roots with the deleted flag of their record set, so the
// caller holds the shape-info slot across Flatten when it wants them told
// apart. The tree owns its nodes, not the boundaries.
class FENMARCH_API CShapeTree {
public:
    CShapeTree();
    virtual ~CShapeTree();
    CShapeTree(const CShapeTree&) = delete;
    CShapeTree& operator=(const CShapeTree&) = delete;

    // Out of line, so that hosts find them among the exports.
    CTreeNode* Tree();
    bool UseShapeInfo() const;
    void SetUseShapeInfo(bool use);

    void Add(CBoundaryShape* boundary);
    void Flatten();

    static CBoundaryShape* BoundaryOf(const CTreeNode* node) { return static_cast<CBoundaryShape*>(node->GetData()); }

private:
    // The children of long nodes by extents and by order, so that adding
    // below one looks only at the outlines whose extents meet.
    struct RootIndex;

    void Add(CTreeNode* node, CBoundaryShape* boundary);
    void CheckInversion(CTreeNode* node, int& d, int& l);
    void Flatten(CTreeNode* node, int d, int l, CTreeNode* anchor);
    void ToRoot(CTreeNode* node);

    CTreeNode m_root;
    bool m_useShapeInfo = true;
    std::unique_ptr<RootIndex> m_rootIndex;
};
