#include "designbasics/outlines/CShapeTree.h"

#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/outlines/ShapeCover.h"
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

// Named, not anonymous: the tree's own index below holds these.
namespace shape_tree_index {

// Mirrors the children of one node: each has an order key (ascending in
// child order) and its extents. Keys and the box tree are looked up by node,
// never walked by address, so the answers follow the child order alone.
struct ChildIndex {
    struct Entry {
        double key;
        CBox extents;
    };
    std::map<double, CTreeNode*> order;
    std::unordered_map<const CTreeNode*, Entry> entries;
    treebg::index::rtree<TreeValue, treebg::index::rstar<16>> boxes;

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
};

} // namespace shape_tree_index

using shape_tree_index::ChildIndex;

// The indexes of the nodes with many children, and what the tree reads of
// its boundaries once. All of it is looked up by node or boundary, never
// walked by address.
struct CShapeTree::RootIndex {
    // A node gets an index once it has this many children; from then on
    // every change to its children goes through the index.
    static constexpr int kIndexFrom = 16;

    std::unordered_map<const CTreeNode*, std::unique_ptr<ChildIndex>> nodes;
    // Like the extents in the records, these count on the boundaries not
    // changing while in the tree.
    std::unordered_map<const CBoundaryShape*, CBox> extents;
    ShapeCovers covers;

    // Children may have been changed behind the indexes' back.
    void Forget() { nodes.clear(); }

    const CBox& Extents(CBoundaryShape* b) {
        auto it = extents.find(b);
        if (it == extents.end()) it = extents.emplace(b, ExtentsOf(b)).first;
        return it->second;
    }

    // The node's index, built when it has grown long enough; null for a
    // short node.
    ChildIndex* IndexOf(const CTreeNode* node) {
        if (const auto it = nodes.find(node); it != nodes.end()) return it->second.get();
        if (node->GetChildCount() < kIndexFrom) return nullptr;
        auto index = std::make_unique<ChildIndex>();
        double key = 0;
        for (POSITION p = node->GetFirstChildPosition(); p;) {
            CTreeNode* child = node->GetNextChild(p);
            index->Insert(child, key += ChildIndex::kGap, Extents(BoundaryOf(child)));
        }
        return nodes.emplace(node, std::move(index)).first->second.get();
    }

    // CShape::Covers (c covers b), through an index of c's segments when c
    // is long: one outline round a whole layer is asked about each of its
    // hundreds of holes.
    int Covers(const CShape* c, const CShape* b) { return covers.Covers(*c, *b); }

    static CBoundaryShape* BoundaryOf(const CTreeNode* node) { return static_cast<CBoundaryShape*>(node->GetData()); }
};

CShapeTree::CShapeTree() : m_rootIndex(std::make_unique<RootIndex>()) {}
CShapeTree::~CShapeTree() = default;

CTreeNode* CShapeTree::Tree() {
    // The caller may change the root's children.
    m_rootIndex->Forget();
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

// Add (node, b): b goes below the first child that covers it, or becomes a
// child of node itself, taking below it the children it covers. A long
// node's children are looked up through its index (only those whose extents
// meet b's, in child order); a short node's are walked.
void CShapeTree::Add(CTreeNode* node, CBoundaryShape* b) {
    RootIndex& trees = *m_rootIndex;
    const CBox extB = trees.Extents(b);
    ChildIndex* index = trees.IndexOf(node);
    std::vector<CTreeNode*> candidates;
    if (index) {
        std::vector<std::pair<double, CTreeNode*>> meeting;
        if (!extB.IsEmpty())
            index->boxes.query(treebg::index::intersects(ToTreeBox(extB)),
                               boost::make_function_output_iterator([&](const TreeValue& v) {
                                   meeting.emplace_back(index->entries.at(v.second).key, v.second);
                               }));
        std::sort(meeting.begin(), meeting.end());
        for (const auto& entry : meeting) candidates.push_back(entry.second);
    } else {
        for (POSITION pos = node->GetFirstChildPosition(); pos;) candidates.push_back(node->GetNextChild(pos));
    }
    CTreeNode* own = nullptr;
    for (CTreeNode* child : candidates) {
        CBoundaryShape* c = BoundaryOf(child);
        if (c == b) continue;
        const CBox& extC = trees.Extents(c);
        if (extB.Covers(extC) == 0) continue;
        if (!own && extC.Covers(extB) == 2 && trees.Covers(c, b) == 2) {
            Add(child, b);
            return;
        }
        if (extB.Covers(extC) == 2 && trees.Covers(b, c) == 2) {
            if (!own) {
                const double ownKey = index ? index->KeyBefore(child) : 0;
                own = node->InsertChildBefore(node->FindChild(child), b);
                if (index) index->Insert(own, ownKey, extB);
            }
            if (index) index->Remove(child);
            child->MoveTo(own);
        }
    }
    if (own) return;
    const double key = index ? index->KeyAtEnd() : 0;
    CTreeNode* added = node->AddChild(b);
    if (index) index->Insert(added, key, extB);
}

void CShapeTree::Flatten() {
    // Flattening moves nodes about: the indexes are built again when
    // needed.
    m_rootIndex->Forget();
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
