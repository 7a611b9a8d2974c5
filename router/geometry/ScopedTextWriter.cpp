/*
 * Text reaches the stream through put, which refuses text after close and drops it once the stream
 * has failed, and which checks the stream after each write. The scope calls keep a depth counter
 * that sets the indentation and that close compares with zero. Errors meet in reportError, which
 * keeps the first message and leaves the failed flag set.
 */
#include "router/geometry/ScopedTextWriter.h"

#include "router/geometry/Diagnostics.h"

#include <string>

namespace marrowick::geometry {

ScopedTextWriter::ScopedTextWriter(std::ostream& output) : output_(output) { checkStream(); }

void ScopedTextWriter::write(std::string_view text) { put(text); }

void ScopedTextWriter::beginScope() {
    newLine();
    put(openScopeToken);
    ++depth_;
}

void ScopedTextWriter::endScope() {
    if (depth_ == 0) {
        reportError("a scope was closed that was never opened");
        return;
    }
    // The depth drops before the new line, so the closing token lines up with its opening one: a
    // scope opened at depth 1 also closes behind one indent unit.
    --depth_;
    newLine();
    put(closeScopeToken);
}

void ScopedTextWriter::newLine() {
    put(lineBreak);
    for (int i = 0; i < depth_; ++i) put(indentUnit);
}

bool ScopedTextWriter::flush() {
    if (!closed_) {
        output_.flush();
        checkStream();
    }
    return !failed_;
}

bool ScopedTextWriter::close() {
    if (closed_) return !failed_;
    // Must precede the flag, since flush skips the stream once closed_ is set.
    flush();
    closed_ = true;
    if (depth_ != 0) reportError(std::to_string(depth_) + " scope(s) left open at the end of the output");
    return !failed_;
}

void ScopedTextWriter::reportError(std::string_view message) {
    Diagnostics::line("Text output failed: " + std::string(message));
    if (!failed_) errorMessage_ = message;
    failed_ = true;
}

void ScopedTextWriter::put(std::string_view text) {
    if (closed_) {
        reportError("text written after the output was closed");
        return;
    }
    if (streamFailed_) return;
    output_.write(text.data(), static_cast<std::streamsize>(text.size()));
    checkStream();
}

void ScopedTextWriter::checkStream() {
    if (streamFailed_ || output_.good()) return;
    streamFailed_ = true;
    reportError("the output stream reported a write error (disk full or device lost?)");
}

} // namespace marrowick::geometry
