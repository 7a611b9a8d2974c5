#pragma once

#include <array>
#include <cstddef>

namespace marrowick::ui {

// The secondary windows of a board window in their fixed order: the order of
// the window records in a board snapshot.
enum class SecondaryWindowIndex {
    COLOUR,
    OBJECT_VISIBILITY,
    LAYER_VISIBILITY,
    VIEW_OPTIONS,
    SNAPSHOT,
    MANUAL_ROUTE_SETTINGS,
    SELECTION_SETTINGS,
    CLEARANCE_TABLE,
    PADSTACKS,
    PACKAGES,
    COMPONENTS,
    OPEN_CONNECTIONS,
    CLEARANCE_BREACHES,
    NETS,
    VIA,
    VIA_TYPE,
    NET_CLASS,
    NET_CLASS_ASSIGNMENT,
    NET_LENGTH_BREACHES,
    ABOUT,
    ADDITIONAL_SETTINGS,
    UNCONNECTED_ROUTES,
    ROUTE_STUBS,
    ROUTING_JOB_SETTINGS,
};

inline constexpr int SECONDARY_WINDOW_COUNT = 24;

struct ScreenPosition {
    int x = 0;
    int y = 0;
};

// Where each window stands after a design text is loaded into a visible
// board window, in index order.
inline constexpr std::array<ScreenPosition, SECONDARY_WINDOW_COUNT> SECONDARY_WINDOW_POSITIONS = {{
    {600, 0},  {550, 0},  {450, 0},   {350, 0},   {250, 0},   {100, 0},  {0, 0},    {150, 0},
    {30, 100}, {30, 200}, {30, 300},  {30, 400},  {30, 500},  {30, 350}, {150, 50}, {150, 100},
    {200, 100}, {250, 100}, {30, 550}, {200, 200}, {50, 0},   {30, 650}, {30, 600}, {200, 0},
}};

// The board window itself in the same step.
inline constexpr ScreenPosition BOARD_WINDOW_POSITION = {120, 0};

constexpr int indexOf(SecondaryWindowIndex index) { return static_cast<int>(index); }

} // namespace marrowick::ui
