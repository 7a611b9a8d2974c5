#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::geometry {

// The one place where the router's warning and diagnostic lines go. By default
// each line is written to standard output; tests install a capture to count
// and inspect them. Safe to call from any thread.
class Diagnostics {
public:
    using Sink = std::function<void(std::string_view line)>;

    // Writes one line (without its line end) to the current sink.
    static void line(std::string_view text);

    // Installs a sink and returns the previous one; an empty sink restores
    // standard output.
    static Sink exchangeSink(Sink sink);
};

// Captures every diagnostic line while it lives (tests).
class DiagnosticsCapture {
public:
    DiagnosticsCapture();
    ~DiagnosticsCapture();
    DiagnosticsCapture(const DiagnosticsCapture&) = delete;
    DiagnosticsCapture& operator=(const DiagnosticsCapture&) = delete;

    std::vector<std::string> lines() const;
    std::size_t count() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    Diagnostics::Sink previous_;
};

} // namespace marrowick::geometry
