#pragma once

#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

namespace marrowick::tools {

// A board controller without a window, as the boardtool commands that go
// through interaction control use it: a recording view and status line, the
// English texts.
struct HeadlessController {
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar{fields, board::Locale::english()};
    interaction::BoardController controller{view, statusBar, board::Locale::english()};
};

} // namespace marrowick::tools
