/*
 * Turns a chosen design file into a loaded board window or into two error texts. openBoard opens
 * the stream, builds the window, loads the design while LastLineRelay listens to the diagnostics,
 * and for a design text then runs the rule set file step. Each failure returns early with the
 * window pointer empty, so callers can tell success by the pointer alone.
 */
#include "router/ui/BoardOpener.h"

#include "router/geometry/Diagnostics.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/LoadingWindow.h"
#include "router/ui/UiTexts.h"
#include "router/ui/WebStartStore.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <mutex>

namespace marrowick::ui {

namespace {

// Passes every diagnostic line on and keeps the last one.
class LastLineRelay {
public:
    LastLineRelay() {
        // The sink holds this object's address, which is why the class can be neither copied nor
        // assigned.
        previous_ = geometry::Diagnostics::exchangeSink([this](std::string_view line) {
            {
                // The lock covers only the copy; the line is passed on outside it, so a slow sink
                // does not block last().
                const std::lock_guard lock(mutex_);
                last_.assign(line);
            }
            if (previous_) {
                previous_(line);
            } else {
                // Standard output, as without the relay.
                std::fwrite(line.data(), 1, line.size(), stdout);
                std::fputc('\n', stdout);
                std::fflush(stdout);
            }
        });
    }
    // Puts the earlier sink back, so relays must end in the reverse order of their creation.
    ~LastLineRelay() { geometry::Diagnostics::exchangeSink(previous_); }
    LastLineRelay(const LastLineRelay&) = delete;
    LastLineRelay& operator=(const LastLineRelay&) = delete;

    std::string last() const {
        const std::lock_guard lock(mutex_);
        return last_;
    }

private:
    geometry::Diagnostics::Sink previous_;
    mutable std::mutex mutex_;
    std::string last_;
};

} // namespace

BoardOpener::Opened BoardOpener::openBoard(const DesignFileChooser& handle, const Request& request) {
    Opened opened;
    const std::string& path = handle.getDesignFile();
    std::unique_ptr<std::istream> stream = handle.getInputStream();
    if (!stream) {
        // Read before anything else, since the calls that build the message could change errno.
        const int error = errno;
        opened.message = uiText(request.locale, "cannot_open") + " " + handle.getName();
        opened.errorLine = path + ": cannot open: " + (error != 0 ? std::strerror(error) : "not a readable file");
        return opened;
    }
    BoardWindow::Options options;
    options.variant = request.variant;
    options.diagnostics = request.diagnostics ? board::DiagnosticsLevel::WARNINGS : board::DiagnosticsLevel::QUIET;
    options.locale = request.locale;
    options.hidden = request.hidden;
    options.webStartFolder = request.webStartFolder;
    auto window = std::make_unique<BoardWindow>(handle, options);
    bool loaded = false;
    std::string lastLine;
    {
        // The block ends the relay right after loading, so lines from the rule set step are not
        // caught; the last line is copied out before the relay goes.
        LastLineRelay relay;
        loaded = window->loadDesign(*stream, handle.isDesignText(), path, &opened.message);
        lastLine = relay.last();
    }
    if (!loaded) {
        // The reader's last line names the file and the line; a message
        // without the file gets it in front.
        if (lastLine.empty()) lastLine = opened.message;
        // With path "a.dsn", the line "a.dsn:12: bad" stays as it is, while "bad" becomes "a.dsn:
        // bad".
        opened.errorLine = lastLine.find(path) == std::string::npos ? path + ": " + lastLine : lastLine;
        return opened;
    }
    if (handle.isDesignText()) {
        DesignFileChooser::RulesRequest rules;
        rules.shortName = handle.names().shortName();
        rules.directory = handle.getDirectory();
        rules.controller = &window->controller();
        rules.hidden = request.hidden;
        rules.ask = request.ask ? request.ask
                                : std::function<bool(const std::string&)>(
                                      [](const std::string& question) { return LoadingWindow::confirm(question); });
        // With web start the rule set file waits in the store.
        const WebStartStore store = WebStartStore::at(request.webStartFolder);
        // The pointer refers to the local store above, which lives until the end of this block and
        // so outlasts the call.
        if (request.variant == LaunchVariant::WEB_START) rules.store = &store;
        DesignFileChooser::loadRulesFile(rules);
    }
    opened.window = std::move(window);
    return opened;
}

} // namespace marrowick::ui
