#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace marrowick::geometry {

// Writes the bracketed, indented scope structure of the design text format
// and the other files of the same syntax to a stream.
//
// Errors are sticky: once the stream fails, or a caller reports that what it
// wrote is unusable (a missing name, unbalanced scopes), failed() stays true
// and one warning line says why. Writing goes on so that callers need not test
// after every call, but a file written by a failed writer must not replace
// the previous one.
class ScopedTextWriter {
public:
    // The texts of the format; the design scanner reads the same tokens.
    static constexpr std::string_view openScopeToken = "(";
    static constexpr std::string_view closeScopeToken = ")";
    static constexpr std::string_view lineBreak = "\n";
    static constexpr std::string_view indentUnit = "  ";

    // The stream must outlive the writer.
    explicit ScopedTextWriter(std::ostream& output);

    ScopedTextWriter(const ScopedTextWriter&) = delete;
    ScopedTextWriter& operator=(const ScopedTextWriter&) = delete;

    // Writes the text unchanged.
    void write(std::string_view text);

    // A new line, then the opening token; the caller writes the scope's
    // keyword right after it.
    void beginScope();

    // The new line of the outer depth, then the closing token. Closing a scope
    // that was never opened is an error.
    void endScope();

    // The line break and the indentation of the current depth.
    void newLine();

    // Pushes everything written so far to the stream's destination; true
    // when nothing has failed.
    bool flush();

    // Flushes and ends writing; scopes still open are an error, and so is
    // any write after close. True when nothing has failed.
    bool close();

    // Marks the output as unusable, with a warning line naming the reason.
    void reportError(std::string_view message);

    bool failed() const { return failed_; }
    // The first reason for the failure; empty while nothing failed.
    const std::string& errorMessage() const { return errorMessage_; }
    int depth() const { return depth_; }

private:
    void put(std::string_view text);
    void checkStream();

    std::ostream& output_;
    int depth_ = 0;
    bool closed_ = false;
    bool failed_ = false;
    bool streamFailed_ = false;
    std::string errorMessage_;
};

} // namespace marrowick::geometry
