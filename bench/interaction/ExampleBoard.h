#pragma once

#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"

#include <fstream>
#include <string>

namespace marrowick::bench {

// A board controller without a window, with an example board of the design
// file's test data read (none for an empty name).
struct ExampleBoard {
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar{fields, board::Locale::english()};
    interaction::BoardController controller{view, statusBar, board::Locale::english()};

    explicit ExampleBoard(const std::string& file = "complex_hierarchy.dsn") {
        if (file.empty()) return;
        std::ifstream in(std::string(DESIGN_DATA_DIR) + "/" + file, std::ios::binary);
        controller.readDesign(&in, file, nullptr, nullptr, board::DiagnosticsLevel::QUIET);
    }
};

} // namespace marrowick::bench
