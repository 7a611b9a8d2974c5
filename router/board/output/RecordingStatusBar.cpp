/*
 * Formats each status call as a line and appends it through add, which takes the mutex. Readers
 * take the same mutex and return copies, so a caller can go on using the result while a worker
 * writes.
 */
#include "router/board/output/RecordingStatusBar.h"

#include "router/board/output/Locale.h"
#include "router/board/output/Messages.h"

namespace marrowick::board {

void RecordingStatusBar::add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
}

void RecordingStatusBar::setMessage(std::string_view text) {
    {
        // This scope must end before add runs, because add locks the same non-recursive mutex.
        // Between the two locks a reader can see the new message before its line.
        std::lock_guard lock(mutex_);
        message_ = std::string(text);
    }
    add(Messages::join({"message: ", text}));
}

void RecordingStatusBar::showRoutingProgress(int items, int routed, int remaining, int failed) {
    add(Messages::join({"routing: ", std::to_string(items), " ", std::to_string(routed), " ", std::to_string(remaining),
                        " ", std::to_string(failed)}));
}

void RecordingStatusBar::showFanoutProgress(int pass, int count) {
    add(Messages::join({"fanout: ", std::to_string(pass), " ", std::to_string(count)}));
}

void RecordingStatusBar::showOptimizerProgress(int count, double value) {
    add(Messages::join({"optimizer: ", std::to_string(count), " ", Locale::english().formatNumber(value)}));
}

std::vector<std::string> RecordingStatusBar::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::string RecordingStatusBar::message() const {
    std::lock_guard lock(mutex_);
    return message_;
}

} // namespace marrowick::board
