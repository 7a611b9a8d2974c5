#include "router/board/PlaneFill.h"

#include "router/board/BoardBoundary.h"
#include "router/board/BoardContainer.h"
#include "router/board/ClearanceTable.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/geometry/Area.h"
#include "router/geometry/Circle.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/RealPoint.h"

// Boolean operations on polygons with holes: Boost.Geometry comes with the
// Boost headers the project already uses, works on doubles (board
// coordinates stay far below 2^53) and gives the connected pieces of a
// difference directly as the polygons of a multi-polygon.
#include <boost/geometry.hpp>
#include <boost/geometry/algorithms/point_on_surface.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

namespace marrowick::board {

namespace bg = boost::geometry;

namespace {

using BgPoint = bg::model::d2::point_xy<double>;
using BgPolygon = bg::model::polygon<BgPoint>;
using BgMulti = bg::model::multi_polygon<BgPolygon>;
using BgBox = bg::model::box<BgPoint>;

// Points on a circle: enough that the pour keeps close to the host's round
// clearance, few enough to stay quick.
constexpr int ROUND_STEPS = 16;

// The convex hull of discs of the radius round the points: a grown convex
// shape, a trace segment or a pad. The polygon circumscribes the discs.
BgPolygon grownHull(const std::vector<geometry::RealPoint>& corners, double radius) {
    // The directions once: the same values the library gives for each angle.
    struct Directions {
        std::array<double, ROUND_STEPS> cos{}, sin{};
        Directions() {
            // Read at run time so that the values come from the same library
            // calls as before, not from the compiler's folding.
            volatile int steps = ROUND_STEPS;
            for (int k = 0; k < ROUND_STEPS; ++k) {
                const double angle = 2.0 * std::numbers::pi * k / steps;
                cos[static_cast<std::size_t>(k)] = std::cos(angle);
                sin[static_cast<std::size_t>(k)] = std::sin(angle);
            }
        }
    };
    static const Directions directions;
    bg::model::multi_point<BgPoint> points;
    if (radius <= 0.0) {
        for (const geometry::RealPoint& c : corners) points.emplace_back(c.x, c.y);
    } else {
        const double outer = radius / std::cos(std::numbers::pi / ROUND_STEPS);
        points.reserve(corners.size() * ROUND_STEPS);
        for (const geometry::RealPoint& c : corners)
            for (std::size_t k = 0; k < ROUND_STEPS; ++k)
                points.emplace_back(c.x + outer * directions.cos[k], c.y + outer * directions.sin[k]);
    }
    BgPolygon hull;
    bg::convex_hull(points, hull);
    return hull;
}

BgPolygon ring(const geometry::Shape& shape) {
    std::vector<geometry::RealPoint> corners = shape.floatCorners();
    BgPolygon polygon;
    for (const geometry::RealPoint& c : corners) polygon.outer().emplace_back(c.x, c.y);
    bg::correct(polygon);
    return polygon;
}

// Whether the hull of discs of the radius round the corners may meet the
// box (none: anywhere). Only a hull whose box certainly misses it is left
// out, so the hulls kept are those that meet it.
bool mayMeet(const std::vector<geometry::RealPoint>& corners, double radius, const BgBox* box) {
    if (!box || corners.empty()) return true;
    // Wider than the circumscribing polygon's corners, rounding included.
    const double reach = radius > 0.0 ? radius * 1.1 + 1.0 : 1.0;
    double x1 = corners.front().x, y1 = corners.front().y, x2 = x1, y2 = y1;
    for (const geometry::RealPoint& c : corners) {
        x1 = std::min(x1, c.x);
        y1 = std::min(y1, c.y);
        x2 = std::max(x2, c.x);
        y2 = std::max(y2, c.y);
    }
    return x2 + reach >= box->min_corner().x() && x1 - reach <= box->max_corner().x() &&
           y2 + reach >= box->min_corner().y() && y1 - reach <= box->max_corner().y();
}

// The copper of an item on the layer, grown by the distance: of the copper
// that may meet the box only, when one is given. Hull gives the grown hull
// of corners and radius.
template <class Hull>
void addCopper(const BoardItem& item, int layer, double grow, std::vector<BgPolygon>& out, Hull&& hull,
               const BgBox* box = nullptr) {
    const auto add = [&](const std::vector<geometry::RealPoint>& corners, double radius) {
        if (mayMeet(corners, radius, box)) out.push_back(hull(corners, radius));
    };
    if (item.isTrace()) {
        const auto* trace = dynamic_cast<const PathTrace*>(&item);
        if (!trace || trace->getLayer() != layer || trace->cornerCount() < 1) return;
        const double radius = trace->getHalfWidth() + grow;
        geometry::RealPoint previous = trace->getPolyline()->corner(0).toFloat();
        if (trace->cornerCount() == 1) add({previous}, radius);
        for (int i = 1; i < trace->cornerCount(); ++i) {
            const geometry::RealPoint next = trace->getPolyline()->corner(i).toFloat();
            add({previous, next}, radius);
            previous = next;
        }
    } else if (item.isDrilledItem()) {
        const auto& drilled = static_cast<const DrilledItem&>(item);
        if (!drilled.isOnLayer(layer)) return;
        const geometry::ConvexOutlinePtr pad = drilled.shapeOnLayer(layer - drilled.firstLayer());
        if (!pad) return;
        if (const auto* circle = dynamic_cast<const geometry::Circle*>(pad.get())) {
            add({geometry::RealPoint(circle->centre())}, circle->radius() + grow);
        } else {
            add(pad->floatCorners(), grow);
        }
    } else if (item.type() == ItemType::KEEPOUT || item.isCopperArea()) {
        const auto& keepout = static_cast<const KeepoutArea&>(item);
        if (keepout.getLayer() != layer) return;
        for (const geometry::ConvexPolygonShapePtr& piece : keepout.convexPieces())
            if (piece) add(piece->floatCorners(), grow);
    }
}

// The union of many polygons, joined pairwise so that no step grows large.
BgMulti unionOf(std::vector<BgPolygon> polygons) {
    std::vector<BgMulti> layer;
    layer.reserve(polygons.size());
    for (BgPolygon& p : polygons) layer.push_back(BgMulti{std::move(p)});
    while (layer.size() > 1) {
        std::vector<BgMulti> next;
        next.reserve(layer.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < layer.size(); i += 2) {
            BgMulti joined;
            bg::union_(layer[i], layer[i + 1], joined);
            next.push_back(std::move(joined));
        }
        if (layer.size() % 2 == 1) next.push_back(std::move(layer.back()));
        layer = std::move(next);
    }
    return layer.empty() ? BgMulti{} : std::move(layer.front());
}

BgMulti outlineOf(const CopperArea& area);

// Whether the host pours the other area of another net first, so that this
// one keeps clear of it. The design file carries no order of the pours;
// where two overlap, the smaller is commonly the one given precedence (an
// island of a supply inside a ground plane).
bool poursFirst(const CopperArea& other, const CopperArea& area, double areaSize) {
    if (other.getLayer() != area.getLayer() || other.sharesNetWith(area)) return false;
    return bg::area(outlineOf(other)) < areaSize;
}

BgMulti outlineOf(const CopperArea& area) {
    BgMulti result;
    const geometry::AreaPtr shape = area.getArea();
    if (!shape) return result;
    const geometry::ShapePtr border = shape->border();
    if (!border) return result;
    BgPolygon outline = ring(*border);
    for (const geometry::ShapePtr& hole : shape->holes()) {
        if (!hole) continue;
        BgPolygon inner = ring(*hole);
        outline.inners().push_back(inner.outer());
    }
    bg::correct(outline);
    result.push_back(std::move(outline));
    return result;
}

double pourClearance(double clearance) {
    return clearance * PlaneFill::POUR_CLEARANCE_FACTOR;
}

double thermalGap(double clearance) {
    return clearance * PlaneFill::THERMAL_GAP_FACTOR;
}

// Half the minimum copper width: how far the pour is shrunk.
double neckMargin(double clearance) {
    return clearance * PlaneFill::MIN_WIDTH_FACTOR / 2.0;
}

// A band of the width inside the area's border and round its holes: the
// outline shrunk by the width is the outline minus these.
void addBorderBand(const BgMulti& outline, double width, std::vector<BgPolygon>& out) {
    if (width <= 0.0) return;
    const auto addRing = [&](const auto& ring) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i)
            out.push_back(grownHull({geometry::RealPoint(ring[i].x(), ring[i].y()),
                                     geometry::RealPoint(ring[i + 1].x(), ring[i + 1].y())},
                                    width));
    };
    for (const BgPolygon& polygon : outline) {
        addRing(polygon.outer());
        for (const auto& inner : polygon.inners()) addRing(inner);
    }
}

// The host pours only on the board, clear of its edge: the area's outline
// cut to the board's outline shrunk by the clearance rule. The host's own
// gap to the edge (its zone clearance or edge clearance, whichever is
// larger) is not in the design file; the rule is the least of it, and a
// neck between the edge and a foreign item is narrowed by that item's
// wider pour clearance already.
BgMulti outlineWithinBoard(const CopperArea& area, const BoardContainer& board) {
    BgMulti outline = outlineOf(area);
    const std::shared_ptr<BoardBoundary> boundary = board.getBoundary();
    if (!boundary || boundary->outlineShapes().empty() || outline.empty()) return outline;
    std::vector<BgPolygon> shapes;
    for (const geometry::PolygonalShapePtr& shape : boundary->outlineShapes())
        if (shape) shapes.push_back(ring(*shape));
    const BgMulti onBoard = unionOf(std::move(shapes));
    const int layer = area.getLayer();
    const int own = area.getClearanceClass();
    const double gap = std::max(board.clearanceValue(own, boundary->getClearanceClass(), layer),
                                board.clearanceValue(own, own, layer));
    std::vector<BgPolygon> band;
    addBorderBand(onBoard, gap, band);
    BgMulti inside;
    if (band.empty()) {
        inside = onBoard;
    } else {
        bg::difference(onBoard, unionOf(std::move(band)), inside);
    }
    BgMulti result;
    bg::intersection(outline, inside, result);
    return result;
}

BgBox toBgBox(const geometry::AxisBox& box) {
    return BgBox(BgPoint(box.lowerLeft().x, box.lowerLeft().y), BgPoint(box.upperRight().x, box.upperRight().y));
}

// A hash of a key made of the exact bits of numbers.
struct BitsKeyHash {
    std::size_t operator()(const std::vector<std::uint64_t>& key) const {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (const std::uint64_t bits : key) {
            h = (h ^ bits) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        return static_cast<std::size_t>(h);
    }
};

} // namespace

// The pour of one tile: its polygons with their boxes.
struct PlaneFill::Tile {
    geometry::AxisBox reach; // the cell grown by the overlap: where the tile pours
    BgMulti pour;
    std::vector<BgBox> boxes;
};

struct PlaneFill::TileInput {
    const CopperArea& area;
    BoardContainer& board;
    const std::shared_ptr<const BgMulti>& outline;
    // The band the shrinking takes off along the outline, as hulls.
    const std::vector<BgPolygon>& borderBand;
    // The size of the area's own outline, which decides which of two
    // overlapping areas pours first.
    double areaSize;
};

// The tiles poured so far, by what each was poured from: the reach, the
// outline (by object: an outline is never changed, and the memo keeps those
// of its tiles) and the grown copper it was cut by, in order. Equal inputs
// pour equal tiles, so a tile found here is the one a pour would give. A
// replica pours again, after a trial is taken back, the tiles the trial's
// changes had made stale, and every replica and the board pour the tiles a
// decision's change made stale: the same copper each time.
//
// Threads: the fills of the board and of its copies use it from several
// threads; every use holds the mutex. The tiles are never changed.
class PlaneFill::TileMemo {
public:
    using Key = std::vector<double>;

    static std::uint64_t hashOf(const Key& key) {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (const double v : key) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            h = (h ^ bits) * 0xff51afd7ed558ccdULL;
            h ^= h >> 32;
        }
        return h;
    }

    std::shared_ptr<const Tile> find(std::uint64_t hash, const BgMulti* outline, const Key& key) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(hash);
        if (found == entries_.end()) return nullptr;
        for (const Entry& entry : found->second)
            if (entry.outline.get() == outline && entry.key == key) return entry.tile;
        return nullptr;
    }

    void keep(std::uint64_t hash, std::shared_ptr<const BgMulti> outline, Key key, std::shared_ptr<const Tile> tile) {
        const std::lock_guard lock(mutex_);
        // Bounded: the tiles a run comes back to are the recent ones.
        if (kept_ + key.size() > MAX_KEPT_VALUES) {
            entries_.clear();
            kept_ = 0;
        }
        kept_ += key.size();
        entries_[hash].push_back({std::move(outline), std::move(key), std::move(tile)});
    }

private:
    // Numbers of the keys kept, at most: some tens of megabytes with the
    // tiles.
    static constexpr std::size_t MAX_KEPT_VALUES = std::size_t{1} << 21;

    struct Entry {
        std::shared_ptr<const BgMulti> outline;
        Key key;
        std::shared_ptr<const Tile> tile;
    };
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, std::vector<Entry>> entries_;
    std::size_t kept_ = 0;
};

// Never changed once joined: board copies share it.
struct PlaneFill::Pieces {
    // The area's outline as the host pours it: within the board's outline.
    std::shared_ptr<const BgMulti> outline;
    // The band the shrinking takes off along it, which changes with it.
    std::shared_ptr<const std::vector<BgPolygon>> band;
    // The tiles row by row; a tile a fill keeps after a change is shared by
    // the old pieces and the new.
    std::vector<std::shared_ptr<const Tile>> tiles;
    std::vector<geometry::AxisBox> cells;
    int columns = 0;
    int rows = 0;
    // Every tile's polygons, tile by tile, with the piece each belongs to.
    struct Polygon {
        const BgPolygon* polygon;
        BgBox box;
        int piece;
    };
    std::vector<Polygon> polygons;
    std::vector<std::size_t> firstOfTile; // index into polygons, and one past the last
    int count = 0;
};

// The grown hulls computed so far, by corners and radius: the same items
// are grown again for every tile near them, every time a tile is poured
// again (the copper is the memo's key), and every time an item's pieces are
// asked. Equal inputs give equal hulls, so a kept one is the one computed.
//
// Threads: used only under the fill's mutex.
class PlaneFill::HullCache {
public:
    const BgPolygon& hull(const std::vector<geometry::RealPoint>& corners, double radius) {
        key_.clear();
        const auto add = [this](double v) {
            std::uint64_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            key_.push_back(bits);
        };
        add(radius);
        for (const geometry::RealPoint& c : corners) {
            add(c.x);
            add(c.y);
        }
        if (const auto found = hulls_.find(key_); found != hulls_.end()) return found->second;
        // Bounded: the hulls a run comes back to are those of the items
        // near its recent changes.
        if (hulls_.size() >= MAX_KEPT) hulls_.clear();
        return hulls_.emplace(key_, grownHull(corners, radius)).first->second;
    }

private:
    // Some megabytes.
    static constexpr std::size_t MAX_KEPT = std::size_t{1} << 14;

    std::vector<std::uint64_t> key_;
    std::unordered_map<std::vector<std::uint64_t>, BgPolygon, BitsKeyHash> hulls_;
};

// The unions of a tile's grown copper, joined pairwise in order (unionOf),
// kept by what they joined: a change adds or takes away the copper of a few
// items, and the unions of the copper before it in the order are those of
// the tile's last pour. Every polygon and every union is named by a number
// that stands for its exact content, so a union found is the one computed.
//
// Threads: used only under the fill's mutex.
class PlaneFill::UnionCache {
public:
    BgMulti unionOf(std::vector<BgPolygon> polygons) {
        if (kept_ > MAX_KEPT_POINTS) {
            names_.clear();
            unions_.clear();
            kept_ = 0;
        }
        std::vector<Node> layer;
        layer.reserve(polygons.size());
        for (BgPolygon& p : polygons) {
            key_.clear();
            key_.push_back(p.inners().size());
            addRing(p.outer());
            for (const auto& inner : p.inners()) addRing(inner);
            const auto [found, added] = names_.try_emplace(key_, nextName_);
            if (added) {
                ++nextName_;
                kept_ += key_.size() / 2;
            }
            layer.push_back({found->second, std::make_shared<const BgMulti>(BgMulti{std::move(p)})});
        }
        while (layer.size() > 1) {
            std::vector<Node> next;
            next.reserve(layer.size() / 2 + 1);
            for (std::size_t i = 0; i + 1 < layer.size(); i += 2) {
                const std::pair<std::uint64_t, std::uint64_t> pair{layer[i].name, layer[i + 1].name};
                if (const auto found = unions_.find(pair); found != unions_.end()) {
                    next.push_back(found->second);
                    continue;
                }
                auto joined = std::make_shared<BgMulti>();
                bg::union_(*layer[i].multi, *layer[i + 1].multi, *joined);
                for (const BgPolygon& q : *joined) kept_ += bg::num_points(q);
                const Node node{nextName_++, std::move(joined)};
                unions_.emplace(pair, node);
                next.push_back(node);
            }
            if (layer.size() % 2 == 1) next.push_back(std::move(layer.back()));
            layer = std::move(next);
        }
        return layer.empty() ? BgMulti{} : *layer.front().multi;
    }

private:
    // Points kept, at most: some megabytes.
    static constexpr std::size_t MAX_KEPT_POINTS = std::size_t{1} << 19;

    struct Node {
        std::uint64_t name;
        std::shared_ptr<const BgMulti> multi;
    };
    template <class Ring>
    void addRing(const Ring& ring) {
        key_.push_back(ring.size());
        for (const BgPoint& p : ring) {
            std::uint64_t x = 0, y = 0;
            const double px = p.x(), py = p.y();
            std::memcpy(&x, &px, sizeof x);
            std::memcpy(&y, &py, sizeof y);
            key_.push_back(x);
            key_.push_back(y);
        }
    }
    struct PairHash {
        std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& pair) const {
            return static_cast<std::size_t>((pair.first * 0x9e3779b97f4a7c15ULL) ^ (pair.second + 0x632be59bd9b4e019ULL));
        }
    };
    std::vector<std::uint64_t> key_;
    // Polygons by content, and unions by the names of the two they joined.
    std::unordered_map<std::vector<std::uint64_t>, std::uint64_t, BitsKeyHash> names_;
    std::unordered_map<std::pair<std::uint64_t, std::uint64_t>, Node, PairHash> unions_;
    std::uint64_t nextName_ = 0;
    std::size_t kept_ = 0;
};

PlaneFill::PlaneFill(int tilesPerSide)
    : hulls_(std::make_unique<HullCache>()), unions_(std::make_unique<UnionCache>()),
      tilesPerSide_(std::max(tilesPerSide, 1)) {}
PlaneFill::~PlaneFill() = default;

std::shared_ptr<const PlaneFill::Tile> PlaneFill::pourTile(const TileInput& input, const geometry::AxisBox& reach) {
    const CopperArea& area = input.area;
    const int layer = area.getLayer();
    const geometry::AxisBox areaBox = area.boundingBox();
    // The items whose grown copper may reach the tile, by id: the same
    // items in the same order whatever the search tree's history.
    const geometry::AxisBox near = reach.enlarged(growth_);
    std::vector<geometry::TreeSearchHit> hits;
    input.board.searchTrees().defaultTree().itemHitsAt(near, layer, hits);
    std::vector<const BoardItem*> items;
    items.reserve(hits.size());
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = ItemSearchTree::itemOf(hit);
        if (!item || item == &area) continue;
        if (!item->boundingBox().overlaps(areaBox)) continue;
        if (item->isCopperArea() && !poursFirst(static_cast<const CopperArea&>(*item), area, input.areaSize))
            continue;
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), [](const BoardItem* a, const BoardItem* b) { return a->getId() < b->getId(); });
    items.erase(std::unique(items.begin(), items.end()), items.end());
    const BgBox reachBox = toBgBox(reach);
    const auto hull = [this](const std::vector<geometry::RealPoint>& corners, double radius) -> const BgPolygon& {
        return hulls_->hull(corners, radius);
    };
    std::vector<BgPolygon> copper;
    std::vector<BgPolygon> foreign;
    const auto keepNear = [&] {
        for (BgPolygon& polygon : copper) {
            BgBox b;
            bg::envelope(polygon, b);
            if (bg::intersects(b, reachBox)) foreign.push_back(std::move(polygon));
        }
        copper.clear();
    };
    for (const BoardItem* item : items) {
        const double clearance =
            input.board.clearanceValue(area.getClearanceClass(), item->getClearanceClass(), layer);
        if (item->isNetMember() && item->sharesNetWith(area)) {
            // A pin of the net sits in a ring of its own, joined only by spokes.
            if (item->isPin()) addCopper(*item, layer, thermalGap(clearance) + margin_, copper, hull, &reachBox);
        } else if (item->isNetMember() || item->type() == ItemType::KEEPOUT) {
            addCopper(*item, layer, pourClearance(clearance) + margin_, copper, hull, &reachBox);
        }
        keepNear();
    }
    copper = input.borderBand;
    keepNear();
    // The tile depends on the reach, the outline and the copper alone.
    TileMemo::Key key{static_cast<double>(reach.lowerLeft().x), static_cast<double>(reach.lowerLeft().y),
                      static_cast<double>(reach.upperRight().x), static_cast<double>(reach.upperRight().y)};
    const auto addRing = [&key](const auto& ring) {
        key.push_back(static_cast<double>(ring.size()));
        for (const BgPoint& p : ring) key.insert(key.end(), {p.x(), p.y()});
    };
    for (const BgPolygon& polygon : foreign) {
        key.push_back(static_cast<double>(polygon.inners().size()));
        addRing(polygon.outer());
        for (const auto& inner : polygon.inners()) addRing(inner);
    }
    const std::uint64_t hash = TileMemo::hashOf(key);
    if (std::shared_ptr<const Tile> kept = memo_->find(hash, input.outline.get(), key)) return kept;
    ++tilesPoured_;
    auto tile = std::make_shared<Tile>();
    tile->reach = reach;
    BgMulti outline;
    bg::intersection(reachBox, *input.outline, outline);
    if (foreign.empty() || outline.empty()) {
        tile->pour = std::move(outline);
    } else {
        bg::difference(outline, unions_->unionOf(std::move(foreign)), tile->pour);
    }
    for (const BgPolygon& polygon : tile->pour) {
        BgBox b;
        bg::envelope(polygon, b);
        tile->boxes.push_back(b);
    }
    memo_->keep(hash, input.outline, std::move(key), tile);
    return tile;
}

void PlaneFill::joinTiles(Pieces& pieces) {
    pieces.polygons.clear();
    pieces.firstOfTile.clear();
    for (const std::shared_ptr<const Tile>& tile : pieces.tiles) {
        pieces.firstOfTile.push_back(pieces.polygons.size());
        for (std::size_t i = 0; i < tile->pour.size(); ++i)
            pieces.polygons.push_back({&tile->pour[i], tile->boxes[i], -1});
    }
    pieces.firstOfTile.push_back(pieces.polygons.size());
    // Union-find over the polygons; a tile overlaps only its eight
    // neighbours in the grid.
    std::vector<std::size_t> parent(pieces.polygons.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    const auto find = [&parent](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    const auto joinPair = [&](std::size_t a, std::size_t b) {
        for (std::size_t i = pieces.firstOfTile[a]; i < pieces.firstOfTile[a + 1]; ++i) {
            for (std::size_t j = pieces.firstOfTile[b]; j < pieces.firstOfTile[b + 1]; ++j) {
                const Pieces::Polygon& p = pieces.polygons[i];
                const Pieces::Polygon& q = pieces.polygons[j];
                if (find(i) == find(j) || !bg::intersects(p.box, q.box)) continue;
                if (bg::intersects(*p.polygon, *q.polygon)) parent[find(i)] = find(j);
            }
        }
    };
    for (int row = 0; row < pieces.rows; ++row) {
        for (int column = 0; column < pieces.columns; ++column) {
            const auto index = static_cast<std::size_t>(row * pieces.columns + column);
            if (column + 1 < pieces.columns) joinPair(index, index + 1);
            if (row + 1 >= pieces.rows) continue;
            for (int dc = -1; dc <= 1; ++dc) {
                if (column + dc < 0 || column + dc >= pieces.columns) continue;
                joinPair(index, static_cast<std::size_t>((row + 1) * pieces.columns + column + dc));
            }
        }
    }
    // Pieces in the order a pour in one go gives them: by the lower left
    // corner of their box, the first polygon breaking ties.
    struct Root {
        std::size_t root;
        double x, y;
        std::size_t first;
    };
    std::vector<Root> roots;
    std::vector<int> rootIndex(parent.size(), -1);
    for (std::size_t i = 0; i < parent.size(); ++i) {
        const std::size_t r = find(i);
        const BgBox& b = pieces.polygons[i].box;
        if (rootIndex[r] < 0) {
            rootIndex[r] = static_cast<int>(roots.size());
            roots.push_back({r, b.min_corner().x(), b.min_corner().y(), i});
        } else {
            Root& root = roots[static_cast<std::size_t>(rootIndex[r])];
            root.x = std::min(root.x, b.min_corner().x());
            root.y = std::min(root.y, b.min_corner().y());
        }
    }
    std::sort(roots.begin(), roots.end(), [](const Root& a, const Root& b) {
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.first < b.first;
    });
    std::vector<int> pieceOfRoot(parent.size(), -1);
    for (std::size_t k = 0; k < roots.size(); ++k) pieceOfRoot[roots[k].root] = static_cast<int>(k);
    pieces.count = static_cast<int>(roots.size());
    for (std::size_t i = 0; i < pieces.polygons.size(); ++i) pieces.polygons[i].piece = pieceOfRoot[find(i)];
}

namespace {

// The widest reach of an item's grown copper beyond its box: the larger of
// the ring and the pour clearance at the class's largest clearance, with the
// margin, as the hulls circumscribe it.
double growthOf(const BoardContainer& board, const CopperArea& area, double margin) {
    const int layer = area.getLayer();
    const double widest =
        layer >= 0 ? board.rules().clearanceTable().maxOfClassOnLayer(area.getClearanceClass(), layer) : 0.0;
    const double grow = std::max(PlaneFill::THERMAL_GAP_FACTOR, PlaneFill::POUR_CLEARANCE_FACTOR) * widest + margin;
    return grow * 1.05 + 2.0;
}

// The cells of a grid of about the count per side over the box, row by row.
std::vector<geometry::AxisBox> gridCells(const geometry::AxisBox& box, int perSide, int& columns, int& rows) {
    std::vector<geometry::AxisBox> cells;
    columns = rows = 0;
    if (box.isEmpty()) return cells;
    const std::int64_t width = std::max<std::int64_t>(box.width(), 1);
    const std::int64_t height = std::max<std::int64_t>(box.height(), 1);
    const std::int64_t side = std::max<std::int64_t>((std::max(width, height) + perSide - 1) / perSide, 1);
    columns = static_cast<int>((width + side - 1) / side);
    rows = static_cast<int>((height + side - 1) / side);
    const geometry::IntegerPoint low = box.lowerLeft();
    const geometry::IntegerPoint high = box.upperRight();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto x1 = static_cast<std::int32_t>(low.x + column * side);
            const auto y1 = static_cast<std::int32_t>(low.y + row * side);
            const auto x2 = static_cast<std::int32_t>(column + 1 == columns ? high.x : low.x + (column + 1) * side);
            const auto y2 = static_cast<std::int32_t>(row + 1 == rows ? high.y : low.y + (row + 1) * side);
            cells.emplace_back(x1, y1, x2, y2);
        }
    }
    return cells;
}

// Neighbouring tiles overlap by twice this: a piece running from one cell
// into the next covers a strip common to both tiles.
geometry::AxisBox tileReach(const geometry::AxisBox& cell, const geometry::AxisBox& box, int perSide) {
    const std::int64_t side = std::max<std::int64_t>(std::max<std::int64_t>(box.width(), box.height()) / perSide, 1);
    return cell.enlarged(static_cast<double>(std::max<std::int64_t>(side / 8, 1)));
}

} // namespace

void PlaneFill::refresh(const CopperArea& area) {
    BoardContainer* board = area.getBoard();
    const geometry::AxisBox box = area.boundingBox();
    const int layer = area.getLayer();
    const int net = area.netCount() > 0 ? area.getNet(0) : 0;
    // The first fill starts the board's change record; fills computed
    // before it began count as stale.
    if (board) board->searchTrees().startChangeRecord();
    const double margin =
        board && area.dropsNarrowNecks()
            ? neckMargin(board->clearanceValue(area.getClearanceClass(), area.getClearanceClass(), layer))
            : 0.0;
    const double growth = board ? growthOf(*board, area, margin) : 0.0;
    std::vector<std::size_t> stale;
    const bool keep = pieces_ && board && box == areaBox_ && margin == margin_ && growth == growth_;
    if (keep) {
        const SearchTreeSet::LayerChanges changes = board->searchTrees().changesSince(serial_, layer, box, net);
        serial_ = board->searchTrees().changeSerial();
        // Only the pieces and the item's own copper decide what it touches:
        // an item the pour does not depend on (one of the area's net) changes
        // its own answer and no other.
        for (const BoardItem* item : changes.items) touching_.erase(item);
        if (changes.foreignAnywhere) touching_.clear();
        if (!changes.foreign) return;
        for (std::size_t t = 0; t < pieces_->tiles.size(); ++t) {
            const geometry::AxisBox near = pieces_->tiles[t]->reach.enlarged(growth_);
            if (changes.foreignAnywhere ||
                std::any_of(changes.foreignBoxes.begin(), changes.foreignBoxes.end(),
                            [&near](const geometry::AxisBox& b) { return b.overlaps(near); }))
                stale.push_back(t);
        }
        if (stale.empty()) return;
    } else {
        touching_.clear();
        areaBox_ = box;
        margin_ = margin;
        growth_ = growth;
    }
    auto pieces = std::make_shared<Pieces>();
    if (!board) {
        pieces_ = pieces;
        return;
    }
    serial_ = board->searchTrees().changeSerial();
    // The outline within the board changes only with the area's box or the
    // board's outline, and both pour everything again.
    if (keep) {
        *pieces = *pieces_;
    } else {
        pieces->outline = std::make_shared<const BgMulti>(outlineWithinBoard(area, *board));
        auto band = std::make_shared<std::vector<BgPolygon>>();
        addBorderBand(*pieces->outline, margin_, *band);
        pieces->band = std::move(band);
    }
    if (!memo_) memo_ = std::make_shared<TileMemo>();
    const TileInput input{area, *board, pieces->outline, *pieces->band, bg::area(outlineOf(area))};
    if (keep) {
        // The boxes of the polygons of the tiles poured again, old and new:
        // copper that meets none of them touches the same polygons as before.
        std::vector<BgBox> pouredBoxes;
        for (const std::size_t t : stale) {
            const std::vector<BgBox>& old = pieces->tiles[t]->boxes;
            pouredBoxes.insert(pouredBoxes.end(), old.begin(), old.end());
            pieces->tiles[t] = pourTile(input, pieces->tiles[t]->reach);
            const std::vector<BgBox>& poured = pieces->tiles[t]->boxes;
            pouredBoxes.insert(pouredBoxes.end(), poured.begin(), poured.end());
        }
        std::erase_if(touching_, [&pouredBoxes](const auto& entry) {
            return std::any_of(entry.second.copperBoxes.begin(), entry.second.copperBoxes.end(),
                               [&pouredBoxes](const std::array<double, 4>& box) {
                                   const BgBox b(BgPoint(box[0], box[1]), BgPoint(box[2], box[3]));
                                   return std::any_of(pouredBoxes.begin(), pouredBoxes.end(),
                                                      [&b](const BgBox& p) { return bg::intersects(b, p); });
                               });
        });
    } else {
        pieces->cells = gridCells(box, tilesPerSide_, pieces->columns, pieces->rows);
        for (const geometry::AxisBox& cell : pieces->cells)
            pieces->tiles.push_back(pourTile(input, tileReach(cell, box, tilesPerSide_)));
    }
    joinTiles(*pieces);
    pieces_ = pieces;
    // The answers kept: their polygons numbered anew.
    for (auto& [item, touching] : touching_) numberPieces(touching, *pieces);
}

namespace {

// Every polygon the copper touches (indices into polygons, ascending); the
// copper's boxes go to boxes. Polygons: the pieces' polygons with their
// boxes.
template <class Polygons>
std::vector<std::size_t> touchedPolygons(const std::vector<BgPolygon>& copper, const Polygons& polygons,
                                         std::vector<std::array<double, 4>>& boxes) {
    std::vector<BgBox> copperBoxes(copper.size());
    for (std::size_t k = 0; k < copper.size(); ++k) {
        bg::envelope(copper[k], copperBoxes[k]);
        const BgBox& b = copperBoxes[k];
        boxes.push_back({b.min_corner().x(), b.min_corner().y(), b.max_corner().x(), b.max_corner().y()});
    }
    std::vector<std::size_t> result;
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const auto& p = polygons[i];
        for (std::size_t k = 0; k < copper.size(); ++k) {
            if (!bg::intersects(copperBoxes[k], p.box)) continue;
            // A corner of the copper on the polygon decides at once: the
            // full test finds the crossings of every pair of edges first,
            // and most spoke ends lie well inside a piece.
            const bool cornerOn = !copper[k].outer().empty() && bg::covered_by(copper[k].outer().front(), *p.polygon);
            if (!cornerOn && !bg::intersects(copper[k], *p.polygon)) continue;
            result.push_back(i);
            break;
        }
    }
    return result;
}

void sortUnique(std::vector<int>& pieces) {
    std::sort(pieces.begin(), pieces.end());
    pieces.erase(std::unique(pieces.begin(), pieces.end()), pieces.end());
}

} // namespace

std::vector<std::size_t> PlaneFill::polygonsAtSpokeEnds(const DrilledItem& pin, int layer, double gap,
                                                        std::vector<std::array<double, 4>>& ends) const {
    if (!pin.isOnLayer(layer)) return {};
    const geometry::ConvexOutlinePtr pad = pin.shapeOnLayer(layer - pin.firstLayer());
    if (!pad) return {};
    const geometry::RealPoint centre = pin.getCentreApprox();
    // Round pads get diagonal spokes, the others spokes along the axes.
    const auto* circle = dynamic_cast<const geometry::Circle*>(pad.get());
    const double d = std::numbers::sqrt2 / 2.0;
    const std::array<geometry::RealPoint, 4> directions =
        circle ? std::array<geometry::RealPoint, 4>{geometry::RealPoint(d, d), geometry::RealPoint(-d, d),
                                                    geometry::RealPoint(-d, -d), geometry::RealPoint(d, -d)}
               : std::array<geometry::RealPoint, 4>{geometry::RealPoint(1, 0), geometry::RealPoint(0, 1),
                                                    geometry::RealPoint(-1, 0), geometry::RealPoint(0, -1)};
    const std::vector<geometry::RealPoint> corners = circle ? std::vector<geometry::RealPoint>{} : pad->floatCorners();
    std::vector<BgPolygon> spokeEnds;
    for (const geometry::RealPoint& direction : directions) {
        double extent = circle ? circle->radius() : 0.0;
        for (const geometry::RealPoint& c : corners)
            extent = std::max(extent, (c.x - centre.x) * direction.x + (c.y - centre.y) * direction.y);
        const geometry::RealPoint end(centre.x + (extent + gap) * direction.x, centre.y + (extent + gap) * direction.y);
        // The pour is shrunk by the margin: the spoke joins a piece that
        // comes within the margin of its end.
        spokeEnds.push_back(hulls_->hull({end}, std::max(margin_, 1.0)));
    }
    // Every spoke that reaches the pour is kept: the pin joins all the
    // pieces its spokes reach, and through it those pieces join each other.
    return touchedPolygons(spokeEnds, pieces_->polygons, ends);
}

void PlaneFill::numberPieces(Touching& touching, const Pieces& pieces) {
    touching.pieces.clear();
    for (const auto& [tile, index] : touching.polygons)
        touching.pieces.push_back(pieces.polygons[pieces.firstOfTile[tile] + index].piece);
    sortUnique(touching.pieces);
}

std::vector<int> PlaneFill::piecesTouching(const CopperArea& area, const BoardItem& item) {
    std::lock_guard lock(mutex_);
    refresh(area);
    // Only an item on the board is kept: the change record sees no other
    // change.
    const bool kept = item.isOnBoard() && item.getBoard() == area.getBoard();
    if (const auto found = touching_.find(&item);
        kept && found != touching_.end() && found->second.id == item.getId())
        return found->second.pieces;
    ++touchesComputed_;
    Touching touching{item.getId(), {}, {}, {}};
    std::vector<std::size_t> polygons;
    if (item.isPin()) {
        const BoardContainer* board = area.getBoard();
        const double clearance =
            board ? board->clearanceValue(area.getClearanceClass(), item.getClearanceClass(), area.getLayer()) : 0.0;
        polygons = polygonsAtSpokeEnds(static_cast<const DrilledItem&>(item), area.getLayer(),
                                       thermalGap(clearance) + clearance / 4.0, touching.copperBoxes);
    } else {
        // The shrunk pour lies the margin inside the copper the host keeps.
        std::vector<BgPolygon> copper;
        addCopper(item, area.getLayer(), margin_, copper,
                  [this](const std::vector<geometry::RealPoint>& corners, double radius) -> const BgPolygon& {
                      return hulls_->hull(corners, radius);
                  });
        polygons = touchedPolygons(copper, pieces_->polygons, touching.copperBoxes);
    }
    const std::vector<std::size_t>& first = pieces_->firstOfTile;
    for (const std::size_t i : polygons) {
        const std::size_t tile =
            static_cast<std::size_t>(std::upper_bound(first.begin(), first.end(), i) - first.begin()) - 1;
        touching.polygons.emplace_back(tile, i - first[tile]);
    }
    numberPieces(touching, *pieces_);
    std::vector<int> result = touching.pieces;
    if (kept) touching_[&item] = std::move(touching);
    return result;
}

std::vector<int> PlaneFill::piecesTouchingDisc(const CopperArea& area, const geometry::Point& point, double radius) {
    std::lock_guard lock(mutex_);
    refresh(area);
    std::vector<std::array<double, 4>> boxes;
    std::vector<int> result;
    for (const std::size_t i :
         touchedPolygons({hulls_->hull({point.toFloat()}, std::max(radius + margin_, 1.0))}, pieces_->polygons, boxes))
        result.push_back(pieces_->polygons[i].piece);
    sortUnique(result);
    return result;
}

std::optional<geometry::RealPoint> PlaneFill::pointOnPieces(const CopperArea& area, const geometry::Shape& region,
                                                            const std::vector<int>& pieces) {
    BgPolygon shape = ring(region);
    if (shape.outer().size() < 3) return std::nullopt;
    BgBox box;
    bg::envelope(shape, box);
    std::lock_guard lock(mutex_);
    refresh(area);
    double bestArea = 0.0;
    std::optional<geometry::RealPoint> best;
    for (const Pieces::Polygon& p : pieces_->polygons) {
        if (!pieces.empty() && !std::binary_search(pieces.begin(), pieces.end(), p.piece)) continue;
        if (!bg::intersects(box, p.box)) continue;
        BgMulti overlap;
        bg::intersection(shape, *p.polygon, overlap);
        for (const BgPolygon& part : overlap) {
            const double size = bg::area(part);
            if (!(size > bestArea)) continue;
            BgPoint inside;
            bg::centroid(part, inside);
            if (!bg::within(inside, part)) bg::point_on_surface(part, inside);
            bestArea = size;
            best = geometry::RealPoint(inside.x(), inside.y());
        }
    }
    return best;
}

PlaneFill::Poured PlaneFill::poured(const CopperArea& area) {
    std::lock_guard lock(mutex_);
    refresh(area);
    return {pieces_, memo_, areaBox_, margin_, growth_, area.dropsNarrowNecks(), area.endsOnPourOnly()};
}

bool PlaneFill::Poured::reaches(const geometry::AxisBox& box) const {
    if (!pieces || box.isEmpty()) return true;
    const geometry::IntegerPoint ll = box.lowerLeft();
    const geometry::IntegerPoint ur = box.upperRight();
    const BgBox grown(BgPoint(ll.x - growth, ll.y - growth), BgPoint(ur.x + growth, ur.y + growth));
    return std::any_of(pieces->polygons.begin(), pieces->polygons.end(), [&grown](const Pieces::Polygon& p) {
        return bg::intersects(grown, p.box) && bg::intersects(grown, *p.polygon);
    });
}

void PlaneFill::adopt(const CopperArea& area, const Poured& poured) {
    std::lock_guard lock(mutex_);
    BoardContainer* board = area.getBoard();
    if (!board || !poured.pieces) return;
    board->searchTrees().startChangeRecord();
    pieces_ = poured.pieces;
    memo_ = poured.memo;
    areaBox_ = poured.box;
    margin_ = poured.margin;
    growth_ = poured.growth;
    serial_ = board->searchTrees().changeSerial();
    touching_.clear();
}

int PlaneFill::pieceCount(const CopperArea& area) {
    std::lock_guard lock(mutex_);
    refresh(area);
    return pieces_->count;
}

} // namespace marrowick::board
