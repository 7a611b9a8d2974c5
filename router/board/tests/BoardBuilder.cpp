/*
 * Builds small router boards and places items on them. The builder's setters only store a value
 * and return the builder, so calls can be chained in any order; build then creates layers,
 * clearance table, rules and board, each needing the ones before. The helpers of the finished
 * TestBoard first create what an item refers to, a padstack for a via, and padstack, package and
 * component for a pin, and then let the board create the item itself.
 */
#include "router/board/tests/BoardBuilder.h"

#include "router/board/ClearanceTable.h"
#include "router/board/DesignContext.h"
#include "router/board/RuleBook.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/LineChain.h"

namespace marrowick::board::testing {

namespace {

// Copies the box into shared ownership, so the caller's box may be a temporary.
geometry::AreaPtr boxArea(const geometry::AxisBox& box) { return std::make_shared<const geometry::AxisBox>(box); }

// prefix and number ("N1"); appended, since gcc 12 warns wrongly about
// literal + string.
std::string named(const char* prefix, int number) {
    std::string name(prefix);
    name += std::to_string(number);
    return name;
}

} // namespace

// ---- builder

BoardBuilder& BoardBuilder::layers(int count) {
    // Replaces the two default layers; without this the new ones would be added to them.
    layers_.clear();
    for (int i = 0; i < count; ++i) layers_.push_back({named("L", i), true});
    return *this;
}

BoardBuilder& BoardBuilder::layers(std::initializer_list<std::string> names) {
    layers_.clear();
    for (const std::string& name : names) {
        // The empty check comes first, because front() must not be called on an empty string.
        // "-gnd" gives a plane layer named "gnd".
        const bool plane = !name.empty() && name.front() == '-';
        layers_.push_back({plane ? name.substr(1) : name, !plane});
    }
    return *this;
}

BoardBuilder& BoardBuilder::box(const geometry::AxisBox& box) {
    box_ = box;
    return *this;
}

BoardBuilder& BoardBuilder::clearance(int value) {
    clearance_ = value;
    return *this;
}

BoardBuilder& BoardBuilder::extraClasses(int count) {
    extraClasses_ = count;
    return *this;
}

BoardBuilder& BoardBuilder::angleRule(AngleRule rule) {
    rule_ = rule;
    return *this;
}

BoardBuilder& BoardBuilder::nets(int count) {
    nets_ = count;
    return *this;
}

BoardBuilder& BoardBuilder::level(DiagnosticsLevel level) {
    level_ = level;
    return *this;
}

BoardBuilder& BoardBuilder::withoutOutline() {
    outline_ = false;
    return *this;
}

BoardBuilder& BoardBuilder::observer(std::shared_ptr<BoardObserver> observer) {
    observer_ = std::move(observer);
    return *this;
}

BoardBuilder& BoardBuilder::resolution(LengthUnit unit, int unitsPerUnit) {
    resolution_ = {unit, unitsPerUnit};
    return *this;
}

// Changes nothing in the builder, so the same builder can build several independent boards.
TestBoard BoardBuilder::build() const {
    auto layers = std::make_shared<const LayerStructure>(layers_);
    auto table = ClearanceTable::createDefault(layers, clearance_);
    // Numbering starts at 2 because class 1 is the default one: two extra classes are "c2" and
    // "c3".
    for (int i = 0; i < extraClasses_; ++i) table->addClass(named("c", i + 2));
    auto rules = std::make_shared<RuleBook>(layers, table);
    rules->setAngleRule(rule_);
    rules->createDefaultNetClass();
    // Net numbers start at 1, so the loop includes nets_; N1 is net 1 in the lists given to the
    // item helpers.
    for (int i = 1; i <= nets_; ++i) rules->netTable().addNet(named("N", i), 1, false, true);
    std::vector<geometry::PolygonalShapePtr> outline;
    // Without an outline the board gets an empty list, not a null one.
    if (outline_) outline.push_back(std::make_shared<const geometry::AxisBox>(box_));
    DesignContext context = DesignContext::initDefault();
    // The context is made anew only if something differs from the default; the parts that were not
    // set are taken over from the default context.
    if (observer_ || resolution_)
        context = DesignContext(observer_ ? observer_ : context.observerPtr(), context.idSourcePtr(),
                                context.coordinateMap(), context.sourceInfo(),
                                resolution_ ? resolution_->second : context.resolution(),
                                resolution_ ? resolution_->first : context.unit());
    // The outline and the context are moved into the board and must not be used after this line.
    auto board = std::make_unique<RouterBoard>(box_, layers, std::move(outline), 1, rules, std::move(context), level_);
    // Must happen before the board is handed out, since padstack() dereferences this collection
    // unchecked.
    board->library().setPadstacks(std::make_shared<designfile::Padstacks>(layers));
    return TestBoard(std::move(board));
}

// ---- items

PathTracePtr TestBoard::trace(std::vector<geometry::IntegerPoint> corners, int layer, int halfWidth,
                              std::vector<int> nets, LockLevel lock, int clearanceClass) {
    // The span only refers to the corners; the by-value parameter keeps them alive during the
    // call.
    return board_->createPathTrace(geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners)), layer,
                                   halfWidth, nets, clearanceClass, lock);
}

designfile::PadstackPtr TestBoard::padstack(int halfSize, int firstLayer, int lastLayer, bool layersFixed) {
    const int n = board_->layerCount();
    // Any negative value means the last layer, so -1 on a four-layer board becomes 3.
    if (lastLayer < 0) lastLayer = n - 1;
    auto pad = std::make_shared<const geometry::AxisBox>(-halfSize, -halfSize, halfSize, halfSize);
    // One entry per board layer, null at first; an entry left null has no pad on that layer.
    std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(n));
    // The range is clamped to the board: 0 to 9 on two layers fills 0 and 1. If the first layer
    // lies above the last, the loop does not run and the padstack has no pads.
    for (int i = std::max(firstLayer, 0); i <= std::min(lastLayer, n - 1); ++i)
        shapes[static_cast<std::size_t>(i)] = pad;
    designfile::Padstacks& padstacks = *board_->library().padstacks();
    // Every call adds a new padstack, even for a size used before; the name counts on from those
    // present, as P1, P2 and so on.
    return padstacks.add(named("P", padstacks.count() + 1), std::move(shapes), false, layersFixed);
}

ViaPtr TestBoard::via(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets, int firstLayer, int lastLayer,
                      LockLevel lock, int clearanceClass) {
    return board_->createVia(padstack(halfSize, firstLayer, lastLayer), centre, nets, clearanceClass, lock, false);
}

ComponentPinPtr TestBoard::pin(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets, int firstLayer,
                               int lastLayer, bool onFront, int clearanceClass) {
    // With an offset of (0, 0) and no rotation the pin lies exactly at the centre. One placement
    // gives one pin, so front() is valid.
    return component(centre, {PinPlacement{{0, 0}, halfSize, firstLayer, lastLayer, std::move(nets)}}, onFront, 0.0,
                     clearanceClass)
        .front();
}

ComponentPinPtr TestBoard::libraryPin(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets) {
    designfile::PartLibrary& library = board_->library();
    // The collection is created on first use only; replacing it later would drop the packages of
    // earlier pins.
    if (!library.packages()) library.setPackages(std::make_shared<designfile::Packages>(library.padstacks()));
    // One pad on layer 0 only, whatever the number of layers.
    const designfile::PadstackPtr stack = padstack(halfSize, 0, 0);
    const designfile::PackagePtr package =
        library.packages()->add({designfile::PackagePin("1", stack->number(), {0, 0}, 0.0)});
    // component() uses the same counter, so names such as C1 and C2 stay unique across both ways
    // of placing pins.
    ++componentCount_;
    auto component =
        board_->components().add(named("C", componentCount_), centre, 0.0, true, package, package, false);
    return board_->createPin(component->no(), 0, nets, 1, LockLevel::NOT_LOCKED);
}

std::vector<ComponentPinPtr> TestBoard::component(geometry::IntegerPoint location,
                                                  const std::vector<PinPlacement>& pins, bool onFront, double rotation,
                                                  int clearanceClass) {
    std::vector<designfile::PackagePin> packagePins;
    for (std::size_t i = 0; i < pins.size(); ++i) {
        // Each pin gets a padstack of its own, and the package pin refers to it by number.
        const designfile::PadstackPtr stack = padstack(pins[i].halfSize, pins[i].firstLayer, pins[i].lastLayer);
        packagePins.emplace_back(named("p", static_cast<int>(i) + 1), stack->number(), pins[i].offset, 0.0);
    }
    ++componentCount_;
    // This package is held by shared pointers and is not added to the library's packages, unlike
    // the one in libraryPin.
    auto package = std::make_shared<const designfile::Package>(
        named("pkg", componentCount_), componentCount_, std::move(packagePins), std::nullopt,
        std::vector<designfile::PackageOutline>{}, std::vector<designfile::PackageOutline>{},
        std::vector<designfile::PackageOutline>{}, true, board_->library().padstacks());
    // The package is passed twice, so the component uses the same one in both places.
    auto component =
        board_->components().add(named("C", componentCount_), location, rotation, onFront, package, package, false);
    std::vector<ComponentPinPtr> result;
    // Pin i of the package was made from pins[i], so this loop has to keep the same order, or pins
    // would get the nets of others.
    for (std::size_t i = 0; i < pins.size(); ++i)
        result.push_back(board_->createPin(component->no(), static_cast<int>(i), pins[i].nets, clearanceClass,
                                           LockLevel::NOT_LOCKED));
    return result;
}

std::shared_ptr<CopperArea> TestBoard::copperArea(const geometry::AxisBox& box, int layer, std::vector<int> nets,
                                                  bool obstacle, int clearanceClass) {
    return board_->createCopperArea(boxArea(box), layer, nets, clearanceClass, LockLevel::NOT_LOCKED, obstacle);
}

std::shared_ptr<KeepoutArea> TestBoard::keepout(const geometry::AxisBox& box, int layer, int clearanceClass) {
    return board_->createKeepout(boxArea(box), layer, clearanceClass, LockLevel::NOT_LOCKED);
}

} // namespace marrowick::board::testing
