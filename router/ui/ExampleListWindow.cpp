/*
 * Shows a list of examples with one button and provides the steps for opening an entry. A button
 * click or a double click goes through runSelected to runEntry with the selected row. Opening a
 * design reads the archive entry into memory, loads it into a new board window and hands that
 * window to the keeper. A failed read or load shows the failure window instead.
 */
#include "router/ui/ExampleListWindow.h"

#include "router/ui/BoardWindow.h"
#include "router/ui/DesignFileChooser.h"
#include "router/ui/ExampleSource.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/MenuTexts.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <istream>
#include <iterator>

namespace marrowick::ui {

ExampleListWindow::ExampleListWindow(const board::Locale& locale, const char* titleKey, const char* buttonKey,
                                     int visibleRows, BoardWindowKeeper keeper, QWidget* parent)
    : AppDialogBase(parent), locale_(locale), keeper_(std::move(keeper)) {
    setWindowTitle(menuQText(locale_, titleKey));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    list_ = new QListWidget(this);
    list_->setObjectName("examples");
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The height allows 20 pixels a row, so 11 visible rows give at least 220.
    list_->setMinimumSize(200, 20 * visibleRows);
    layout->addWidget(list_, 1);
    button_ = new QPushButton(menuQText(locale_, buttonKey), this);
    button_->setObjectName(buttonKey);
    button_->setToolTip(menuTip(locale_, buttonKey));
    layout->addWidget(button_);
    connect(button_, &QPushButton::clicked, this, [this] { runSelected(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { runSelected(); });
}

ExampleListWindow::~ExampleListWindow() = default;

void ExampleListWindow::addEntry(const QString& text) {
    list_->addItem(text);
    // The first entry is selected as soon as it is added, so the button has a row to run without a
    // prior click.
    if (list_->count() == 1) list_->setCurrentRow(0);
}

void ExampleListWindow::runSelected() {
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    if (selected.isEmpty()) return;
    runEntry(list_->row(selected.front()));
}

void ExampleListWindow::showFailure() {
    // The result is stored in a member, so it outlives this call; a later failure replaces it.
    failure_ = LoadingWindow::show(menuText(locale_, "example_failed"));
}

std::unique_ptr<std::istream> ExampleListWindow::openExampleStream(std::string_view archiveName,
                                                                   std::string_view entryName) {
    // The button waits while an archive is read.
    button_->setEnabled(false);
    std::unique_ptr<std::istream> stream = ExampleSource::openEntry(archiveName, entryName);
    button_->setEnabled(true);
    // The failure is reported here, so callers only need to stop on a null stream and must not
    // report it again.
    if (!stream) showFailure();
    return stream;
}

BoardWindow* ExampleListWindow::openExampleDesign(std::string_view archiveName, std::string_view entryName) {
    std::unique_ptr<std::istream> stream = openExampleStream(archiveName, entryName);
    if (!stream) return nullptr;
    // The stream is drained into a string because the handle is built from contents, not from a
    // stream.
    const std::string contents{std::istreambuf_iterator<char>(*stream), std::istreambuf_iterator<char>()};
    const DesignFileChooser handle = DesignFileChooser::forWebContents(std::string(entryName), contents);
    BoardWindow::Options options;
    options.variant = LaunchVariant::WEB_START;
    options.diagnostics = board::DiagnosticsLevel::QUIET;
    options.locale = locale_;
    options.webStartFolder = webStartFolder_;
    auto window = std::make_unique<BoardWindow>(handle, options);
    std::unique_ptr<std::istream> design = handle.getInputStream();
    // Until the keeper takes it, the window belongs to this function, so a failed load destroys it
    // on return.
    if (!window->loadDesign(*design, true, handle.getName(), nullptr)) {
        showFailure();
        return nullptr;
    }
    // The move leaves the local pointer empty; from here on the window is reached only through the
    // pointer the keeper returns.
    BoardWindow* kept = keeper_(std::move(window));
    kept->raise();
    kept->activateWindow();
    return kept;
}

} // namespace marrowick::ui
