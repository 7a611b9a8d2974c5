// libFuzzer target of the interface settings scanner and reader (scripts/fuzz
// builds and runs it, seeded with written settings files). The bytes are read
// into a small board without windows: whatever they hold, the read must end
// with every factor an opacity, and what is then written must read back.

#include "router/board/output/DrawingContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"
#include "router/ui/GuiSettingsFile.h"
#include "router/ui/GuiSettingsWindows.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

namespace {

using namespace marrowick;

// A board of three signal layers with one two-pin component and one net, held as text so that the
// target depends on no design file.
constexpr const char* BOARD =
    "(pcb fuzz (resolution um 10) (unit um)\n"
    "(structure (layer Top (type signal)) (layer Inner (type signal)) (layer Bottom (type signal))\n"
    " (boundary (rect pcb 0 0 100000 50000)) (rule (width 250) (clearance 200)))\n"
    "(library (image RES (pin round 1 0 0) (pin round 2 10000 0))\n"
    " (padstack round (shape (circle Top 1000 0 0)) (shape (circle Bottom 1000 0 0)) (attach off)))\n"
    "(placement (component RES (place R1 10000 10000 front 0)))\n"
    "(network (net A (pins R1-1 R1-2))))\n";

// Every window of the file, as plain records.
class FuzzWindows final : public ui::GuiSettingsWindows {
public:
    // Each keyword gets a state up front, because the two methods below use at(), which throws for
    // a key that is absent.
    FuzzWindows() {
        for (ui::GuiSettingsKeyword window : ui::GuiSettingsFile::WINDOW_KEYWORDS) states_[window] = {};
    }
    std::optional<ui::GuiWindowState> windowState(ui::GuiSettingsKeyword window) const override {
        return states_.at(window);
    }
    void applyWindowState(ui::GuiSettingsKeyword window, const ui::GuiWindowState& state) override {
        states_.at(window) = state;
    }
    void setCanvasBackground(board::Colour) override {}
    void refreshSecondaryWindows() override {}

private:
    std::map<ui::GuiSettingsKeyword, ui::GuiWindowState> states_;
};

} // namespace

// Controller, view and windows are built anew for each input, so no setting is carried in them
// from one input to the next. A broken rule ends in abort(), which libFuzzer reports together with
// the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static initialiser runs once per process and swaps in a sink that drops the messages.
    static const bool quiet = [] {
        geometry::Diagnostics::exchangeSink([](std::string_view) {});
        return true;
    }();
    (void)quiet;
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar(fields, board::Locale::english());
    interaction::BoardController controller(view, statusBar, board::Locale::english());
    // The board is fixed and must load; only the settings come from the fuzzed bytes.
    std::istringstream design(BOARD);
    if (controller.readDesign(&design, "fuzz.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET) !=
        designfile::DesignReadResult::READ_OK)
        std::abort();
    FuzzWindows windows;
    // The length is passed because the bytes have no terminator and may contain zeros.
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    // The result is ignored, since arbitrary bytes may well be refused; the checks below hold for
    // either answer.
    ui::GuiSettingsFile::read(windows, controller, input, "fuzz.gui");
    const board::DrawingContext& drawing = *controller.getDrawingContext();
    for (board::ObjectKind kind : board::objectKindValues()) {
        const double factor = drawing.getObjectVisibility().get(kind);
        // The negated form catches NaN too: each comparison with it is false, so the run aborts,
        // whereas "factor < 0 || factor > 1" would let it pass.
        if (!(factor >= 0.0 && factor <= 1.0)) std::abort();
    }
    if (!(drawing.getOtherLayersFactor() >= 0.0 && drawing.getOtherLayersFactor() <= 1.0)) std::abort();
    std::ostringstream written;
    // Writing takes whatever state the first read left, even a partly applied one, and the second
    // read goes into the same windows and controller.
    if (!ui::GuiSettingsFile::write(windows, controller, written)) std::abort();
    std::istringstream again(written.str());
    if (!ui::GuiSettingsFile::read(windows, controller, again, "fuzz-written.gui")) std::abort();
    return 0;
}
