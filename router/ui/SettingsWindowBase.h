#pragma once

#include "router/ui/SecondaryWindow.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string_view>

class QPushButton;
class QTimer;

namespace marrowick::board {
class ClearanceTable;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::interaction {
class BoardController;
class InteractiveSettings;
} // namespace marrowick::interaction

namespace marrowick::ui {

// The common ground of the settings and rule windows: their texts, the
// questions they ask, the unit conversion and, for the windows that edit the
// rule book, the busy guard.
//
// Rule-book edits must never race with a worker that owns the board: a rule
// window watches the controller's busy flag on the event thread, is disabled
// while a worker runs and refreshed and enabled again when it ends. Every
// edit handler asks rulesEditable() once more before it touches the rules.
class SettingsWindowBase : public SecondaryWindow {
public:
    using QuestionHandler = std::function<bool(const QString&)>;
    // Asks for a line of text; none when cancelled.
    using TextInputHandler = std::function<std::optional<QString>(const QString&)>;
    // Asks for one of the items (the first preselected); none when cancelled.
    using ChoiceHandler = std::function<std::optional<int>(const QString&, const QStringList&)>;

    SettingsWindowBase(BoardWindow& boardWindow, SecondaryWindowIndex index);

    interaction::BoardController& controller() const;
    // Null before a design was read.
    interaction::InteractiveSettings* settings() const;
    // The routing-job settings the next run copies when it starts; null
    // while a replayed action log, which runs on the worker, may set them.
    board::RoutingJobSettings* routingJobSettings() const;
    QString text(std::string_view key) const;
    QString format(std::string_view key, std::initializer_list<std::string_view> args) const;
    // A button labelled with the key's text, its tool tip the key's "_tip"
    // text (tipKey when given).
    QPushButton* makeButton(std::string_view key, std::string_view tipKey = {});

    // Modal yes/no question; a dismissed box counts as no. Tests answer
    // through the handler.
    bool ask(const QString& question) const;
    static void setQuestionHandler(QuestionHandler handler);
    // A text input dialog; tests answer through the handler.
    std::optional<QString> askText(const QString& prompt) const;
    static void setTextInputHandler(TextInputHandler handler);
    std::optional<int> askChoice(const QString& prompt, const QStringList& items) const;
    static void setChoiceHandler(ChoiceHandler handler);

    double boardToUser(double value) const;
    double userToBoard(double value) const;

    // Compares the controller's busy flag with the last one seen and, on a
    // change, disables the window or refreshes and enables it again.
    void checkBusy();
    bool rulesEditable() const;

protected:
    // Makes the window a rule window: polled by a timer of its own while it
    // is shown. A hidden window is not polled (the board it shows may be gone
    // once the board window is disposed) and looks again when it shows.
    void watchBusy();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* busyTimer_ = nullptr;
    bool seenBusy_ = false;
};

// Rounds halves up, as the rule windows store board units.
int roundToBoardUnits(double value);
// The clearance class names in class order.
QStringList clearanceClassNameList(const board::ClearanceTable& table);

} // namespace marrowick::ui
