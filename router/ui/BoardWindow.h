#pragma once

#include "router/board/DiagnosticsLevel.h"
#include "router/board/output/Locale.h"
#include "router/geometry/Clock.h"
#include "router/interaction/BoardView.h"
#include "router/ui/DesignFileChooser.h"
#include "router/ui/LaunchVariant.h"
#include "router/ui/SecondaryWindowIndex.h"

#include <QMainWindow>
#include <QPointer>

class QPoint;
class QTimer;

#include <array>
#include <atomic>
#include <deque>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::interaction {
class BoardController;
class BoardStatusBar;
class SnapshotInput;
class SnapshotOutput;
} // namespace marrowick::interaction

namespace marrowick::ui {

class AboutWindow;
class BoardCanvas;
class BoardMenuBar;
class BoardPopupMenus;
class BoardWindowToolBar;
class ColourTableModel;
class ControllerCommands;
class SelectionToolBar;
class ProgressFile;
class SecondaryWindow;
class StatusBarPanel;

// The top-level window of one board: the canvas in its scroll area and the
// status line (menus, tool bars and the secondary windows come with their
// own classes; the forwarders here skip the ones that do not exist). It loads
// the design or a board snapshot through the controller, saves snapshots
// with its own window section, and for a run driven by a calling program
// carries the progress file, the stop-marker test and the final result.
//
// Threads: the window is the controller's BoardView. Everything runs on the
// event thread except post (any thread; one queued call drains every piece
// posted meanwhile) and the calling program's files (the routing worker;
// they touch only files, the status line and atomics). dispose stops and
// joins the worker before the controller drops the board; calls reaching a
// disposed window do nothing.
class BoardWindow final : public QMainWindow, public interaction::BoardView {
public:
    struct Options {
        LaunchVariant variant = LaunchVariant::COMMAND_LINE;
        board::DiagnosticsLevel diagnostics = board::DiagnosticsLevel::QUIET;
        board::Locale locale;
        bool hidden = false;
        // The clock of the progress file's 10 seconds.
        const geometry::Clock* clock = &geometry::Clock::monotonic();
        // The web-start store's folder; empty: the user's own.
        std::filesystem::path webStartFolder;
    };

    // While a worker runs, the board is repainted at most this often.
    static constexpr int WORKER_REPAINT_MS = 250;

    // The tag of the window's section in a board snapshot.
    static constexpr std::string_view WINDOW_TAG = "WIND";

    BoardWindow(std::optional<DesignFileChooser> designFile, const Options& options);
    ~BoardWindow() override;

    // Reads the design text or the board snapshot; false with the reason in
    // `message` (when given). sourceName names the file in messages.
    bool loadDesign(std::istream& stream, bool isDesignText, const std::string& sourceName, std::string* message);
    // The board snapshot into the handle's output file, with the window's
    // section; a failure keeps the last good file.
    bool saveSerializedBoard();
    // The routing result beside the design under pathBase + the text.
    void exportRoutingResult(std::string_view nameText);
    // The final result beside the design, then dispose.
    void writeResultAndClose();
    // Stops and joins the worker, drops the board, hides the window and tells
    // the closed listeners; a second call does nothing.
    void dispose();
    bool isDisposed() const { return disposed_.load(); }
    void fitDesign();
    // Called once when the window has been disposed.
    void addClosedListener(std::function<void()> listener);
    // The final result of a calling program's run could not be written.
    bool finalResultFailed() const { return finalResultFailed_.load(); }
    // The question before a user's close; answers whether to close (tests
    // replace the dialog).
    void setCloseQuestion(std::function<bool()> question) { closeQuestion_ = std::move(question); }

    interaction::BoardController& controller() const;
    BoardCanvas& canvas() const { return *canvas_; }
    // The colour tables of the drawing context for the colour window; a
    // change repaints the board.
    ColourTableModel& itemColourModel() const { return *itemColourModel_; }
    ColourTableModel& otherColourModel() const { return *otherColourModel_; }
    StatusBarPanel& statusPanel() const { return *statusPanel_; }
    interaction::BoardStatusBar& boardStatusBar() const { return *statusBar_; }
    const std::optional<DesignFileChooser>& designFile() const { return designFile_; }
    std::optional<DesignFileChooser>& designFile() { return designFile_; }
    const board::Locale& getLocale() const { return options_.locale; }
    LaunchVariant variant() const { return options_.variant; }
    bool isHiddenWindow() const { return options_.hidden; }
    const std::filesystem::path& webStartFolder() const { return options_.webStartFolder; }
    // The menus, tool bars and popups (the popups exist after a load).
    BoardMenuBar& boardMenuBar() const { return *menuBar_; }
    BoardWindowToolBar& modeToolBar() const { return *modeToolBar_; }
    SelectionToolBar& selectionToolBar() const { return *selectionToolBar_; }
    BoardPopupMenus* popupMenus() const { return popupMenus_.get(); }
    ControllerCommands& commands() const { return *commands_; }
    // Makes the secondary windows (once) and places them where a freshly
    // loaded design shows them.
    void createSecondaryWindows();
    void placeSecondaryWindows();
    // The window of that index; null before createSecondaryWindows and in a
    // hidden board window.
    SecondaryWindow* secondaryWindow(SecondaryWindowIndex index) const {
        return secondaryWindows_[static_cast<std::size_t>(indexOf(index))];
    }
    // Opens the secondary window of that index; nothing when it does not
    // exist.
    void showSecondaryWindow(int index);
    void showAboutWindow();
    // With help: the help id becomes the widget's topic for context help
    // (and for F1 over it, except with web start). Without help nothing.
    void showHelpTopic(std::string_view helpId, QWidget& widget);
    bool helpAvailable() const { return helpAvailable_; }
    // The board's topic becomes that of the controller's current state (the
    // mode buttons change the state without telling the window).
    void refreshHelpTopic();
    void showHelpContents();
    void startContextHelp();
    AboutWindow* aboutWindow() const { return aboutWindow_; }
    // The object information windows register themselves while they live;
    // they are hidden with the secondary windows and closed with the window.
    void addOutputWindow(QWidget* window);
    void removeOutputWindow(QWidget* window);
    std::vector<QWidget*> outputWindows() const;
    // The popup the current state names, at the panel point; false when it
    // names none.
    bool showPopupMenu(const QPoint& globalPosition);

    // ---- interaction::BoardView
    board::PanelSize panelSize() const override;
    void requestRepaint() override;
    void requestRepaint(const board::ScreenRectangle& rectangle) override;
    void paintImmediately(const board::ScreenRectangle& rectangle) override;
    void movePointerTo(const geometry::RealPoint& point) override;
    void zoomAt(const geometry::RealPoint& point, double factor) override;
    void zoomByWheel(const geometry::RealPoint& point, int rotation) override;
    void zoomToRectangle(const geometry::RealPoint& a, const geometry::RealPoint& b) override;
    void centreAt(const geometry::RealPoint& point) override;
    void toggleCrossHair() override;
    std::optional<geometry::IntegerPoint> viewPosition() const override;
    void currentLayerChanged(int signalLayerNumber) override;
    void fitWholeDesign() override { fitDesign(); }
    void showModeToolBar() override;
    void showSelectionToolBar() override;
    void refreshModeToolBar() override;
    void refreshSecondaryWindows() override;
    void setHelpTopic(std::string_view helpId) override;
    void showObjectInfo(const std::vector<std::shared_ptr<const board::InfoPrintable>>& objects) override;
    void selectPreviousSnapshot() override;
    void selectNextSnapshot() override;
    void restoreSelectedSnapshot() override;
    interaction::ListWindowStatesPtr captureListWindowStates() const override;
    void restoreListWindowStates(const interaction::ListWindowStatesPtr& states) override;
    void post(std::function<void()> work) override;
    void closeWindow() override;
    bool stopMarkerExists() override;
    void writePassProgressFile(const interaction::PassProgress& progress) override;
    void writeProgressFile(const interaction::OptimizerProgress& progress) override;
    void exportIntermediateResult() override;
    void writeFinalResult() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Iconifying hides the secondary windows; restoring shows those that
    // were open.
    void changeEvent(QEvent* event) override;

private:
    // The window's section of a snapshot: view position, location, bounds,
    // then the secondary windows' records.
    void writeWindowSection(interaction::SnapshotOutput& out) const;
    // Applies the window's sections (which begin at the offset of the
    // file); false with the reason.
    bool readWindowSection(const std::string& bytes, std::size_t offset, const std::string& sourceName,
                           std::string& error);
    // One secondary window's section of a snapshot.
    void readSecondaryWindowState(int index, interaction::SnapshotInput& in);
    // The secondary windows are hidden for an iconified board window.
    bool secondaryWindowsIconified_ = false;
    // The view position a snapshot's window section gave.
    std::optional<geometry::IntegerPoint> pendingViewPosition_;
    void runPosted();
    // Reports whether the progress file was written.
    void progressWritten(int outcome);

    std::optional<DesignFileChooser> designFile_;
    Options options_;
    StatusBarPanel* statusPanel_ = nullptr;
    std::unique_ptr<interaction::BoardStatusBar> statusBar_;
    BoardCanvas* canvas_ = nullptr;
    QTimer* workerRepaintTimer_ = nullptr;
    ColourTableModel* itemColourModel_ = nullptr;
    ColourTableModel* otherColourModel_ = nullptr;
    std::unique_ptr<ProgressFile> progressFile_;
    std::unique_ptr<ControllerCommands> commands_;
    BoardMenuBar* menuBar_ = nullptr;
    BoardWindowToolBar* modeToolBar_ = nullptr;
    SelectionToolBar* selectionToolBar_ = nullptr;
    std::unique_ptr<BoardPopupMenus> popupMenus_;
    AboutWindow* aboutWindow_ = nullptr;
    // Owned by the window as their Qt parent.
    std::array<SecondaryWindow*, SECONDARY_WINDOW_COUNT> secondaryWindows_{};
    // The object information windows, as they registered.
    std::vector<QPointer<QWidget>> outputWindows_;
    // Hidden with an iconified board window: shown again on restore.
    std::vector<QPointer<QWidget>> iconifiedOutputWindows_;
    void closeOutputWindows();
    // After a load: the popups with what the board decides.
    void buildPopupMenus();
    // The menu bar has the help menu; help topics are registered.
    bool helpAvailable_ = false;
    std::atomic<bool> disposed_{false};
    std::atomic<bool> finalResultFailed_{false};
    std::vector<std::function<void()>> closedListeners_;
    std::function<bool()> closeQuestion_;
    // Work posted for the event thread, run in order by one queued call.
    std::mutex postedMutex_;
    std::deque<std::function<void()>> posted_;
    bool drainPending_ = false;
};

} // namespace marrowick::ui
