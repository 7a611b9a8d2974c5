#pragma once

#include "router/board/output/Locale.h"
#include "router/interaction/StatusFields.h"

#include <QWidget>

#include <array>
#include <atomic>
#include <mutex>
#include <string>

class QLabel;

namespace marrowick::ui {

// The status line of a board window: the message, the add-on message, the
// current layer and the mouse position, written by the controller's status
// bar.
//
// Threads: the texts are kept under a mutex; any thread may set them. On the
// event thread the labels change at once; from another thread (the routing
// worker's counts) one queued refresh is posted for all texts set meanwhile,
// so a busy worker never floods the event queue. Labels are touched only on
// the event thread.
class StatusBarPanel final : public QWidget, public interaction::StatusFields {
public:
    explicit StatusBarPanel(const board::Locale& locale, QWidget* parent = nullptr);

    void setMessageText(std::string_view text) override { set(MESSAGE, text); }
    void setAddOnText(std::string_view text) override { set(ADD_ON, text); }
    void setLayerText(std::string_view text) override { set(LAYER, text); }
    void setPositionText(std::string_view text) override { set(POSITION, text); }

    // The texts as they stand (any thread).
    std::string messageText() const { return textOf(MESSAGE); }
    std::string addOnText() const { return textOf(ADD_ON); }
    // The texts the labels show (event thread).
    QString shownMessage() const;

private:
    enum Field { MESSAGE, ADD_ON, LAYER, POSITION, FIELD_COUNT };

    void set(Field field, std::string_view text);
    std::string textOf(Field field) const;
    // Event thread: the labels take the texts.
    void refreshLabels();

    std::array<QLabel*, FIELD_COUNT> labels_{};
    mutable std::mutex mutex_;
    std::array<std::string, FIELD_COUNT> texts_;
    std::atomic<bool> refreshPosted_{false};
};

} // namespace marrowick::ui
