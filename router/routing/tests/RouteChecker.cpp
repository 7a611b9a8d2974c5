/*
 * Breaks a board into pieces, trace segments and boxes, and judges the routing by comparing them.
 * The clearance check measures gaps between pieces that share a layer but no net, the angle check
 * looks at single segments, and the connection check merges touching items of one net into groups.
 * The pieces are built anew on each call, so results follow later changes to the board. The dump
 * works apart from this: it reads the items directly and turns them into text for comparison.
 */
#include "router/routing/tests/RouteChecker.h"

#include "router/routing/tests/PathFixture.h"

#include "router/board/BoardContainer.h"
#include "router/board/BoardItem.h"
#include "router/board/DrilledItem.h"
#include "router/board/PathTrace.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>

namespace marrowick::routing::testing {

namespace {

struct Pt {
    double x = 0.0, y = 0.0;
};

// One piece of copper or keepout as the checker sees it: a segment with a
// half width, or a box.
struct Piece {
    int itemId = 0;
    std::vector<int> nets; // empty: an area that blocks every net
    int firstLayer = 0, lastLayer = 0;
    // Chooses which of the fields below are valid. A trace piece leaves the box at zero, so it
    // must not be passed where a box is expected.
    bool isSegment = false;
    Pt a, b;          // segment ends
    double half = 0.0; // segment half width
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0; // box
};

double pointSegment(Pt p, Pt a, Pt b) { return pointSegmentDistance(p.x, p.y, a.x, a.y, b.x, b.y); }

// Two segments that do not cross are nearest at an end of one of them, so four end-to-segment
// distances suffice. The crossing test has to come first: for two segments forming a plus sign all
// four distances are positive.
double segmentSegment(Pt a, Pt b, Pt c, Pt d) {
    if (segmentsCross(a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y)) return 0.0;
    return std::min({pointSegment(a, c, d), pointSegment(b, c, d), pointSegment(c, a, b), pointSegment(d, a, b)});
}

bool inBox(Pt p, const Piece& box) { return p.x >= box.x1 && p.x <= box.x2 && p.y >= box.y1 && p.y <= box.y2; }

// Gives 0 also for a segment that runs right through with both ends outside, because it crosses an
// edge. The end test covers one lying wholly inside, which may cross none.
double segmentBox(Pt a, Pt b, const Piece& box) {
    if (inBox(a, box) || inBox(b, box)) return 0.0;
    const Pt c[4] = {{box.x1, box.y1}, {box.x2, box.y1}, {box.x2, box.y2}, {box.x1, box.y2}};
    double best = INFINITY;
    for (int i = 0; i < 4; ++i) best = std::min(best, segmentSegment(a, b, c[i], c[(i + 1) % 4]));
    return best;
}

// Along an axis where the boxes overlap the distance is 0. Boxes 3 apart in x and 4 in y give 5;
// overlapping boxes give 0, never less.
double boxBox(const Piece& p, const Piece& q) {
    const double dx = std::max({0.0, q.x1 - p.x2, p.x1 - q.x2});
    const double dy = std::max({0.0, q.y1 - p.y2, p.y1 - q.y2});
    return std::hypot(dx, dy);
}

// The gap between the two pieces' copper.
double gap(const Piece& p, const Piece& q) {
    if (p.isSegment && q.isSegment) return segmentSegment(p.a, p.b, q.a, q.b) - p.half - q.half;
    if (p.isSegment) return segmentBox(p.a, p.b, q) - p.half;
    if (q.isSegment) return segmentBox(q.a, q.b, p) - q.half;
    return boxBox(p, q);
}

bool shareLayer(const Piece& p, const Piece& q) {
    return std::max(p.firstLayer, q.firstLayer) <= std::min(p.lastLayer, q.lastLayer);
}

bool shareNet(const Piece& p, const Piece& q) {
    return std::any_of(p.nets.begin(), p.nets.end(),
                       [&](int n) { return std::find(q.nets.begin(), q.nets.end(), n) != q.nets.end(); });
}

std::vector<Piece> piecesOf(const board::BoardContainer& board) {
    std::vector<Piece> pieces;
    for (const board::BoardItemPtr& item : board.allItems()) {
        if (item->type() == board::ItemType::BOARD_OUTLINE || item->type() == board::ItemType::COMPONENT_OUTLINE ||
            item->type() == board::ItemType::PLACEMENT_KEEPOUT)
            continue;
        Piece base;
        base.itemId = item->getId();
        base.nets.assign(item->nets().begin(), item->nets().end());
        base.firstLayer = item->firstLayer();
        base.lastLayer = item->lastLayer();
        if (const auto* trace = dynamic_cast<const board::PathTrace*>(item.get())) {
            const std::vector<geometry::RealPoint>& corners = trace->getPolyline()->floatCorners();
            for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
                Piece s = base;
                s.isSegment = true;
                s.a = Pt{corners[i].x, corners[i].y};
                s.b = Pt{corners[i + 1].x, corners[i + 1].y};
                s.half = trace->getHalfWidth();
                pieces.push_back(s);
            }
            continue;
        }
        const geometry::AxisBox box = item->boundingBox();
        base.x1 = box.lowerLeft().x;
        base.y1 = box.lowerLeft().y;
        base.x2 = box.upperRight().x;
        base.y2 = box.upperRight().y;
        pieces.push_back(base);
    }
    return pieces;
}

// Within rounding of the grid.
constexpr double TOLERANCE = 1.5;

} // namespace

std::vector<std::string> RouteChecker::clearanceBreaches(int clearance) const {
    std::vector<std::string> breaches;
    const std::vector<Piece> pieces = piecesOf(board_);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& p = pieces[i];
            const Piece& q = pieces[j];
            // Two keepouts may overlap.
            if (p.nets.empty() && q.nets.empty()) continue;
            // An empty net list shares no net with anything, so a keepout against a trace or pad
            // on a common layer gets past this line and is measured.
            if (p.itemId == q.itemId || !shareLayer(p, q) || shareNet(p, q)) continue;
            const double g = gap(p, q);
            // With clearance 200 a gap of 198.5 passes and 198.4 is reported.
            if (g < clearance - TOLERANCE) {
                std::ostringstream text;
                text << "items " << p.itemId << " and " << q.itemId << " are " << g << " apart";
                breaches.push_back(text.str());
            }
        }
    }
    return breaches;
}

std::vector<std::string> RouteChecker::angleBreaches(board::AngleRule rule) const {
    std::vector<std::string> breaches;
    for (const Piece& p : piecesOf(board_)) {
        if (!p.isSegment) continue;
        const double dx = p.b.x - p.a.x, dy = p.b.y - p.a.y;
        // Whole numbers of board size are held exactly in a double, so comparing with floor needs
        // no tolerance, and neither do the equality tests for axis and diagonal once both ends are
        // on the grid.
        const bool onGrid = p.a.x == std::floor(p.a.x) && p.a.y == std::floor(p.a.y) && p.b.x == std::floor(p.b.x) &&
                            p.b.y == std::floor(p.b.y);
        const bool axis = dx == 0.0 || dy == 0.0;
        const bool diagonal = std::fabs(dx) == std::fabs(dy);
        bool ok = onGrid;
        if (rule == board::AngleRule::ORTHOGONAL_90) ok = ok && axis;
        if (rule == board::AngleRule::DIAGONAL_45) ok = ok && (axis || diagonal);
        if (!ok) {
            std::ostringstream text;
            text << "trace " << p.itemId << " segment (" << p.a.x << ',' << p.a.y << ")-(" << p.b.x << ',' << p.b.y
                 << ')';
            breaches.push_back(text.str());
        }
    }
    return breaches;
}

bool RouteChecker::connected(int net, const board::ItemSet& terminals) const {
    std::vector<Piece> pieces;
    for (const Piece& p : piecesOf(board_))
        if (std::find(p.nets.begin(), p.nets.end(), net) != p.nets.end()) pieces.push_back(p);
    std::map<int, int> parent;
    for (const Piece& p : pieces) parent[p.itemId] = p.itemId;
    // Finds the representative of a group, halving the path on the way: with 1 under 2 under 3,
    // asking for 1 hangs it directly under 3. Call it only with ids already in the map, since
    // parent[id] would insert a missing one with parent 0.
    const auto find = [&](int id) {
        while (parent[id] != id) id = parent[id] = parent[parent[id]];
        return id;
    };
    const auto join = [&](int a, int b) { parent[find(a)] = find(b); };
    const auto touches = [](const Piece& p, const Piece& q) {
        if (!shareLayer(p, q)) return false;
        if (!p.isSegment && !q.isSegment) return boxBox(p, q) == 0.0;
        // A segment joins a pad only when one of its ends, trace corners included, lies in the
        // box; crossing the pad is not enough.
        if (p.isSegment && !q.isSegment) return inBox(p.a, q) || inBox(p.b, q);
        if (!p.isSegment && q.isSegment) return inBox(q.a, p) || inBox(q.b, p);
        // A trace end on the other trace's centre line.
        return pointSegment(p.a, q.a, q.b) < 0.5 || pointSegment(p.b, q.a, q.b) < 0.5 ||
               pointSegment(q.a, p.a, p.b) < 0.5 || pointSegment(q.b, p.a, p.b) < 0.5;
    };
    for (std::size_t i = 0; i < pieces.size(); ++i)
        for (std::size_t j = i + 1; j < pieces.size(); ++j)
            if (pieces[i].itemId == pieces[j].itemId || touches(pieces[i], pieces[j]))
                join(pieces[i].itemId, pieces[j].itemId);
    // Stands for no terminal seen yet; an empty set of terminals therefore counts as connected.
    int root = -1;
    for (const board::BoardItemPtr& terminal : terminals) {
        // Covers a terminal that is not on this net, and keeps find from inserting its id.
        if (!parent.contains(terminal->getId())) return false;
        const int r = find(terminal->getId());
        if (root >= 0 && r != root) return false;
        root = r;
    }
    return true;
}

std::string RouteChecker::canonicalDump(const board::BoardContainer& board) {
    std::vector<std::string> lines;
    for (const board::BoardItemPtr& item : board.allItems()) {
        std::ostringstream line;
        line << static_cast<int>(item->type()) << " L" << item->firstLayer() << '-' << item->lastLayer() << " n";
        for (int net : item->nets()) line << net << ',';
        line << " c" << item->getClearanceClass() << " k" << static_cast<int>(item->getLockLevel());
        if (const auto* trace = dynamic_cast<const board::PathTrace*>(item.get())) {
            line << " w" << trace->getHalfWidth();
            // Corners are written in stored order, so the same trace laid from its other end gives
            // a different line.
            for (const geometry::RealPoint& p : trace->getPolyline()->floatCorners())
                line << ' ' << std::llround(p.x) << ',' << std::llround(p.y);
        } else {
            const geometry::AxisBox box = item->boundingBox();
            line << " box " << box.lowerLeft().x << ',' << box.lowerLeft().y << ',' << box.upperRight().x << ','
                 << box.upperRight().y;
        }
        lines.push_back(line.str());
    }
    // Sorting removes the insertion order. Equal lines are kept, so two identical vias remain two
    // lines and a duplicate still shows.
    std::sort(lines.begin(), lines.end());
    return std::accumulate(lines.begin(), lines.end(), std::string(),
                           [](std::string all, const std::string& l) { return std::move(all) + l + '\n'; });
}

} // namespace marrowick::routing::testing
