#pragma once

#include "designbasics/FenmarchApi.h"
#include "designbasics/outlines/CTypedItemPtrList.h"

#include <map>
#include <memory_resource>
#include <unordered_set>
#include <utility>
#include <vector>

class CVertex;
class CPoint;
class CShape;

// The owning list of the vertices of one operation, kept in ascending x
// (a new vertex goes after the vertex a search returns as the last before
// its point, so neighbours within the tolerance can stand out of order).
// Beside the list an index by x finds where a search may start in
// O(log n); it lives in the list and is rebuilt whenever it could be stale
// (vertices removed or moved), so no search ever starts from a vertex that
// is gone. A list appended to out of order is scanned from its head.
class FENMARCH_API CVertexList : public CTypedItemPtrList<CVertex*> {
public:
    CVertexList() = default;
    ~CVertexList();
    CVertexList(const CVertexList&) = delete;
    CVertexList& operator=(const CVertexList&) = delete;

    // Ordered insertion right after pos (at the head for a null pos).
    POSITION InsertVertex(POSITION after, CVertex* vertex);
    // Appended without regard to order.
    POSITION AppendVertex(CVertex* vertex);
    void DeleteVertex(POSITION pos);
    void DeleteAllVertices();

    // Where a scan for x may start: the last live vertex lying more than
    // window left of x, or null to start at the head.
    POSITION StartFor(long x, long window) const;
    // The list changed behind the index's back.
    void IndexChanged() { m_indexValid = false; }

    // The shapes CVertex::Add gave an edge since the last ForgetShapes (or
    // DeleteAllVertices): while edges are only added, the shapes that have
    // one, without a scan of every vertex.
    void NoteShape(const CShape* shape) {
        // The crossings of a pair of shapes come one after another: the two
        // shapes noted last are not looked up again.
        if (shape == m_noted[0] || shape == m_noted[1]) return;
        m_shapesGivenEdges.insert(shape);
        m_noted[1] = m_noted[0];
        m_noted[0] = shape;
    }
    bool ShapeGivenEdge(const CShape* shape) const { return m_shapesGivenEdges.count(shape) != 0; }
    void ForgetShapes() {
        m_shapesGivenEdges.clear();
        m_noted[0] = m_noted[1] = nullptr;
    }

private:
    // How far a vertex may lie left of one before it while searches still
    // start from the index: twice the window the insertion anchors allow.
    static constexpr long kDisorder = 32;

    void Rebuild() const;
    void ClearAdded() const {
        m_added.clear();
        m_addedMemory.release();
    }
    void Index(long x, POSITION pos);

    // x -> positions of the vertices at that x, in list order (later
    // insertions after earlier ones at the same x): a sorted array as last
    // rebuilt, and a tree of those inserted since, merged into the array
    // once they are a quarter of it. A search then mostly runs through an
    // array that stays in the cache rather than a tree of scattered nodes.
    using IndexEntry = std::pair<long, POSITION>;
    mutable std::vector<IndexEntry> m_index;
    // The tree's nodes come from one growing buffer, given back whole when
    // the tree is emptied: a node per vertex cost a heap call each.
    mutable std::pmr::monotonic_buffer_resource m_addedMemory;
    mutable std::pmr::multimap<long, POSITION> m_added{&m_addedMemory};
    mutable bool m_indexValid = true;
    mutable bool m_sorted = true;
    mutable int m_indexedCount = 0;
    // Membership only, never iterated: no order hangs on the pointers.
    std::unordered_set<const CShape*> m_shapesGivenEdges;
    const CShape* m_noted[2] = {nullptr, nullptr};
};
