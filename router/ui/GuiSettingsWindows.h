#pragma once

#include "router/board/output/Colour.h"
#include "router/ui/GuiSettingsKeyword.h"

#include <optional>

namespace marrowick::ui {

// A window as the interface settings file keeps it: visible or not, and its
// bounds in screen pixels (x and y the top-left corner).
struct GuiWindowState {
    bool visible = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const GuiWindowState&, const GuiWindowState&) = default;
};

// The windows of one board that the interface settings file places, named by
// their window keywords (BOARD_WINDOW and the 21 secondary ones). The board
// window implements it over its frame and secondary windows; the reader and
// writer know nothing else of them. Event thread only.
class GuiSettingsWindows {
public:
    virtual ~GuiSettingsWindows() = default;

    // None for a window that does not exist (a hidden run has no secondary
    // windows).
    virtual std::optional<GuiWindowState> windowState(GuiSettingsKeyword window) const = 0;
    // The board window takes the visibility and its whole bounds, a secondary
    // window the visibility and the top-left corner (it keeps its size).
    // Nothing for a window that does not exist.
    virtual void applyWindowState(GuiSettingsKeyword window, const GuiWindowState& state) = 0;
    // The drawing context's background has become this colour.
    virtual void setCanvasBackground(board::Colour colour) = 0;
    // The file ended properly: every window re-reads what it shows.
    virtual void refreshSecondaryWindows() = 0;
};

} // namespace marrowick::ui
