#pragma once

#include "router/ui/GuiSettingsKeyword.h"

#include <array>
#include <iosfwd>
#include <string>

namespace marrowick::interaction {
class BoardController;
}

namespace marrowick::ui {

class GuiSettingsWindows;

// The settings file of the user interface: where the windows of a board
// stand, the colours and visibility factors of its drawing context, and
// thirteen interactive parameters, in the bracketed syntax of the design file
// with keywords of its own (GuiSettingsKeyword):
//
//   ( SETTINGS_FILE
//     ( WINDOWS ( BOARD_WINDOW VISIBLE ( BOUNDS x y width height ) ) ... )
//     ( COLOURS ( BACKGROUND r g b ) ( HIGHLIGHT factor r g b )
//               ( TRACES factor r g b r g b ... ) ... )
//     ( PARAMETERS ( PUSH_ENABLED ON ) ( SELECTION_FILTER TRACES VIAS ) ... ) )
//
// The reader takes the three scopes in any order, skips scopes and entries it
// does not know (one line each), and applies every entry as soon as it is
// complete; whatever the file lacks keeps its value. The first malformed
// entry or scanning error ends the read: one line names the file and the
// line, what was applied stays applied, the rest stays untouched. Factors
// must lie in [0, 1] and colour components in [0, 255]. Entries of windows
// that do not exist are passed over.
//
// Event thread only (the board window's load, the file menu).
class GuiSettingsFile {
public:
    // The window entries in the order written.
    static const std::array<GuiSettingsKeyword, 22> WINDOW_KEYWORDS;

    // Reads the whole file and applies it. True when the file ended with its
    // closing bracket (the secondary windows are then refreshed) or the input
    // ended at the top level; false after a wrong start, a malformed entry or
    // an input error, with the message line in `failure` when given (empty
    // for a file that is no settings file at all).
    static bool read(GuiSettingsWindows& windows, interaction::BoardController& controller, std::istream& input,
                     const std::string& sourceName, std::string* failure = nullptr);

    // Writes the whole file; false (with a message line) when the stream
    // failed or the controller has no board.
    static bool write(const GuiSettingsWindows& windows, const interaction::BoardController& controller,
                      std::ostream& output);
};

} // namespace marrowick::ui
