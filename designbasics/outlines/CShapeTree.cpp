#include "designbasics/outlines/CShapeTree.h"

#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CBoundaryShape.h"

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>
#include <utility>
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

namespace treebg = boost::geometry;
using TreePoint = treebg::model::point<int, 2, treebg::cs::cartesian>;
using TreeBox = treebg::model::box<TreePoint>;
using TreeValue = std::pair<TreeBox, CTreeNode*>;

TreeBox ToTreeBox(const CBox& box) {
    return TreeBox(TreePoint(box.left, box.bottom), TreePoint(box.right, box.top));
}

} // namespace

// Mirrors the root's children: each has an order key (ascending in child
// order) and its extents. Keys and the box tree are looked up by node, never
// walked by address, so the answers follow the child order alone.
struct CShapeTree::RootIndex {
    struct Entry {
        double key;
        CBox extents;
    };
    std::map<double, CTreeNode*> order;
    std::unordered_map<const CTreeNode*, Entry> entries;
    treebg::index::rtree<TreeValue, treebg::index::rstar<16>> boxes;
    bool valid = true;

    static constexpr double kGap = 1024.0;

    void Insert(CTreeNode* node, double key, const CBox& extents) {
        order.emplace(key, node);
        entries.emplace(node, Entry{key, extents});
        if (!extents.IsEmpty()) boxes.insert(TreeValue(ToTreeBox(extents), node));
    }
    void Remove(CTreeNode* node) {
        const auto it = entries.find(node);
        if (it == entries.end()) return;
        order.erase(it->second.key);
        if (!it->second.extents.IsEmpty()) boxes.remove(TreeValue(ToTreeBox(it->second.extents), node));
        entries.erase(it);
    }
    void Rebuild(const CTreeNode& root) {
        order.clear();
        entries.clear();
        boxes.clear();
        double key = 0;
        for (POSITION p = root.GetFirstChildPosition(); p;) {
            CTreeNode* child = root.GetNextChild(p);
            Insert(child, key += kGap, ExtentsOf(BoundaryOf(child)));
        }
        valid = true;
    }
    // Renumbers in child order when the keys have run out of room.
    void Renumber() {
        double key = 0;
        std::map<double, CTreeNode*> renumbered;
        for (const auto& [old, node] : order) {
            renumbered.emplace(key += kGap, node);
            entries.at(node).key = key;
        }
        order.swap(renumbered);
    }
    // A key between the node's and its predecessor's.
    double KeyBefore(const CTreeNode* node) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const double key = entries.at(node).key;
            const auto it = order.find(key);
            const double before = it == order.begin() ? key - 2 * kGap : std::prev(it)->first;
            const double middle = before + (key - before) / 2;
            if (middle > before && middle < key) return middle;
            Renumber();
        }
        return entries.at(node).key - kGap / 2;
    }
    double KeyAtEnd() const { return order.empty() ? kGap : order.rbegin()->first + kGap; }

    static CBoundaryShape* BoundaryOf(const CTreeNode* node) { return static_cast<CBoundaryShape*>(node->GetData()); }
};

CShapeTree::CShapeTree() : m_rootIndex(std::make_unique<RootIndex>()) {}
CShapeTree::~CShapeTree() = default;

CTreeNode* CShapeTree::Tree() {
    // The caller may change the root's children.
    m_rootIndex->valid = false;
    return &m_root;
}

bool CShapeTree::UseShapeInfo() const {
    return m_useShapeInfo;
}

void CShapeTree::SetUseShapeInfo(bool use) {
    m_useShapeInfo = use;
}

void CShapeTree::Add(CBoundaryShape* boundary) {
    AddToRoot(boundary);
}

// As Add(node, b) on the root, but the children whose extents miss b's (which
// that loop passes over) are never visited.
void CShapeTree::AddToRoot(CBoundaryShape* b) {
    RootIndex& index = *m_rootIndex;
    if (!index.valid) index.Rebuild(m_root);
    const CBox extB = ExtentsOf(b);
    std::vector<std::pair<double, CTreeNode*>> meeting;
    if (!extB.IsEmpty())
        index.boxes.query(treebg::index::intersects(ToTreeBox(extB)),
                          boost::make_function_output_iterator([&](const TreeValue& v) {
                              meeting.emplace_back(index.entries.at(v.second).key, v.second);
                          }));
    std::sort(meeting.begin(), meeting.end());
    CTreeNode* own = nullptr;
    for (const auto& [key, child] : meeting) {
        CBoundaryShape* c = BoundaryOf(child);
        if (c == b) continue;
        const CBox extC = index.entries.at(child).extents;
        if (extB.Covers(extC) == 0) continue;
        if (!own && extC.Covers(extB) == 2 && c->Covers(*b) == 2) {
            Add(child, b);
            return;
        }
        if (extB.Covers(extC) == 2 && b->Covers(*c) == 2) {
            if (!own) {
                const double ownKey = index.KeyBefore(child);
                own = m_root.InsertChildBefore(m_root.FindChild(child), b);
                index.Insert(own, ownKey, extB);
            }
            index.Remove(child);
            child->MoveTo(own);
        }
    }
    if (!own) index.Insert(m_root.AddChild(b), index.KeyAtEnd(), extB);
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
    // Flattening moves nodes to the root: the index is built again when
    // needed.
    m_rootIndex->valid = false;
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
