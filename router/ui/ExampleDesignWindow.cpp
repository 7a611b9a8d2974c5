/*
 * Lists the built-in example designs and opens the chosen one through the base class. Rows are
 * added in the order of EXAMPLES, so a row number doubles as the array index.
 */
#include "router/ui/ExampleDesignWindow.h"

#include "router/ui/ExampleSource.h"

namespace marrowick::ui {

ExampleDesignWindow::ExampleDesignWindow(const board::Locale& locale, BoardWindowKeeper keeper, QWidget* parent)
    : ExampleListWindow(locale, "example_designs_title", "example_open", VISIBLE_ROWS, std::move(keeper), parent) {
    setObjectName("example_design_window");
    // Called here because a virtual call in the base constructor would not reach this override.
    fillEntries();
}

void ExampleDesignWindow::fillEntries() {
    for (std::string_view name : EXAMPLES)
        addEntry(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void ExampleDesignWindow::runEntry(int row) {
    if (row < 0 || row >= static_cast<int>(EXAMPLES.size())) return;
    const std::string_view name = EXAMPLES[static_cast<std::size_t>(row)];
    openExampleDesign(ExampleSource::archiveOf(name), name);
}

} // namespace marrowick::ui
