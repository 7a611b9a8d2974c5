/*
 * Works out in which directions traces may leave a pad and where they cross its border.
 * exitDirections turns the padstack's directions as the pin lies, exitRestrictions keeps those
 * that meet the pad border, and grownExits carries them over to the pad enlarged for a trace
 * width; exitPoint and smoothExitFrom each pick from its candidates. An empty list along the way
 * leaves the pickers without a result. Nothing is stored here, so each query runs the chain again
 * from the pin's centre and shapes.
 */
#include "router/board/ComponentPin.h"

#include "router/board/BoardContainer.h"
#include "router/board/PinExitGeometry.h"
#include "router/geometry/ConvexPolygonShape.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Line.h"

#include <cmath>
#include <numbers>
#include <string>

namespace marrowick::board {

std::vector<geometry::Direction> ComponentPin::exitDirections(int layer) const {
    std::vector<geometry::Direction> result;
    const ComponentPtr component = getComponent();
    const designfile::PadstackPtr padstack = getPadstack();
    if (!component || !padstack || !isOnLayer(layer)) return result;
    const designfile::PackagePtr& package = component->getPackage();
    // Packages of up to 3 pins use 3.0; larger ones, and a component without a package, use 1.5.
    const double factor = package && package->pinCount() <= 3 ? 3.0 : 1.5;
    const std::vector<geometry::IntegerDirection> directions =
        padstack->exitDirections(padstackLayer(layer - firstLayer()), factor);
    for (const geometry::IntegerDirection& d : directions) {
        const designfile::PackagePin* pin = packagePin();
        if (!pin) break;
        // The directions come in the padstack's frame, so the rotations of the pin and of its
        // component add up.
        const double angle = component->getRotation() + pin->rotation;
        if (std::fmod(angle, 45.0) == 0.0) {
            // Multiples of 45 degrees turn in whole steps and need no trigonometry. 405 degrees
            // make 9 steps, which reduce to 1; -45 degrees make -1, which becomes 7. Other angles
            // go through radians and are approximate.
            const int steps = static_cast<int>(std::lround(angle)) / 45;
            result.emplace_back(d.turn45Degree(((steps % 8) + 8) % 8));
        } else {
            result.emplace_back(geometry::Direction::fromAngle(d.angle() + angle / 180.0 * std::numbers::pi));
        }
    }
    return result;
}

std::vector<AngledValue> ComponentPin::exitRestrictions(int layer) const {
    std::vector<AngledValue> result;
    const std::vector<geometry::Direction> directions = exitDirections(layer);
    if (directions.empty()) return result;
    // Only pads that are convex polygon shapes restrict exits; another kind of outline, or no pad
    // on the layer, leaves the list empty.
    const auto pad = std::dynamic_pointer_cast<const geometry::ConvexPolygonShape>(shapeOnLayer(layer - firstLayer()));
    if (!pad) return result;
    const geometry::IntegerPoint centre = getCentre();
    for (const geometry::Direction& d : directions) {
        const std::optional<ExitOnBorder> exit = PinExitGeometry::exitOnBorder(*pad, centre, d);
        if (!exit) {
            geometry::Diagnostics::line("Pin " + std::to_string(getPinIndex()) + " of component " +
                                        std::to_string(getComponentNo()) + ": no pad border in exit direction " +
                                        d.toString());
            // A direction that misses the border is dropped alone; the others still count.
            continue;
        }
        result.emplace_back(d, geometry::RealPoint(centre).distance(exit->point));
    }
    return result;
}

// Does the full computation layer by layer and stops at the first one with a restriction, so a pin
// without restrictions costs the most.
bool ComponentPin::hasExitRestrictions() const {
    for (int layer = firstLayer(); layer <= lastLayer(); ++layer)
        if (!exitRestrictions(layer).empty()) return true;
    return false;
}

geometry::ConvexPolygonShapePtr ComponentPin::grownPad(int layer, int halfWidth) const {
    BoardContainer* board = getBoard();
    if (!board) return nullptr;
    const double ruleSetting = board->rules().ruleSetting();
    // A negative setting turns off the grown pad, so exitPoint and smoothExitFrom find nothing.
    // exitRestrictions does not read the setting and still lists the directions.
    if (ruleSetting < 0.0) return nullptr;
    const auto pad = std::dynamic_pointer_cast<const geometry::ConvexPolygonShape>(shapeOnLayer(layer - firstLayer()));
    if (!pad) return nullptr;
    // Both amounts go into one enlargement: a setting of 50 and a half width of 100 grow the pad
    // by 150.
    return pad->enlargeConvex(ruleSetting + halfWidth);
}

std::vector<geometry::Direction> ComponentPin::exitDirectionsOf(const std::vector<AngledValue>& exits) {
    std::vector<geometry::Direction> result;
    result.reserve(exits.size());
    for (const AngledValue& exit : exits) result.push_back(exit.angle);
    return result;
}

// Whenever candidates come back, grown has been set; smoothExitFrom relies on this when it
// dereferences grown after testing only the candidates.
std::vector<ExitCandidate> ComponentPin::grownExits(int layer, int halfWidth,
                                                     geometry::ConvexPolygonShapePtr& grown) const {
    const std::vector<AngledValue> exits = exitRestrictions(layer);
    if (exits.empty()) return {};
    grown = grownPad(layer, halfWidth);
    if (!grown) return {};
    // The distances in exits belong to the pad before growing, so only the directions are passed
    // on.
    return PinExitGeometry::exitCandidates(*grown, getCentre(), exitDirectionsOf(exits));
}

std::optional<geometry::RealPoint> ComponentPin::exitPoint(const geometry::RealPoint& towards, int halfWidth,
                                                           int layer) const {
    geometry::ConvexPolygonShapePtr grown;
    std::optional<geometry::RealPoint> best;
    double bestDistance = 0.0;
    for (const ExitCandidate& candidate : grownExits(layer, halfWidth, grown)) {
        const double distance = candidate.point.distanceSquare(towards);
        // Squared distances order the candidates just as plain ones would. On a tie the earlier
        // candidate stays.
        if (!best || distance < bestDistance) {
            best = candidate.point;
            bestDistance = distance;
        }
    }
    return best;
}

std::optional<geometry::Direction> ComponentPin::smoothExitFrom(const geometry::LineChain& polyline, int halfWidth,
                                                                int layer) const {
    geometry::ConvexPolygonShapePtr grown;
    const std::vector<ExitCandidate> candidates = grownExits(layer, halfWidth, grown);
    if (candidates.empty()) return std::nullopt;
    const std::vector<BorderCrossing> crossings = PinExitGeometry::borderCrossings(polyline, *grown);
    if (crossings.empty()) return std::nullopt;
    // A polyline may cross the border several times; the last crossing listed is the one used. Its
    // point is computed from the two lines that meet there, and the candidate is chosen by it.
    const BorderCrossing& last = crossings.back();
    const geometry::RealPoint c = polyline.line(last.lineIndex).intersectionApprox(grown->borderLine(last.borderIndex));
    const std::optional<ExitCandidate> chosen = PinExitGeometry::chooseCandidate(candidates, c, polyline);
    if (!chosen) return std::nullopt;
    return chosen->direction;
}

} // namespace marrowick::board
