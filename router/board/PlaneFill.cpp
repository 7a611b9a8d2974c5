#include "router/board/PlaneFill.h"

#include "router/board/BoardContainer.h"
#include "router/board/CopperArea.h"
#include "router/board/DrilledItem.h"
#include "router/board/ItemSearchTree.h"
#include "router/board/PathTrace.h"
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
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <array>
#include <cmath>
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
    bg::model::multi_point<BgPoint> points;
    if (radius <= 0.0) {
        for (const geometry::RealPoint& c : corners) points.emplace_back(c.x, c.y);
    } else {
        const double outer = radius / std::cos(std::numbers::pi / ROUND_STEPS);
        for (const geometry::RealPoint& c : corners)
            for (int k = 0; k < ROUND_STEPS; ++k) {
                const double angle = 2.0 * std::numbers::pi * k / ROUND_STEPS;
                points.emplace_back(c.x + outer * std::cos(angle), c.y + outer * std::sin(angle));
            }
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

// The copper of an item on the layer, grown by the distance.
void addCopper(const BoardItem& item, int layer, double grow, std::vector<BgPolygon>& out) {
    if (item.isTrace()) {
        const auto* trace = dynamic_cast<const PathTrace*>(&item);
        if (!trace || trace->getLayer() != layer || trace->cornerCount() < 1) return;
        const double radius = trace->getHalfWidth() + grow;
        geometry::RealPoint previous = trace->getPolyline()->corner(0).toFloat();
        if (trace->cornerCount() == 1) out.push_back(grownHull({previous}, radius));
        for (int i = 1; i < trace->cornerCount(); ++i) {
            const geometry::RealPoint next = trace->getPolyline()->corner(i).toFloat();
            out.push_back(grownHull({previous, next}, radius));
            previous = next;
        }
    } else if (item.isDrilledItem()) {
        const auto& drilled = static_cast<const DrilledItem&>(item);
        if (!drilled.isOnLayer(layer)) return;
        const geometry::ConvexOutlinePtr pad = drilled.shapeOnLayer(layer - drilled.firstLayer());
        if (!pad) return;
        if (const auto* circle = dynamic_cast<const geometry::Circle*>(pad.get())) {
            out.push_back(grownHull({geometry::RealPoint(circle->centre())}, circle->radius() + grow));
        } else {
            out.push_back(grownHull(pad->floatCorners(), grow));
        }
    } else if (item.type() == ItemType::KEEPOUT) {
        const auto& keepout = static_cast<const KeepoutArea&>(item);
        if (keepout.getLayer() != layer) return;
        for (const geometry::ConvexPolygonShapePtr& piece : keepout.convexPieces())
            if (piece) out.push_back(grownHull(piece->floatCorners(), grow));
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

} // namespace

struct PlaneFill::Pieces {
    BgMulti pour;
    std::vector<BgBox> boxes;
    std::vector<double> areas; // of each piece
};

PlaneFill::PlaneFill() = default;
PlaneFill::~PlaneFill() = default;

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
    if (pieces_ && board && box == areaBox_ && margin == margin_) {
        const SearchTreeSet::LayerChanges changes = board->searchTrees().changesSince(serial_, layer, box, net);
        serial_ = board->searchTrees().changeSerial();
        if (changes.any) touching_.clear();
        if (!changes.foreign) return;
    }
    touching_.clear();
    areaBox_ = box;
    auto pieces = std::make_shared<Pieces>();
    pieces_ = pieces;
    if (!board) return;
    serial_ = board->searchTrees().changeSerial();
    margin_ = margin;
    std::vector<BgPolygon> foreign;
    std::vector<geometry::TreeSearchHit> hits;
    board->searchTrees().defaultTree().hitsAt(box, layer, hits);
    const BoardItem* previous = nullptr;
    for (const geometry::TreeSearchHit& hit : hits) {
        auto* item = dynamic_cast<const BoardItem*>(hit.object);
        if (!item || item == previous || item == &area) continue;
        previous = item;
        if (item->isCopperArea()) continue;
        const double clearance = board->clearanceValue(area.getClearanceClass(), item->getClearanceClass(), layer);
        if (item->isNetMember() && item->sharesNetWith(area)) {
            // A pin of the net sits in a ring of its own, joined only by spokes.
            if (item->isPin()) addCopper(*item, layer, thermalGap(clearance) + margin, foreign);
            continue;
        }
        if (item->isNetMember() || item->type() == ItemType::KEEPOUT)
            addCopper(*item, layer, pourClearance(clearance) + margin, foreign);
    }
    BgMulti outline = outlineOf(area);
    addBorderBand(outline, margin, foreign);
    if (foreign.empty()) {
        pieces->pour = std::move(outline);
    } else {
        bg::difference(outline, unionOf(std::move(foreign)), pieces->pour);
    }
    // Pieces in a fixed order, whatever order the difference left them in.
    std::sort(pieces->pour.begin(), pieces->pour.end(), [](const BgPolygon& a, const BgPolygon& b) {
        BgBox ba, bb;
        bg::envelope(a, ba);
        bg::envelope(b, bb);
        if (ba.min_corner().x() != bb.min_corner().x()) return ba.min_corner().x() < bb.min_corner().x();
        return ba.min_corner().y() < bb.min_corner().y();
    });
    for (const BgPolygon& piece : pieces->pour) {
        BgBox b;
        bg::envelope(piece, b);
        pieces->boxes.push_back(b);
        pieces->areas.push_back(bg::area(piece));
    }
}

namespace {

std::vector<int> touchedPieces(const std::vector<BgPolygon>& copper, const BgMulti& pour,
                               const std::vector<BgBox>& boxes) {
    std::vector<int> result;
    for (std::size_t i = 0; i < pour.size(); ++i) {
        for (const BgPolygon& c : copper) {
            BgBox cb;
            bg::envelope(c, cb);
            if (!bg::intersects(cb, boxes[i])) continue;
            if (bg::intersects(c, pour[i])) {
                result.push_back(static_cast<int>(i));
                break;
            }
        }
    }
    return result;
}

} // namespace

std::vector<int> PlaneFill::piecesAtSpokeEnds(const DrilledItem& pin, int layer, double gap) const {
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
    std::vector<int> reached;
    for (const geometry::RealPoint& direction : directions) {
        double extent = circle ? circle->radius() : 0.0;
        for (const geometry::RealPoint& c : corners)
            extent = std::max(extent, (c.x - centre.x) * direction.x + (c.y - centre.y) * direction.y);
        const geometry::RealPoint end(centre.x + (extent + gap) * direction.x, centre.y + (extent + gap) * direction.y);
        // The pour is shrunk by the margin: the spoke joins a piece that
        // comes within the margin of its end.
        const BgPolygon tip = grownHull({end}, std::max(margin_, 1.0));
        BgBox tipBox;
        bg::envelope(tip, tipBox);
        for (std::size_t i = 0; i < pieces_->pour.size(); ++i) {
            if (!bg::intersects(tipBox, pieces_->boxes[i]) || !bg::intersects(tip, pieces_->pour[i])) continue;
            if (std::find(reached.begin(), reached.end(), static_cast<int>(i)) == reached.end())
                reached.push_back(static_cast<int>(i));
        }
    }
    if (reached.size() <= 1) return reached;
    // One piece only, the largest reached: the host may leave out spokes
    // into the others.
    return {*std::max_element(reached.begin(), reached.end(), [&](int a, int b) {
        return pieces_->areas[static_cast<std::size_t>(a)] < pieces_->areas[static_cast<std::size_t>(b)];
    })};
}

std::vector<int> PlaneFill::piecesTouching(const CopperArea& area, const BoardItem& item) {
    std::lock_guard lock(mutex_);
    refresh(area);
    if (const auto found = touching_.find(&item); found != touching_.end() && found->second.id == item.getId())
        return found->second.pieces;
    std::vector<BgPolygon> copper;
    std::vector<int> result;
    if (item.isPin()) {
        const BoardContainer* board = area.getBoard();
        const double clearance =
            board ? board->clearanceValue(area.getClearanceClass(), item.getClearanceClass(), area.getLayer()) : 0.0;
        result = piecesAtSpokeEnds(static_cast<const DrilledItem&>(item), area.getLayer(),
                                   thermalGap(clearance) + clearance / 4.0);
    } else {
        // The shrunk pour lies the margin inside the copper the host keeps.
        addCopper(item, area.getLayer(), margin_, copper);
        result = touchedPieces(copper, pieces_->pour, pieces_->boxes);
    }
    touching_[&item] = {item.getId(), result};
    return result;
}

std::vector<int> PlaneFill::piecesTouchingDisc(const CopperArea& area, const geometry::Point& point, double radius) {
    std::lock_guard lock(mutex_);
    refresh(area);
    const std::vector<BgPolygon> copper{grownHull({point.toFloat()}, std::max(radius + margin_, 1.0))};
    return touchedPieces(copper, pieces_->pour, pieces_->boxes);
}

PlaneFill::Poured PlaneFill::poured(const CopperArea& area) {
    std::lock_guard lock(mutex_);
    refresh(area);
    return {pieces_, areaBox_, margin_, area.dropsNarrowNecks()};
}

void PlaneFill::adopt(const CopperArea& area, const Poured& poured) {
    std::lock_guard lock(mutex_);
    BoardContainer* board = area.getBoard();
    if (!board || !poured.pieces) return;
    board->searchTrees().startChangeRecord();
    pieces_ = poured.pieces;
    areaBox_ = poured.box;
    margin_ = poured.margin;
    serial_ = board->searchTrees().changeSerial();
    touching_.clear();
}

int PlaneFill::pieceCount(const CopperArea& area) {
    std::lock_guard lock(mutex_);
    refresh(area);
    return static_cast<int>(pieces_->pour.size());
}

} // namespace marrowick::board
