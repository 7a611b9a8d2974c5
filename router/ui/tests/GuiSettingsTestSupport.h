/*
 * Lets settings text be written and read without opening a window. GuiSettingsHeadlessBoard loads
 * a small fixed design into a real controller and passes text through GuiSettingsFile, while
 * GuiSettingsRecordedWindows supplies the window states to write and keeps those that are read. A
 * test changes one side, calls write() or read(), and inspects the records or the controller's
 * settings.
 */
#pragma once

#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"
#include "router/ui/GuiSettingsFile.h"
#include "router/ui/GuiSettingsWindows.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

namespace marrowick::ui::testing {

// Four signal layers, two pins and a net: the smallest board whose colour
// lists show the per-layer rows.
inline constexpr const char* GUI_SETTINGS_BOARD =
    "(pcb guisettings (resolution um 10) (unit um)\n"
    "(structure (layer L1 (type signal)) (layer L2 (type signal)) (layer L3 (type signal))\n"
    " (layer L4 (type signal)) (boundary (rect pcb 0 0 100000 50000)) (rule (width 250) (clearance 200)))\n"
    "(library (image RES (pin round 1 0 0) (pin round 2 10000 0))\n"
    " (padstack round (shape (circle L1 1000 0 0)) (shape (circle L4 1000 0 0)) (attach off)))\n"
    "(placement (component RES (place R1 10000 10000 front 0)))\n"
    "(network (net A (pins R1-1 R1-2))))\n";

// The windows of a board as plain records: every window of the file exists
// unless a test removes it.
class GuiSettingsRecordedWindows final : public GuiSettingsWindows {
public:
    GuiSettingsRecordedWindows() {
        for (GuiSettingsKeyword window : GuiSettingsFile::WINDOW_KEYWORDS) states[window] = GuiWindowState{};
    }

    // An empty result stands for a window that does not exist, which a test arranges by erasing
    // its entry from states.
    std::optional<GuiWindowState> windowState(GuiSettingsKeyword window) const override {
        const auto it = states.find(window);
        if (it == states.end()) return std::nullopt;
        return it->second;
    }
    // Looks the window up instead of using states[window], which would insert an entry and bring a
    // removed window back.
    void applyWindowState(GuiSettingsKeyword window, const GuiWindowState& state) override {
        const auto it = states.find(window);
        if (it != states.end()) it->second = state;
    }
    void setCanvasBackground(board::Colour colour) override { background = colour; }
    void refreshSecondaryWindows() override { ++refreshes; }

    std::map<GuiSettingsKeyword, GuiWindowState> states;
    // Empty until a background is set, so a test can tell no call from a call with some colour.
    std::optional<board::Colour> background;
    int refreshes = 0;
};

// A board controller over GUI_SETTINGS_BOARD without any window.
class GuiSettingsHeadlessBoard {
public:
    GuiSettingsHeadlessBoard()
        : statusBar_(fields_, board::Locale::english()), controller_(view_, statusBar_, board::Locale::english()) {
        std::istringstream design(GUI_SETTINGS_BOARD);
        const designfile::DesignReadResult result =
            controller_.readDesign(&design, "guisettings.dsn", nullptr, nullptr, board::DiagnosticsLevel::QUIET);
        // ASSERT_EQ returns from the function and so cannot stand in a constructor; a failed read
        // is recorded and construction goes on.
        EXPECT_EQ(result, designfile::DesignReadResult::READ_OK);
    }

    interaction::BoardController& controller() { return controller_; }
    board::DrawingContext& drawing() { return *controller_.getDrawingContext(); }
    interaction::InteractiveSettings& settings() { return *controller_.getSettings(); }

    std::string write(const GuiSettingsWindows& windows) {
        std::ostringstream out;
        EXPECT_TRUE(GuiSettingsFile::write(windows, controller_, out));
        return out.str();
    }
    // Returns the result without expecting success, unlike write(), so damaged text can be tried
    // too.
    bool read(GuiSettingsWindows& windows, const std::string& text, std::string* failure = nullptr) {
        std::istringstream in(text);
        return GuiSettingsFile::read(windows, controller_, in, "gui.test", failure);
    }

private:
    // Construction follows this order: the status bar takes the fields, and the controller takes
    // the view and the status bar, so the controller stays last and is destroyed first.
    interaction::RecordingBoardView view_;
    interaction::RecordingStatusFields fields_;
    interaction::BoardStatusBar statusBar_;
    interaction::BoardController controller_;
};

} // namespace marrowick::ui::testing
