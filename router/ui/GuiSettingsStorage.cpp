/*
 * Keeps the interface settings of a board window between sessions and gives the settings file code
 * access to the windows by keyword. Loading and saving choose the same place: the web start store
 * for a window launched that way, otherwise a file in the folder of the design. Both pass this
 * object to GuiSettingsFile as its set of windows, and the window calls below translate a keyword
 * into a widget first. A file in the design folder is replaced through a new file and a backup, so
 * that the old settings survive a failed save.
 */
#include "router/ui/GuiSettingsStorage.h"

#include "router/board/output/Messages.h"
#include "router/designfile/ReplacingFileWriter.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/ColourTableModel.h"
#include "router/ui/GuiSettingsFile.h"
#include "router/ui/SecondaryWindow.h"
#include "router/ui/WebStartStore.h"

#include <fstream>
#include <system_error>

namespace marrowick::ui {

namespace fs = std::filesystem;

// The start window's delete button finds the stored file by its suffix.
static_assert(GuiSettingsStorage::STORED_NAME.ends_with(WebStartStore::STORED_SUFFIX));

namespace {

// save and readAfterLoad look these up by key, so both languages need the same keys. The
// placeholder takes the place saved to or the failure line of the reader.
const board::MessageSet guiSettingsTexts(
    "gui_settings",
    {
        {"saved", "Interface settings saved in {0}"},
        {"not_saved", "The interface settings were not saved"},
        {"read_failed", "The interface settings were not read in full: {0}"},
    },
    {
        {"saved", "Oberflächeneinstellungen in {0} gespeichert"},
        {"not_saved", "Die Oberflächeneinstellungen wurden nicht gespeichert"},
        {"read_failed", "Die Oberflächeneinstellungen wurden nicht vollständig gelesen: {0}"},
    });

// A secondary window, or one of the two that the manual route settings
// window owns.
struct PlacedWindow {
    GuiSettingsKeyword keyword;
    SecondaryWindowIndex index;
    // Negative for the secondary window itself; otherwise the number of the window it owns.
    int subordinate = -1;
};

// BOARD_WINDOW is absent because windowOf answers it before searching here. The two owned windows
// carry the index of their owner.
constexpr std::array<PlacedWindow, 21> PLACED_WINDOWS = {{
    {GuiSettingsKeyword::COLOR_WINDOW, SecondaryWindowIndex::COLOUR},
    {GuiSettingsKeyword::LAYER_VISIBILITY, SecondaryWindowIndex::LAYER_VISIBILITY},
    {GuiSettingsKeyword::OBJECT_VISIBILITY, SecondaryWindowIndex::OBJECT_VISIBILITY},
    {GuiSettingsKeyword::VIEW_OPTIONS_WINDOW, SecondaryWindowIndex::VIEW_OPTIONS},
    {GuiSettingsKeyword::SNAPSHOT_WINDOW, SecondaryWindowIndex::SNAPSHOT},
    {GuiSettingsKeyword::SELECTION_SETTINGS_WINDOW, SecondaryWindowIndex::SELECTION_SETTINGS},
    {GuiSettingsKeyword::MANUAL_ROUTE_SETTINGS_WINDOW, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS},
    {GuiSettingsKeyword::ROUTE_DETAIL_WINDOW, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS,
     SecondaryWindow::ROUTE_DETAIL_SUBORDINATE},
    {GuiSettingsKeyword::MANUAL_RULE_WINDOW, SecondaryWindowIndex::MANUAL_ROUTE_SETTINGS,
     SecondaryWindow::MANUAL_RULE_SUBORDINATE},
    {GuiSettingsKeyword::ADDITIONAL_SETTINGS_WINDOW, SecondaryWindowIndex::ADDITIONAL_SETTINGS},
    {GuiSettingsKeyword::CLEARANCE_TABLE_WINDOW, SecondaryWindowIndex::CLEARANCE_TABLE},
    {GuiSettingsKeyword::VIA_WINDOW, SecondaryWindowIndex::VIA},
    {GuiSettingsKeyword::VIA_TYPE_WINDOW, SecondaryWindowIndex::VIA_TYPE},
    {GuiSettingsKeyword::NET_CLASS_WINDOW, SecondaryWindowIndex::NET_CLASS},
    {GuiSettingsKeyword::NET_CLASS_ASSIGNMENT_WINDOW, SecondaryWindowIndex::NET_CLASS_ASSIGNMENT},
    {GuiSettingsKeyword::PADSTACKS_WINDOW, SecondaryWindowIndex::PADSTACKS},
    {GuiSettingsKeyword::PACKAGES_WINDOW, SecondaryWindowIndex::PACKAGES},
    {GuiSettingsKeyword::COMPONENTS_WINDOW, SecondaryWindowIndex::COMPONENTS},
    {GuiSettingsKeyword::NETS_WINDOW, SecondaryWindowIndex::NETS},
    {GuiSettingsKeyword::OPEN_CONNECTIONS_WINDOW, SecondaryWindowIndex::OPEN_CONNECTIONS},
    {GuiSettingsKeyword::CLEARANCE_BREACHES_WINDOW, SecondaryWindowIndex::CLEARANCE_BREACHES},
}};

// A size no screen shows is passed over, as in a snapshot.
constexpr int LARGEST_BOARD_WINDOW_SIDE = 20000;

bool isWebStart(const BoardWindow& window) { return window.variant() == LaunchVariant::WEB_START; }

} // namespace

// Gives null for a keyword that names no window and for a secondary window that does not exist;
// windowState and applyWindowState both test for it. The owner is checked before it is asked for a
// subordinate window.
QWidget* GuiSettingsStorage::windowOf(GuiSettingsKeyword keyword) const {
    if (keyword == GuiSettingsKeyword::BOARD_WINDOW) return &window_;
    for (const PlacedWindow& placed : PLACED_WINDOWS) {
        if (placed.keyword != keyword) continue;
        SecondaryWindow* window = window_.secondaryWindow(placed.index);
        if (window == nullptr || placed.subordinate < 0) return window;
        return window->subordinateWindow(placed.subordinate);
    }
    return nullptr;
}

std::optional<GuiWindowState> GuiSettingsStorage::windowState(GuiSettingsKeyword keyword) const {
    const QWidget* window = windowOf(keyword);
    if (window == nullptr) return std::nullopt;
    // Qt's geometry leaves out the window frame while pos includes it. With a title bar 30 high, a
    // frame at y 100 has its geometry at y 130; saving 130 and moving there would lower the window
    // by 30 each time.
    const QRect bounds = window->geometry();
    if (window == &window_)
        return GuiWindowState{window->isVisible(), bounds.x(), bounds.y(), bounds.width(), bounds.height()};
    // A secondary window is moved back by its frame's corner (move), so that
    // a window manager's frame does not shift it at every save.
    const QPoint corner = window->pos();
    return GuiWindowState{window->isVisible(), corner.x(), corner.y(), bounds.width(), bounds.height()};
}

void GuiSettingsStorage::applyWindowState(GuiSettingsKeyword keyword, const GuiWindowState& state) {
    QWidget* window = windowOf(keyword);
    if (window == nullptr) return;
    if (window == &window_) {
        // Position and size are taken together or not at all: a side of 20000 is applied, while 0
        // or 20001 leaves the board window where it stands. Its visibility is never set from the
        // file.
        if (state.width > 0 && state.height > 0 && state.width <= LARGEST_BOARD_WINDOW_SIDE &&
            state.height <= LARGEST_BOARD_WINDOW_SIDE)
            window_.setGeometry(state.x, state.y, state.width, state.height);
        return;
    }
    // While the board window counts as hidden, the visibility of its secondary windows is left
    // alone, though they are still moved. The stored size of a secondary window is not applied.
    if (!window_.isHiddenWindow()) window->setVisible(state.visible);
    window->move(state.x, state.y);
}

void GuiSettingsStorage::setCanvasBackground(board::Colour) {
    // The canvas paints the drawing context's background.
    window_.requestRepaint();
}

void GuiSettingsStorage::refreshSecondaryWindows() { window_.refreshSecondaryWindows(); }

// Returns true when there is nothing to read, so false means that a read was started and did not
// succeed. A window with neither a web start store nor a design file also ends up with no input.
bool GuiSettingsStorage::readAfterLoad() {
    std::unique_ptr<std::istream> input;
    std::string sourceName;
    if (isWebStart(window_)) {
        input = WebStartStore::at(window_.webStartFolder()).openStoredFile(STORED_NAME);
        sourceName = std::string(STORED_NAME);
    } else if (window_.designFile()) {
        sourceName = (fs::path(window_.designFile()->getDirectory()) / FILE_NAME).string();
        std::error_code error;
        // The error code overload turns an unreadable path into a plain no instead of an
        // exception. A folder of that name is not taken for the file.
        if (fs::is_regular_file(sourceName, error)) {
            auto file = std::make_unique<std::ifstream>(sourceName, std::ios::binary);
            if (file->is_open()) input = std::move(file);
        }
    }
    // No file: nothing to read.
    if (!input) return true;
    std::string failure;
    const bool read = GuiSettingsFile::read(*this, window_.controller(), *input, sourceName, &failure);
    // What was read shows, also when the read stopped half way.
    window_.itemColourModel().reload();
    window_.otherColourModel().reload();
    window_.requestRepaint();
    if (!read)
        window_.boardStatusBar().setMessage(guiSettingsTexts.format(window_.getLocale(), "read_failed", {failure}));
    return read;
}

bool GuiSettingsStorage::save() {
    // Runs only when the store or the file writer calls it with an open stream. Its result tells
    // them whether the text is complete, and it is false when no board is loaded.
    const auto writeText = [this](std::ostream& out) {
        return GuiSettingsFile::write(*this, window_.controller(), out);
    };
    // Stays false when the window has neither a store nor a design file, and the status bar then
    // reports that nothing was saved.
    bool saved = false;
    std::string where;
    if (isWebStart(window_)) {
        saved = WebStartStore::at(window_.webStartFolder()).writeStoredFile(STORED_NAME, writeText);
        where = std::string(STORED_NAME);
    } else if (window_.designFile()) {
        const fs::path folder = window_.designFile()->getDirectory();
        saved = writeWithBackup(folder, writeText);
        where = (folder / FILE_NAME).string();
    }
    const board::Locale& locale = window_.getLocale();
    window_.boardStatusBar().setMessage(saved ? guiSettingsTexts.format(locale, "saved", {where})
                                              : guiSettingsTexts.text(locale, "not_saved"));
    return saved;
}

bool GuiSettingsStorage::writeWithBackup(const fs::path& folder,
                                         const std::function<bool(std::ostream&)>& writeText) {
    const fs::path target = folder / FILE_NAME;
    const fs::path backup = folder / BACKUP_NAME;
    const fs::path fresh = folder / (std::string(FILE_NAME) + ".new");
    // The complete text goes to a separate file first, so a failure while writing leaves the
    // settings file and its backup as they were. It lies in the same folder, which lets the later
    // rename replace the file without copying.
    if (!designfile::ReplacingFileWriter::write(fresh.string(), writeText)) return false;
    std::error_code error;
    bool moved = false;
    // On the first save there is no old file, and the whole backup step is skipped.
    if (fs::exists(target, error)) {
        // An existing backup has to go first, since a hard link cannot be created under a name
        // already in use.
        fs::remove(backup, error);
        // A second link keeps the old file under its name until the new one
        // replaces it; where links are refused, it is moved.
        fs::create_hard_link(target, backup, error);
        if (error) {
            fs::rename(target, backup, error);
            if (error) {
                // The message is put together before the next call reuses the error code. Without
                // a backup the save is given up and the old file stays in place.
                geometry::Diagnostics::line(backup.string() + ": no backup made: " + error.message());
                fs::remove(fresh, error);
                return false;
            }
            // Remembers that the settings file no longer has its own name, so that a failure below
            // can move it back.
            moved = true;
        }
    }
    // After a hard link this replaces just the one name; the backup name still leads to the old
    // contents.
    fs::rename(fresh, target, error);
    if (error) {
        geometry::Diagnostics::line(target.string() + ": not written: " + error.message());
        // A second error code keeps clean-up failures apart from the one already reported. If the
        // backup is a link, the old file still has its name and only the new file is removed.
        std::error_code ignored;
        if (moved) fs::rename(backup, target, ignored);
        fs::remove(fresh, ignored);
        return false;
    }
    return true;
}

} // namespace marrowick::ui
