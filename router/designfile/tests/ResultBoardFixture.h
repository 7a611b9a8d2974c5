/*
 * Builds a router board in memory and fills it with items, so that tests can hand it to the code
 * that writes or converts routing results. The constructor sets up layers, rules, nets and an
 * empty library; the helpers then add to that one board, which the object owns. A via needs its
 * padstack made first, while a component makes its own pad and package when they are missing.
 * Items name their nets by number, so the order of the net list matters to every later call. The
 * function at the end combines the helpers into one routed board.
 */
#pragma once

#include "router/board/ClearanceTable.h"
#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DesignContext.h"
#include "router/board/LengthUnit.h"
#include "router/board/Net.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AreaWithHoles.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Circle.h"
#include "router/geometry/LineChain.h"

#include <memory>
#include <string>
#include <vector>

namespace marrowick::designfile::testing {

// A router board made in a few lines for the writers of routing results:
// the design context's scale, resolution and unit as a design file would
// give them, named layers, nets, and helpers for padstacks, components,
// traces, vias and copper areas.
class ResultBoard {
public:
    struct Options {
        double scale = 10.0; // board units per design unit
        // With scale and resolution both 10, a board unit and a result unit are the same size:
        // 1250 on the board is 125.0 design units.
        int resolution = 10;
        board::LengthUnit unit = board::LengthUnit::MICROMETER;
        std::vector<board::BoardLayer> layers = {{"F.Cu", true}, {"B.Cu", true}};
        // Net numbers count from 1 in this order, so with {"GND", "VCC"} a trace on VCC passes 2.
        std::vector<std::string> nets;
        std::string quote = "\"";
        std::optional<std::string> hostName;
    };

    explicit ResultBoard(const Options& options) {
        auto layers = std::make_shared<const board::LayerStructure>(options.layers);
        auto rules = std::make_shared<board::RuleBook>(layers, board::ClearanceTable::createDefault(layers, 0));
        rules->createDefaultNetClass();
        for (const std::string& net : options.nets) rules->netTable().addNet(net, 1, false, true);
        board::DesignSourceInfo source;
        source.sourceText = options.quote;
        source.sourceName = options.hostName;
        board::DesignContext context(nullptr, nullptr, FileCoordinateMap(options.scale, 0.0, 0.0), source,
                                     options.resolution, options.unit);
        // Used both as the bounding box and as the only outline shape; items have to be placed
        // within 100000 board units of the origin, which is 10000 design units at the default
        // scale.
        const geometry::AxisBox box(-100000, -100000, 100000, 100000);
        board_ = std::make_unique<board::RouterBoard>(
            box, layers, std::vector<geometry::PolygonalShapePtr>{std::make_shared<const geometry::AxisBox>(box)}, 1,
            rules, std::move(context), board::DiagnosticsLevel::QUIET);
        // The library and its packages share this one padstack list, so a pad added later through
        // the library can be used by a package.
        auto padstacks = std::make_shared<Padstacks>(layers);
        board_->library().setPadstacks(padstacks);
        board_->library().setPackages(std::make_shared<Packages>(padstacks));
    }

    // A const ResultBoard still gives a writable board, because constness does not reach through
    // the pointer.
    board::RouterBoard& board() const { return *board_; }

    // Round pads of the diameter on every layer.
    PadstackPtr padstack(const std::string& name, int diameter, bool viaPadstack, bool attachAllowed = false) {
        // Every layer entry points to the same circle. The radius comes from an integer division,
        // so an odd diameter loses half a unit: 101 gives radius 50.
        std::vector<geometry::ConvexOutlinePtr> shapes(static_cast<std::size_t>(board_->layerCount()),
                                                       std::make_shared<const geometry::Circle>(
                                                           geometry::IntegerPoint{0, 0}, diameter / 2));
        PadstackPtr padstack = board_->library().padstacks()->add(name, std::move(shapes), attachAllowed, false);
        // Without this step the padstack is in the library but not among the via padstacks, which
        // is how an unlisted one is made.
        if (viaPadstack) board_->library().addViaPadstack(padstack);
        return padstack;
    }

    // A component of a package whose pins sit at the offsets, one pin per
    // net list entry (0: no net).
    struct PinLayout {
        std::string name;
        geometry::IntegerVector offset;
        int net = 0;
    };
    // Returns the number of the new component, as pinsOfComponent() expects it. The first call
    // with a package name defines the pin names and offsets; later calls reuse that package and
    // take only the nets from their pins, matched by position.
    int component(const std::string& name, const std::string& packageName, geometry::IntegerPoint location,
                  double rotation, bool onFront, const std::vector<PinLayout>& pins, bool fixed = false) {
        PadstackPtr pad = board_->library().padstacks()->find("pad");
        // The shared pad is made on first use. A test that adds its own padstack named "pad"
        // beforehand changes the pins of all packages made after it.
        if (!pad) pad = padstack("pad", 100, false);
        PackagePtr package = board_->library().packages()->find(packageName, true);
        if (!package) {
            std::vector<PackagePin> packagePins;
            for (const PinLayout& pin : pins) packagePins.emplace_back(pin.name, pad->number(), pin.offset, 0.0);
            package = board_->library().packages()->add(packageName, std::move(packagePins), std::nullopt, {}, {},
                                                         {}, true);
        }
        const auto made = board_->components().add(name, location, rotation, onFront, package, package, fixed);
        // Pins are created per list entry, not per package pin. With an empty list the component
        // exists but has no pin on the board, even if its package has some.
        for (std::size_t i = 0; i < pins.size(); ++i) {
            std::vector<int> nets;
            if (pins[i].net > 0) nets.push_back(pins[i].net);
            board_->createPin(made->no(), static_cast<int>(i), nets, 1, board::LockLevel::NOT_LOCKED);
        }
        return made->no();
    }

    // Takes half the width: 1250 makes a wire 2500 board units wide, or 250 design units at the
    // default scale.
    board::PathTracePtr trace(std::vector<geometry::IntegerPoint> corners, int layer, int halfWidth, int net,
                              board::LockLevel lock = board::LockLevel::NOT_LOCKED) {
        const std::vector<int> nets{net};
        return board_->createPathTrace(geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners)),
                                       layer, halfWidth, nets, 1, lock);
    }

    board::ViaPtr via(const PadstackPtr& padstack, geometry::IntegerPoint centre, int net,
                      board::LockLevel lock = board::LockLevel::NOT_LOCKED) {
        const std::vector<int> nets{net};
        return board_->createVia(padstack, centre, nets, 1, lock, false);
    }

    std::shared_ptr<board::CopperArea> area(geometry::AreaPtr shape, int layer, std::vector<int> nets) {
        return board_->createCopperArea(std::move(shape), layer, nets, 1, board::LockLevel::NOT_LOCKED, false);
    }

private:
    // Owning the board through a pointer lets a ResultBoard be returned by value: it moves but
    // cannot be copied, and references from board() stay valid after the move.
    std::unique_ptr<board::RouterBoard> board_;
};

// Two components (one on the back, one fixed), exchanged pins, wires with
// every lock level, vias of a listed and of an unlisted padstack, copper
// areas on signal and plane layers.
inline ResultBoard routedResultBoard() {
    // The converter test compares the text made from this board with a stored file and expects a
    // message at a fixed line, so a change to any item here, or to their order, means updating
    // both.
    ResultBoard::Options options;
    // The layer indices used below are 0 for F.Cu, 1 for the plane and 2 for B.Cu.
    options.layers = {{"F.Cu", true}, {"GND plane", false}, {"B.Cu", true}};
    options.nets = {"GND", "Net-(C2-Pad1)", "VCC"};
    options.hostName = "Test writer";
    ResultBoard b(options);
    const PadstackPtr listed = b.padstack("Via[0-2]_600:400_um", 6000, true);
    const PadstackPtr unlisted = b.padstack("Pad round", 8000, false, true);
    // Has to stay the first component, since the exchange below looks it up as number 1. It also
    // defines DIP-4 with two pins for the components that follow.
    b.component("U1", "DIP-4", {10000, 20000}, 90.5, true, {{"1", {0, 0}, 1}, {"2", {1000, 0}, 2}}, true);
    b.component("R 2", "DIP-4", {-15000, 5000}, 180.0, false, {{"1", {0, 0}, 2}, {"2", {1000, 0}, 3}});
    // A component without items on the board is not placed.
    b.component("GONE", "DIP-4", {0, 0}, 0.0, true, {});
    const auto pins = b.board().pinsOfComponent(1);
    pins[0]->exchangeWith(*pins[1]);
    // Starts at the centre of U1, where pin 1 has offset zero, and ends at (20000, 30000). There
    // the listed via takes net 1 on to the wire on layer 2.
    b.trace({{10000, 20000}, {10000, 30000}, {20000, 30000}}, 0, 1250, 1);
    b.trace({{20000, 30000}, {20000, 40000}}, 2, 2000, 1, board::LockLevel::USER_LOCKED);
    b.trace({{-15000, 5000}, {-5000, 5000}}, 2, 1000, 2, board::LockLevel::SYSTEM_LOCKED);
    // Continues the wire before it with the same layer, width and net; only the lock level
    // differs. It ends at the unlisted via.
    b.trace({{-5000, 5000}, {-5000, 6000}}, 2, 1000, 2, board::LockLevel::PUSH_LOCKED);
    b.via(listed, {20000, 30000}, 1);
    b.via(unlisted, {-5000, 6000}, 2, board::LockLevel::USER_LOCKED);
    auto holed = geometry::AreaWithHoles::create(
        std::make_shared<const geometry::AxisBox>(-50000, -50000, 50000, 50000),
        {std::make_shared<const geometry::AxisBox>(-1000, -1000, 1000, 1000)});
    // This area on a signal layer belongs to net 3, VCC, and leads to the one message the
    // converter test expects.
    b.area(holed, 0, {3});
    b.area(std::make_shared<const geometry::AxisBox>(0, 0, 5000, 5000), 1, {1});
    return b;
}

} // namespace marrowick::designfile::testing
