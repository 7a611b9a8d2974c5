#pragma once

#include "router/board/output/BoardStatusBar.h"
#include "router/board/output/Locale.h"
#include "router/geometry/RealPoint.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

namespace marrowick::interaction {

class StatusFields;

// The texts of a board window's status line: the message, the add-on
// message, the layer and the mouse position. The interaction states show
// hints and results through it, the controller the current layer, and the
// routing jobs their counts (it is the engine's status bar too).
//
// Threads: the count displays come from the worker thread and write their
// fields even while the bar is frozen; the other operations come from the
// event thread (or the replay thread) and change nothing while it is
// frozen. A mutex keeps the add-on text and its field in step.
class BoardStatusBar final : public board::BoardStatusBar {
public:
    BoardStatusBar(StatusFields& fields, board::Locale locale);

    // The message, the add-on and the layer field become empty; the
    // position stays.
    void clear();
    void clearAddOnMessage();
    void showRoutingProgress(int items, int routed, int remaining, int failed) override;
    void showFanoutProgress(int pass, int count) override;
    void showSelectionProgress(int routed, int failed, int remaining);
    void showLayer(std::string_view layerName);
    // A point already in user units; none changes nothing.
    void showMousePosition(const std::optional<geometry::RealPoint>& point);
    // The count with the value at most four fraction digits.
    void showOptimizerProgress(int count, double value) override;
    void setMessage(std::string_view text) override;
    // Nothing when the text is the one shown.
    void showAddOnMessage(std::string_view text);
    void setFrozen(bool frozen) { frozen_.store(frozen); }
    bool isFrozen() const { return frozen_.load(); }

    const board::Locale& locale() const { return locale_; }

private:
    std::string text(std::string_view key) const;

    StatusFields& fields_;
    board::Locale locale_;
    std::string layerPrefix_;
    std::string addOnPrefix_;
    std::mutex addOnMutex_;
    std::string currentAddOnMessage_;
    std::atomic<bool> frozen_{false};
};

} // namespace marrowick::interaction
