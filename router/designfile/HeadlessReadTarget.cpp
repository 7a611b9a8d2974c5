/*
 * Records what a design reader asks for in one list per kind of item, without building a real
 * board. The creating methods append a record and answer with a 1-based handle, which later calls
 * for a lock level, a plane mark or a net from contacts turn back into a list and an index.
 * Components are numbered apart from the handles. Zero means that nothing was created, and the
 * later calls ignore it, so a reader can pass it on unchecked. Keepouts, copper areas, outlines
 * and components are refused while there is no board.
 */
#include "router/designfile/HeadlessReadTarget.h"

#include "router/geometry/Diagnostics.h"

namespace marrowick::designfile {

// A second board does not fail the read: it takes the place of the first, while items recorded
// earlier keep their entries and handles. The layers are dereferenced, so the caller must supply
// them.
bool HeadlessReadTarget::createBoard(BoardCreation creation) {
    if (board_) geometry::Diagnostics::line("a board exists already: it is replaced");
    ++boardCreations_;
    // Must come before the move below, which may empty the layers of creation. Settings left from
    // an earlier board are destroyed here.
    routingJobSettings_.emplace(creation.boardBox, *creation.layers);
    board_ = std::move(creation);
    return true;
}

int HeadlessReadTarget::createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                                      std::optional<std::string> name, ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    keepouts_.push_back({kind, std::move(area), layer, clearanceClass, std::move(name), lock});
    // The record is already appended, so size - 1 is its index.
    return newHandle(Kind::KEEPOUT, keepouts_.size() - 1);
}

int HeadlessReadTarget::createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets,
                                         int clearanceClass, ItemLockLevel lock, bool obstacle) {
    if (!board_ || !area) return 0;
    copperAreas_.push_back({std::move(area), layer, std::move(nets), clearanceClass, lock, obstacle});
    return newHandle(Kind::COPPER, copperAreas_.size() - 1);
}

void HeadlessReadTarget::markPlane(int handle) {
    // Valid handles run from 1 to the size of handles_. Without the lower test, 0 would pass the
    // second one and the access would fall before the first entry.
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    const auto [kind, index] = handles_[static_cast<std::size_t>(handle - 1)];
    if (kind == Kind::COPPER) copperAreas_[index].plane = true;
}

void HeadlessReadTarget::setLockLevel(int handle, ItemLockLevel lock) {
    if (handle < 1 || static_cast<std::size_t>(handle) > handles_.size()) return;
    const auto [kind, index] = handles_[static_cast<std::size_t>(handle - 1)];
    // There is no default label, so a compiler can warn when a new Kind lacks its case. Components
    // have none because their numbers are not handles.
    switch (kind) {
    case Kind::KEEPOUT:
        keepouts_[index].lock = lock;
        break;
    case Kind::COPPER:
        copperAreas_[index].lock = lock;
        break;
    case Kind::PIN:
        pins_[index].lock = lock;
        break;
    case Kind::COMPONENT_KEEPOUT:
        componentKeepouts_[index].lock = lock;
        break;
    case Kind::COMPONENT_OUTLINE:
        componentOutlines_[index].lock = lock;
        break;
    case Kind::TRACE:
        traces_[index].lock = lock;
        break;
    case Kind::VIA:
        vias_[index].lock = lock;
        break;
    }
}

void HeadlessReadTarget::addViaPadstack(PadstackPtr padstack) {
    // An absent list differs from an empty one; the first padstack added brings the list into
    // being.
    if (!viaPadstacks_) viaPadstacks_.emplace();
    viaPadstacks_->push_back(std::move(padstack));
}

int HeadlessReadTarget::createTrace(geometry::LineChainPtr polyline, int layer, int halfWidth,
                                    std::vector<std::int32_t> nets, int clearanceClass, ItemLockLevel lock) {
    traces_.push_back({std::move(polyline), layer, halfWidth, std::move(nets), clearanceClass, lock});
    return newHandle(Kind::TRACE, traces_.size() - 1);
}

int HeadlessReadTarget::createVia(PadstackPtr padstack, geometry::IntegerPoint centre, std::vector<std::int32_t> nets,
                                  int clearanceClass, ItemLockLevel lock, bool attachAllowed) {
    vias_.push_back({std::move(padstack), centre, std::move(nets), clearanceClass, lock, attachAllowed});
    return newHandle(Kind::VIA, vias_.size() - 1);
}

// Only notes the request: no contacts are looked up, and the nets given to createTrace stay as
// they are.
void HeadlessReadTarget::assignNetFromContacts(int traceHandle) {
    if (traceHandle < 1 || static_cast<std::size_t>(traceHandle) > handles_.size()) return;
    const auto [kind, index] = handles_[static_cast<std::size_t>(traceHandle - 1)];
    if (kind == Kind::TRACE) traces_[index].netFromContacts = true;
}

// One sequence serves all kinds: after a first keepout and then a first trace the handles are 1
// and 2, yet both entries hold index 0, each in its own list.
int HeadlessReadTarget::newHandle(Kind kind, std::size_t index) {
    handles_.emplace_back(kind, index);
    return static_cast<int>(handles_.size());
}

// Replaces the via padstacks as a whole, so those added by addViaPadstack before this call are
// dropped; nullopt leaves no list at all.
void HeadlessReadTarget::installLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages,
                                        std::optional<std::vector<PadstackPtr>> viaPadstacks) {
    padstacks_ = std::move(padstacks);
    packages_ = std::move(packages);
    viaPadstacks_ = std::move(viaPadstacks);
}

// The result is a component number, not a handle: the first component is 1 even when other items
// have taken handles already.
int HeadlessReadTarget::addComponent(const ComponentCreation& component) {
    if (!board_) return 0;
    components_.push_back({component, nullptr});
    return static_cast<int>(components_.size());
}

int HeadlessReadTarget::createPin(int componentNo, int pinIndex, std::vector<std::int32_t> nets, int clearanceClass,
                                  ItemLockLevel lock) {
    // A component must be added before its pins. The pin index is stored as given, without a check
    // against the package.
    if (componentNo < 1 || static_cast<std::size_t>(componentNo) > components_.size()) return 0;
    pins_.push_back({componentNo, pinIndex, std::move(nets), clearanceClass, lock});
    return newHandle(Kind::PIN, pins_.size() - 1);
}

// The area is kept as handed over, next to the place; nothing is moved or turned here.
int HeadlessReadTarget::createComponentKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer,
                                               const ComponentPlace& place, int clearanceClass, std::string name,
                                               ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    componentKeepouts_.push_back({kind, std::move(area), layer, place, clearanceClass, std::move(name), lock});
    return newHandle(Kind::COMPONENT_KEEPOUT, componentKeepouts_.size() - 1);
}

int HeadlessReadTarget::createComponentOutline(geometry::AreaPtr area, const ComponentPlace& place,
                                               ItemLockLevel lock) {
    if (!board_ || !area) return 0;
    componentOutlines_.push_back({std::move(area), place, lock});
    return newHandle(Kind::COMPONENT_OUTLINE, componentOutlines_.size() - 1);
}

PartSwapGroupPtr HeadlessReadTarget::addPartSwapGroup(std::string name, std::vector<OrderedIntEntry> pins) {
    return partSwapGroups_.add(std::move(name), std::move(pins));
}

// A later call for the same component replaces its group, and a null pointer clears it.
void HeadlessReadTarget::setComponentSwapGroup(int componentNo, PartSwapGroupPtr group) {
    if (componentNo < 1 || static_cast<std::size_t>(componentNo) > components_.size()) return;
    components_[static_cast<std::size_t>(componentNo - 1)].swapGroup = std::move(group);
}

} // namespace marrowick::designfile
