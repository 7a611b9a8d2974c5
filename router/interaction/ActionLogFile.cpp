/*
 * Writes the action log as lines of text, from the opening of a stream to its close. The public
 * write methods lock the mutex, turn their values into text and pass them to writeRecord, which
 * does not lock but relies on its caller. The flag writing_ decides whether records go out; while
 * it is false, write calls do nothing and print nothing. A failed write clears the flag but keeps
 * the stream until closeWrite or the next startWrite.
 */
#include "router/interaction/ActionLogFile.h"

#include "router/geometry/Diagnostics.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>

namespace marrowick::interaction {

ActionLogFile::ActionLogFile() = default;

ActionLogFile::~ActionLogFile() { closeWrite(); }

bool ActionLogFile::startWrite(std::unique_ptr<std::ostream> stream) {
    if (!stream) return false;
    // closeWrite takes the same non-recursive mutex, so it must run before the lock below; calling
    // it under the lock would deadlock.
    closeWrite();
    const std::lock_guard lock(mutex_);
    stream_ = std::move(stream);
    writing_ = true;
    return true;
}

bool ActionLogFile::startWriteFile(const std::string& path) {
    // Binary mode keeps each line end a single '\n' byte on Windows too. When opening fails, a log
    // already being written goes on undisturbed.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!*file) {
        geometry::Diagnostics::line("Action log: cannot open " + path + " for writing");
        return false;
    }
    return startWrite(std::move(file));
}

void ActionLogFile::closeWrite() {
    const std::lock_guard lock(mutex_);
    if (stream_) {
        stream_->flush();
        // A stream keeps its error state, so a failure in an earlier record is reported here too,
        // as an incomplete log.
        if (!*stream_) geometry::Diagnostics::line("Action log: writing failed; the log is incomplete");
        // Only a file stream has a close(); other streams end with the reset below.
        if (auto* file = dynamic_cast<std::ofstream*>(stream_.get())) file->close();
    }
    stream_.reset();
    writing_ = false;
}

bool ActionLogFile::isWriting() const {
    const std::lock_guard lock(mutex_);
    return writing_;
}

// While writing_ is true, stream_ is not null: both are set and cleared under the mutex.
void ActionLogFile::writeRecord(std::string_view text) {
    if (!writing_) return;
    stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    stream_->put('\n');
    stream_->flush();
    if (!*stream_) {
        // A full disk or a closed pipe: say so once and stop, instead of
        // leaving a log that looks complete.
        geometry::Diagnostics::line("Action log: writing failed; logging stopped");
        writing_ = false;
    }
}

std::string ActionLogFile::coordinateText(double value) {
    char buffer[64];
    // Without a precision, to_chars gives the shortest text that reads back as the same double,
    // and it ignores the locale, so the decimal mark is always a point.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // The log's reader takes a number with a decimal point for a
    // coordinate: 12500 becomes 12500.0, 1e+20 becomes 1.0e+20.
    if (text.find('.') != std::string::npos) return text;
    const std::size_t exponent = text.find('e');
    if (exponent == std::string::npos) return text + ".0";
    text.insert(exponent, ".0");
    return text;
}

std::string ActionLogFile::pointText(const geometry::RealPoint& point) {
    return coordinateText(point.x) + "," + coordinateText(point.y);
}

bool ActionLogFile::pointWritable(const std::optional<geometry::RealPoint>& point) const {
    // Tested first, so that a missing point prints no message while no log is being written.
    if (!writing_) return false;
    if (!point) {
        geometry::Diagnostics::line("Action log: a point is missing");
        return false;
    }
    if (!std::isfinite(point->x) || !std::isfinite(point->y)) {
        geometry::Diagnostics::line("Action log: a point without finite coordinates is not written");
        return false;
    }
    return true;
}

void ActionLogFile::writeKeyword(LoggedAction action) {
    const std::lock_guard lock(mutex_);
    writeRecord(logName(action));
}

void ActionLogFile::writeInt(int value) {
    const std::lock_guard lock(mutex_);
    writeRecord(std::to_string(value));
}

void ActionLogFile::writePoint(const std::optional<geometry::RealPoint>& point) {
    const std::lock_guard lock(mutex_);
    if (pointWritable(point)) writeRecord(pointText(*point));
}

// Both records go out under one lock; two separate calls would let another thread's record slip
// between the keyword and its integer.
void ActionLogFile::writeKeywordInt(LoggedAction action, int value) {
    const std::lock_guard lock(mutex_);
    writeRecord(logName(action));
    writeRecord(std::to_string(value));
}

void ActionLogFile::writeKeywordPoint(LoggedAction action, const std::optional<geometry::RealPoint>& point) {
    const std::lock_guard lock(mutex_);
    writeRecord(logName(action));
    // The keyword is already written even if the point is turned away. On replay, readPoint then
    // finds no real number, gives the token back and returns none, so the next keyword is not
    // lost.
    if (pointWritable(point)) writeRecord(pointText(*point));
}

void ActionLogFile::writeKeywordBoolean(LoggedAction action, bool flag) {
    const std::lock_guard lock(mutex_);
    writeRecord(logName(action));
    // The reader has no boolean token: 1 and 0 come back as integers.
    writeRecord(flag ? "1" : "0");
}

void ActionLogFile::writeKeywordIntInt(LoggedAction action, int first, int second) {
    const std::lock_guard lock(mutex_);
    writeRecord(logName(action));
    writeRecord(std::to_string(first));
    writeRecord(std::to_string(second));
}

} // namespace marrowick::interaction
