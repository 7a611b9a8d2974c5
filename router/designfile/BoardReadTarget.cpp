/*
 * Carries the calls of a design file reader over to a real router board. The board has to be
 * created first; without one, the calls that make items or components return 0 and those that
 * alter the board do nothing. Items are stored in order of creation and known to the reader by
 * handles counted from 1, with 0 for an item that was not made, so later calls can change an item
 * by its number. Inserting an item marks the search trees as loaded, and the steps that look for
 * contacts regroup the trees once before they start. Normalizing the traces works on the whole
 * board and belongs after the inserts.
 */
#include "router/designfile/BoardReadTarget.h"

#include "router/board/ClearanceTable.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/ComponentPin.h"
#include "router/board/ComponentBodyOutline.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/KeepoutArea.h"
#include "router/board/PathTrace.h"
#include "router/board/Via.h"
#include "router/board/PlacementKeepoutArea.h"
#include "router/board/RuleBook.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/ViaKeepoutArea.h"
#include "router/designfile/records/PartSwapGroups.h"
#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

// The switch has no default branch, so that a compiler can warn when a new lock level is not
// handled. The return below it serves values outside the enumeration.
board::LockLevel BoardReadTarget::toLockLevel(ItemLockLevel lock) {
    switch (lock) {
    case ItemLockLevel::NOT_LOCKED:
        return board::LockLevel::NOT_LOCKED;
    case ItemLockLevel::PUSH_LOCKED:
        return board::LockLevel::PUSH_LOCKED;
    case ItemLockLevel::USER_LOCKED:
        return board::LockLevel::USER_LOCKED;
    case ItemLockLevel::SYSTEM_LOCKED:
        return board::LockLevel::SYSTEM_LOCKED;
    }
    return board::LockLevel::NOT_LOCKED;
}

// Without layers or a design context it returns false before touching anything, so a board that
// exists already stays in place. Otherwise the new board replaces the old one along with all that
// refers to it.
bool BoardReadTarget::createBoard(BoardCreation creation) {
    if (!creation.layers || !creation.designContext) return false;
    if (board_) geometry::Diagnostics::line("a board exists already: it is replaced");
    // A named class that the rules do not know falls back to the class
    // without clearance, so that a typing error does not block the outline.
    int outlineClass = board::RuleBook::defaultClearanceClass();
    // Without a named class the default class stays. When a class is named but there are no rules
    // to look it up in, the index becomes -1, the same as for an unknown name, and both end in the
    // class without clearance.
    if (creation.outlineClearanceClass) {
        outlineClass = creation.rules ? creation.rules->clearanceTable().classIndex(*creation.outlineClearanceClass)
                                      : -1;
        if (outlineClass < 0) outlineClass = board::RuleBook::noClearanceClass();
    }
    board_ = std::make_shared<board::RouterBoard>(creation.boardBox, creation.layers, std::move(creation.outlineShapes),
                                                  outlineClass, creation.rules, *creation.designContext,
                                                  creation.diagnosticsLevel);
    // Old handles and component numbers belong to the replaced board. Both lists start empty, so
    // the next item gets handle 1 again.
    handles_.clear();
    treesLoaded_ = false;
    components_.clear();
    routingJobSettings_.emplace(creation.boardBox, *creation.layers);
    // Reads the layer count and the rules from the board, so it has to come after the board is
    // made.
    setManualTraceHalfWidths();
    return true;
}

// The handle and component lists share ownership of their objects, so they are emptied with the
// board. A caller that holds sharedBoard() keeps the board itself alive.
void BoardReadTarget::discardBoard() {
    board_.reset();
    treesLoaded_ = false;
    handles_.clear();
    components_.clear();
    routingJobSettings_.reset();
    manualHalfWidths_.clear();
}

// Stores the item and returns its place in the list counted from 1: the first item gets handle 1
// and sits at index 0. A null item gets 0 and leaves the list and the tree mark alone. Items are
// not taken out one by one, so a handle stays valid until the board is replaced or discarded.
int BoardReadTarget::keep(board::BoardItemPtr item) {
    if (!item) return 0;
    handles_.push_back(std::move(item));
    treesLoaded_ = true;
    return static_cast<int>(handles_.size());
}

// The common path of board and component keepouts. The kind picks the board call, and the place
// supplies shift, rotation, side and component number. A kind outside the enumeration gives handle
// 0.
int BoardReadTarget::createKeepoutItem(KeepoutKind kind, geometry::AreaPtr area, int layer,
                                       const ComponentPlace& place, int clearanceClass, std::string name,
                                       ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    const board::LockLevel level = toLockLevel(lock);
    const geometry::Vector translation(geometry::IntegerVector{place.location.x, place.location.y});
    switch (kind) {
    case KeepoutKind::KEEPOUT:
        return keep(board_->createKeepout(std::move(area), layer, translation, place.rotation, place.sideChanged,
                                          clearanceClass, place.componentNo, std::move(name), level));
    case KeepoutKind::VIA_KEEPOUT:
        return keep(board_->createViaKeepout(std::move(area), layer, translation, place.rotation, place.sideChanged,
                                             clearanceClass, place.componentNo, std::move(name), level));
    case KeepoutKind::PLACEMENT_KEEPOUT:
        return keep(board_->createPlacementKeepout(std::move(area), layer, translation, place.rotation,
                                                   place.sideChanged, clearanceClass, place.componentNo,
                                                   std::move(name), level));
    }
    return 0;
}

// A keepout of the board itself passes a default place instead of a component's, and a missing
// name becomes an empty one.
int BoardReadTarget::createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                                   std::optional<std::string> name, ItemLockLevel lock) {
    return createKeepoutItem(kind, std::move(area), layer, ComponentPlace{}, clearanceClass,
                             name.value_or(std::string()), lock);
}

int BoardReadTarget::createComponentKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer,
                                            const ComponentPlace& place, int clearanceClass, std::string name,
                                            ItemLockLevel lock) {
    return createKeepoutItem(kind, std::move(area), layer, place, clearanceClass, std::move(name), lock);
}

int BoardReadTarget::createComponentOutline(geometry::AreaPtr area, const ComponentPlace& place, ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    const geometry::Vector translation(geometry::IntegerVector{place.location.x, place.location.y});
    return keep(board_->createComponentOutline(std::move(area), place.sideChanged, translation, place.rotation,
                                               place.componentNo, toLockLevel(lock)));
}

// Each part is replaced only if it was given. A null pointer leaves the library's present
// padstacks or packages, and an absent via list leaves the present one; a list that is given but
// empty still replaces it.
void BoardReadTarget::installLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages,
                                     std::optional<std::vector<PadstackPtr>> viaPadstacks) {
    if (!board_) return;
    PartLibrary& library = board_->library();
    if (padstacks) library.setPadstacks(std::move(padstacks));
    if (packages) library.setPackages(std::move(packages));
    if (viaPadstacks) library.setViaPadstacks(std::move(*viaPadstacks));
}

int BoardReadTarget::addComponent(const ComponentCreation& component) {
    if (!board_) return 0;
    std::shared_ptr<board::Component> made =
        board_->components().add(component.name, component.location, component.rotation, component.onFront,
                                 component.packageFront, component.packageBack, component.positionFixed);
    if (!made) return 0;
    // The list is brought to the number of components on the board, and the new one goes into the
    // last slot, so that number - 1 finds it. Slots for components that were not added through
    // this target stay null.
    components_.resize(static_cast<std::size_t>(board_->components().count()));
    components_.back() = made;
    return made->no();
}

int BoardReadTarget::createPin(int componentNo, int pinIndex, std::vector<std::int32_t> nets, int clearanceClass,
                               ItemLockLevel lock) {
    if (!board_) return 0;
    // The board call takes int where the reader delivers int32_t, so the net numbers are copied
    // into a vector of the other type.
    const std::vector<int> netNumbers(nets.begin(), nets.end());
    return keep(board_->createPin(componentNo, pinIndex, netNumbers, clearanceClass, toLockLevel(lock)));
}

// Returns null when there is no board or its library has no swap groups; setComponentSwapGroup
// takes the group made here.
PartSwapGroupPtr BoardReadTarget::addPartSwapGroup(std::string name, std::vector<OrderedIntEntry> pins) {
    if (!board_ || !board_->library().partSwapGroups()) return nullptr;
    return board_->library().partSwapGroups()->add(std::move(name), std::move(pins));
}

// Numbers below 1 or past the list are ignored, which covers the 0 of a failed addComponent. The
// inner test passes over slots left null when the list was resized.
void BoardReadTarget::setComponentSwapGroup(int componentNo, PartSwapGroupPtr group) {
    if (componentNo < 1 || static_cast<std::size_t>(componentNo) > components_.size()) return;
    if (const std::shared_ptr<board::Component>& component = components_[static_cast<std::size_t>(componentNo - 1)])
        component->setLibraryPart(std::move(group));
}

int BoardReadTarget::createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets,
                                      int clearanceClass, ItemLockLevel lock, bool obstacle) {
    if (!board_ || !area) return 0;
    const std::vector<int> netNumbers(nets.begin(), nets.end());
    return keep(
        board_->createCopperArea(std::move(area), layer, netNumbers, clearanceClass, toLockLevel(lock), obstacle));
}

// Handle 0, the answer of a failed creation, is ignored here, so a caller may hand on a result
// without testing it. Handle 1 means index 0.
void BoardReadTarget::setLockLevel(int handle, ItemLockLevel lock) {
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    handles_[static_cast<std::size_t>(handle - 1)]->setLockLevel(toLockLevel(lock));
}

void BoardReadTarget::markPlane(int handle) {
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    // The cast yields null for items other than copper areas, so a handle of another kind has no
    // effect.
    if (auto* area = dynamic_cast<board::CopperArea*>(handles_[static_cast<std::size_t>(handle - 1)].get()))
        area->setIsPlane(true);
}

void BoardReadTarget::setPlacementFlag(bool flag) {
    if (board_) board_->components().setMirrorAfterRotation(flag);
}

// Copies the default half width of each layer as the rules give it now, with the layer number as
// index. Later changes to the rules do not show until this is called again; without a board the
// list ends up empty.
void BoardReadTarget::setManualTraceHalfWidths() {
    manualHalfWidths_.clear();
    if (!board_) return;
    for (int layer = 0; layer < board_->layerCount(); ++layer)
        manualHalfWidths_.push_back(board_->rules().defaultHalfWidth(layer));
}

void BoardReadTarget::setRoutingJobSettings(const board::RoutingJobSettings& settings) {
    routingJobSettings_ = settings;
}

// ---- routed wires

void BoardReadTarget::addViaPadstack(PadstackPtr padstack) {
    if (board_) board_->library().addViaPadstack(std::move(padstack));
}

int BoardReadTarget::createTrace(geometry::LineChainPtr polyline, int layer, int halfWidth,
                                 std::vector<std::int32_t> nets, int clearanceClass, ItemLockLevel lock) {
    if (!board_ || !polyline) return 0;
    return keep(board_->createPathTrace(polyline, layer, halfWidth, nets, clearanceClass, toLockLevel(lock)));
}

int BoardReadTarget::createVia(PadstackPtr padstack, geometry::IntegerPoint centre, std::vector<std::int32_t> nets,
                               int clearanceClass, ItemLockLevel lock, bool attachAllowed) {
    if (!board_ || !padstack) return 0;
    return keep(board_->createVia(std::move(padstack), centre, nets, clearanceClass, toLockLevel(lock), attachAllowed));
}

// Gives a trace without a net the net of something it touches. Contacts at the first corner are
// looked through before those at the last, and the first contact with exactly one net decides. If
// a pin of net 5 is the only such contact, the trace gets net 5; if none is found, it stays
// without a net.
void BoardReadTarget::assignNetFromContacts(int traceHandle) {
    if (traceHandle < 1 || static_cast<std::size_t>(traceHandle) > handles_.size()) return;
    auto trace = std::dynamic_pointer_cast<board::Trace>(handles_[static_cast<std::size_t>(traceHandle - 1)]);
    if (!trace || trace->netCount() > 0) return;
    // Placed after the early returns, so a trace that has a net already does not set off the
    // regrouping.
    regroupTrees();
    for (const board::ItemSet& contacts : {trace->contactsAt(trace->firstCorner(), true),
                                           trace->contactsAt(trace->lastCorner(), true)}) {
        for (const board::BoardItemPtr& item : contacts) {
            // An item with no net offers nothing to take over, and one with several does not say
            // which to choose.
            if (item->netCount() == 1) {
                trace->assignNet(item->getNet(0));
                return;
            }
        }
    }
}

// The read inserts every item one by one in file order and only then asks
// the trees for contacts: trees grown that way are deep and their forks
// wide, which makes every later query slow.
void BoardReadTarget::regroupTrees() {
    // The mark is cleared after the work. A run of queries with no insert between them thus
    // regroups once, and the next kept item makes it due again.
    if (!board_ || !treesLoaded_) return;
    board_->searchTrees().regroupTrees();
    treesLoaded_ = false;
}

// Cleans up the traces net by net while the copper areas are switched for the time being to
// dropping their narrow necks. The switch back at the end belongs to the method: without it,
// routing would start from altered planes.
void BoardReadTarget::normalizeTraces() {
    if (!board_) return;
    regroupTrees();
    // A trace that joins two pieces of a plane only across a neck the host's
    // pour drops is no loop: the routing's closing passes lay such traces,
    // and the read keeps them by looking at the planes as the host pours
    // them. Routing then starts from the planes with their necks again.
    std::vector<board::CopperArea*> necked;
    board_->forEachItem([&](const board::BoardItemPtr& item) {
        if (!item->isCopperArea()) return;
        auto& area = static_cast<board::CopperArea&>(*item);
        // An area that drops its necks already is not recorded, so the loop at the end does not
        // switch off a setting that was not made here.
        if (area.dropsNarrowNecks()) return;
        area.setDropsNarrowNecks(true);
        // Plain pointers without ownership: the areas must stay on the board until the last loop
        // has used them.
        necked.push_back(&area);
    });
    const int netCount = board_->rules().netTable().count();
    // A hand-routed end may stop in the copper of a trace of its net off its
    // centre line: it runs on to the line and joins there. Ends in pins stay.
    for (int net = 1; net <= netCount; ++net) {
        // Joining comes first, so that the normalizing of the same net works on the traces with
        // their new joints.
        board_->joinLooseEndsToTraces(net);
        board_->normalizeTraces(net, false);
    }
    for (board::CopperArea* area : necked) area->setDropsNarrowNecks(false);
}

} // namespace marrowick::designfile
