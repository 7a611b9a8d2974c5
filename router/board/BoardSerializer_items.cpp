// The board snapshot: the items, read back through their constructors.
#include "router/board/BoardSerializer.h"

#include "router/board/BoardSerializer_tables.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PathTrace.h"
#include "router/board/PlacementKeepoutArea.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/geometry/CoordinateLimits.h"
#include "router/geometry/LineChain.h"

#include <climits>

namespace marrowick::board {

namespace {

// What traces, vias and pins write first.
struct CommonFields {
    // An id of 0 never comes from the stream, as readId starts at 1.
    int id = 0;
    std::vector<int> nets;
    int clearanceClass = 0;
    int componentNo = 0;
    LockLevel lockLevel = LockLevel::NOT_LOCKED;
};

// Only the lower bound is checked here; BoardSerializer::read compares the id with the saved last
// id and looks for duplicates.
int readId(ItemInputStream& in) { return in.readIntIn(1, INT32_MAX, "item id"); }

int readClass(ItemInputStream& in, int classCount) { return in.readIntIn(0, classCount - 1, "clearance class"); }

// Components count from 1, and 0 is accepted for an item that belongs to none. With 5 components,
// 0 to 5 pass; pins are held to more by checkPin.
int readComponentNo(ItemInputStream& in, const RouterBoard& board) {
    return in.readIntIn(0, board.components().count(), "component number");
}

// The reads follow the order of the stream. The area items in readItem read the same five fields
// in the same order without this helper, so a change here concerns them too.
CommonFields readCommon(ItemInputStream& in, const RouterBoard& board, int netCount, int classCount) {
    CommonFields fields;
    fields.id = readId(in);
    fields.nets = readNets(in, netCount);
    fields.clearanceClass = readClass(in, classCount);
    fields.componentNo = readComponentNo(in, board);
    fields.lockLevel = readLockLevel(in);
    return fields;
}

// The placement of an area item: rotation, side, translation, relative area.
struct Placement {
    double rotation = 0.0;
    bool sideChanged = false;
    geometry::Vector translation;
    geometry::AreaPtr area;
};

Placement readPlacement(ItemInputStream& in) {
    Placement placement;
    placement.rotation = readFinite(in, "rotation");
    placement.sideChanged = in.readBool();
    placement.translation = in.readVector();
    placement.area = in.readArea();
    // readArea can return null, which is valid for some records, such as an empty padstack layer,
    // but not for an item made from its area.
    if (!placement.area) in.fail("an area item without area");
    return placement;
}

// The pin's package pin must exist: pins take their place and pad from it.
void checkPin(ItemInputStream& in, const RouterBoard& board, int componentNo, int pinIndex, std::string_view what) {
    // Number 0 gives a null component without asking the table. Each check relies on fail
    // throwing, since the lines after it use the pointer just tested.
    const ComponentPtr component = componentNo > 0 ? board.components().get(componentNo) : nullptr;
    if (!component) in.fail(std::string(what) + " without component");
    if (!component->isPlaced()) in.fail(std::string(what) + " of component " + component->name() + ", which is not placed");
    const designfile::PackagePtr& package = component->getPackage();
    if (!package || pinIndex < 0 || pinIndex >= package->pinCount())
        in.fail(std::string(what) + " " + std::to_string(pinIndex) + " is not a pin of component " + component->name());
}

} // namespace

// Picks the branch by the class name in the stream, reads that class's fields in order and builds
// the item through its constructor. The components must already be on the board, because component
// numbers and pins are checked against them. Duplicate ids are left to the caller.
BoardItemPtr BoardSerializer::readItem(ItemInputStream& in, RouterBoard& board, const Tables& tables) {
    const std::string className = in.beginItem();
    const int classes = tables.clearanceClassCount;
    const int layerLimit = tables.layerCount - 1;
    BoardItemPtr item;
    if (className == "PathTrace") {
        const CommonFields c = readCommon(in, board, tables.netCount, classes);
        const int layer = in.readIntIn(0, layerLimit, "layer");
        const int halfWidth = in.readIntIn(0, geometry::CoordinateLimits::LIMIT, "half width");
        auto polyline = std::make_shared<const geometry::LineChain>(in.readLines());
        // The lines of the finished chain are counted, not those read. A segment lies on one line
        // and ends where the lines before and after cross it, so three lines are the least that
        // make one.
        if (polyline->lines().size() < 3) in.fail("a trace without segments");
        item = std::make_shared<PathTrace>(std::move(polyline), layer, halfWidth, c.nets, c.clearanceClass, c.id,
                                           c.componentNo, c.lockLevel, &board);
    } else if (className == "Via") {
        const CommonFields c = readCommon(in, board, tables.netCount, classes);
        designfile::PadstackPtr padstack = tables.readPadstack(in, false);
        const geometry::Point centre = in.readPoint();
        // The constructor takes an integer point, while the stream can hold other points too;
        // those are turned down rather than rounded.
        if (!centre.asInteger()) in.fail("a via centre off the grid");
        // The flag read inside the call is the via's last field. It is the only read among the
        // arguments, so their open evaluation order does no harm.
        item = std::make_shared<Via>(std::move(padstack), *centre.asInteger(), c.nets, c.clearanceClass, c.id,
                                     c.componentNo, c.lockLevel, in.readBool(), &board);
    } else if (className == "ComponentPin") {
        const CommonFields c = readCommon(in, board, tables.netCount, classes);
        const int pinIndex = in.readIntIn(0, INT32_MAX, "pin index");
        checkPin(in, board, c.componentNo, pinIndex, "pin");
        PinKey partner;
        partner.componentNo = in.readIntIn(1, board.components().count(), "component number");
        partner.pinIndex = in.readIntIn(0, INT32_MAX, "pin index");
        // The partner is checked against its component's package, not against the items, so its
        // own pin may come later in the stream.
        checkPin(in, board, partner.componentNo, partner.pinIndex, "swap partner");
        auto pin = std::make_shared<ComponentPin>(c.componentNo, pinIndex, c.nets, c.clearanceClass, c.id,
                                                  c.lockLevel, &board);
        // The constructor does not take the partner, so it is set while the pointer still has the
        // pin's own type.
        pin->swapPartner_ = partner;
        item = std::move(pin);
    } else if (className == "KeepoutArea" || className == "ViaKeepoutArea" || className == "PlacementKeepoutArea" ||
               className == "CopperArea") {
        // The four area classes share all fields up to the placement; a copper area has three
        // flags more.
        const int id = readId(in);
        const std::vector<int> nets = readNets(in, tables.netCount);
        const int cls = readClass(in, classes);
        const int componentNo = readComponentNo(in, board);
        const LockLevel lock = readLockLevel(in);
        const int layer = in.readIntIn(0, layerLimit, "layer");
        std::string name = in.readText();
        Placement p = readPlacement(in);
        if (className == "CopperArea") {
            // These two flags come before the one read inside the constructor call, so they need
            // variables of their own although they are applied only afterwards.
            const bool isPlane = in.readBool();
            const bool pouredApart = in.readBool();
            auto area = std::make_shared<CopperArea>(std::move(p.area), layer, p.translation, p.rotation,
                                                     p.sideChanged, nets, cls, id, componentNo, std::move(name),
                                                     in.readBool(), lock, &board);
            area->setIsPlane(isPlane);
            area->setPouredApart(pouredApart);
            item = std::move(area);
        } else if (className == "KeepoutArea") {
            item = std::make_shared<KeepoutArea>(std::move(p.area), layer, p.translation, p.rotation, p.sideChanged,
                                                 nets, cls, id, componentNo, std::move(name), lock, &board);
        } else if (className == "ViaKeepoutArea") {
            item = std::make_shared<ViaKeepoutArea>(std::move(p.area), layer, p.translation, p.rotation,
                                                    p.sideChanged, nets, cls, id, componentNo, std::move(name), lock,
                                                    &board);
        } else {
            // Reached only by PlacementKeepoutArea, since the outer condition admits four names. A
            // name added there without a branch of its own would end up as a placement keepout.
            item = std::make_shared<PlacementKeepoutArea>(std::move(p.area), layer, p.translation, p.rotation,
                                                          p.sideChanged, nets, cls, id, componentNo, std::move(name),
                                                          lock, &board);
        }
    } else if (className == "ComponentBodyOutline") {
        // A body outline has no nets, clearance class, layer or name in the stream. Its
        // constructor takes the component number before the id, unlike the other areas; both are
        // int, so swapping them would still compile.
        const int id = readId(in);
        const int componentNo = readComponentNo(in, board);
        const LockLevel lock = readLockLevel(in);
        Placement p = readPlacement(in);
        item = std::make_shared<ComponentBodyOutline>(std::move(p.area), p.translation, p.rotation, p.sideChanged,
                                                      componentNo, id, lock, &board);
    } else {
        // As fail throws, no null item gets past this point.
        in.fail("an item of the unknown class " + className);
    }
    in.endItem();
    return item;
}

} // namespace marrowick::board
