/*
 * Writes the connections of one net as paths from pad to pad, each with its corners. Build turns
 * the net's nodes, tracks and unrouted connections into a graph held in member arrays, which the
 * other methods address by node and edge number. WriteRoutedNet then walks it from the pads:
 * FindPathEnd leaves a path in m_path, and WritePath writes it and marks its edges. Tracks that no
 * path took, pads not yet written and vias follow. Build must come first, as it also resets the
 * marks and the pending net heading.
 */
#include "padstranslator/export/CPadsRouteWriter.h"

#include "padstranslator/export/CExportPads.h"
#include "platform/corlow/CNet.h"
#include "platform/corlow/CPad.h"
#include "platform/corlow/CPcbItems.h"
#include "platform/corlow/CSymbolInstance.h"
#include "platform/corlow/ScmItems.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

// The layer given to a corner from which the next step runs without a track; the last corner of a
// connection gets kPinLayer instead of its track's layer.
constexpr int kOffCopperLayer = 0;
constexpr int kPinLayer = 31;

const CConnectPoint* AsPoint(const CNode* node) {
    return dynamic_cast<const CConnectPoint*>(node);
}

} // namespace

void CPadsRouteWriter::Build(const CNet& net) {
    m_net = &net;
    m_nodes.assign(net.Nodes().begin(), net.Nodes().end());
    std::unordered_map<const CNode*, int> index;
    index.reserve(m_nodes.size() * 2);
    for (std::size_t i = 0; i < m_nodes.size(); ++i) index.emplace(m_nodes[i], static_cast<int>(i));
    // Track ends that the net does not list join the graph as nodes of
    // their own, after the net's.
    auto indexOf = [&](const CNode* node) {
        auto [it, added] = index.emplace(node, static_cast<int>(m_nodes.size()));
        if (added) m_nodes.push_back(node);
        return it->second;
    };
    // Edge numbers follow the order of adding, tracks first, and the adjacency lists keep it, so a
    // search tries the tracks at a node before its unrouted connections.
    m_edges.clear();
    for (CDesignItem* item : net.Items(CNet::kTrack)) {
        const auto* track = static_cast<const CTrack*>(item);
        if (!track->start || !track->end) continue;
        m_edges.push_back(Edge{indexOf(track->start), indexOf(track->end), track});
    }
    POSITION pos = nullptr;
    for (CConnection* c = net.FirstConnection(pos, ConnectionKind::kUnrouted); c;
         c = net.NextConnection(pos, ConnectionKind::kUnrouted)) {
        if (!c->GetStartNode() || !c->GetEndNode()) continue;
        m_edges.push_back(Edge{indexOf(c->GetStartNode()), indexOf(c->GetEndNode()), nullptr});
    }
    const std::size_t n = m_nodes.size();
    m_routeEnd.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) m_routeEnd[i] = dynamic_cast<const CPad*>(m_nodes[i]) ? 1 : 0;
    // Adjacency in edge order, counted first.
    m_firstEdge.assign(n + 1, 0);
    for (const Edge& e : m_edges) {
        ++m_firstEdge[static_cast<std::size_t>(e.a) + 1];
        if (e.b != e.a) ++m_firstEdge[static_cast<std::size_t>(e.b) + 1];
    }
    // The running sum turns counts into offsets. Three nodes with the edges 0-1 and 1-2 have the
    // counts 0, 1, 2, 1, which become 0, 1, 3, 4: node 1 owns slots 1 and 2.
    for (std::size_t i = 0; i < n; ++i) m_firstEdge[i + 1] += m_firstEdge[i];
    m_adjacency.assign(static_cast<std::size_t>(m_firstEdge[n]), 0);
    std::vector<int> fill(m_firstEdge.begin(), m_firstEdge.end() - 1);
    for (std::size_t e = 0; e < m_edges.size(); ++e) {
        m_adjacency[static_cast<std::size_t>(fill[static_cast<std::size_t>(m_edges[e].a)]++)] = static_cast<int>(e);
        if (m_edges[e].b != m_edges[e].a)
            m_adjacency[static_cast<std::size_t>(fill[static_cast<std::size_t>(m_edges[e].b)]++)] = static_cast<int>(e);
    }
    m_edgeWritten.assign(m_edges.size(), 0);
    m_search.assign(m_edges.size(), 0);
    m_nodeVisited.assign(n, 0);
    m_touched.clear();
    m_headPending = true;
    m_previousStart = -1;
}

CPoint CPadsRouteWriter::Position(int node) const {
    const CNode* item = m_nodes[static_cast<std::size_t>(node)];
    // The pad of an unplaced symbol counts as lying at the design centre, like a node that has no
    // position of its own.
    if (const auto* pad = dynamic_cast<const CPad*>(item))
        if (const CSymbolInstance* instance = pad->GetSymbolInstance(); instance && !instance->IsPlaced())
            return m_export.GetDesignCentre();
    const CConnectPoint* point = AsPoint(item);
    return point ? point->GetPosition() : m_export.GetDesignCentre();
}

int CPadsRouteWriter::TrackWidth(const CTrack* track) const {
    if (track->width > 0) return track->width;
    if (track->style) return track->style->GetWidth();
    return m_export.GetDefaultTrackWidth();
}

int CPadsRouteWriter::TrackLayer(const CTrack* track) const {
    return m_export.GetLayerNumber(track->layer);
}

// The heading waits for the first line of the net, so a net with nothing to write leaves no trace
// in the file; WriteRoutedNet reads the same flag to decide on the closing blank line.
void CPadsRouteWriter::WriteHeadIfPending() {
    if (!m_headPending) return;
    m_headPending = false;
    CExportWriter& w = m_export.Writer();
    w.WriteToken("*SIG*");
    m_export.WriteNameToken(m_net->GetName());
    w.EndLine();
}

void CPadsRouteWriter::WriteConnectionLine(int a, int b, char kind) {
    m_export.WriteNodeReference(m_nodes[static_cast<std::size_t>(a)]);
    m_export.WriteNodeReference(m_nodes[static_cast<std::size_t>(b)]);
    CExportWriter& w = m_export.Writer();
    w.WriteToken(std::string_view(&kind, 1));
    w.WriteToken("0");
    w.WriteToken("0");
    w.EndLine();
}

// Leaves the line open, so that callers can add a via name or an arc direction before EndLine.
void CPadsRouteWriter::WriteCorner(const CPoint& p, int layer, int width, bool closing) {
    m_export.WritePoint(p);
    m_export.WriteInt(layer);
    m_export.WriteLength(width);
    if (closing) m_export.Writer().WriteToken("0");
}

void CPadsRouteWriter::WriteViaAnnotation(int node, bool removeBlanks) {
    const auto* via = dynamic_cast<const CVia*>(m_nodes[static_cast<std::size_t>(node)]);
    if (!via) return;
    const CString name = via->GetStyle() ? via->GetStyle()->GetName() : CString();
    if (removeBlanks) {
        m_export.Writer().WriteToken(CExportPads::RemoveBlanks(name));
        return;
    }
    m_export.WriteNameToken(name);
    if (via->span) {
        m_export.Writer().WriteToken("SPAN");
        m_export.WriteNameToken(via->span->name);
    }
    if (via->lock != 0) m_export.Writer().WriteToken("PROTECTED");
}

// Fills out with the track's segments in walking order and always with at least one, which lets
// callers use front and back.
void CPadsRouteWriter::TrackCorners(const Edge& edge, bool reversed, std::vector<Corner>& out) const {
    out.clear();
    const CShape& shape = edge.track->shape;
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos)) {
        Corner c;
        c.start = s->Start();
        c.end = s->End();
        c.arc = s->IsArc();
        c.anticlockwise = s->IsAntiClockwise();
        c.centre = CPoint(static_cast<int>(std::llround(s->Centre().x)), static_cast<int>(std::llround(s->Centre().y)));
        out.push_back(c);
    }
    if (out.empty()) {
        // A track of no segments still joins its two ends.
        const auto* a = AsPoint(edge.track->start);
        const auto* b = AsPoint(edge.track->end);
        Corner c;
        c.start = a ? a->GetPosition() : CPoint();
        c.end = b ? b->GetPosition() : c.start;
        out.push_back(c);
    }
    if (!reversed) return;
    // Turning the order alone would break the chain. Segments A-B and B-C become C-B and B-A, and
    // an arc walked the other way changes its direction.
    std::reverse(out.begin(), out.end());
    for (Corner& c : out) {
        std::swap(c.start, c.end);
        c.anticlockwise = !c.anticlockwise;
    }
}

// Each segment completes the line begun before it, and all but the last start the next line with
// their end point. Segments A-B and B-C thus give corner lines for A and B; C is left to the
// caller, which reads it from m_corners afterwards because its layer depends on what follows.
void CPadsRouteWriter::WriteTrackCorners(const Edge& edge, bool reversed, int via, bool removeBlanks) {
    CExportWriter& w = m_export.Writer();
    TrackCorners(edge, reversed, m_corners);
    const int layer = TrackLayer(edge.track);
    const int width = TrackWidth(edge.track);
    m_export.WritePoint(m_corners.front().start);
    m_export.WriteInt(layer);
    for (std::size_t s = 0; s < m_corners.size(); ++s) {
        const Corner& c = m_corners[s];
        m_export.WriteLength(width);
        w.WriteToken("0");
        // The via the track leaves is named once, on its first corner.
        if (s == 0 && via >= 0) WriteViaAnnotation(via, removeBlanks);
        w.EndLine();
        if (c.arc) {
            WriteCorner(c.centre, layer, width, true);
            w.WriteToken(c.anticlockwise ? "CCW" : "CW");
            w.EndLine();
        }
        if (s + 1 < m_corners.size()) {
            m_export.WritePoint(c.end);
            m_export.WriteInt(layer);
        }
    }
}

// Depth-first search that enters by edge and stops at the first pad it can use, leaving the edges
// in m_path, or returns -1 with m_path empty. m_search holds 0 for an untried edge, 1 for one on
// the current path and 2 for a dead one; m_touched lists the edges to reset, so a search does not
// clear the whole array.
int CPadsRouteWriter::FindPathEnd(int node, int edge) {
    for (int e : m_touched) m_search[static_cast<std::size_t>(e)] = 0;
    m_touched.clear();
    m_path.clear();
    std::vector<SearchFrame>& stack = m_searchStack;
    stack.clear();
    auto enter = [&](int e) {
        m_search[static_cast<std::size_t>(e)] = 1;
        m_touched.push_back(e);
    };
    enter(edge);
    const int first = m_edges[static_cast<std::size_t>(edge)].Other(node);
    if (IsRouteEnd(first)) {
        m_path.push_back(edge);
        return first;
    }
    stack.push_back(SearchFrame{first, edge, m_firstEdge[static_cast<std::size_t>(first)]});
    while (!stack.empty()) {
        SearchFrame& f = stack.back();
        bool exhausted = f.next >= m_firstEdge[static_cast<std::size_t>(f.node) + 1];
        int d = exhausted ? -1 : m_adjacency[static_cast<std::size_t>(f.next++)];
        // An edge already on the path means the branch has come back to a node it passed before.
        // That node's own frame tries its remaining edges, so this branch can be dropped.
        if (!exhausted && d != f.edge && m_search[static_cast<std::size_t>(d)] == 1) exhausted = true;
        if (exhausted) {
            // The branch found nothing: it stays dead for the rest of this
            // search instead of being tried again from another path.
            m_search[static_cast<std::size_t>(f.edge)] = 2;
            stack.pop_back();
            continue;
        }
        if (d == f.edge || m_search[static_cast<std::size_t>(d)] == 2) continue;
        enter(d);
        const int far = m_edges[static_cast<std::size_t>(d)].Other(f.node);
        if (IsRouteEnd(far)) {
            // A written edge may be passed again inside a path but not as the last step into a
            // pad. If A-J-K-B is written, C-J-K-D can still repeat J-K, while C-J-A is refused.
            if (m_edgeWritten[static_cast<std::size_t>(d)]) {
                m_search[static_cast<std::size_t>(d)] = 2;
                continue;
            }
            for (const SearchFrame& on : stack) m_path.push_back(on.edge);
            m_path.push_back(d);
            return far;
        }
        stack.push_back(SearchFrame{far, d, m_firstEdge[static_cast<std::size_t>(far)]});
    }
    return -1;
}

void CPadsRouteWriter::WritePath(int start) {
    const int defaultWidth = m_export.GetDefaultTrackWidth();
    CExportWriter& w = m_export.Writer();
    int current = start;
    for (std::size_t i = 0; i < m_path.size(); ++i) {
        const int e = m_path[i];
        const Edge& edge = m_edges[static_cast<std::size_t>(e)];
        const int far = edge.Other(current);
        m_edgeWritten[static_cast<std::size_t>(e)] = 1;
        const bool last = i + 1 == m_path.size();
        if (edge.track) {
            // Tracks are stored from a to b, so one entered at b is written backwards; one that
            // returns to its own node stays forward.
            const bool reversed = edge.a != edge.b && current == edge.b;
            const bool viaLeft = i > 0 && dynamic_cast<const CVia*>(m_nodes[static_cast<std::size_t>(current)]);
            WriteTrackCorners(edge, reversed, viaLeft ? current : -1, false);
            const int width = TrackWidth(edge.track);
            // Between edges the end corner is skipped, because the next edge begins at the same
            // node.
            if (last) {
                WriteCorner(m_corners.back().end, kPinLayer, width, true);
                w.EndLine();
            }
        } else {
            WriteCorner(Position(current), kOffCopperLayer, defaultWidth, true);
            w.EndLine();
            if (last) {
                WriteCorner(Position(far), kPinLayer, defaultWidth, true);
                w.EndLine();
            }
        }
        current = far;
    }
}

// Writes the paths from start, then goes on from the far end of each, with an explicit stack in
// place of recursion. The walk ends because each path marks its first edge, which was unwritten
// before.
void CPadsRouteWriter::WritePathsFromNode(int start) {
    std::vector<WalkFrame>& stack = m_walkStack;
    stack.assign(1, WalkFrame{start, m_firstEdge[static_cast<std::size_t>(start)]});
    const int defaultWidth = m_export.GetDefaultTrackWidth();
    CExportWriter& w = m_export.Writer();
    while (!stack.empty()) {
        WalkFrame& f = stack.back();
        if (f.next >= m_firstEdge[static_cast<std::size_t>(f.node) + 1]) {
            stack.pop_back();
            continue;
        }
        const int c = m_adjacency[static_cast<std::size_t>(f.next)];
        const int n = f.node;
        if (m_edgeWritten[static_cast<std::size_t>(c)]) {
            ++f.next;
            continue;
        }
        const int end = FindPathEnd(n, c);
        if (end < 0) {
            ++f.next;
            continue;
        }
        if (m_headPending) {
            // Neither end has been met, so this is a separate part of the net. With tracks 1-2 and
            // 3-4 between pads, an unrouted line from 1 to 3 comes before the path 3-4.
            WriteHeadIfPending();
        } else if (!m_nodeVisited[static_cast<std::size_t>(n)] && !m_nodeVisited[static_cast<std::size_t>(end)] &&
                   m_previousStart >= 0) {
            WriteConnectionLine(m_previousStart, n, 'U');
            WriteCorner(Position(m_previousStart), kOffCopperLayer, defaultWidth, false);
            w.EndLine();
            WriteCorner(Position(n), kPinLayer, defaultWidth, false);
            w.EndLine();
        }
        int routed = 0, unrouted = 0;
        for (int e : m_path) (m_edges[static_cast<std::size_t>(e)].track ? routed : unrouted) += 1;
        // All edges tracked gives R, none tracked gives U, and a mixture gives P; two tracks and
        // one unrouted connection are P.
        WriteConnectionLine(n, end, unrouted == 0 ? 'R' : routed == 0 ? 'U' : 'P');
        WritePath(n);
        m_nodeVisited[static_cast<std::size_t>(n)] = 1;
        m_nodeVisited[static_cast<std::size_t>(end)] = 1;
        m_previousStart = n;
        // The frame of n goes on with the same edge, now written, when the
        // paths from the far end are done.
        stack.push_back(WalkFrame{end, m_firstEdge[static_cast<std::size_t>(end)]});
    }
}

int CPadsRouteWriter::NearestRouteEnd(int node, int excluded) const {
    // Comes before the excluded test: a pad is its own nearest even when it equals excluded.
    if (IsRouteEnd(node)) return node;
    const CPoint p = Position(node);
    int best = -1;
    long long bestDistance = 0;
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        if (!m_routeEnd[i] || static_cast<int>(i) == excluded) continue;
        const CPoint q = Position(static_cast<int>(i));
        const double dx = static_cast<double>(q.x) - p.x, dy = static_cast<double>(q.y) - p.y;
        const long long distance = std::llround(std::sqrt(dx * dx + dy * dy));
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

// The nodes a and b are those named on the connection line. Where they differ from the track's own
// ends, an unrouted step joins them: a one-segment track J-K between pads A and B gives corners at
// A, J, K and B, with A and K on kOffCopperLayer and B on kPinLayer.
void CPadsRouteWriter::WriteLooseTrack(int e, int a, int b) {
    const Edge& edge = m_edges[static_cast<std::size_t>(e)];
    const int defaultWidth = m_export.GetDefaultTrackWidth();
    CExportWriter& w = m_export.Writer();
    const int width = TrackWidth(edge.track);
    bool viaAtStart = false;
    if (a != edge.a) {
        WriteCorner(Position(a), kOffCopperLayer, defaultWidth, true);
        w.EndLine();
        viaAtStart = dynamic_cast<const CVia*>(m_nodes[static_cast<std::size_t>(edge.a)]) != nullptr;
    }
    WriteTrackCorners(edge, false, viaAtStart ? edge.a : -1, true);
    if (b == edge.b) {
        WriteCorner(m_corners.back().end, kPinLayer, width, true);
        w.EndLine();
        return;
    }
    WriteCorner(m_corners.back().end, kOffCopperLayer, width, true);
    WriteViaAnnotation(edge.b, true);
    w.EndLine();
    WriteCorner(Position(b), kPinLayer, defaultWidth, true);
    w.EndLine();
}

void CPadsRouteWriter::WriteRoutedNet(const CNet& net) {
    Build(net);
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_routeEnd[i]) WritePathsFromNode(static_cast<int>(i));
    // FindPathEnd finds no way for these tracks, for example a branch from pad C that joins the
    // written path A-J-B at J.
    for (std::size_t e = 0; e < m_edges.size(); ++e) {
        const Edge& edge = m_edges[e];
        if (!edge.track || m_edgeWritten[e]) continue;
        m_edgeWritten[e] = 1;
        WriteHeadIfPending();
        const int a = NearestRouteEnd(edge.a, edge.b);
        const int b = NearestRouteEnd(edge.b, a);
        // Fails when the net has too few pads, and the track is then listed between its own two
        // nodes.
        if (a >= 0 && b >= 0) {
            WriteConnectionLine(a, b, 'P');
            WriteLooseTrack(static_cast<int>(e), a, b);
        } else {
            WriteConnectionLine(edge.a, edge.b, 'R');
            WriteLooseTrack(static_cast<int>(e), edge.a, edge.b);
        }
    }
    const int defaultWidth = m_export.GetDefaultTrackWidth();
    CExportWriter& w = m_export.Writer();
    for (std::size_t i = 0; i < m_nodes.size(); ++i) {
        const CNode* node = m_nodes[i];
        // A pad not written so far is listed as an unrouted connection to itself, which keeps it
        // in the net.
        if (m_routeEnd[i] && !m_export.IsNodeWritten(*node)) {
            WriteHeadIfPending();
            const int n = static_cast<int>(i);
            WriteConnectionLine(n, n, 'U');
            WriteCorner(Position(n), kOffCopperLayer, defaultWidth, true);
            w.EndLine();
            WriteCorner(Position(n), kPinLayer, defaultWidth, true);
            w.EndLine();
        } else if (dynamic_cast<const CVia*>(node)) {
            WriteHeadIfPending();
            m_export.WriteNodeReference(node);
            w.EndLine();
        }
    }
    if (!m_headPending) w.EndLine();
}
