#include "designbasics/outlines/CVertexList.h"

#include "designbasics/outlines/CVertex.h"

#include <algorithm>

CVertexList::~CVertexList() {
    DeleteAllVertices();
}

POSITION CVertexList::InsertVertex(POSITION after, CVertex* vertex) {
    const POSITION pos = after ? TransferInsertAfter(after, vertex) : TransferAddHead(vertex);
    vertex->m_list = this;
    if (m_indexValid && m_indexedCount + 1 == GetCount()) {
        // Still in order when the neighbours agree.
        POSITION p = pos;
        const CVertex* prev = (GetPrev(p), p) ? GetAt(p) : nullptr;
        p = pos;
        const CVertex* next = (GetNext(p), p) ? GetAt(p) : nullptr;
        const long x = vertex->GetPoint().x;
        if ((prev && prev->GetPoint().x - x > kDisorder) || (next && x - next->GetPoint().x > kDisorder))
            m_sorted = false;
        m_index.emplace(x, pos);
        ++m_indexedCount;
    } else {
        m_indexValid = false;
    }
    return pos;
}

POSITION CVertexList::AppendVertex(CVertex* vertex) {
    const CVertex* tail = IsEmpty() ? nullptr : GetTail();
    if (tail && tail->GetPoint().x - vertex->GetPoint().x > kDisorder) m_sorted = false;
    const POSITION pos = TransferAddTail(vertex);
    vertex->m_list = this;
    m_indexValid = false;
    return pos;
}

void CVertexList::DeleteVertex(POSITION pos) {
    DeleteThis(pos);
    m_indexValid = false;
}

void CVertexList::DeleteAllVertices() {
    DeleteAll();
    m_shapesGivenEdges.clear();
    m_index.clear();
    m_indexedCount = 0;
    m_indexValid = true;
    m_sorted = true;
}

void CVertexList::Rebuild() const {
    m_index.clear();
    m_sorted = true;
    long highest = 0;
    bool first = true;
    for (POSITION p = GetHeadPosition(); p;) {
        const POSITION here = p;
        const CVertex* v = GetNext(p);
        if (!v) continue;
        const long x = v->GetPoint().x;
        if (!first && highest - x > kDisorder) m_sorted = false;
        highest = first ? x : std::max(highest, x);
        first = false;
        m_index.emplace(x, here);
    }
    m_indexedCount = GetCount();
    m_indexValid = true;
}

POSITION CVertexList::StartFor(long x, long window) const {
    if (!m_indexValid || m_indexedCount != GetCount()) Rebuild();
    if (!m_sorted) return nullptr;
    // Vertices before the start lie at most kDisorder right of it: all of
    // them are wholly left of the window and only the last could be the
    // answer, which the scan from the start replaces anyway.
    auto it = m_index.lower_bound(x - window - kDisorder);
    if (it == m_index.begin()) return nullptr;
    --it;
    POSITION pos = it->second;
    // Back to a live vertex; the forward scan covers those after it.
    while (pos) {
        const CVertex* v = GetAt(pos);
        if (v && !v->IsDeleted()) return pos;
        GetPrev(pos);
    }
    return nullptr;
}
