/*
 * Turns messages, counts, layer names and coordinates into localized texts and puts them into the
 * fields of the status line. Ordinary messages check the frozen flag and are dropped while it is
 * set, whereas the progress displays skip that check. Progress shares the add-on and layer fields
 * with the ordinary texts, so each overwrites what the other left there.
 */
#include "router/interaction/BoardStatusBar.h"

#include "router/board/output/Messages.h"
#include "router/interaction/InteractionTexts.h"
#include "router/interaction/StatusFields.h"

namespace marrowick::interaction {

using board::Messages;

// text() reads locale_, so locale_ has to be initialized before the two prefixes; the order of the
// members in the class ensures that. The prefixes are looked up once and reused.
BoardStatusBar::BoardStatusBar(StatusFields& fields, board::Locale locale)
    : fields_(fields), locale_(locale), layerPrefix_(text("layer") + " "), addOnPrefix_(text("add_on") + " ") {
    fields_.setAddOnText("");
}

std::string BoardStatusBar::text(std::string_view key) const { return statusBarTexts().text(locale_, key); }

void BoardStatusBar::clear() {
    if (isFrozen()) return;
    fields_.setMessageText("");
    clearAddOnMessage();
    fields_.setLayerText("");
}

void BoardStatusBar::clearAddOnMessage() {
    if (isFrozen()) return;
    // Field and remembered text change under one lock. If the remembered text were kept, showing
    // the same message again would be taken for a repeat and the field would stay empty.
    const std::lock_guard lock(addOnMutex_);
    fields_.setAddOnText("");
    currentAddOnMessage_.clear();
}

// With 12 items, 5 routed, 7 remaining and 1 failed, the add-on field carries 12 and 5 and the
// layer field 7 and 1, each behind its localized word.
void BoardStatusBar::showRoutingProgress(int items, int routed, int remaining, int failed) {
    fields_.setAddOnText(Messages::join({text("to_route"), " ", std::to_string(items), ", ", text("routed"), " ",
                                         std::to_string(routed)}));
    fields_.setLayerText(Messages::join({text("remaining"), " ", std::to_string(remaining), ", ", text("failed"),
                                         " ", std::to_string(failed)}));
}

void BoardStatusBar::showFanoutProgress(int pass, int count) {
    // The closing text follows the number without a space, so a separator it needs must be part of
    // the localized text itself.
    fields_.setAddOnText(Messages::join({text("fanout_pass"), " ", std::to_string(pass), text("fanout_pass_end")}));
    fields_.setLayerText(
        Messages::join({text("fanout_count"), " ", std::to_string(count), " ", text("fanout_count_end")}));
}

void BoardStatusBar::showSelectionProgress(int routed, int failed, int remaining) {
    // The number still to be routed comes last in the parameters but goes into the add-on field;
    // the layer field takes the routed and failed counts.
    fields_.setAddOnText(Messages::join({text("to_route"), " ", std::to_string(remaining)}));
    fields_.setLayerText(Messages::join({text("selection_routed"), " ", std::to_string(routed), ", ",
                                         text("failed"), " ", std::to_string(failed)}));
}

void BoardStatusBar::showLayer(std::string_view layerName) {
    if (isFrozen()) return;
    fields_.setLayerText(Messages::join({layerPrefix_, layerName}));
}

void BoardStatusBar::showMousePosition(const std::optional<geometry::RealPoint>& point) {
    if (!point || isFrozen()) return;
    // The German decimal separator is a comma: the coordinates are then
    // parted by a semicolon.
    const std::string_view separator = locale_.decimalSeparator() == ',' ? "; " : ", ";
    // With a decimal comma, 1.5 and 2.5 appear as (1,5; 2,5), where a comma between them would be
    // hard to tell from the decimal ones.
    fields_.setPositionText(
        Messages::join({"(", locale_.formatNumber(point->x), separator, locale_.formatNumber(point->y), ")"}));
}

void BoardStatusBar::showOptimizerProgress(int count, double value) {
    fields_.setAddOnText(Messages::join({text("optimizer"), " ", std::to_string(count)}));
    fields_.setLayerText(Messages::join({text("trace_length"), " ", locale_.formatNumber(value, 4)}));
}

void BoardStatusBar::setMessage(std::string_view message) {
    if (isFrozen()) return;
    fields_.setMessageText(message);
}

void BoardStatusBar::showAddOnMessage(std::string_view message) {
    // Taken before the comparison, so that comparing, writing the field and remembering the text
    // are one step for other threads.
    const std::lock_guard lock(addOnMutex_);
    if (message == currentAddOnMessage_ || isFrozen()) return;
    fields_.setAddOnText(Messages::join({addOnPrefix_, message}));
    // The text is remembered without its prefix, because the next call compares the bare message.
    currentAddOnMessage_.assign(message);
}

} // namespace marrowick::interaction
