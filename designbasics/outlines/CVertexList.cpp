#include "designbasics/outlines/CVertexList.h"

#include "designbasics/outlines/CVertex.h"

#include <algorithm>
#include <iterator>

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
        Index(x, pos);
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

void CVertexList::Index(long x, POSITION pos) {
    m_added.emplace(x, pos);
    if (m_added.size() < 1024 || m_added.size() * 4 < m_index.size()) return;
    // Stable: at equal x the array's entries came first.
    std::vector<IndexEntry> merged;
    merged.reserve(m_index.size() + m_added.size());
    std::merge(m_index.begin(), m_index.end(), m_added.begin(), m_added.end(), std::back_inserter(merged),
               [](const IndexEntry& a, const IndexEntry& b) { return a.first < b.first; });
    m_index.swap(merged);
    ClearAdded();
}

void CVertexList::DeleteAllVertices() {
    DeleteAll();
    ForgetShapes();
    m_index.clear();
    ClearAdded();
    m_indexedCount = 0;
    m_indexValid = true;
    m_sorted = true;
}

void CVertexList::Rebuild() const {
    m_index.clear();
    ClearAdded();
    m_index.reserve(static_cast<std::size_t>(GetCount()));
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
        m_index.emplace_back(x, here);
    }
    // In list order at equal x.
    std::stable_sort(m_index.begin(), m_index.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.first < b.first; });
    m_indexedCount = GetCount();
    m_indexValid = true;
}

POSITION CVertexList::StartFor(long x, long window) const {
    if (!m_indexValid || m_indexedCount != GetCount()) Rebuild();
    if (!m_sorted) return nullptr;
    // Vertices before the start lie at most kDisorder right of it: all of
    // them are wholly left of the window and only the last could be the
    // answer, which the scan from the start replaces anyway.
    // The last entry before the bound, of the array and the tree together:
    // at equal x the tree's come later.
    const long bound = x - window - kDisorder;
    const auto at = std::lower_bound(m_index.begin(), m_index.end(), bound,
                                     [](const IndexEntry& e, long b) { return e.first < b; });
    bool any = at != m_index.begin();
    IndexEntry found = any ? *(at - 1) : IndexEntry{};
    if (auto it = m_added.lower_bound(bound); it != m_added.begin()) {
        --it;
        if (!any || it->first >= found.first) found = *it;
        any = true;
    }
    if (!any) return nullptr;
    POSITION pos = found.second;
    // Back to a live vertex; the forward scan covers those after it.
    while (pos) {
        const CVertex* v = GetAt(pos);
        if (v && !v->IsDeleted()) return pos;
        GetPrev(pos);
    }
    return nullptr;
}
