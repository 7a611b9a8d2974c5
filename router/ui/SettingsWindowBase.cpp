/*
 * Gives the settings windows their shared tools: access to the controller and its settings, texts,
 * questions to the user, unit conversion and the busy watch. Each question goes to an installed
 * handler if there is one and otherwise to a dialog. A window that calls watchBusy is disabled
 * while the controller is busy, then refreshed and enabled again; the timer runs only while the
 * window is visible.
 */
#include "router/ui/SettingsWindowBase.h"

#include "router/board/ClearanceTable.h"
#include "router/board/UnitTransformation.h"
#include "router/interaction/BoardController.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/ui/BoardWindow.h"
#include "router/ui/QuestionBox.h"
#include "router/ui/SettingsWindowTexts.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <climits>
#include <cmath>

namespace marrowick::ui {

namespace {

// How often a rule window looks at the busy flag.
constexpr int BUSY_POLL_MS = 100;

// A static inside a function is made on first use, so a handler can be set at any time; one
// handler serves all settings windows.
SettingsWindowBase::QuestionHandler& questionHandler() {
    static SettingsWindowBase::QuestionHandler handler;
    return handler;
}

SettingsWindowBase::TextInputHandler& textInputHandler() {
    static SettingsWindowBase::TextInputHandler handler;
    return handler;
}

SettingsWindowBase::ChoiceHandler& choiceHandler() {
    static SettingsWindowBase::ChoiceHandler handler;
    return handler;
}

} // namespace

// Halves go up: 2.5 gives 3 and -2.5 gives -2. The limits are tested before the cast, because
// casting a double outside the int range is undefined.
int roundToBoardUnits(double value) {
    const double rounded = std::floor(value + 0.5);
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}

SettingsWindowBase::SettingsWindowBase(BoardWindow& boardWindow, SecondaryWindowIndex index)
    : SecondaryWindow(boardWindow, index) {}

interaction::BoardController& SettingsWindowBase::controller() const { return boardWindow().controller(); }

interaction::InteractiveSettings* SettingsWindowBase::settings() const { return controller().getSettings(); }

// Null without settings and also during a replay, so that a window does not change the job
// settings under it; callers must check on each use.
board::RoutingJobSettings* SettingsWindowBase::routingJobSettings() const {
    interaction::InteractiveSettings* s = settings();
    if (s == nullptr || controller().isReplayRunning()) return nullptr;
    return &s->routingJob();
}

QString SettingsWindowBase::text(std::string_view key) const {
    return QString::fromStdString(settingsWindowText(boardWindow().getLocale(), key));
}

QPushButton* SettingsWindowBase::makeButton(std::string_view key, std::string_view tipKey) {
    auto* button = new QPushButton(text(key), this);
    // Without a tip key the tip is looked up under the button's own key plus "_tip": "fix" gives
    // "fix_tip".
    button->setToolTip(text(tipKey.empty() ? std::string(key) + "_tip" : std::string(tipKey)));
    return button;
}

QStringList clearanceClassNameList(const board::ClearanceTable& table) {
    QStringList names;
    for (int i = 0; i < table.classCount(); ++i) {
        const std::string* name = table.className(i);
        // An unnamed class still takes a place, so the list position stays the class number.
        names.push_back(QString::fromStdString(name != nullptr ? *name : std::string()));
    }
    return names;
}

QString SettingsWindowBase::format(std::string_view key, std::initializer_list<std::string_view> args) const {
    return QString::fromStdString(settingsWindowFormat(boardWindow().getLocale(), key, args));
}

bool SettingsWindowBase::ask(const QString& question) const {
    if (questionHandler()) return questionHandler()(question);
    return askYesNo(const_cast<SettingsWindowBase*>(this), question);
}

void SettingsWindowBase::setQuestionHandler(QuestionHandler handler) { questionHandler() = std::move(handler); }

std::optional<QString> SettingsWindowBase::askText(const QString& prompt) const {
    if (textInputHandler()) return textInputHandler()(prompt);
    bool ok = false;
    const QString typed =
        QInputDialog::getText(const_cast<SettingsWindowBase*>(this), windowTitle(), prompt, QLineEdit::Normal, {}, &ok);
    // Cancel gives no value, which differs from an empty text confirmed with OK.
    if (!ok) return std::nullopt;
    return typed;
}

void SettingsWindowBase::setTextInputHandler(TextInputHandler handler) { textInputHandler() = std::move(handler); }

std::optional<int> SettingsWindowBase::askChoice(const QString& prompt, const QStringList& items) const {
    if (items.isEmpty()) return std::nullopt;
    if (choiceHandler()) return choiceHandler()(prompt, items);
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(const_cast<SettingsWindowBase*>(this), windowTitle(), prompt, items, 0, false, &ok);
    if (!ok) return std::nullopt;
    // The dialog returns the chosen text, so its place is searched for; of equal names the first
    // is found.
    const auto at = items.indexOf(chosen);
    return at < 0 ? std::nullopt : std::optional<int>(static_cast<int>(at));
}

void SettingsWindowBase::setChoiceHandler(ChoiceHandler handler) { choiceHandler() = std::move(handler); }

double SettingsWindowBase::boardToUser(double value) const {
    const auto& units = controller().getUnitTransformation();
    return units ? units->boardToUser(value) : value;
}

double SettingsWindowBase::userToBoard(double value) const {
    const auto& units = controller().getUnitTransformation();
    return units ? units->userToBoard(value) : value;
}

bool SettingsWindowBase::rulesEditable() const { return !controller().isBusy() && controller().getBoard() != nullptr; }

// Call it once the controls exist, since checkBusy may call refresh at once. Further calls do
// nothing.
void SettingsWindowBase::watchBusy() {
    if (busyTimer_ != nullptr) return;
    busyTimer_ = new QTimer(this);
    busyTimer_->setInterval(BUSY_POLL_MS);
    connect(busyTimer_, &QTimer::timeout, this, [this] { checkBusy(); });
    if (isVisible()) busyTimer_->start();
    checkBusy();
}

void SettingsWindowBase::showEvent(QShowEvent* event) {
    SecondaryWindow::showEvent(event);
    if (busyTimer_ == nullptr) return;
    busyTimer_->start();
    // The rules may have changed while the window was hidden.
    seenBusy_ = !controller().isBusy();
    checkBusy();
}

void SettingsWindowBase::hideEvent(QHideEvent* event) {
    if (busyTimer_ != nullptr) busyTimer_->stop();
    SecondaryWindow::hideEvent(event);
}

void SettingsWindowBase::checkBusy() {
    const bool busy = controller().isBusy();
    // Only a change counts; otherwise an idle window would be refreshed at each tick.
    if (busy == seenBusy_) return;
    seenBusy_ = busy;
    if (busy) {
        setEnabled(false);
        return;
    }
    // The worker may have changed the board: show the rules as they are now.
    refresh();
    // Enabled last, so the user cannot edit values that refresh is about to replace.
    setEnabled(true);
}

} // namespace marrowick::ui
