#pragma once

#include "router/board/AngleRule.h"
#include "router/board/BoardBoundary.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/KeepoutArea.h"
#include "router/board/LengthUnit.h"
#include "router/board/LockLevel.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace marrowick::board::testing {

// A line chain through the points, for traces written out in a test.
inline geometry::LineChainPtr chain(std::vector<geometry::IntegerPoint> points) {
    return geometry::LineChain::create(std::span<const geometry::IntegerPoint>(points));
}

// A board built in a few lines for tests and benchmarks: signal layers, a
// rectangular outline, one clearance value for the default class, nets N1..Nn,
// and helpers that place traces, vias, pins and areas on it.
//
//   TestBoard b = BoardBuilder().layers(4).clearance(100).nets(3).build();
//   auto t = b.trace({{0, 0}, {1000, 0}}, 0, 50, {1});
//   auto v = b.via({1000, 0}, 200, {1});
class TestBoard {
public:
    // Pin to place as part of a component: offset from the component's
    // location, half size of its square pad, its layer range and nets.
    struct PinPlacement {
        geometry::IntegerVector offset;
        int halfSize = 100;
        int firstLayer = 0;
        int lastLayer = 0;
        std::vector<int> nets;
    };

    RouterBoard& board() const { return *board_; }
    RouterBoard* operator->() const { return board_.get(); }
    int layerCount() const { return board_->layerCount(); }

    // A path trace through the corners (clearance class 1 unless given).
    PathTracePtr trace(std::vector<geometry::IntegerPoint> corners, int layer, int halfWidth,
                       std::vector<int> nets = {}, LockLevel lock = LockLevel::NOT_LOCKED, int clearanceClass = 1);
    // A padstack of square pads of halfSize on firstLayer .. lastLayer
    // (lastLayer -1: the last board layer).
    designfile::PadstackPtr padstack(int halfSize, int firstLayer = 0, int lastLayer = -1, bool layersFixed = false);
    // A via of square pads through the layers (all layers by default).
    ViaPtr via(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets = {}, int firstLayer = 0,
               int lastLayer = -1, LockLevel lock = LockLevel::NOT_LOCKED, int clearanceClass = 1);
    // A one-pin component at the point and its pin.
    ComponentPinPtr pin(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets = {}, int firstLayer = 0,
                        int lastLayer = 0, bool onFront = true, int clearanceClass = 1);
    // The same with its package kept in the board's library, so that the
    // board can be written as a snapshot or copied.
    ComponentPinPtr libraryPin(geometry::IntegerPoint centre, int halfSize, std::vector<int> nets = {});
    // A component with these pins; returns the pins in the order given.
    std::vector<ComponentPinPtr> component(geometry::IntegerPoint location, const std::vector<PinPlacement>& pins,
                                           bool onFront = true, double rotation = 0.0, int clearanceClass = 1);
    std::shared_ptr<CopperArea> copperArea(const geometry::AxisBox& box, int layer, std::vector<int> nets,
                                           bool obstacle = true, int clearanceClass = 1);
    std::shared_ptr<KeepoutArea> keepout(const geometry::AxisBox& box, int layer, int clearanceClass = 1);

private:
    friend class BoardBuilder;
    explicit TestBoard(std::unique_ptr<RouterBoard> board) : board_(std::move(board)) {}

    std::unique_ptr<RouterBoard> board_;
    int componentCount_ = 0;
};

class BoardBuilder {
public:
    // Two signal layers, box (-100000, -100000) .. (100000, 100000), no
    // clearance, 45-degree rule, four nets.
    BoardBuilder() = default;

    BoardBuilder& layers(int count);
    // Layers by name; a name starting with '-' is a plane layer.
    BoardBuilder& layers(std::initializer_list<std::string> names);
    BoardBuilder& box(const geometry::AxisBox& box);
    // Clearance of the default class against itself on every layer.
    BoardBuilder& clearance(int value);
    // Further classes named "c2", "c3", ... with the default clearance.
    BoardBuilder& extraClasses(int count);
    BoardBuilder& angleRule(AngleRule rule);
    BoardBuilder& nets(int count);
    BoardBuilder& level(DiagnosticsLevel level);
    // No outline item shapes (the outline item still exists).
    BoardBuilder& withoutOutline();
    // The board observer (an inactive stub by default).
    BoardBuilder& observer(std::shared_ptr<BoardObserver> observer);
    // Board units per unit of length (the default: one per mil).
    BoardBuilder& resolution(LengthUnit unit, int unitsPerUnit);

    TestBoard build() const;

private:
    std::vector<BoardLayer> layers_ = {{"top", true}, {"bottom", true}};
    geometry::AxisBox box_{-100000, -100000, 100000, 100000};
    int clearance_ = 0;
    int extraClasses_ = 0;
    AngleRule rule_ = AngleRule::DIAGONAL_45;
    int nets_ = 4;
    DiagnosticsLevel level_ = DiagnosticsLevel::QUIET;
    bool outline_ = true;
    std::shared_ptr<BoardObserver> observer_;
    std::optional<std::pair<LengthUnit, int>> resolution_;
};

} // namespace marrowick::board::testing
