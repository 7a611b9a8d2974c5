#pragma once

#include "router/board/RouterBoard.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace marrowick::interaction::testing {

// A design text of a 100 x 50 mm board (micrometres, resolution 10: ten
// board units per micrometre) with the given layers, three two-pin
// resistors, three nets and the wires given (file coordinates):
//
// Net A: R1-1 (10000, 10000) and R2-1 (10000, 30000).
// Net B: R1-2 (20000, 10000) and R2-2 (20000, 30000).
// Net C: R3-1 (60000, 10000) and R3-2 (70000, 10000).
inline std::string boardText(std::string_view wires = "",
                             std::string_view layers = "(layer Top (type signal)) (layer Inner (type power))"
                                                       " (layer Mid (type signal)) (layer Bottom (type signal))") {
    std::string text = "(pcb test\n(resolution um 10)\n(unit um)\n(structure\n";
    text += layers;
    text += "\n(boundary (rect pcb 0 0 100000 50000))\n(rule (width 250) (clearance 200))\n)\n";
    text += "(library\n(image RES (pin round 1 0 0) (pin round 2 10000 0))\n"
            "(padstack round (shape (circle Top 1000 0 0)) (shape (circle Bottom 1000 0 0)) (attach off))\n)\n";
    text += "(placement\n(component RES (place R1 10000 10000 front 0) (place R2 10000 30000 front 0)"
            " (place R3 60000 10000 front 0))\n)\n";
    text += "(network\n(net A (pins R1-1 R2-1))\n(net B (pins R1-2 R2-2))\n(net C (pins R3-1 R3-2))\n)\n";
    text += "(wiring\n";
    text += wires;
    text += "\n)\n)\n";
    return text;
}

// The wires that join the pins of nets A and B on the top layer.
inline constexpr std::string_view WIRES_A_B = "(wire (path Top 250 10000 10000 10000 30000) (net A))\n"
                                              "(wire (path Top 250 20000 10000 20000 30000) (net B))\n";

// A controller with a recording view and status bar, its action log written
// into a text.
struct ControllerFixture {
    RecordingBoardView view;
    RecordingStatusFields fields;
    BoardStatusBar statusBar{fields, board::Locale::english()};
    BoardController controller{view, statusBar, board::Locale::english()};
    std::ostringstream* log = nullptr;

    // Reads the text; the read's messages are kept in messages.
    designfile::DesignReadResult read(const std::string& text,
                                      board::DiagnosticsLevel level = board::DiagnosticsLevel::QUIET) {
        geometry::DiagnosticsCapture capture;
        std::istringstream in(text);
        const designfile::DesignReadResult result = controller.readDesign(&in, "test.dsn", nullptr, nullptr, level);
        messages = capture.lines();
        return result;
    }

    void startLog() {
        auto stream = std::make_unique<std::ostringstream>();
        log = stream.get();
        controller.startActionLog(std::move(stream));
    }
    // Only while the log is written (the controller owns the stream).
    std::string logText() { return log && controller.actionLog().isWriting() ? log->str() : std::string(); }

    board::RouterBoard& board() const { return *controller.getBoard(); }
    // Acting as the event thread: waits for the worker and runs what it
    // posted.
    void finishWorker() {
        controller.joinWorker();
        view.runPosted();
    }

    std::vector<std::string> messages;
};

} // namespace marrowick::interaction::testing
