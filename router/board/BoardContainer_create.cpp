/*
 * Builds board items, registers them through insertItem and returns them as shared pointers.
 * Traces pass through up to three steps: corners become a line chain, createPathTrace checks and
 * inserts it, and insertTrace then normalizes the result. The short overloads for keepouts and
 * copper areas fill in a neutral placement and forward to the full ones, and the three keepout
 * kinds share one template. Traces and area items with unusable geometry come back as nullptr, so
 * callers must test the result; vias, pins and the board boundary are inserted without such a
 * test.
 */
#include "router/board/BoardContainer.h"

#include "router/board/BoardBoundary.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PathTrace.h"
#include "router/board/PlacementKeepoutArea.h"
#include "router/board/Via.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/geometry/Area.h"
#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::board {

namespace {

// A trace whose ends meet must at least go round a triangle.
constexpr int MIN_CLOSED_TRACE_CORNERS = 4;

} // namespace

// False (warning) for a missing area.
bool BoardContainer::areaGiven(const geometry::AreaPtr& area, const char* kind) {
    if (area) return true;
    // The kind is put into the text as it stands, so "via keepout" gives "board: via keepout
    // without an area is not created".
    geometry::Diagnostics::line(std::string("board: ") + kind + " without an area is not created");
    return false;
}

// Inserts the trace exactly as given. The normalizing that may follow is left to insertTrace, so a
// caller who uses this method directly gets an item that has not been normalized against its
// surroundings.
std::shared_ptr<PathTrace> BoardContainer::createPathTrace(const geometry::LineChainPtr& polyline, int layer,
                                                           int halfWidth, std::span<const int> nets, int clearanceClass,
                                                           LockLevel lockLevel) {
    // A missing chain or one with fewer than two lines is refused without a diagnostic line,
    // unlike the closed trace below.
    if (!polyline || polyline->lineCount() < 2) return nullptr;
    // Out and back over corners A, B, A gives 3 corners with equal ends and is refused, while the
    // triangle A, B, C, A gives 4 and passes. A chain of only two lines skips this test and is
    // created.
    if (polyline->lineCount() >= 3 && polyline->firstCorner() == polyline->lastCorner() &&
        polyline->cornerCount() < MIN_CLOSED_TRACE_CORNERS) {
        geometry::Diagnostics::line("board: a trace whose ends meet after " + std::to_string(polyline->cornerCount()) +
                                    " corners is not created");
        return nullptr;
    }
    // The first 0 stands in the id position, where the probe in canPlaceTrace passes
    // TEMPORARY_ITEM_ID; the second is the component number.
    auto trace = std::make_shared<PathTrace>(polyline, layer, halfWidth, nets, clearanceClass, 0, 0, lockLevel, this);
    insertItem(trace);
    return trace;
}

// Creates the trace and normalizes it at once. What normalize reports is not used, so the pointer
// returned is the trace as first created, whatever normalizing did to the board; nullptr means
// that createPathTrace refused it.
std::shared_ptr<PathTrace> BoardContainer::insertTrace(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                                       std::span<const int> nets, int clearanceClass,
                                                       LockLevel lockLevel) {
    std::shared_ptr<PathTrace> trace = createPathTrace(polyline, layer, halfWidth, nets, clearanceClass, lockLevel);
    if (!trace) return nullptr;
    // The optional is kept in a local because normalize receives only a pointer into it, which
    // must stay valid for the whole call. Without a region it gets nullptr, the same argument
    // normalizeTraces uses.
    const std::optional<geometry::OctagonBox> region = changedRegionOf(trace->getLayer());
    trace->normalize(region ? &*region : nullptr);
    return trace;
}

// Corners outside the board box are reported but do not stop the insertion. A chain that
// createPathTrace refuses still ends as nullptr here.
std::shared_ptr<PathTrace> BoardContainer::insertTraceFromCorners(std::span<const geometry::IntegerPoint> corners,
                                                                  int layer, int halfWidth, std::span<const int> nets,
                                                                  int clearanceClass, LockLevel lockLevel) {
    // Each outside corner gets its own line, so a trace with three of them prints three lines
    // before it is built.
    for (const geometry::IntegerPoint& corner : corners)
        if (!isInsideBoardBox(corner))
            geometry::Diagnostics::line("board: trace corner " + corner.toString() + " lies outside the board");
    return insertTrace(geometry::LineChain::create(corners), layer, halfWidth, nets, clearanceClass, lockLevel);
}

// Neither the padstack nor the centre is tested here, so the caller must supply usable ones. The
// result is not null.
std::shared_ptr<Via> BoardContainer::createVia(designfile::PadstackPtr padstack, geometry::IntegerPoint centre,
                                               std::span<const int> nets, int clearanceClass, LockLevel lockLevel,
                                               bool attachAllowed) {
    auto via =
        std::make_shared<Via>(std::move(padstack), centre, nets, clearanceClass, 0, 0, lockLevel, attachAllowed, this);
    insertItem(via);
    return via;
}

// The pin is given no position or layer, only its component number and its index there, the same
// pair by which findPin looks it up. Nothing here checks whether that pair is already in use.
std::shared_ptr<ComponentPin> BoardContainer::createPin(int componentNo, int pinIndex, std::span<const int> nets,
                                                        int clearanceClass, LockLevel lockLevel) {
    auto pin = std::make_shared<ComponentPin>(componentNo, pinIndex, nets, clearanceClass, 0, lockLevel, this);
    insertItem(pin);
    return pin;
}

// Keepout that belongs to no component: default translation, no rotation, side unchanged,
// component number 0 and an empty name. The argument count selects the full overload.
std::shared_ptr<KeepoutArea> BoardContainer::createKeepout(geometry::AreaPtr area, int layer, int clearanceClass,
                                                           LockLevel lockLevel) {
    return createKeepout(std::move(area), layer, geometry::Vector(), 0.0, false, clearanceClass, 0, {}, lockLevel);
}

// Common path of the three keepout kinds, whose constructors must therefore accept the same
// arguments in the same order. The kind is used only in the warning. Because the body stands in
// this source file, a use from another one would need an instantiation here.
template <class Item>
std::shared_ptr<Item> BoardContainer::createKeepoutKind(const char* kind, geometry::AreaPtr area, int layer,
                                                        geometry::Vector translation, double rotation, bool sideChanged,
                                                        int clearanceClass, int componentNo, std::string name,
                                                        LockLevel lockLevel) {
    if (!areaGiven(area, kind)) return nullptr;
    // The 0 between clearance class and component number is the id. Both are plain ints, so
    // swapping them would compile without complaint.
    auto item = std::make_shared<Item>(std::move(area), layer, std::move(translation), rotation, sideChanged,
                                       clearanceClass, 0, componentNo, std::move(name), lockLevel, this);
    insertItem(item);
    return item;
}

std::shared_ptr<KeepoutArea> BoardContainer::createKeepout(geometry::AreaPtr area, int layer,
                                                           geometry::Vector translation, double rotation,
                                                           bool sideChanged, int clearanceClass, int componentNo,
                                                           std::string name, LockLevel lockLevel) {
    return createKeepoutKind<KeepoutArea>("keepout", std::move(area), layer, std::move(translation), rotation,
                                          sideChanged, clearanceClass, componentNo, std::move(name), lockLevel);
}

std::shared_ptr<ViaKeepoutArea> BoardContainer::createViaKeepout(geometry::AreaPtr area, int layer, int clearanceClass,
                                                                 LockLevel lockLevel) {
    return createViaKeepout(std::move(area), layer, geometry::Vector(), 0.0, false, clearanceClass, 0, {}, lockLevel);
}

// Differs from createKeepout only in the item type and the word used in the warning; a missing
// area gives nullptr here too.
std::shared_ptr<ViaKeepoutArea> BoardContainer::createViaKeepout(geometry::AreaPtr area, int layer,
                                                                 geometry::Vector translation, double rotation,
                                                                 bool sideChanged, int clearanceClass, int componentNo,
                                                                 std::string name, LockLevel lockLevel) {
    return createKeepoutKind<ViaKeepoutArea>("via keepout", std::move(area), layer, std::move(translation), rotation,
                                             sideChanged, clearanceClass, componentNo, std::move(name), lockLevel);
}

std::shared_ptr<PlacementKeepoutArea> BoardContainer::createPlacementKeepout(geometry::AreaPtr area, int layer,
                                                                             int clearanceClass, LockLevel lockLevel) {
    return createPlacementKeepout(std::move(area), layer, geometry::Vector(), 0.0, false, clearanceClass, 0, {},
                                  lockLevel);
}

std::shared_ptr<PlacementKeepoutArea> BoardContainer::createPlacementKeepout(geometry::AreaPtr area, int layer,
                                                                             geometry::Vector translation,
                                                                             double rotation, bool sideChanged,
                                                                             int clearanceClass, int componentNo,
                                                                             std::string name, LockLevel lockLevel) {
    return createKeepoutKind<PlacementKeepoutArea>("placement keepout", std::move(area), layer, std::move(translation),
                                                   rotation, sideChanged, clearanceClass, componentNo, std::move(name),
                                                   lockLevel);
}

std::shared_ptr<CopperArea> BoardContainer::createCopperArea(geometry::AreaPtr area, int layer,
                                                             std::span<const int> nets, int clearanceClass,
                                                             LockLevel lockLevel, bool isObstacle) {
    return createCopperArea(std::move(area), layer, geometry::Vector(), 0.0, false, nets, clearanceClass, 0, {},
                            lockLevel, isObstacle);
}

// Does not go through createKeepoutKind because a copper area also takes its nets and the obstacle
// flag. The constructor expects isObstacle before lockLevel, the reverse of this method's
// parameters.
std::shared_ptr<CopperArea> BoardContainer::createCopperArea(geometry::AreaPtr area, int layer,
                                                             geometry::Vector translation, double rotation,
                                                             bool sideChanged, std::span<const int> nets,
                                                             int clearanceClass, int componentNo, std::string name,
                                                             LockLevel lockLevel, bool isObstacle) {
    if (!areaGiven(area, "copper area")) return nullptr;
    auto item =
        std::make_shared<CopperArea>(area, layer, std::move(translation), rotation, sideChanged, nets, clearanceClass,
                                     0, componentNo, std::move(name), isObstacle, lockLevel, this);
    insertItem(item);
    return item;
}

// Takes sideChanged before the translation, while the constructor wants it after the rotation. No
// layer is passed, only the side.
std::shared_ptr<ComponentBodyOutline> BoardContainer::createComponentOutline(geometry::AreaPtr area, bool sideChanged,
                                                                             geometry::Vector translation,
                                                                             double rotation, int componentNo,
                                                                             LockLevel lockLevel) {
    if (!areaGiven(area, "component outline")) return nullptr;
    // This must come after areaGiven, since it dereferences the area. An area without bounds is
    // refused with a line that names the component.
    if (!area->isBounded()) {
        geometry::Diagnostics::line("board: component outline of component " + std::to_string(componentNo) +
                                    " is not bounded and is not created");
        return nullptr;
    }
    auto item = std::make_shared<ComponentBodyOutline>(area, std::move(translation), rotation, sideChanged, componentNo,
                                                       0, lockLevel, this);
    insertItem(item);
    return item;
}

// The boundary is an ordinary item on the board and is also remembered in boundary_. Each call
// inserts a further item and makes boundary_ refer to the newest.
std::shared_ptr<BoardBoundary>
BoardContainer::createBoardBoundary(std::vector<geometry::PolygonalShapePtr> outlineShapes, int clearanceClass) {
    auto boundary = std::make_shared<BoardBoundary>(std::move(outlineShapes), clearanceClass, 0, this);
    insertItem(boundary);
    boundary_ = boundary;
    return boundary;
}

// Changes the net by swapping the item for a copy instead of altering it in place. The caller must
// go on with the returned item, as the one passed in is no longer on the board.
std::shared_ptr<KeepoutArea> BoardContainer::replaceAreaNet(const KeepoutArea& area, int net) {
    // The copy is made with id 0 like a newly created item. The cast is unchecked and relies on
    // copy returning a KeepoutArea.
    auto copy = std::static_pointer_cast<KeepoutArea>(area.copy(0));
    copy->setBoard(this);
    // The net is set before insertItem so that the copy enters the board with its new net already
    // in place.
    copy->assignNet(net);
    // The area is not read after this line: if the board held the last reference to it, removal
    // may end its life.
    removeItem(area.sharedItem());
    insertItem(copy);
    return copy;
}

} // namespace marrowick::board
