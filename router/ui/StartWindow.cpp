/*
 * Runs the start window: its buttons open designs or example lists, and it owns the board windows
 * that result. Boards from the file chooser and from the example windows both end in
 * addBoardWindow(), which registers a listener so that a closed board leaves the list again. Where
 * all boards go at once, on exit or destruction, the list is emptied first so that these listeners
 * find nothing to do. The web start options add the example and clearing buttons, and setStore()
 * hands their folder on.
 */
#include "router/ui/StartWindow.h"

#include "router/board/output/Messages.h"
#include "router/ui/BoardOpener.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ExampleDesignWindow.h"
#include "router/ui/ExampleLogWindow.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/MenuTexts.h"
#include "router/ui/QuestionBox.h"
#include "router/ui/UiTexts.h"
#include "router/ui/WebStartStore.h"

#include <QCloseEvent>
#include <QEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace marrowick::ui {

StartWindow::StartWindow(const Options& options) : options_(options) {
    const board::Locale& locale = options_.locale;
    setObjectName("start_window");
    setWindowTitle(menuQText(locale, "start_title"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(20);
    int row = 0;
    // A call takes the next grid row, so the layout follows the order of the calls: open_design
    // lands in row 2 with web start and in row 0 without.
    const auto button = [&](const char* key, void (StartWindow::*handler)()) {
        auto* b = new QPushButton(menuQText(locale, key), this);
        b->setObjectName(key);
        b->setToolTip(menuTip(locale, key));
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        layout->addWidget(b, row++, 0);
        return b;
    };
    // Without web start these buttons are not made, and buttons() leaves out the null pointers.
    if (options_.webStart) {
        exampleLogsButton_ = button("example_logs", &StartWindow::showExampleLogs);
        exampleDesignsButton_ = button("example_designs", &StartWindow::showExampleDesigns);
    }
    openDesignButton_ = button("open_design", &StartWindow::openDesign);
    if (options_.webStart) clearStoredFilesButton_ = button("clear_stored", &StartWindow::clearStoredFiles);
    messageLine_ = new QLineEdit(menuQText(locale, "start_message"), this);
    messageLine_->setObjectName("message_line");
    messageLine_->setReadOnly(true);
    messageLine_->setMinimumSize(230, 20);
    layout->addWidget(messageLine_, row++, 0);
    adjustSize();

    // The example lists wait hidden beside the window.
    const auto keep = [this](std::unique_ptr<BoardWindow> window) { return addBoardWindow(std::move(window)); };
    // A board opened from an example window is given to addBoardWindow() and so has the same owner
    // and closing path as one from openDesign().
    exampleLogWindow_ = std::make_unique<ExampleLogWindow>(locale, keep);
    exampleLogWindow_->move(pos() + QPoint(50, 50));
    exampleDesignWindow_ = std::make_unique<ExampleDesignWindow>(locale, keep);
    exampleDesignWindow_->move(pos() + QPoint(90, 90));

    // The methods below ask, choose and exit through these callables. QCoreApplication::exit()
    // only tells the event loop to end and then returns, so closeEvent() still runs to its last
    // line.
    question_ = [this](const std::string& text) { return askYesNo(nullptr, QString::fromStdString(text)); };
    exit_ = [](int status) { QCoreApplication::exit(status); };
    chooser_ = [this] {
        return DesignFileChooser::chooseDesign(options_.startDirectory, options_.webStart,
                                               uiText(options_.locale, "choose_design"), this);
    };
}

StartWindow::~StartWindow() {
    // A window's closing tells this window; it is gone by then.
    std::vector<std::unique_ptr<BoardWindow>> windows;
    // With the list already empty, boardWindowClosed() finds no entry and returns. Otherwise it
    // would pass a window under destruction to deleteLater() and erase from the vector being
    // cleared.
    windows.swap(boardWindows_);
    windows.clear();
}

ExampleLogWindow& StartWindow::exampleLogWindow() const { return *exampleLogWindow_; }

ExampleDesignWindow& StartWindow::exampleDesignWindow() const { return *exampleDesignWindow_; }

std::vector<BoardWindow*> StartWindow::boardWindows() const {
    std::vector<BoardWindow*> windows;
    for (const std::unique_ptr<BoardWindow>& w : boardWindows_) windows.push_back(w.get());
    return windows;
}

std::vector<QPushButton*> StartWindow::buttons() const {
    std::vector<QPushButton*> shown;
    for (QPushButton* b : {exampleLogsButton_, exampleDesignsButton_, openDesignButton_, clearStoredFilesButton_})
        if (b) shown.push_back(b);
    return shown;
}

void StartWindow::setStore(WebStartStore store) {
    store_ = std::move(store);
    // Read from store_, since the parameter has been moved from.
    exampleLogWindow_->setWebStartFolder(store_.folder());
    exampleDesignWindow_->setWebStartFolder(store_.folder());
}

void StartWindow::showExampleLogs() { exampleLogWindow_->show(); }

void StartWindow::showExampleDesigns() { exampleDesignWindow_->show(); }

void StartWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Only the design list follows the window; the log list stays.
    const bool wasMinimized = (static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized) != 0;
    // A change between normal and maximised raises the same event but takes neither branch, as the
    // window was not minimised before or after.
    if (isMinimized() && !wasMinimized)
        exampleDesignWindow_->hideRememberingVisibility();
    else if (!isMinimized() && wasMinimized)
        exampleDesignWindow_->showIfWasVisible();
}

void StartWindow::showMessage(const std::string& text) { messageLine_->setText(QString::fromStdString(text)); }

void StartWindow::openDesign() {
    const std::optional<DesignFileChooser> handle = chooser_();
    if (!handle) {
        showMessage(menuText(options_.locale, "no_file"));
        return;
    }
    const std::string text = uiText(options_.locale, "loading") + " " + handle->getName();
    showMessage(text);
    // Null while the start window is hidden, and the reset() below then does nothing. That reset()
    // comes before the result is looked at, so the loading window goes on success and failure
    // alike.
    std::unique_ptr<LoadingWindow> loading = isVisible() ? LoadingWindow::show(text) : nullptr;
    BoardOpener::Request request;
    request.variant = options_.webStart ? LaunchVariant::WEB_START : LaunchVariant::FROM_START_WINDOW;
    request.diagnostics = options_.diagnostics;
    request.locale = options_.locale;
    request.ask = rulesQuestion_;
    request.webStartFolder = store_.folder();
    BoardOpener::Opened opened = BoardOpener::openBoard(*handle, request);
    loading.reset();
    if (!opened.window) {
        showMessage(opened.message);
        return;
    }
    showMessage(menuText(options_.locale, "opened") + " " + handle->getName() + " " +
                menuText(options_.locale, "opened_end"));
    addBoardWindow(std::move(opened.window));
}

// The window must not be null. Its raw pointer is taken before the move empties the unique_ptr; it
// serves the listener as identity and goes back to the caller without ownership.
BoardWindow* StartWindow::addBoardWindow(std::unique_ptr<BoardWindow> window) {
    BoardWindow* w = window.get();
    w->addClosedListener([this, w] { boardWindowClosed(w); });
    boardWindows_.push_back(std::move(window));
    return w;
}

void StartWindow::boardWindowClosed(BoardWindow* window) {
    const auto it = std::find_if(boardWindows_.begin(), boardWindows_.end(),
                                 [window](const std::unique_ptr<BoardWindow>& w) { return w.get() == window; });
    if (it == boardWindows_.end()) return;
    // The window may be inside its own dispose: it goes once the event
    // loop is back.
    it->release()->deleteLater();
    // release() has emptied this entry, so erasing it deletes nothing.
    boardWindows_.erase(it);
}

void StartWindow::clearStoredFiles() {
    if (!options_.webStart) return;
    // The callback puts the name it is given into the question text and returns the user's answer
    // to the store.
    const bool deleted = store_.deleteStoredFiles(
        WebStartStore::STORED_SUFFIX, [this](const std::string& name) {
            return question_(board::Messages::substitute(menuText(options_.locale, "delete_question"), {name}));
        });
    showMessage(menuText(options_.locale, deleted ? "deleted" : "not_deleted"));
}

void StartWindow::closeEvent(QCloseEvent* event) {
    // The question comes only outside diagnostics and with at least one board open; otherwise the
    // window closes without asking.
    if (!options_.diagnostics && !boardWindows_.empty() && !question_(menuText(options_.locale, "exit_question"))) {
        // No, or the question closed without an answer: everything stays.
        event->ignore();
        return;
    }
    event->accept();
    // The board windows go with the program; their workers are joined.
    std::vector<std::unique_ptr<BoardWindow>> windows;
    // Disposing a window can call boardWindowClosed(), which now finds an empty list. It can
    // neither change the vector during the loop nor schedule a second deletion of windows that
    // this function owns until it returns.
    windows.swap(boardWindows_);
    for (const std::unique_ptr<BoardWindow>& w : windows) w->dispose();
    exit_(0);
}

} // namespace marrowick::ui
