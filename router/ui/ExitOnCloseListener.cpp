/*
 * Quits the application's event loop once a board window reports itself closed, with the window's
 * final result deciding the status.
 */
#include "router/ui/ExitOnCloseListener.h"

#include "router/ui/BoardWindow.h"

#include <QCoreApplication>

namespace marrowick::ui {

void ExitOnCloseListener::attach(BoardWindow& window) {
    window.addClosedListener([&window] {
        QCoreApplication::exit(window.finalResultFailed() ? EXIT_RESULT_NOT_WRITTEN : 0);
    });
}

} // namespace marrowick::ui
