#pragma once

#include "router/board/DiagnosticsLevel.h"
#include "router/board/output/Locale.h"
#include "router/ui/CommandAction.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QMenu;
class QWidget;

namespace marrowick::ui {

class BoardCommands;

// The eight popup menus of a board canvas, built once after a design was
// loaded: what the board decides (diagnostics level, part swap groups,
// signal layers) is fixed then. Every entry makes one command on the owner
// at the popup point.
class BoardPopupMenus {
public:
    enum class Kind { SELECT_MODE, ROUTE, INPUT, CLICK_INPUT, SELECTION, MOVE, POLYGON_INPUT, TWO_CHOICE };
    static constexpr int KIND_COUNT = 8;

    struct SignalLayer {
        int layer = 0;  // the board layer index
        std::string name;
    };
    // What the board decides about the entries.
    struct BoardFacts {
        board::DiagnosticsLevel level = board::DiagnosticsLevel::QUIET;
        bool hasSwapGroups = false;
        // The signal layers in layer order (planes get no entry).
        std::vector<SignalLayer> signalLayers;
        // The current layer's number among the signal layers.
        int currentSignalLayer = 0;
    };

    BoardPopupMenus(const board::Locale& locale, const BoardFacts& facts, BoardCommands& owner, PointSource point,
                    QWidget* parent);
    ~BoardPopupMenus();
    BoardPopupMenus(const BoardPopupMenus&) = delete;
    BoardPopupMenus& operator=(const BoardPopupMenus&) = delete;

    QMenu* popup(Kind kind) const { return menus_[static_cast<std::size_t>(kind)]; }
    // The layer submenu of a popup; null for popups without one or a board
    // without layers.
    QMenu* layerSubmenu(Kind kind) const;
    // The entry of signal layer n is disabled, every other one enabled, in
    // the route, input and click-input popups.
    void setCurrentLayer(int signalLayerNumber);

    // The popup a state names ("mode_popup", ...); the circle's shape popup
    // has two choices, every other shape input the polygon popup. None for
    // a state without a popup.
    static std::optional<Kind> kindFor(std::string_view popupName, bool circleInput);

private:
    QMenu* newMenu(Kind kind, QWidget* parent);
    void addBaseEntries(QMenu* menu);
    QMenu* addLayerSubmenu(QMenu* menu, Kind kind);

    board::Locale locale_;
    BoardFacts facts_;
    BoardCommands& owner_;
    PointSource point_;
    std::array<QMenu*, KIND_COUNT> menus_{};
    std::array<QMenu*, KIND_COUNT> layerSubmenus_{};
};

} // namespace marrowick::ui
