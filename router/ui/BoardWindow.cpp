/*
 * Holds a board window together from construction through loading and saving to disposal. The
 * constructor stacks tool bars, canvas and status panel; the canvas gives access to the
 * controller, and the view methods pass their requests on to the canvas. loadDesign reads a design
 * text or a snapshot and then builds what depends on the board, such as secondary windows and
 * popups. Saving appends the window's own sections to the snapshot in the order readWindowSection
 * reads them. The flag disposed_ is set once and turns later view requests into no-ops, and post
 * carries work from other threads to the window's thread.
 */
#include "router/ui/BoardWindow.h"

#include "router/board/output/DrawingContext.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/SnapshotFile.h"
#include "router/board/RouterBoard.h"
#include "router/interaction/CircleInputState.h"
#include "router/interaction/DragModeState.h"
#include "router/interaction/InteractionState.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/RouteModeState.h"
#include "router/interaction/SelectModeState.h"
#include "router/ui/AboutWindow.h"
#include "router/ui/BoardCanvas.h"
#include "router/ui/BoardMenuBar.h"
#include "router/ui/BoardPopupMenus.h"
#include "router/ui/BoardWindowToolBar.h"
#include "router/ui/ColourTableModel.h"
#include "router/ui/ControllerCommands.h"
#include "router/ui/GuiSettingsStorage.h"
#include "router/ui/HelpSystem.h"
#include "router/ui/HelpTopics.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/SelectionSettingsWindow.h"
#include "router/ui/SecondaryWindowFactory.h"
#include "router/ui/SelectionToolBar.h"
#include "router/ui/ProgressFile.h"
#include "router/ui/QuestionBox.h"
#include "router/ui/StatusBarPanel.h"
#include "router/ui/UiTexts.h"

#include <QCloseEvent>
#include <QMenu>
#include <QMessageBox>
#include <QEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace marrowick::ui {

namespace {

// Each secondary window's state is a section of its own after the window
// section, tagged "SW" and its two-digit index, so that a window whose state
// cannot be read keeps its own and the others still read theirs.
std::string secondaryWindowTag(int index) {
    // Index 7 gives "SW07" and 23 gives "SW23". Two digits hold indices up to 99.
    std::string tag = "SW";
    tag.push_back(static_cast<char>('0' + index / 10));
    tag.push_back(static_cast<char>('0' + index % 10));
    return tag;
}

std::optional<int> secondaryWindowOfTag(std::string_view tag) {
    // The exact reverse of secondaryWindowTag: "SW07" gives 0 x 10 + 7 = 7. Any other shape of tag
    // gives none.
    if (tag.size() != 4 || tag.substr(0, 2) != "SW") return std::nullopt;
    if (tag[2] < '0' || tag[2] > '9' || tag[3] < '0' || tag[3] > '9') return std::nullopt;
    const int index = (tag[2] - '0') * 10 + (tag[3] - '0');
    // Keeps the result usable as an index into the window array. A tag with a higher number is
    // treated like an unknown section.
    if (index >= SECONDARY_WINDOW_COUNT) return std::nullopt;
    return index;
}

} // namespace

BoardWindow::BoardWindow(std::optional<DesignFileChooser> designFile, const Options& options)
    : designFile_(std::move(designFile)), options_(options) {
    const board::Locale& locale = options_.locale;
    std::string title = uiText(locale, "title");
    if (designFile_) title += " - " + designFile_->getName();
    setWindowTitle(QString::fromStdString(title));

    auto* centre = new QWidget(this);
    auto* layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    statusPanel_ = new StatusBarPanel(locale, centre);
    // The order of construction matters: the status bar writes to the panel, and the canvas takes
    // the status bar and this window.
    statusBar_ = std::make_unique<interaction::BoardStatusBar>(*statusPanel_, locale);
    canvas_ = new BoardCanvas(*statusBar_, *this, options_.variant == LaunchVariant::WEB_START, locale, centre);
    commands_ = std::make_unique<ControllerCommands>(*this);
    // Help is opened once per process; a hidden window shows no menus.
    helpAvailable_ = !options_.hidden && HelpSystem::init(locale);
    if (!options_.hidden && !helpAvailable_) std::cout << "marrowick: the menu bar is built without help" << std::endl;
    menuBar_ = new BoardMenuBar(locale, options_.variant, *commands_, helpAvailable_, this);
    setMenuBar(menuBar_);
    modeToolBar_ = new BoardWindowToolBar(
        locale, *commands_,
        [this] {
            // Asked for at each call and not stored, because there are no units before a design is
            // loaded; until then the factor is 1.0.
            const auto& units = controller().getUnitTransformation();
            return units ? units->userUnitFactor() : 1.0;
        },
        centre);
    selectionToolBar_ = new SelectionToolBar(locale, *commands_, centre);
    selectionToolBar_->hide();
    layout->addWidget(modeToolBar_);
    layout->addWidget(selectionToolBar_);
    layout->addWidget(canvas_, 1);
    layout->addWidget(statusPanel_);
    setCentralWidget(centre);
    canvas_->setPopupHandler([this](const QPoint& at) { return showPopupMenu(at); });
    workerRepaintTimer_ = new QTimer(this);
    workerRepaintTimer_->setSingleShot(true);
    workerRepaintTimer_->setInterval(WORKER_REPAINT_MS);
    connect(workerRepaintTimer_, &QTimer::timeout, this, [this] {
        // The timer may still fire after dispose, when nothing should be painted any more.
        if (!disposed_.load()) canvas_->viewport()->update();
    });
    // Both models take the controller, so the canvas must exist first.
    itemColourModel_ = new ColourTableModel(controller(), ColourTableModel::Table::ITEM_COLOURS, locale, this);
    otherColourModel_ = new ColourTableModel(controller(), ColourTableModel::Table::OTHER_COLOURS, locale, this);
    for (ColourTableModel* model : {itemColourModel_, otherColourModel_})
        connect(model, &QAbstractItemModel::dataChanged, this, [this] { requestRepaint(); });
    resize(BoardCanvas::INITIAL_WIDTH, BoardCanvas::INITIAL_HEIGHT + statusPanel_->sizeHint().height());

    // Without a design file there is no name to derive the progress file from, and the pointer
    // stays null; the progress methods check for that.
    if (designFile_) progressFile_ = std::make_unique<ProgressFile>(designFile_->names().progressFile(), *options_.clock);
}

BoardWindow::~BoardWindow() {
    // Dropped first, so that dispose below calls no listener for a window that is being destroyed.
    closedListeners_.clear();
    dispose();
    // Repeated here because dispose returns at once when it ran earlier, and output windows may
    // have been added since.
    closeOutputWindows();
    // The controller (in the canvas) goes before the status bar it writes.
    delete canvas_;
    canvas_ = nullptr;
}

interaction::BoardController& BoardWindow::controller() const { return canvas_->controllerObject(); }

void BoardWindow::addClosedListener(std::function<void()> listener) { closedListeners_.push_back(std::move(listener)); }

void BoardWindow::dispose() {
    // The exchange lets exactly one caller through, whatever the number of calls or threads. The
    // flag is up before the worker is joined, so repaint requests made in the meantime already
    // return.
    if (disposed_.exchange(true)) return;
    // Stops the worker and joins it before the board goes: a worker still
    // routing never meets a board that is gone.
    canvas_->controllerObject().dispose();
    canvas_->releaseController();
    // The secondary windows are only hidden here, not deleted, and their slots stay filled.
    for (SecondaryWindow* window : secondaryWindows_)
        if (window != nullptr) window->hide();
    closeOutputWindows();
    hide();
    std::vector<std::function<void()>> listeners;
    // The list is moved to a local one first, so a listener that changes closedListeners_ does not
    // disturb the loop, and none is called twice.
    listeners.swap(closedListeners_);
    for (const std::function<void()>& listener : listeners) listener();
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    // A hidden window has nobody to ask, and a disposed one has nothing left to keep, so both
    // close without the question.
    if (!disposed_.load() && !options_.hidden) {
        // A dismissed question keeps the window and its work.
        const bool close = closeQuestion_
                               ? closeQuestion_()
                               : askYesNo(this, QString::fromStdString(uiText(options_.locale, "close_question")));
        if (!close) {
            event->ignore();
            return;
        }
    }
    dispose();
    event->accept();
}

// ---- loading and saving

bool BoardWindow::loadDesign(std::istream& stream, bool isDesignText, const std::string& sourceName,
                             std::string* message) {
    interaction::BoardController& c = controller();
    std::optional<geometry::IntegerPoint> viewPosition;
    if (isDesignText) {
        // The two kinds of source differ in order: a design text brings no window state, so the
        // windows get their standard places, whereas a snapshot restores them from its own
        // sections.
        const designfile::DesignReadResult result =
            c.readDesign(&stream, sourceName, nullptr, nullptr, options_.diagnostics);
        if (result != designfile::DesignReadResult::READ_OK) {
            if (message) {
                *message = uiText(options_.locale, result == designfile::DesignReadResult::READ_NO_BOARD_OUTLINE
                                                       ? "no_board_outline"
                                                       : "read_failed");
            }
            return false;
        }
        viewPosition = geometry::IntegerPoint(0, 0);
        if (!options_.hidden) placeSecondaryWindows();
    } else {
        const interaction::SnapshotReadResult result =
            c.readSnapshot(&stream, sourceName, nullptr, nullptr, options_.diagnostics);
        // The settings and rule windows are built from the board's layers
        // and rules: after the board, before their records are read.
        if (result.ok) createSecondaryWindows();
        // Starts as the board reader's error. The window section is read only when the board was,
        // and replaces the text if it fails itself, so the message names the step that went wrong.
        std::string error = result.error;
        if (!result.ok || !readWindowSection(result.windowSections, result.windowOffset, sourceName, error)) {
            if (message) *message = uiFormat(options_.locale, "snapshot_refused", {sourceName, error});
            return false;
        }
        // Empty when the snapshot had no window section; the view is then left where it is.
        viewPosition = pendingViewPosition_;
    }
    // The colours belong to the loaded design, so the tables are filled again before anything is
    // shown.
    itemColourModel_->reload();
    otherColourModel_->reload();
    canvas_->setPanelSize(c.getDrawingContext()->getPanelSize());
    if (viewPosition) canvas_->setViewPosition(*viewPosition);
    c.reportRatsNest();
    if (c.getUnitTransformation())
        modeToolBar_->showUnit(c.getUnitTransformation()->userUnitFactor(), c.getUnitTransformation()->userUnit());
    if (c.getBoard()) menuBar_->addDesignItems(options_.diagnostics, c.getBoard()->designContext().isFromKnownSource());
    // Needs the board, since layers, swap groups and diagnostics level decide the entries; a
    // second load replaces the old menus.
    buildPopupMenus();
    refreshHelpTopic();
    if (!options_.hidden) show();
    if (isDesignText) {
        // A settings file that fails says so in the status line; the design
        // stays loaded.
        GuiSettingsStorage(*this).readAfterLoad();
        // For a design text only: a snapshot brings its own view position, which fitting would
        // overwrite.
        fitDesign();
    }
    return true;
}

bool BoardWindow::saveSerializedBoard() {
    if (!designFile_) return false;
    const std::string& path = designFile_->getOutputFile();
    // The controller writes the board and calls back for the window's part. The status line
    // reports either outcome, while a window without a design file returns false with no message.
    const bool saved = controller().writeSnapshotFile(
        path, designFile_->names().shortName(),
        [this](interaction::SnapshotOutput& out) { writeWindowSection(out); });
    statusBar_->setMessage(uiFormat(options_.locale, saved ? "snapshot_saved" : "snapshot_failed", {path}));
    return saved;
}

void BoardWindow::writeWindowSection(interaction::SnapshotOutput& out) const {
    // The nine integers of this section are read back by position in readWindowSection, so a
    // change of order or number has to be made in both places.
    out.beginSection(WINDOW_TAG);
    const geometry::IntegerPoint view = canvas_->getViewPosition();
    out.writeInt(view.x);
    out.writeInt(view.y);
    // In Qt pos() includes the window frame and geometry() does not, so both are stored and the
    // two positions can differ.
    out.writeInt(pos().x());
    out.writeInt(pos().y());
    const QRect bounds = geometry();
    out.writeInt(bounds.x());
    out.writeInt(bounds.y());
    out.writeInt(bounds.width());
    out.writeInt(bounds.height());
    // No records inside the section: the windows' states follow as sections
    // of their own.
    out.writeInt(0);
    out.endSection();
    for (int index = 0; index < SECONDARY_WINDOW_COUNT; ++index) {
        const SecondaryWindow* window = secondaryWindows_[static_cast<std::size_t>(index)];
        // A window that was never created writes no section, and reading then leaves the state of
        // that window alone.
        if (window == nullptr) continue;
        out.beginSection(secondaryWindowTag(index));
        window->writeState(out);
        out.endSection();
    }
}

bool BoardWindow::readWindowSection(const std::string& bytes, std::size_t offset, const std::string& sourceName,
                                    std::string& error) {
    pendingViewPosition_.reset();
    // A snapshot without a window part is valid: the call succeeds, the view position stays empty
    // and the window keeps its place and size.
    if (bytes.empty()) return true;
    // The reader walks sections after a header; the window's part of the
    // file gets one in front.
    std::string framed(interaction::SnapshotFile::MAGIC);
    // Appends the version as four bytes, lowest first: a version of 3 would give 3, 0, 0, 0.
    for (int i = 0; i < 4; ++i) framed.push_back(static_cast<char>((interaction::SnapshotFile::VERSION >> (8 * i)) & 0xff));
    framed += bytes;
    try {
        interaction::SnapshotInput in(framed, sourceName);
        in.readHeader();
        while (const std::optional<std::string> tag = in.nextSection()) {
            // Window states are handled apart from the window section, so a state that cannot be
            // read does not end the loop.
            if (const std::optional<int> index = secondaryWindowOfTag(*tag)) {
                readSecondaryWindowState(*index, in);
                continue;
            }
            // Sections of later versions are passed over.
            if (*tag != WINDOW_TAG) continue;
            const int viewX = in.readInt();
            const int viewY = in.readInt();
            const int locationX = in.readInt();
            const int locationY = in.readInt();
            const int x = in.readInt();
            const int y = in.readInt();
            const int width = in.readInt();
            const int height = in.readInt();
            // The count of window records inside the section: none, the
            // windows' states are sections of their own.
            if (in.readInt() != 0) in.fail("window records inside the window section");
            // Checked before anything from the section is applied, so a record that is too long or
            // too short neither moves nor resizes the window.
            in.expectSectionEnd();
            // A view position cannot be negative: -40 becomes 0. It is only kept here, and
            // loadDesign applies it once the panel size is set.
            pendingViewPosition_ = geometry::IntegerPoint(std::max(viewX, 0), std::max(viewY, 0));
            // The setGeometry below also places the window, so this position counts only when the
            // stored size is refused.
            move(locationX, locationY);
            // A size no screen shows is a damaged record: the size stays.
            if (width > 0 && height > 0 && width <= 20000 && height <= 20000) setGeometry(x, y, width, height);
        }
    } catch (const interaction::SnapshotError& e) {
        // The reader's byte counts are those of the framed part.
        const std::string what = e.what();
        // Keeps the text after the last ": ", since what stands before it belongs to the framed
        // copy. "x: byte 12: bad tag" leaves "bad tag"; a text without a separator is kept whole.
        const std::size_t reason = what.rfind(": ");
        error = sourceName + ": the window section after byte " + std::to_string(offset) + " is damaged: " +
                (reason == std::string::npos ? what : what.substr(reason + 2));
        return false;
    }
    return true;
}

void BoardWindow::fitDesign() {
    if (!disposed_.load()) canvas_->fitDesign();
}

// ---- the view

board::PanelSize BoardWindow::panelSize() const { return canvas_->sharedPanelSize(); }

void BoardWindow::requestRepaint() {
    if (disposed_.load()) return;
    // While a worker routes, every step asks for a repaint, and every paint
    // keeps the worker from the board for its length: the picture follows
    // the run a few times a second.
    if (controller().isBusy()) {
        // A running timer is left alone. Starting it again at each step would push its end back
        // every time, and with steps closer together than the interval nothing would be painted.
        if (!workerRepaintTimer_->isActive()) workerRepaintTimer_->start();
        return;
    }
    canvas_->viewport()->update();
}

void BoardWindow::requestRepaint(const board::ScreenRectangle& r) {
    if (disposed_.load()) return;
    // While the controller is busy a part is widened to the whole view, because the one delayed
    // repaint stands for all requests that arrive before it.
    if (controller().isBusy()) {
        requestRepaint();
        return;
    }
    const geometry::IntegerPoint v = canvas_->getViewPosition();
    // Turns panel coordinates into viewport coordinates: with the view at x = 420, a rectangle at
    // x = 500 is drawn at 80.
    canvas_->viewport()->update(QRect(r.x - v.x, r.y - v.y, r.width, r.height));
}

void BoardWindow::paintImmediately(const board::ScreenRectangle& r) {
    if (disposed_.load()) return;
    const geometry::IntegerPoint v = canvas_->getViewPosition();
    // In Qt repaint() paints before it returns, whereas update() only schedules. Nothing is held
    // back here for a busy controller.
    canvas_->viewport()->repaint(QRect(r.x - v.x, r.y - v.y, r.width, r.height));
}

void BoardWindow::movePointerTo(const geometry::RealPoint& point) {
    // After dispose the canvas has released its controller, so this call and the zoom calls below
    // do nothing then.
    if (!disposed_.load()) canvas_->movePointerTo(point);
}

void BoardWindow::zoomAt(const geometry::RealPoint& point, double factor) {
    if (!disposed_.load()) canvas_->zoom(factor, point);
}

void BoardWindow::zoomByWheel(const geometry::RealPoint& point, int rotation) {
    if (!disposed_.load()) canvas_->zoomWithWheel(point, rotation);
}

void BoardWindow::zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) {
    if (!disposed_.load()) canvas_->zoomToRegion(a, b);
}

void BoardWindow::centreAt(const geometry::RealPoint& point) {
    if (!disposed_.load()) canvas_->centreViewAt(point);
}

void BoardWindow::toggleCrossHair() {
    if (disposed_.load()) return;
    canvas_->setCrosshair(!canvas_->hasCrosshair());
    // The view options show the cursor.
    refreshSecondaryWindows();
}

std::optional<geometry::IntegerPoint> BoardWindow::viewPosition() const { return canvas_->sharedViewPosition(); }

void BoardWindow::currentLayerChanged(int signalLayerNumber) {
    // There are no popups before a design is loaded, and this may be called earlier. The cast
    // below gives null for a missing window, so that case needs no test of its own.
    if (popupMenus_) popupMenus_->setCurrentLayer(signalLayerNumber);
    if (auto* selection = dynamic_cast<SelectionSettingsWindow*>(secondaryWindow(SecondaryWindowIndex::SELECTION_SETTINGS)))
        selection->selectLayerButton(signalLayerNumber);
}

// ---- menus, tool bars and popups

void BoardWindow::buildPopupMenus() {
    interaction::BoardController& c = controller();
    if (c.getBoard() == nullptr) return;
    const board::RouterBoard& b = *c.getBoard();
    BoardPopupMenus::BoardFacts facts;
    facts.level = b.getTestLevel();
    const auto& swapGroups = b.library().partSwapGroups();
    // An empty list of swap groups counts as none, so the pin exchange entry is left out.
    facts.hasSwapGroups = swapGroups && swapGroups->count() > 0;
    for (int i = 0; i < b.layerCount(); ++i)
        if (b.layers().layer(i).isSignal) facts.signalLayers.push_back({i, b.layers().layer(i).name});
    // Settings hold a board layer index, the popups want the number among signal layers. With
    // signal, plane, signal, layer 2 becomes 1. Without settings, or with a layer beyond the
    // board, the number stays 0.
    if (c.getSettings() && c.getSettings()->getCurrentLayer() < b.layerCount())
        facts.currentSignalLayer = b.layers().signalIndexOf(b.layers().layer(c.getSettings()->getCurrentLayer()));
    popupMenus_ = std::make_unique<BoardPopupMenus>(
        options_.locale, facts, *commands_,
        [this]() -> std::optional<geometry::RealPoint> {
            // The point is looked up when asked for, not when the menus are built, so each command
            // gets the place of the latest popup.
            const std::optional<geometry::IntegerPoint> p = canvas_->popupPoint();
            if (!p) return std::nullopt;
            return geometry::RealPoint(p->x, p->y);
        },
        this);
}

bool BoardWindow::showPopupMenu(const QPoint& globalPosition) {
    // Before a design is loaded there are no popups; false tells the caller that no menu was
    // shown.
    if (disposed_.load() || !popupMenus_) return false;
    interaction::BoardController& c = controller();
    // Circle and polygon input share one popup name, so the state's type has to settle which menu
    // is meant.
    const bool circle = dynamic_cast<const interaction::CircleInputState*>(c.getState().get()) != nullptr;
    const std::optional<BoardPopupMenus::Kind> kind = BoardPopupMenus::kindFor(c.getPopupMenu(), circle);
    if (!kind) return false;
    popupMenus_->popup(*kind)->popup(globalPosition);
    return true;
}

void BoardWindow::showModeToolBar() {
    // The controller enters its first state before the tool bars exist.
    if (disposed_.load() || modeToolBar_ == nullptr) return;
    selectionToolBar_->hide();
    modeToolBar_->show();
}

void BoardWindow::showSelectionToolBar() {
    // The controller enters its first state before the tool bars exist.
    if (disposed_.load() || modeToolBar_ == nullptr) return;
    modeToolBar_->hide();
    selectionToolBar_->show();
}

void BoardWindow::refreshModeToolBar() {
    // The controller enters its first state before the tool bars exist.
    if (disposed_.load() || modeToolBar_ == nullptr) return;
    const interaction::InteractionState* state = controller().getState().get();
    // A state of none of these three kinds leaves the buttons as they are.
    if (dynamic_cast<const interaction::SelectModeState*>(state))
        modeToolBar_->selectMode(BoardWindowToolBar::Mode::SELECT);
    else if (dynamic_cast<const interaction::RouteModeState*>(state))
        modeToolBar_->selectMode(BoardWindowToolBar::Mode::ROUTE);
    else if (dynamic_cast<const interaction::DragModeState*>(state))
        modeToolBar_->selectMode(BoardWindowToolBar::Mode::DRAG);
}

void BoardWindow::createSecondaryWindows() {
    for (int index = 0; index < SECONDARY_WINDOW_COUNT; ++index) {
        SecondaryWindow*& window = secondaryWindows_[static_cast<std::size_t>(index)];
        // Fills empty slots only, so a repeated call keeps the existing windows and their state.
        if (window == nullptr) window = createSecondaryWindow(static_cast<SecondaryWindowIndex>(index), *this);
    }
}

void BoardWindow::placeSecondaryWindows() {
    createSecondaryWindows();
    for (int index = 0; index < SECONDARY_WINDOW_COUNT; ++index) {
        const ScreenPosition at = SECONDARY_WINDOW_POSITIONS[static_cast<std::size_t>(index)];
        // Relies on every slot being filled by the call above, so the factory has to return a
        // window for each index below SECONDARY_WINDOW_COUNT.
        secondaryWindows_[static_cast<std::size_t>(index)]->move(at.x, at.y);
    }
    move(BOARD_WINDOW_POSITION.x, BOARD_WINDOW_POSITION.y);
    if (SecondaryWindow* selection = secondaryWindow(SecondaryWindowIndex::SELECTION_SETTINGS)) selection->show();
}

void BoardWindow::showSecondaryWindow(int index) {
    // The index arrives as a plain number with a command, so it is checked before it reaches the
    // array. The slot may also be null, as windows are created during loading.
    if (disposed_.load() || index < 0 || index >= SECONDARY_WINDOW_COUNT) return;
    SecondaryWindow* window = secondaryWindows_[static_cast<std::size_t>(index)];
    if (window == nullptr) return;
    window->show();
    window->raise();
}

void BoardWindow::refreshSecondaryWindows() {
    if (disposed_.load()) return;
    for (SecondaryWindow* window : secondaryWindows_)
        if (window != nullptr) window->refresh();
}

void BoardWindow::readSecondaryWindowState(int index, interaction::SnapshotInput& in) {
    SecondaryWindow* window = secondaryWindows_[static_cast<std::size_t>(index)];
    if (window == nullptr) return;
    // A window whose state is damaged keeps the state it has; the others
    // still read theirs.
    try {
        // Errors are caught here and not in readWindowSection, where they would make the whole
        // load fail. The index must be in range already, which secondaryWindowOfTag sees to.
        window->readState(in);
    } catch (const interaction::SnapshotError& e) {
        std::cout << "The state of a secondary window was not read: " << e.what() << std::endl;
    }
    // A hidden run shows no window.
    if (options_.hidden) window->hide();
}

void BoardWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || disposed_.load()) return;
    const bool minimized = isMinimized();
    // Maximizing also arrives as a state change. Only a switch between minimized and not minimized
    // goes on; a repeated pass while minimized would find no visible output window and lose the
    // list kept for restoring.
    if (minimized == secondaryWindowsIconified_) return;
    secondaryWindowsIconified_ = minimized;
    for (SecondaryWindow* window : secondaryWindows_) {
        if (window == nullptr) continue;
        if (minimized)
            window->hideRememberingVisibility();
        else
            window->showIfWasVisible();
    }
    if (minimized) {
        iconifiedOutputWindows_.clear();
        for (const QPointer<QWidget>& window : outputWindows_) {
            // Windows that were already hidden are not noted, so restoring does not bring them up.
            if (!window || !window->isVisible()) continue;
            iconifiedOutputWindows_.push_back(window);
            window->hide();
        }
        return;
    }
    // A window deleted while the board was minimized has left a null pointer behind and is
    // skipped.
    for (const QPointer<QWidget>& window : iconifiedOutputWindows_)
        if (window) window->show();
    iconifiedOutputWindows_.clear();
}

void BoardWindow::addOutputWindow(QWidget* window) { outputWindows_.emplace_back(window); }

void BoardWindow::removeOutputWindow(QWidget* window) {
    // Entries whose window is already gone are cleared out on the way.
    std::erase_if(outputWindows_, [window](const QPointer<QWidget>& w) { return !w || w.data() == window; });
}

std::vector<QWidget*> BoardWindow::outputWindows() const {
    std::vector<QWidget*> open;
    for (const QPointer<QWidget>& window : outputWindows_)
        if (window) open.push_back(window.data());
    return open;
}

void BoardWindow::closeOutputWindows() {
    // A window's link windows are its Qt children and may go with it: the
    // guarded pointers skip them.
    const std::vector<QPointer<QWidget>> windows = outputWindows_;
    // Runs over a copy, so a window that takes itself off the list while being deleted does not
    // upset the loop. Deleting a null pointer does nothing.
    for (const QPointer<QWidget>& window : windows) delete window.data();
    outputWindows_.clear();
    iconifiedOutputWindows_.clear();
}

void BoardWindow::showAboutWindow() {
    // Created at first use and kept as a child of this window, so its help topic is registered
    // once.
    if (aboutWindow_ == nullptr) {
        aboutWindow_ = new AboutWindow(options_.locale, this);
        showHelpTopic(secondaryWindowHelpId(SecondaryWindowIndex::ABOUT), *aboutWindow_);
    }
    if (!options_.hidden) aboutWindow_->show();
}

void BoardWindow::showHelpTopic(std::string_view helpId, QWidget& widget) {
    if (!helpAvailable_) return;
    HelpSystem::registerKey(widget, std::string(HELP_KEY_PREFIX) + std::string(helpId),
                            options_.variant != LaunchVariant::WEB_START);
}

void BoardWindow::setHelpTopic(std::string_view helpId) { showHelpTopic(helpId, *this); }

void BoardWindow::refreshHelpTopic() {
    const auto& state = controller().getState();
    // Falls back to the general board topic while the controller has no state.
    setHelpTopic(state ? state->getHelpId() : interaction::InteractionState::BOARD_HELP_ID);
}

void BoardWindow::showHelpContents() {
    if (helpAvailable_) HelpSystem::showContents();
}

void BoardWindow::startContextHelp() {
    if (helpAvailable_) HelpSystem::startContextHelp();
}

// ---- threads

void BoardWindow::post(std::function<void()> work) {
    {
        const std::lock_guard lock(postedMutex_);
        posted_.push_back(std::move(work));
        // One queued call empties the whole list, so further posts only append until it has run.
        if (drainPending_) return;
        drainPending_ = true;
    }
    // Queued even when the caller is on the window's thread, so the work never runs inside post
    // itself.
    QMetaObject::invokeMethod(
        this, [this] { runPosted(); }, Qt::QueuedConnection);
}

void BoardWindow::runPosted() {
    std::deque<std::function<void()>> batch;
    {
        const std::lock_guard lock(postedMutex_);
        // List and flag change under one lock: work posted from now on finds the flag down and
        // queues a new call, so nothing is left lying. The batch then runs without the lock, so
        // its work may itself call post.
        batch.swap(posted_);
        drainPending_ = false;
    }
    for (std::function<void()>& work : batch) work();
}

void BoardWindow::closeWindow() {
    // dispose joins the worker, which could not wait for itself, and it touches widgets. Another
    // thread therefore posts the call and returns before the window is closed. Unlike closeEvent,
    // this asks no question.
    if (QThread::currentThread() != thread()) {
        post([this] { closeWindow(); });
        return;
    }
    dispose();
}

// ---- the calling program's files

bool BoardWindow::stopMarkerExists() {
    if (!designFile_) return false;
    const std::string path = designFile_->names().stopFile();
    std::error_code error;
    // The error code form does not throw; a path that cannot be examined counts as no marker.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    // A marker that cannot be opened (locked) counts as absent.
    return std::ifstream(path).is_open();
}

void BoardWindow::progressWritten(int outcome) {
    // Other outcomes leave the status line as it is. Callers must have checked progressFile_,
    // which is used here without a test.
    if (outcome == static_cast<int>(ProgressFile::Outcome::FAILED))
        statusBar_->setMessage(uiFormat(options_.locale, "progress_failed", {progressFile_->path()}));
}

void BoardWindow::writePassProgressFile(const interaction::PassProgress& progress) {
    if (progressFile_) progressWritten(static_cast<int>(progressFile_->write(progress)));
}

void BoardWindow::writeProgressFile(const interaction::OptimizerProgress& progress) {
    if (progressFile_) progressWritten(static_cast<int>(progressFile_->write(progress)));
}

void BoardWindow::exportIntermediateResult() {
    exportRoutingResult(DesignFileNames::INTERMEDIATE_RESULT_NAME);
}

void BoardWindow::exportRoutingResult(std::string_view nameText) {
    if (!designFile_) return;
    // The name text alone separates the files written this way; exportIntermediateResult passes
    // its fixed one.
    const std::string path = designFile_->names().withSuffix(nameText);
    const std::string designName = designFile_->getName();
    interaction::BoardController& c = controller();
    designfile::ReplacingFileWriter::write(path,
                                           [&](std::ostream& out) { return c.writeRoutingResult(designName, &out); });
}

void BoardWindow::writeFinalResult() {
    if (!designFile_) return;
    if (designFile_->writeRoutingResult(*this)) return;
    // Set on failure and not reset by a later success, so the failure remains known after the
    // window has closed.
    finalResultFailed_.store(true);
    std::cerr << "marrowick: cannot write the routing result " << designFile_->names().resultFile() << std::endl;
}

void BoardWindow::writeResultAndClose() {
    // The result goes first, because dispose shuts down the controller. A failed write is recorded
    // and the window closes all the same.
    writeFinalResult();
    dispose();
}

} // namespace marrowick::ui
