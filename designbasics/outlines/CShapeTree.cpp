#include "designbasics/outlines/CShapeTree.h"

#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CBoundaryShape.h"

#include <vector>

namespace {

std::vector<CTreeNode*> Children(const CTreeNode* node) {
    std::vector<CTreeNode*> children;
    children.reserve(node->GetChildCount());
    for (POSITION p = node->GetFirstChildPosition(); p;) children.push_back(node->GetNextChild(p));
    return children;
}

CBox ExtentsOf(CBoundaryShape* boundary) {
    return CShapeInfo::GetExtents(boundary, CShapeInfo::CreateShapeInfo(boundary));
}

} // namespace

CShapeTree::CShapeTree() = default;
CShapeTree::~CShapeTree() = default;

CTreeNode* CShapeTree::Tree() {
    return &m_root;
}

bool CShapeTree::UseShapeInfo() const {
    return m_useShapeInfo;
}

void CShapeTree::SetUseShapeInfo(bool use) {
    m_useShapeInfo = use;
}

void CShapeTree::Add(CBoundaryShape* boundary) {
    Add(&m_root, boundary);
}

void CShapeTree::Add(CTreeNode* node, CBoundaryShape* b) {
    const CBox extB = ExtentsOf(b);
    CTreeNode* own = nullptr;
    for (POSITION pos = node->GetFirstChildPosition(); pos;) {
        const POSITION here = pos;
        CTreeNode* child = node->GetNextChild(pos);
        CBoundaryShape* c = BoundaryOf(child);
        if (c == b) continue;
        const CBox extC = ExtentsOf(c);
        if (extB.Covers(extC) == 0) continue;
        if (!own && extC.Covers(extB) == 2 && c->Covers(*b) == 2) {
            Add(child, b);
            return;
        }
        if (extB.Covers(extC) == 2 && b->Covers(*c) == 2) {
            if (!own) own = node->InsertChildBefore(here, b);
            child->MoveTo(own);
        }
    }
    if (!own) node->AddChild(b);
}

void CShapeTree::Flatten() {
    int d = 0, l = 0;
    if (m_useShapeInfo) CheckInversion(&m_root, d, l);
    Flatten(&m_root, d, l, nullptr);
}

void CShapeTree::CheckInversion(CTreeNode* node, int& d, int& l) {
    const int l0 = l;
    int k = 0, a = 0;
    for (CTreeNode* child : Children(node)) {
        const CShapeInfo* r = CShapeInfo::GetShapeInfo(BoundaryOf(child));
        const bool inverted = CShapeInfo::IsInverted(r);
        const bool positive = CShapeInfo::IsPositive(r);
        if (inverted && positive) {
            if (l != 0 && d == 0) k = 1;
            continue;
        }
        if (inverted) {
            if (l == 0 && d != 0) a = 1;
            continue;
        }
        if (!positive) {
            if (d == 0) {
                l += a + 1;
                d += k;
                CheckInversion(child, d, l);
                l -= a + 1;
                d -= k;
            }
            continue;
        }
        if (l0 != 0 && CShapeInfo::IsExtraNegative(r)) a = -1;
        if (l == 0) {
            d += 1 + k;
            l += a;
            CheckInversion(child, d, l);
            d -= 1 + k;
            l -= a;
        }
    }
    l += a;
    d += k;
}

void CShapeTree::ToRoot(CTreeNode* node) {
    if (node->GetParent() != &m_root) node->MoveTo(&m_root, true);
}

void CShapeTree::Flatten(CTreeNode* node, int d, int l, CTreeNode* anchor) {
    // Children are moved while they are visited: walk a snapshot.
    for (CTreeNode* child : Children(node)) {
        CBoundaryShape* s = BoundaryOf(child);
        CShapeInfo* r = CShapeInfo::GetShapeInfo(s);
        const bool negative = r && !CShapeInfo::IsPositive(r);
        const bool inverted = CShapeInfo::IsInverted(r);
        const bool eq = r && CShapeInfo::IsPositive(r) && inverted;
        bool kept = false;
        bool toAnchor = false;
        bool makePositive = false;
        if (d == 0 && l == 0) {
            if (negative && !inverted) {
                Flatten(child, 0, 1, nullptr);
            } else if (negative) {
                Flatten(child, 1, 0, child);
                kept = makePositive = true;
            } else if (eq) {
                Flatten(child, -1, 0, nullptr);
            } else {
                Flatten(child, 1, 0, child);
                kept = true;
            }
        } else if (d == 0) {
            if (negative) Flatten(child, 0, inverted ? l - 1 : l + 1, nullptr);
            else Flatten(child, eq ? -1 : 1, l, nullptr);
        } else if (l >= d) {
            if (negative && inverted) {
                Flatten(child, d, l - 1, child);
                kept = makePositive = l == 1;
            } else if (negative) {
                Flatten(child, d, l + 1, nullptr);
            } else if (eq) {
                Flatten(child, d - 1, l, nullptr);
            } else {
                // An island in a hole of a top outline is an outline of its
                // own: its subtree flattens as a top outline's does, so that
                // islands in its holes are kept too (counting on from d + 1
                // dropped every island nested deeper than that).
                const bool top = d == 1 && l == 1;
                if (top) Flatten(child, 1, 0, child);
                else Flatten(child, d + 1, l, nullptr);
                kept = top;
            }
        } else {
            if (negative && m_useShapeInfo && inverted) {
                Flatten(child, d, l - 1, anchor);
            } else if (negative) {
                Flatten(child, d, l + 1, nullptr);
                kept = toAnchor = anchor != nullptr;
            } else if (!m_useShapeInfo || eq) {
                Flatten(child, d - 1, l, nullptr);
                kept = toAnchor = anchor != nullptr && l >= d - 1;
            } else {
                Flatten(child, d + 1, l, anchor);
            }
        }
        if (toAnchor) {
            if (child->GetParent() != anchor) child->MoveTo(anchor);
        } else {
            ToRoot(child);
        }
        if (kept) {
            if (r) CShapeInfo::SetDeleted(s, r, false);
        } else {
            CShapeInfo::SetDeleted(s, r, true);
        }
        if (makePositive) {
            CShapeInfo::SetPositive(s, true);
            CShapeInfo::SetInverted(s, false);
        }
    }
}
