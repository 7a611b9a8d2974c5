#pragma once

#include "router/ui/BoardCommand.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::ui {

class BoardWindow;

// The owner of a board window's menus, tool bars and popups in the program:
// each command is its call on the window, the canvas or the controller, so
// the controller's busy guard decides for every board command.
//
// The dialogs of the commands (file choosers, the clearance class choice)
// can be replaced for tests. Event thread only.
class ControllerCommands final : public BoardCommands {
public:
    // The action-log file extension the choosers show.
    static constexpr const char* ACTION_LOG_FILTER = "*.mlog";

    explicit ControllerCommands(BoardWindow& window);

    void perform(const CommandCall& call) override;

    // Picks one of the names (the first preselected); none when cancelled.
    using ClassChooser = std::function<std::optional<int>(const std::vector<std::string>& names)>;
    void setClassChooser(ClassChooser chooser) { classChooser_ = std::move(chooser); }
    // Asks for a file; save says whether it is to be written. None when
    // nothing was chosen.
    using FileChooser = std::function<std::optional<std::string>(bool save)>;
    void setLogFileChooser(FileChooser chooser) { logFileChooser_ = std::move(chooser); }

private:
    void fileCommand(const CommandCall& call);
    void selectionCommand(const CommandCall& call);
    void popupCommand(const CommandCall& call);
    void chooseClearanceClass();
    void changeLayer(int layer, const std::optional<geometry::RealPoint>& point);
    void startActionLog();
    void replayActionLog();
    void message(const char* key);
    std::optional<std::string> chooseLogFile(bool save);

    BoardWindow& window_;
    ClassChooser classChooser_;
    FileChooser logFileChooser_;
};

} // namespace marrowick::ui
