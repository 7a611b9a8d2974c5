#pragma once

namespace marrowick::ui {

class BoardWindow;

// The board window of the direct road ends the program when it has been
// closed: with status 0, or 2 when the final routing result of a calling
// program's run could not be written. The window stopped and joined its
// worker before it tells its listeners.
class ExitOnCloseListener {
public:
    static constexpr int EXIT_RESULT_NOT_WRITTEN = 2;

    static void attach(BoardWindow& window);
};

} // namespace marrowick::ui
