#pragma once

#include "router/ui/LaunchOptions.h"

namespace marrowick::ui {

// The program entry of marrowick. Without a design file the start window
// opens the designs; with one, its board window is built on
// the main thread, hidden when asked, and a run driven by a calling program
// starts routing at once.
//
// Exit statuses: 0 when the board window was closed (by the user or at the
// end of a calling program's run); 1 when the design could not be opened or
// read (one line on standard error names the file); 2 when the final routing
// result could not be written (one line names the file).
class MarrowickProgram {
public:
    static constexpr int EXIT_DESIGN_NOT_READ = 1;

    // The whole program: argc and argv as main gets them.
    static int run(int argc, char** argv);

    // Before the application object exists: a hidden window needs no
    // display, so Qt's offscreen platform is chosen unless the user chose
    // one (QT_QPA_PLATFORM or -platform).
    static void choosePlatform(const LaunchOptions& options, int argc, char** argv);
};

} // namespace marrowick::ui
