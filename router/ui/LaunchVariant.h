#pragma once

namespace marrowick::ui {

// How a board window was opened; it decides the menus and where files go.
enum class LaunchVariant {
    FROM_START_WINDOW,  // opened from the start window: full menus
    COMMAND_LINE,       // a design on the command line: full menus
    HOST_COMMAND_LINE,  // the same with the calling program's reduced file menu
    WEB_START,          // files through the web-start services
};

} // namespace marrowick::ui
