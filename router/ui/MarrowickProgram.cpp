/*
 * Starts the program and takes one of two roads, depending on whether the launch options yield a
 * design file handle. run() parses the arguments, settles the Qt platform and only then creates
 * the application object. Without a handle the start window takes over; with one the board is
 * opened, the job settings are applied and a run for a calling program is started. Both roads end
 * in the Qt event loop, whose status is returned unless the design could not be opened.
 */
#include "router/ui/MarrowickProgram.h"

#include "router/board/RoutingJobSettings.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RoutingJobSettingsFile.h"
#include "router/ui/BoardOpener.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/DesignFileChooser.h"
#include "router/ui/ExitOnCloseListener.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/StartWindow.h"
#include "router/ui/UiTexts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace marrowick::ui {

// QApplication reads the variable while it is constructed, so a call after that would have no
// effect.
void MarrowickProgram::choosePlatform(const LaunchOptions& options, int argc, char** argv) {
    if (!options.hidden || qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

int MarrowickProgram::run(int argc, char** argv) {
    // Leaves out the program name. With argc 0 the minimum keeps the start from passing the end,
    // and the list is empty.
    const std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    const LaunchOptions options = LaunchOptions::parse(arguments);
    choosePlatform(options, argc, argv);
    QApplication application(argc, argv);
    // The platform's own dialog buttons in the chosen language.
    QTranslator qtTexts;
    // installTranslator() does not take ownership, so qtTexts lives in run() until the event loop
    // has ended. Other languages keep Qt's built-in English texts.
    if (options.locale.language() == board::Language::GERMAN &&
        qtTexts.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    std::optional<DesignFileChooser> handle = DesignFileChooser::forPath(options.designFile);
    const LaunchVariant variant = options.directVariant();
    if (!handle) {
        // The interactive road: the start window opens the designs and ends
        // the program when it closes.
        StartWindow::Options startOptions;
        startOptions.startDirectory = options.startDirectory;
        startOptions.diagnostics = options.diagnostics;
        startOptions.webStart = options.webStart;
        startOptions.locale = options.locale;
        StartWindow start(startOptions);
        // Otherwise Qt would end the event loop whenever the last visible window closes, even if
        // another one is about to open.
        QApplication::setQuitOnLastWindowClosed(false);
        start.show();
        return QApplication::exec();
    }

    std::unique_ptr<LoadingWindow> loading;
    if (!options.hidden) loading = LoadingWindow::show(uiText(options.locale, "loading") + " " + handle->getDesignFile());
    BoardOpener::Request request;
    request.variant = variant;
    request.diagnostics = options.diagnostics;
    request.locale = options.locale;
    request.hidden = options.hidden;
    BoardOpener::Opened opened = BoardOpener::openBoard(*handle, request);
    // Done before the result is checked, so the loading window is gone on the failure path too;
    // for a hidden run the pointer is already empty.
    loading.reset();
    if (!opened.window) {
        std::cerr << "marrowick: " << opened.errorLine << std::endl;
        return EXIT_DESIGN_NOT_READ;
    }
    BoardWindow& window = *opened.window;
    interaction::BoardController& controller = window.controller();
    // Read before autorouteBoard() below, so that a driven run starts with these values.
    if (options.jobSettings && controller.getSettings())
        interaction::RoutingJobSettingsFile::readFromText(controller.getSettings()->routingJob(), *options.jobSettings);
    ExitOnCloseListener::attach(window);
    // Both flags are set after the settings text was read, so the text cannot undo them. When the
    // run does not start, the closing call is queued: it is carried out once exec() is running, as
    // quitting a loop that has not begun does nothing.
    if (options.drivenByCaller() && controller.getSettings()) {
        board::RoutingJobSettings& job = controller.getSettings()->routingJob();
        job.setHostMonitored(true);
        job.setIntermediateExport(true);
        // A run that cannot start still leaves its result and ends.
        if (!controller.autorouteBoard())
            QMetaObject::invokeMethod(&window, [&window] { window.writeResultAndClose(); }, Qt::QueuedConnection);
    }
    const int status = QApplication::exec();
    // A worker still running is stopped and joined before the board goes.
    opened.window.reset();
    return status;
}

} // namespace marrowick::ui
