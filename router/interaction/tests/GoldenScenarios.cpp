#include "router/board/ComponentPin.h"
#include "router/interaction/tests/GoldenRecording.h"

#include <fstream>
#include <sstream>

namespace marrowick::interaction::testing {

namespace {

// The middle of the first segment of the board's oldest trace.
geometry::RealPoint firstTraceMiddle(const board::RouterBoard& board) {
    const std::vector<std::shared_ptr<board::Trace>> traces = board.allTraces();
    const auto* trace = dynamic_cast<const board::PathTrace*>(traces.back().get());
    const geometry::RealPoint a = trace->getPolyline()->floatCorner(0);
    const geometry::RealPoint b = trace->getPolyline()->floatCorner(1);
    return {std::floor((a.x + b.x) / 2.0), std::floor((a.y + b.y) / 2.0)};
}

// The centre of the board's oldest pin of a net.
geometry::RealPoint firstNetPinCentre(const board::RouterBoard& board) {
    const std::vector<board::ComponentPinPtr> pins = board.allPins();
    for (auto it = pins.rbegin(); it != pins.rend(); ++it)
        if ((*it)->netCount() == 1) return geometry::RealPoint((*it)->getCentre());
    return {};
}

// The lower left corner (as fractions of the board box) of the first free
// square of the given side (a fraction of the box's width) on layer 0,
// searched row by row.
geometry::RealPoint freeSquare(const Driver& d, double side) {
    const geometry::AxisBox& box = d.board().getBoardBox();
    const double width = box.upperRight().x - box.lowerLeft().x;
    for (double fy = 0.05; fy < 0.9; fy += 0.05) {
        for (double fx = 0.05; fx < 0.9; fx += 0.05) {
            const geometry::RealPoint a = d.at(fx, fy);
            const geometry::AxisBox square(static_cast<std::int32_t>(a.x), static_cast<std::int32_t>(a.y),
                                           static_cast<std::int32_t>(a.x + side * width),
                                           static_cast<std::int32_t>(a.y + side * width));
            if (d.board().canPlaceArea(square, 0, {}, 0)) return a;
        }
    }
    return d.at(0.5, 0.5);
}

} // namespace

const std::vector<GoldenScenario>& goldenScenarios() {
    static const std::vector<GoldenScenario> scenarios = {
        // A click on a trace, the selection grown to its connection, deleted,
        // undone and done again.
        {"select_grow_delete", "ecc83-pp-routed.dsn",
         [](Driver& d) {
             d.click(firstTraceMiddle(d.board()));
             d.key(U'e');
             d.key(127);
             d.key(U'u');
             d.key(U'b');
         },
         1},
        // A region dragged over the middle of the board, its traces deleted.
        {"region_delete", "ecc83-pp-routed.dsn",
         [](Driver& d) {
             d.drag(d.at(0.35, 0.35), d.at(0.65, 0.65));
             d.key(127);
         },
         1},
        // A trace selected, a region cut out of it.
        {"trace_cut", "ecc83-pp-routed.dsn",
         [](Driver& d) {
             const geometry::RealPoint middle = firstTraceMiddle(d.board());
             d.click(middle);
             d.key(U'd');
             d.drag({middle.x - 500.0, middle.y - 500.0}, {middle.x + 500.0, middle.y + 500.0});
         },
         1},
        // A tile with a hole, a circle and a polygon drawn as keepouts in
        // free places of the board.
        {"keepout_input", "sonde_xilinx.dsn",
         [](Driver& d) {
             BoardController& c = d.f.controller;
             const geometry::AxisBox& box = d.board().getBoardBox();
             const double side = 0.08 * (box.upperRight().x - box.lowerLeft().x);
             const auto shifted = [](const geometry::RealPoint& p, double dx, double dy) {
                 return geometry::RealPoint{p.x + dx, p.y + dy};
             };
             const geometry::RealPoint tile = freeSquare(d, 0.08);
             c.startTileShapeInput(d.screen(tile));
             d.click(shifted(tile, side, 0));
             d.click(shifted(tile, side, side));
             d.click(shifted(tile, 0, side));
             c.completeState();
             c.startHoleInput(d.screen(shifted(tile, 0.3 * side, 0.3 * side)));
             d.click(shifted(tile, 0.7 * side, 0.3 * side));
             d.click(shifted(tile, 0.7 * side, 0.7 * side));
             d.click(shifted(tile, 0.3 * side, 0.7 * side));
             c.completeState();
             const geometry::RealPoint circle = freeSquare(d, 0.08);
             c.startCircleInput(d.screen(shifted(circle, 0.5 * side, 0.5 * side)));
             d.click(shifted(circle, 0.8 * side, 0.5 * side));
             const geometry::RealPoint polygon = freeSquare(d, 0.08);
             c.startPolygonInput(d.screen(polygon));
             d.click(shifted(polygon, side, 0));
             d.click(shifted(polygon, 0.5 * side, 0.3 * side));
             d.click(shifted(polygon, 0.5 * side, side));
             c.completeState();
         },
         4},
        // A route from a pin that changes the layer half way and ends at a
        // click.
        {"route_layer_change", "ecc83-pp.dsn",
         [](Driver& d) {
             const geometry::RealPoint pin = firstNetPinCentre(d.board());
             const double step = 0.06 * (d.board().getBoardBox().upperRight().x - d.board().getBoardBox().lowerLeft().x);
             d.f.controller.enterRouteMode();
             d.f.controller.selectLayer(d.board().layers().layerOfSignalLayer(0));
             d.click(pin);
             d.move({pin.x - step, pin.y - step});
             d.key(U'+');
             d.move({pin.x - 2.0 * step, pin.y - step});
             d.click({pin.x - 2.0 * step, pin.y - step});
         },
         4},
        // A whole component moved, turned and put down.
        {"move_rotate", "ecc83-pp.dsn",
         [](Driver& d) {
             const geometry::RealPoint pin = firstNetPinCentre(d.board());
             const geometry::RealPoint corner = freeSquare(d, 0.3);
             const double side = 0.3 * (d.board().getBoardBox().upperRight().x - d.board().getBoardBox().lowerLeft().x);
             const geometry::RealPoint free{corner.x + 0.5 * side, corner.y + 0.5 * side};
             d.click(pin);
             d.move(pin);
             d.key(U'm');
             d.move(free);
             d.key(U'+');
             d.move({free.x + 1000.0, free.y + 1000.0});
             d.click({free.x + 1000.0, free.y + 1000.0});
             d.key(27);
         },
         1},
        // A component copied twice into free places.
        {"copy_twice", "ecc83-pp.dsn",
         [](Driver& d) {
             const geometry::RealPoint pin = firstNetPinCentre(d.board());
             d.click(pin);
             d.move(pin);
             d.f.controller.copySelection();
             const geometry::RealPoint first = freeSquare(d, 0.15);
             d.move(first);
             d.click(first);
             const geometry::RealPoint second = freeSquare(d, 0.15);
             d.move(second);
             d.click(second);
             d.key(27);
             d.key(27);
         },
         2},
        // A component dragged by one of its pins.
        {"drag_component", "ecc83-pp.dsn",
         [](Driver& d) {
             const geometry::RealPoint pin = firstNetPinCentre(d.board());
             d.f.controller.enterDragMode();
             d.drag(pin, {pin.x + 2000.0, pin.y + 1000.0});
         },
         1},
        // A pin, grown to its net and routed.
        {"selection_routing", "ecc83-pp.dsn",
         [](Driver& d) {
             d.click(firstNetPinCentre(d.board()));
             d.key(U'n');
             d.f.controller.autorouteSelection();
             d.f.finishWorker();
         },
         1},
    };
    return scenarios;
}

std::string goldenDirectory() { return std::string(INTERACTION_DATA_DIR) + "/golden"; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace marrowick::interaction::testing
