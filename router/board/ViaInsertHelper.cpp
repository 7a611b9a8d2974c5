#include "router/board/ViaInsertHelper.h"

#include "router/board/DrillItemPushHelper.h"
#include "router/board/RouterBoard.h"
#include "router/board/ViaType.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/OctagonBox.h"

#include <array>

namespace marrowick::board {

namespace {

bool usesBoxes(const RouterBoard& board) { return board.rules().angleRule() == AngleRule::ORTHOGONAL_90; }

// A pad as the search works with it: its bounding box or octagon.
geometry::ConvexPolygonShapePtr padBound(const geometry::Shape& pad, bool isBox) {
    if (isBox) return std::make_shared<const geometry::AxisBox>(pad.boundingBox());
    return std::make_shared<const geometry::OctagonBox>(pad.boundingOctagon().normalize());
}

// The padstack's pad on the layer at the centre; null where it has none.
geometry::ConvexPolygonShapePtr padAt(const designfile::Padstack& padstack, int layer, geometry::IntegerPoint centre,
                                      bool isBox) {
    const geometry::ConvexOutlinePtr shape = padstack.shape(layer);
    if (!shape) return nullptr;
    const geometry::IntegerVector offset = centre.differenceBy(geometry::IntegerPoint(0, 0));
    if (isBox) return std::make_shared<const geometry::AxisBox>(shape->boundingBox().translateBy(offset));
    return std::make_shared<const geometry::OctagonBox>(shape->boundingOctagon().normalize().translateBy(offset));
}

// The side of the pad the via's own trace leaves through on the layer; none
// where no trace leaves there.
BorderPosition exitSideOnLayer(const geometry::ConvexPolygonShape& pad, geometry::IntegerPoint centre, int layer,
                               std::span<const ViaExit> exits) {
    for (const ViaExit& exit : exits) {
        if (exit.layer != layer) continue;
        const BorderPosition towards = ViaInsertHelper::exitTowards(pad, centre, exit.towards);
        if (!towards.isNone()) return towards;
    }
    return BorderPosition();
}

// Where the push starts on the pad shape of the layer: the side the via's
// own trace leaves through, else the first open side.
BorderPosition startOnLayer(const geometry::ConvexPolygonShape& pad, geometry::IntegerPoint centre, int layer,
                            std::span<const int> nets, int clearanceClass, std::span<const ViaExit> exits,
                            const DrillItemPushHelper& helper, const RouterBoard& board) {
    const BorderPosition towards = exitSideOnLayer(pad, centre, layer, exits);
    if (!towards.isNone()) return towards;
    return helper.findExitPosition(pad, centre, layer, board.getValue10000(), nets, clearanceClass);
}

// The start on the layer from which the pad fits, pushing what is in its
// way: the side the via's own trace leaves through first, then the first
// open side, then every other side. The start decides which way round the
// pad a pushed trace goes; the search asked with a start of its own, so a
// via it offers may fit only from another side than the path's. None when
// the pad fits from no side.
std::optional<BorderPosition> fittingStart(const geometry::ConvexPolygonShapePtr& pad, geometry::IntegerPoint centre,
                                           int layer, std::span<const int> nets, const ViaType& viaType,
                                           std::span<const ViaExit> exits, int tracePushDepth, int viaPushDepth,
                                           DrillItemPushHelper& helper, RouterBoard& board) {
    auto fits = [&](const BorderPosition& start) {
        return helper.checkDrillShape(pad, start, layer, nets, viaType.clearanceClass(), viaType.attachAllowed(),
                                      nullptr, tracePushDepth, viaPushDepth, false,
                                      nullptr) != InsertCheckResult::BLOCKED;
    };
    // The open side is looked for once, and only where the exit side fails.
    const BorderPosition first = exitSideOnLayer(*pad, centre, layer, exits);
    if (!first.isNone() && fits(first)) return first;
    const BorderPosition open = helper.findExitPosition(*pad, centre, layer, board.getValue10000(), nets,
                                                        viaType.clearanceClass());
    if ((first.isNone() || open != first) && fits(open)) return open;
    for (int side = 0; side < pad->borderLineCount(); ++side) {
        const BorderPosition start(side, std::nullopt);
        if (start == first || start == open) continue;
        if (fits(start)) return start;
    }
    return std::nullopt;
}

} // namespace

BorderPosition ViaInsertHelper::exitTowards(const geometry::ConvexPolygonShape& pad, geometry::IntegerPoint centre,
                                            geometry::IntegerPoint towards) {
    if (towards == centre) return BorderPosition::NONE;
    const geometry::RealPoint c(centre);
    const double dx = static_cast<double>(towards.x) - c.x;
    const double dy = static_cast<double>(towards.y) - c.y;
    // The first border carrier that the ray meets: the pad is convex and
    // holds the centre.
    int best = -1;
    double bestT = 0.0;
    for (int i = 0; i < pad.borderLineCount(); ++i) {
        const geometry::Line line = pad.borderLine(i);
        const double lx = static_cast<double>(line.dx());
        const double ly = static_cast<double>(line.dy());
        const double denominator = dx * ly - dy * lx;
        if (denominator == 0.0) continue;
        const double t = ((line.a().x - c.x) * ly - (line.a().y - c.y) * lx) / denominator;
        if (t <= 0.0 || (best >= 0 && t >= bestT)) continue;
        best = i;
        bestT = t;
    }
    if (best < 0) return BorderPosition::NONE;
    return BorderPosition(best, geometry::RealPoint(c.x + bestT * dx, c.y + bestT * dy));
}

std::optional<BorderPosition> ViaInsertHelper::exitPosition(const geometry::RealPoint& centre,
                                                            const geometry::FixedSlopeShape& padBox,
                                                            const geometry::Shape& roomShape, double distance,
                                                            bool isBox) {
    const geometry::AxisBox box = padBox.boundingBox();
    const double r = distance;
    const std::array<geometry::RealPoint, 4> axisProbes{geometry::RealPoint(centre.x, centre.y - r),
                                                        geometry::RealPoint(centre.x + r, centre.y),
                                                        geometry::RealPoint(centre.x, centre.y + r),
                                                        geometry::RealPoint(centre.x - r, centre.y)};
    const std::array<geometry::RealPoint, 4> axisFeet{
        geometry::RealPoint(centre.x, box.lowerLeft().y), geometry::RealPoint(box.upperRight().x, centre.y),
        geometry::RealPoint(centre.x, box.upperRight().y), geometry::RealPoint(box.lowerLeft().x, centre.y)};
    for (int i = 0; i < 4; ++i)
        if (roomShape.containsInside(axisProbes[i])) return BorderPosition(isBox ? i : 2 * i, axisFeet[i]);
    if (isBox) return std::nullopt;

    const geometry::OctagonBox o = padBox.boundingOctagon();
    const double a = r / geometry::CoordinateLimits::SQRT2;
    const double sum = centre.x + centre.y;
    const double diff = centre.x - centre.y;
    // The feet of the centre on the diagonal sides x - y = D and x + y = S.
    auto onDiff = [&](double d) { return geometry::RealPoint(0.5 * (sum + d), 0.5 * (sum - d)); };
    auto onSum = [&](double s) { return geometry::RealPoint(0.5 * (diff + s), 0.5 * (s - diff)); };
    const std::array<geometry::RealPoint, 4> diagonalProbes{
        geometry::RealPoint(centre.x + a, centre.y - a), geometry::RealPoint(centre.x + a, centre.y + a),
        geometry::RealPoint(centre.x - a, centre.y + a), geometry::RealPoint(centre.x - a, centre.y - a)};
    const std::array<geometry::RealPoint, 4> diagonalFeet{onDiff(o.maxDiff()), onSum(o.maxSum()),
                                                          onDiff(o.minDiff()), onSum(o.minSum())};
    for (int i = 0; i < 4; ++i)
        if (roomShape.containsInside(diagonalProbes[i])) return BorderPosition(2 * i + 1, diagonalFeet[i]);
    return std::nullopt;
}

InsertCheckResult ViaInsertHelper::checkVia(double radius, int clearanceClass, bool attachAllowed,
                                            const geometry::Shape& roomShape,
                                            const std::optional<geometry::Point>& centre, int layer,
                                            std::span<const int> nets, int tracePushDepth, int viaPushDepth,
                                            RouterBoard& board) {
    if (radius <= 0.0) return InsertCheckResult::FREE;
    if (!centre || !centre->isInteger()) return InsertCheckResult::BLOCKED;
    const geometry::IntegerPoint c = *centre->asInteger();
    std::int32_t r = geometry::IntegerMath::roundSaturating(radius);
    if (r < 0) {
        geometry::Diagnostics::line("push: via radius " + std::to_string(radius) + " rounds below zero");
        r = geometry::IntegerMath::wrapSub(0, r);
    }
    const bool isBox = usesBoxes(board);
    const geometry::ConvexPolygonShapePtr pad = padBound(geometry::Circle(c, r), isBox);
    const double probe = radius + 0.5 * board.clearanceValue(clearanceClass, clearanceClass, layer) +
                         board.getValue10000();
    const std::optional<BorderPosition> start =
        exitPosition(geometry::RealPoint(c), static_cast<const geometry::FixedSlopeShape&>(*pad), roomShape, probe,
                     isBox);
    if (!start) return InsertCheckResult::BLOCKED;
    return DrillItemPushHelper(board).checkDrillShape(pad, *start, layer, nets, clearanceClass, attachAllowed, nullptr,
                                                      tracePushDepth, viaPushDepth, false, nullptr);
}

bool ViaInsertHelper::canPlaceVia(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                                  int tracePushDepth, int viaPushDepth, RouterBoard& board,
                                  std::span<const ViaExit> exits) {
    const designfile::PadstackPtr& padstack = viaType.getPadstack();
    if (!padstack) return false;
    const bool isBox = usesBoxes(board);
    DrillItemPushHelper helper(board);
    for (int layer = padstack->firstLayer(); layer <= padstack->lastLayer(); ++layer) {
        const geometry::ConvexPolygonShapePtr pad = padAt(*padstack, layer, centre, isBox);
        if (!pad) continue;
        if (!fittingStart(pad, centre, layer, nets, viaType, exits, tracePushDepth, viaPushDepth, helper, board)) {
            board.setLastFailedLayer(layer);
            return false;
        }
    }
    return true;
}

bool ViaInsertHelper::placeVia(const ViaType& viaType, geometry::IntegerPoint centre, std::span<const int> nets,
                               int traceClearanceClass, std::span<const int> traceHalfWidths, int tracePushDepth,
                               int viaPushDepth, RouterBoard& board, std::span<const ViaExit> exits) {
    const designfile::PadstackPtr& padstack = viaType.getPadstack();
    if (!padstack) return false;
    const bool isBox = usesBoxes(board);
    DrillItemPushHelper helper(board);
    for (int layer = padstack->firstLayer(); layer <= padstack->lastLayer(); ++layer) {
        const geometry::ConvexPolygonShapePtr pad = padAt(*padstack, layer, centre, isBox);
        if (!pad) continue;
        // Pushed as checked; where no start checks out, the move may still
        // succeed from the path's side.
        const std::optional<BorderPosition> fitting =
            fittingStart(pad, centre, layer, nets, viaType, exits, tracePushDepth, viaPushDepth, helper, board);
        const BorderPosition start =
            fitting ? *fitting : startOnLayer(*pad, centre, layer, nets, viaType.clearanceClass(), exits, helper, board);
        if (!helper.moveDrillShape(pad, start, layer, nets, viaType.clearanceClass(), viaType.attachAllowed(), nullptr,
                                   tracePushDepth, viaPushDepth)) {
            board.setLastFailedLayer(layer);
            return false;
        }
        const int halfWidth =
            layer < static_cast<int>(traceHalfWidths.size()) ? traceHalfWidths[static_cast<std::size_t>(layer)] : 0;
        if (halfWidth <= 0) continue;
        // Room for the trace that ends at the via.
        const geometry::ConvexPolygonShapePtr traceEnd = padBound(geometry::Circle(centre, halfWidth), isBox);
        // Its own side where the trace leaves towards its path; else the pad's.
        const BorderPosition endStart =
            start.point() ? startOnLayer(*traceEnd, centre, layer, nets, traceClearanceClass, exits, helper, board)
                          : start;
        if (!helper.moveDrillShape(traceEnd, endStart, layer, nets, traceClearanceClass, true, nullptr, tracePushDepth,
                                   viaPushDepth)) {
            board.setLastFailedLayer(layer);
            return false;
        }
    }
    board.createVia(padstack, centre, nets, viaType.clearanceClass(), LockLevel::NOT_LOCKED, viaType.attachAllowed());
    return true;
}

} // namespace marrowick::board
