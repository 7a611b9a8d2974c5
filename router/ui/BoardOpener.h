#pragma once

#include "router/board/output/Locale.h"
#include "router/ui/DesignFileChooser.h"
#include "router/ui/LaunchVariant.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace marrowick::ui {

class BoardWindow;

// Builds a board window for a design file, the one way both roads of the
// program (and later the start window) open a design: it opens the design
// stream, builds the window, loads the design and, for a design text, offers
// the rule set file beside it.
class BoardOpener {
public:
    struct Request {
        LaunchVariant variant = LaunchVariant::COMMAND_LINE;
        bool diagnostics = false;
        board::Locale locale;
        bool hidden = false;
        // The yes/no question before the rule set file is read (none: the
        // platform's question box).
        std::function<bool(const std::string&)> ask;
        // The web-start store's folder; empty: the user's own.
        std::filesystem::path webStartFolder;
    };

    struct Opened {
        std::unique_ptr<BoardWindow> window;
        // Without a window: the message for a message field, and the line
        // for standard error naming the file (and the line, where the reader
        // gave one).
        std::string message;
        std::string errorLine;
    };

    static Opened openBoard(const DesignFileChooser& handle, const Request& request);
};

} // namespace marrowick::ui
