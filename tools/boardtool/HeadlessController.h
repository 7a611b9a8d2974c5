#pragma once

#include "router/interaction/BoardController.h"
#include "router/interaction/BoardStatusBar.h"
#include "router/interaction/RecordingBoardView.h"
#include "router/interaction/RecordingStatusFields.h"
#include "tools/boardtool/DesignLoad.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <string>

namespace marrowick::tools {

// A board controller without a window, as the boardtool commands that go
// through interaction control use it: a recording view and status line, the
// English texts.
struct HeadlessController {
    interaction::RecordingBoardView view;
    interaction::RecordingStatusFields fields;
    interaction::BoardStatusBar statusBar{fields, board::Locale::english()};
    interaction::BoardController controller{view, statusBar, board::Locale::english()};

    // Reads the design file through the controller, its messages passed on;
    // false with the failure as JSON.
    bool readDesign(const std::string& path, std::string& json, std::ostream& messages) {
        std::ifstream design(path, std::ios::binary);
        if (!design) {
            json = DesignLoad::failure(path + ": cannot open: " + std::strerror(errno));
            return false;
        }
        std::string error;
        const bool read = DesignLoad::relayed(messages, error, [&] {
            return controller.readDesign(&design, path, nullptr, nullptr, board::DiagnosticsLevel::QUIET) ==
                   designfile::DesignReadResult::READ_OK;
        });
        if (!read) json = DesignLoad::failure(error.empty() ? path + ": no board read" : error);
        return read;
    }
};

} // namespace marrowick::tools
