/*
 * Sends text lines to a replaceable sink, or to standard output while none is set. One mutex
 * guards the sink, and a capture swaps itself in and puts the previous sink back when destroyed.
 */
#include "router/geometry/Diagnostics.h"

#include <cstdio>

namespace marrowick::geometry {

namespace {
std::mutex sinkMutex;
Diagnostics::Sink& currentSink() {
    static Diagnostics::Sink sink;
    return sink;
}
} // namespace

void Diagnostics::line(std::string_view text) {
    // Held while the sink runs, so a sink must not call line or exchangeSink: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex);
    if (auto& sink = currentSink()) {
        sink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Diagnostics::Sink Diagnostics::exchangeSink(Sink sink) {
    std::lock_guard lock(sinkMutex);
    Sink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

DiagnosticsCapture::DiagnosticsCapture() {
    previous_ = Diagnostics::exchangeSink([this](std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(text);
    });
}

// Nested captures must end in reverse order, or a sink pointing to a destroyed capture is
// reinstalled.
DiagnosticsCapture::~DiagnosticsCapture() { Diagnostics::exchangeSink(std::move(previous_)); }

std::vector<std::string> DiagnosticsCapture::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::size_t DiagnosticsCapture::count() const {
    std::lock_guard lock(mutex_);
    return lines_.size();
}

void DiagnosticsCapture::clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace marrowick::geometry
