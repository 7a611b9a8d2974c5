#pragma once
// The one QApplication of a widgets test program, on the offscreen platform
// unless the environment picks another. Made at first use and kept to the
// end of the process.

#include <QApplication>

#include <cstdlib>

inline QApplication& OffscreenApplication() {
    static int argc = 1;
    static char name[] = "widgets-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}
