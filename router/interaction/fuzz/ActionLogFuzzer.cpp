// libFuzzer target of the action log reader and its replay (scripts/fuzz
// builds and runs it, seeded with the golden logs). The bytes are replayed
// on a small board through a board controller as the program replays a
// log: whatever they hold, the replay must end with the controller idle
// and a current state, and the board must still be written.

#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

using namespace marrowick;

// Two layers, two resistors, two nets, one trace: small enough that a
// replayed route of the selection stays quick.
constexpr const char* BOARD =
    "(pcb fuzz (resolution um 10) (unit um)\n"
    "(structure (layer Top (type signal)) (layer Bottom (type signal))\n"
    " (boundary (rect pcb 0 0 100000 50000)) (rule (width 250) (clearance 200)))\n"
    "(library (image RES (pin round 1 0 0) (pin round 2 10000 0))\n"
    " (padstack round (shape (circle Top 1000 0 0)) (shape (circle Bottom 1000 0 0)) (attach off)))\n"
    "(placement (component RES (place R1 10000 10000 front 0) (place R2 10000 30000 front 0)))\n"
    "(network (net A (pins R1-1 R2-1)) (net B (pins R1-2 R2-2)))\n"
    "(wiring (wire (path Top 250 10000 10000 10000 30000) (net A))))\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        geometry::Diagnostics::exchangeSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar(fields, board::Locale::english());
    interaction::BoardController controller(view, statusBar, board::Locale::english());
    std::istringstream design(BOARD);
    if (controller.readDesign(&design, "fuzz.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET) !=
        designfile::DesignReadResult::READ_OK)
        std::abort();
    const std::optional<interaction::ReplayOutcome> outcome = controller.replayActionLogAndWait(
        std::make_unique<std::istringstream>(std::string(reinterpret_cast<const char*>(data), size)), "fuzz.log");
    if (!outcome || controller.isBusy() || !controller.getState()) std::abort();
    std::ostringstream out;
    if (!controller.writeDesign(&out, "fuzz")) std::abort();
    return 0;
}
