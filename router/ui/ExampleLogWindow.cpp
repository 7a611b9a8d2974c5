/*
 * Runs the router demonstrations: the constructor fills the list from the fixed ENTRIES table, and
 * running a row opens that entry's design and then starts its action on the board window. The row
 * number is the index into ENTRIES, so rows must be added in table order.
 */
#include "router/ui/ExampleLogWindow.h"

#include "router/interaction/BoardController.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ExampleSource.h"
#include "router/ui/MenuTexts.h"

#include <istream>

namespace marrowick::ui {

ExampleLogWindow::ExampleLogWindow(const board::Locale& locale, BoardWindowKeeper keeper, QWidget* parent)
    : ExampleListWindow(locale, "example_logs_title", "example_run", VISIBLE_ROWS, std::move(keeper), parent) {
    setObjectName("example_log_window");
    // The fill has to wait until this constructor body, because during the base constructor a
    // virtual call would not reach this class's override.
    fillEntries();
}

void ExampleLogWindow::fillEntries() {
    for (const ExampleEntry& entry : ENTRIES) addEntry(menuQText(locale(), entry.displayKey));
}

void ExampleLogWindow::runEntry(int row) {
    if (row < 0 || row >= static_cast<int>(ENTRIES.size())) return;
    const ExampleEntry& entry = ENTRIES[static_cast<std::size_t>(row)];
    const std::string archive = ExampleSource::archiveOf(entry.name);
    if (BoardWindow* window = openExampleDesign(archive, entry.name)) runAction(entry.action, archive, *window);
}

void ExampleLogWindow::runAction(ExampleAction action, std::string_view archiveName, BoardWindow& window) {
    switch (action) {
    case ExampleAction::REPLAY_LOG: {
        // For the archive "ecc83-pp" the log asked for is "ecc83-pp.log".
        const std::string logName = std::string(archiveName) + std::string(LOG_SUFFIX);
        if (std::unique_ptr<std::istream> log = openExampleStream(archiveName, logName))
            window.controller().replayActionLog(std::move(log), logName);
        return;
    }
    case ExampleAction::AUTOROUTE: window.controller().autorouteBoard(); return;
    case ExampleAction::NONE: return;
    }
}

} // namespace marrowick::ui
