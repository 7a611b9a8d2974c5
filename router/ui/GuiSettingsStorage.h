#pragma once

#include "router/ui/GuiSettingsWindows.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string_view>

class QWidget;

namespace marrowick::ui {

class BoardWindow;

// The board window's side of the interface settings file: its windows as the
// file names them, and where the file lies. Beside the design it is
// FILE_NAME, the previous one kept as BACKUP_NAME; in the web-start variant
// the store entry STORED_NAME (its suffix is that of the program's stored
// files, which the start window offers to delete).
//
// Event thread only.
class GuiSettingsStorage final : public GuiSettingsWindows {
public:
    static constexpr std::string_view FILE_NAME = "marrowick.gui";
    static constexpr std::string_view BACKUP_NAME = "marrowick.gui.bak";
    static constexpr std::string_view STORED_NAME = "interface.marrowick";

    explicit GuiSettingsStorage(BoardWindow& window) : window_(window) {}

    // After a design text was loaded: reads the file when there is one. A
    // file that fails puts its message (file and line) into the status line;
    // what it applied stays, and the design stays loaded. False only then.
    bool readAfterLoad();
    // The file menu's save: the status line says whether it was saved.
    bool save();

    // Writes the file into the folder: first under a name of its own; only
    // when that is complete does the old file become the backup and the new
    // one take the name. A failure keeps the old file and the old backup.
    static bool writeWithBackup(const std::filesystem::path& folder,
                                const std::function<bool(std::ostream&)>& writeText);

    // ---- GuiSettingsWindows
    std::optional<GuiWindowState> windowState(GuiSettingsKeyword window) const override;
    // A file never hides the board window (nothing would be left to work
    // with), and a hidden run shows none.
    void applyWindowState(GuiSettingsKeyword window, const GuiWindowState& state) override;
    void setCanvasBackground(board::Colour colour) override;
    void refreshSecondaryWindows() override;

private:
    QWidget* windowOf(GuiSettingsKeyword window) const;

    BoardWindow& window_;
};

} // namespace marrowick::ui
