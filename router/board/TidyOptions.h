#pragma once

namespace marrowick::board {

// The tidy-up after an edit: the traces round what the edit changed are
// pulled tight. The reach says how far round: not at all, within a width
// of the changed items, or over the whole changed area of the edit.
struct TidyOptions {
    enum class Reach { NONE, WITHIN_WIDTH, WHOLE_AREA };

    Reach reach = Reach::NONE;
    // The width round the changed items (WITHIN_WIDTH only).
    int width = 0;
    // The finest step of the tightening's line moves.
    int accuracy = 0;
    // The tidy-up stops after this many milliseconds; none for 0 or less.
    int timeLimitMs = 0;

    static TidyOptions none() { return {}; }
    static TidyOptions within(int width, int accuracy, int timeLimitMs = 0) {
        return {Reach::WITHIN_WIDTH, width, accuracy, timeLimitMs};
    }
    static TidyOptions wholeArea(int accuracy, int timeLimitMs = 0) {
        return {Reach::WHOLE_AREA, 0, accuracy, timeLimitMs};
    }

    bool isNone() const { return reach == Reach::NONE; }
    bool isWholeArea() const { return reach == Reach::WHOLE_AREA; }
    // With the time limit replaced.
    TidyOptions withTimeLimit(int limitMs) const {
        TidyOptions copy = *this;
        copy.timeLimitMs = limitMs;
        return copy;
    }
};

} // namespace marrowick::board
