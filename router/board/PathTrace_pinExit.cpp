/*
 * Checks whether a trace end leaves its pin in an allowed direction and over a sufficient length,
 * and reworks ends that do not. tightenWith drives the work: the tightener goes first, and only
 * when it changes nothing are the ends tried, first by joining a neighbouring trace, then by
 * leading the end around the pin. After a successful end step it calls itself again on the new
 * course. Both end steps use a chain turned to begin at the end in question, so one piece of code
 * serves start and end.
 */
#include "router/board/PathTrace.h"

#include "router/board/ComponentPin.h"
#include "router/board/PinExitGeometry.h"
#include "router/board/RouterBoard.h"
#include "router/board/TraceTightener.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"

#include <algorithm>
#include <vector>

namespace marrowick::board {

namespace {

// The first component pin among the contacts (set order), or null.
std::shared_ptr<ComponentPin> firstPin(const ItemSet& contacts) {
    for (const BoardItemPtr& item : contacts)
        if (item->isPin()) return std::static_pointer_cast<ComponentPin>(item);
    return nullptr;
}

geometry::IntegerDirection lineDirection(const geometry::LineChain& chain, int line) {
    return chain.line(line).direction();
}

} // namespace

// True also covers an end that nothing restricts: no pin among its contacts, no exit restrictions
// on this layer, or two corners that give no direction.
bool PathTrace::validatePinExit(bool atStart) const {
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2) return true;
    const std::shared_ptr<ComponentPin> pin = firstPin(atStart ? contactsAtStart() : contactsAtEnd());
    if (!pin) return true;
    const std::vector<AngledValue> exits = pin->exitRestrictions(getLayer());
    if (exits.empty()) return true;
    const int n = cornerCount();
    const geometry::Point end = polyline_->corner(atStart ? 0 : n - 1);
    const geometry::Point next = polyline_->corner(atStart ? 1 : n - 2);
    const std::optional<geometry::Direction> direction = geometry::Direction::fromPoints(end, next);
    if (!direction) return true;
    const auto exit = std::find_if(exits.begin(), exits.end(),
                                   [&](const AngledValue& e) { return geometry::Direction::equals(e.angle, *direction); });
    // The trace leaves in a direction that the pin does not allow.
    if (exit == exits.end()) return false;
    const double ruleSetting = board->rules().ruleSetting();
    if (ruleSetting < 0.0) return false;
    const double clearance = board->clearanceValue(getClearanceClass(), pin->getClearanceClass(), getLayer());
    // With a rule setting of 100, a clearance of 200, an exit value of 50 and a half width of 125,
    // the first segment must measure at least max(100, 201) + 50 + 125 = 376.
    const double needed = std::max(ruleSetting, clearance + 1.0) + exit->value + getHalfWidth();
    return end.toFloat().distance(next.toFloat()) >= needed;
}

bool PathTrace::tightenWith(TraceTightener& tightener) {
    BoardContainer* board = getBoard();
    if (!board || !isOnBoard() || isPushLocked() || !hasValidNets()) return false;
    const std::span<const int> filter = tightener.netFilter();
    if (!filter.empty() && !hasSameNets(filter)) return false;
    if (netCount() > 0) {
        const Net* net = board->rules().netTable().getNet(getNet(0));
        if (net && net->getNetClass() && !net->getNetClass()->classSwitch()) return false;
    }
    // Keeps this trace alive until the method returns, whatever the steps below do to the board's
    // own references.
    const BoardItemPtr self = sharedItem();
    const geometry::LineChainPtr tightened =
        tightener.tighten(polyline_, getLayer(), getHalfWidth(), nets(), getClearanceClass(), endPins());
    // The same chain handed back, compared by pointer, means that the tightener changed nothing.
    if (tightened && tightened != polyline_) {
        changePolyline(tightened);
        return true;
    }
    const AngleRule rule = board->rules().angleRule();
    if (rule == AngleRule::ORTHOGONAL_90 || board->rules().ruleSetting() <= 0.0) return false;
    // The first step that succeeds ends the condition, so a pass makes one such change at most.
    // The result of the repeated call is dropped because this pass has already changed the trace.
    if (joinPinNeighbour(true) || joinPinNeighbour(false) || smoothEndAtPin(rule, true) ||
        smoothEndAtPin(rule, false)) {
        tightenWith(tightener);
        return true;
    }
    return false;
}

// Merges this trace with the single trace touching the given end, if the course doubles back there
// and the neighbour starts at a pin. Two or more contacts, or a contact that is no trace, leave
// the end alone.
bool PathTrace::joinPinNeighbour(bool atStart) {
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2) return false;
    const geometry::LineChainPtr poly = atStart ? polyline_ : polyline_->reverse();
    const ItemSet contacts = atStart ? contactsAtStart() : contactsAtEnd();
    if (contacts.size() != 1 || !(*contacts.begin())->isTrace()) return false;
    const auto other = std::static_pointer_cast<PathTrace>(*contacts.begin());
    if (other->getLockLevel() != LockLevel::NOT_LOCKED || other->getPolyline()->lineCount() < 3) return false;
    const geometry::LineChain& otherLine = *other->getPolyline();
    const geometry::IntegerDirection dirO = lineDirection(otherLine, otherLine.lineCount() - 2);
    const geometry::IntegerDirection dirT = lineDirection(*poly, 1);
    const bool turnsBack = dirO.projectionSign(dirT) == geometry::SignValue::NEGATIVE;
    if (!turnsBack) {
        // A short first piece that the next segment turns back from.
        if (poly->lineCount() <= 3) return false;
        const double halfWidth = getHalfWidth();
        // With a half width of 125, a first piece of 100 is short enough, since 10000 does not
        // exceed 15625.
        if (poly->floatCorner(0).distanceSquare(poly->floatCorner(1)) > halfWidth * halfWidth) return false;
        if (dirO.projectionSign(lineDirection(*poly, 2)) != geometry::SignValue::NEGATIVE) return false;
    }
    const std::shared_ptr<ComponentPin> pin = firstPin(other->contactsAtStart());
    if (!pin) return false;
    const geometry::LineChainPtr joined = otherLine.combine(*poly);
    const std::optional<geometry::Direction> exit = pin->smoothExitFrom(*joined, getHalfWidth(), getLayer());
    // Nothing is joined if the pin yields no exit for the joined course, or yields the direction
    // this trace already starts in.
    if (!exit || geometry::Direction::equals(*exit, geometry::Direction(dirT))) return false;
    // The neighbour is saved for undo before it takes this trace's level.
    board->itemStore().saveForChange(*other);
    other->setLockLevel(getLockLevel());
    combine();
    return true;
}

bool PathTrace::smoothEndAtPin(AngleRule rule, bool atStart) {
    BoardContainer* board = getBoard();
    if (!board || cornerCount() < 2 || validatePinExit(atStart)) return false;
    const geometry::LineChainPtr poly = atStart ? polyline_ : polyline_->reverse();
    const std::shared_ptr<ComponentPin> pin = firstPin(atStart ? contactsAtStart() : contactsAtEnd());
    if (!pin) return false;
    const int layer = getLayer();
    const std::vector<AngledValue> exits = pin->exitRestrictions(layer);
    if (exits.empty()) return false;
    const auto pad = std::dynamic_pointer_cast<const geometry::ConvexPolygonShape>(pin->shapeOnBoardLayer(layer));
    if (!pad) return false;
    const geometry::IntegerPoint centre = pin->getCentre();
    const double ruleSetting = board->rules().ruleSetting();
    if (ruleSetting < 0.0) return false;

    // The spacing validatePinExit asks for, without the exit value: here the pad outline is grown
    // by margin plus half width and the trace follows its border.
    const double margin =
        std::max(ruleSetting, board->clearanceValue(getClearanceClass(), pin->getClearanceClass(), layer) + 1.0);
    auto grown = pad->enlargeConvex(margin + getHalfWidth());
    if (!grown) return false;
    // The border lines become trace segments, so their directions must suit the angle rule.
    // Without a match here the grown pad keeps its own shape.
    if (rule == AngleRule::ORTHOGONAL_90 || grown->isOrthogonal())
        grown = std::make_shared<const geometry::AxisBox>(grown->boundingBox());
    else if (rule == AngleRule::DIAGONAL_45)
        grown = std::make_shared<const geometry::OctagonBox>(grown->boundingOctagon());

    const std::vector<BorderCrossing> crossings = PinExitGeometry::borderCrossings(*poly, *grown);
    if (crossings.empty()) return false;
    // The chain runs away from the pin, so the last crossing is where it finally leaves the grown
    // pad; earlier windings inside are dropped.
    const int j = crossings.back().lineIndex;
    const int b = crossings.back().borderIndex;
    const geometry::RealPoint c = poly->line(j).intersectionApprox(grown->borderLine(b));

    const std::optional<ExitCandidate> chosen = PinExitGeometry::chooseCandidate(
        PinExitGeometry::exitCandidates(*grown, centre, ComponentPin::exitDirectionsOf(exits)), c, *poly);
    if (!chosen) return false;
    const geometry::Direction exitDirection = chosen->direction;
    const int e = chosen->borderIndex;
    const geometry::Line ray(centre, exitDirection);

    // From the exit point along the grown pad's border, the shorter way
    // round, to where the trace crosses it.
    const int n = grown->borderLineCount();
    // k1 counts the steps from e down to b, k2 the steps up. With n = 8, e = 1 and b = 6 they are
    // 3 and 5, so the walk goes down over 1, 0, 7 to 6. Equal counts go up.
    const int k1 = (e - b + n) % n;
    const int k2 = (b - e + n) % n;
    const int step = k1 < k2 ? -1 : 1;
    // Successive lines meet in the corners: the chain begins where the ray meets border line e and
    // ends where border line b meets trace line j. If e equals b, one segment remains.
    std::vector<geometry::Line> start{ray};
    for (int i = e; i != b; i = (i + step + n) % n) start.push_back(grown->borderLine(i));
    start.push_back(grown->borderLine(b));
    start.push_back(poly->line(j));
    const geometry::LineChainPtr startChain = geometry::LineChain::create(std::move(start));
    // Tested before the board is changed, so a refusal leaves the trace as it was.
    if (!board->canPlaceTrace(startChain, layer, getHalfWidth(), nets(), getClearanceClass())) return false;

    // Starting with border line b makes the first corner of the rest the last corner of
    // startChain, where the two are combined.
    std::vector<geometry::Line> rest{grown->borderLine(b)};
    rest.insert(rest.end(), poly->lines().begin() + j, poly->lines().end());
    const geometry::LineChainPtr restChain = geometry::LineChain::create(std::move(rest));
    geometry::LineChainPtr result = startChain;
    if (!restChain->isEmpty() && !(restChain->firstCorner() == restChain->lastCorner()))
        result = startChain->combine(*restChain);
    if (!atStart) result = result->reverse();

    // Copied first, so the insertion below does not read them from this trace after its course has
    // changed.
    const std::vector<int> ownNets(nets().begin(), nets().end());
    const int halfWidth = getHalfWidth();
    const int clearanceClass = getClearanceClass();
    const BoardItemPtr self = sharedItem();
    changePolyline(result);

    // The piece from the pin centre to the exit point.
    const geometry::Line across(centre, exitDirection.turn45Degree(2));
    board->insertTrace(geometry::LineChain::create(std::vector<geometry::Line>{across, ray, grown->borderLine(e)}),
                       layer, halfWidth, ownNets, clearanceClass, LockLevel::NOT_LOCKED);
    return true;
}

} // namespace marrowick::board
