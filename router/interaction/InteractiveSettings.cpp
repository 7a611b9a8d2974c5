/*
 * Keeps the user's choices for interactive routing and guards their changes. Apart from
 * setCurrentLayer, the setters here ignore the call without any message while idle() is false, so
 * a caller that must know has to read the value back. Some setters also write the accepted change
 * to the action log, if there is one; they do so after the guard, so an ignored call leaves no
 * entry. restoreViewParts goes around both guard and log and copies selected groups of values from
 * a snapshot.
 */
#include "router/interaction/InteractiveSettings.h"

#include <algorithm>

#include "router/board/BoardContainer.h"
#include "router/geometry/Diagnostics.h"
#include "router/interaction/ActionLogFile.h"

namespace marrowick::interaction {

// Gives each board layer the default half width, so the number of widths starts equal to the layer
// count. A null action log is allowed and turns logging off.
InteractiveSettings::InteractiveSettings(const board::BoardContainer& board, ActionLogFile* actionLog)
    : manualHalfWidths_(static_cast<std::size_t>(board.layerCount()), DEFAULT_MANUAL_HALF_WIDTH),
      routingJob_(board.getBoardBox(), board.layers()), actionLog_(actionLog) {}

// Lists the fields by hand, so a new field must be added here or the copy will not take it over.
// The log pointer is shared: changes to the copy go to the same log. The busy state is copied too,
// so a copy of busy settings refuses changes until it is idle.
InteractiveSettings::InteractiveSettings(const InteractiveSettings& other)
    : currentLayer_(other.currentLayer_), tightenRadius_(other.tightenRadius_), insertTuning_(other.insertTuning_),
      componentGridX_(other.componentGridX_), componentGridY_(other.componentGridY_),
      manualTraceClass_(other.manualTraceClass_), manualViaRuleIndex_(other.manualViaRuleIndex_),
      manualHalfWidths_(other.manualHalfWidths_), routingJob_(other.routingJob_),
      selectionFilter_(other.selectionFilter_), snapshotAttributes_(other.snapshotAttributes_),
      actionLog_(other.actionLog_), pushEnabled_(other.pushEnabled_), dragComponents_(other.dragComponents_),
      pickOnAllLayers_(other.pickOnAllLayers_), pointRouting_(other.pointRouting_),
      moveToPinCentreFirst_(other.moveToPinCentreFirst_), neckDown_(other.neckDown_),
      manualRules_(other.manualRules_), highlightObstacle_(other.highlightObstacle_),
      wheelZoomInMove_(other.wheelZoomInMove_), busy_(other.isBusy()) {}

// A layer out of range yields 0 with a diagnostic line, whereas setManualTraceHalfWidth drops such
// a layer silently.
int InteractiveSettings::getManualHalfWidth(int layer) const {
    if (layer < 0 || layer >= manualHalfWidthCount()) {
        geometry::Diagnostics::line("Interactive settings: no manual trace width for layer " + std::to_string(layer));
        return 0;
    }
    return manualHalfWidths_[static_cast<std::size_t>(layer)];
}

// Takes effect even while busy, is not logged and checks no range; the caller must pass a valid
// layer.
void InteractiveSettings::setCurrentLayer(int layer) { currentLayer_ = layer; }

void InteractiveSettings::setTightenRadius(int value) {
    if (!idle()) return;
    tightenRadius_ = value;
    if (actionLog_) actionLog_->writeKeywordInt(LoggedAction::TIGHTEN_RADIUS_VALUE, value);
}

void InteractiveSettings::setInsertTuning(int value) {
    if (!idle()) return;
    insertTuning_ = value;
    if (actionLog_) actionLog_->writeKeywordInt(LoggedAction::INSERT_TUNING_VALUE, value);
}

// The grid steps are changed without a log entry, unlike the tighten radius and insert tuning
// above.
void InteractiveSettings::setComponentGridX(int value) {
    if (idle()) componentGridX_ = value;
}

void InteractiveSettings::setComponentGridY(int value) {
    if (idle()) componentGridY_ = value;
}

void InteractiveSettings::setManualTraceClass(int value) {
    if (!idle()) return;
    manualTraceClass_ = value;
    if (actionLog_) actionLog_->writeKeywordInt(LoggedAction::MANUAL_TRACE_CLASS, value);
}

void InteractiveSettings::setManualViaRuleIndex(int value) {
    if (idle()) manualViaRuleIndex_ = value;
}

void InteractiveSettings::setManualTraceHalfWidth(int layer, int halfWidth) {
    if (!idle() || layer < 0 || layer >= manualHalfWidthCount()) return;
    manualHalfWidths_[static_cast<std::size_t>(layer)] = halfWidth;
    if (actionLog_) actionLog_->writeKeywordIntInt(LoggedAction::MANUAL_TRACE_WIDTH, layer, halfWidth);
}

// Replaces the whole list without checking its length, so the new length becomes the valid layer
// range for the width getter and setter.
void InteractiveSettings::setManualHalfWidths(std::vector<int> halfWidths) {
    if (idle()) manualHalfWidths_ = std::move(halfWidths);
}

void InteractiveSettings::setSelectionFilter(const board::ItemKindFilter& filter) {
    if (idle()) selectionFilter_ = filter;
}

// Logs the ordinal of the kind followed by 1 or 0, so the meaning of a log entry depends on those
// ordinals staying the same.
void InteractiveSettings::setSelectableType(board::ItemKind kind, bool on) {
    if (!idle()) return;
    selectionFilter_.set(kind, on);
    if (actionLog_) actionLog_->writeKeywordIntInt(LoggedAction::SELECTABLE_TYPE, board::ordinal(kind), on ? 1 : 0);
}

void InteractiveSettings::setPushEnabled(bool on) {
    if (!idle()) return;
    pushEnabled_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::PUSH_OPTION, on);
}

void InteractiveSettings::setDragComponents(bool on) {
    if (!idle()) return;
    dragComponents_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::DRAG_COMPONENTS_OPTION, on);
}

void InteractiveSettings::setPickOnAllLayers(bool on) {
    if (!idle()) return;
    pickOnAllLayers_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::SELECT_ALL_LAYERS, on);
}

void InteractiveSettings::setPointRouting(bool on) {
    if (!idle()) return;
    pointRouting_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::POINT_ROUTING_OPTION, on);
}

void InteractiveSettings::setMoveToPinCentreFirst(bool on) {
    if (idle()) moveToPinCentreFirst_ = on;
}

void InteractiveSettings::setNeckDown(bool on) {
    if (idle()) neckDown_ = on;
}

void InteractiveSettings::setManualRules(bool on) {
    if (!idle()) return;
    manualRules_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::MANUAL_RULES, on);
}

void InteractiveSettings::setHighlightObstacle(bool on) {
    if (idle()) highlightObstacle_ = on;
}

// An unchanged value returns early and adds no log entry; the other logged setters record a
// repeated value as well.
void InteractiveSettings::setWheelZoomInMove(bool on) {
    if (!idle() || on == wheelZoomInMove_) return;
    wheelZoomInMove_ = on;
    if (actionLog_) actionLog_->writeKeywordBoolean(LoggedAction::WHEEL_ZOOM_OPTION, on);
}

void InteractiveSettings::setRoutingJob(const board::RoutingJobSettings& settings) {
    if (idle()) routingJob_ = settings;
}

// The snapshot's own attribute flags decide what is taken, not those of this object. Values
// without a flag here, such as insert tuning, neck-down and the routing job, keep their current
// state.
void InteractiveSettings::restoreViewParts(const InteractiveSettings& snapshot) {
    const ItemVisibilityFlags& on = snapshot.snapshotAttributes_;
    if (on.get(5)) pickOnAllLayers_ = snapshot.pickOnAllLayers_;
    if (on.get(6)) selectionFilter_ = snapshot.selectionFilter_;
    if (on.get(7)) currentLayer_ = snapshot.currentLayer_;
    if (on.get(8)) manualRules_ = snapshot.manualRules_;
    // One flag restores trace class, via rule and widths together, as they form one manual rule.
    if (on.get(9)) {
        manualTraceClass_ = snapshot.manualTraceClass_;
        manualViaRuleIndex_ = snapshot.manualViaRuleIndex_;
        // The smaller size bounds the copy, since the lists may differ in length. With 4 widths
        // here and 2 in the snapshot, layers 0 and 1 are overwritten and layers 2 and 3 keep
        // theirs.
        const std::size_t n = std::min(manualHalfWidths_.size(), snapshot.manualHalfWidths_.size());
        for (std::size_t i = 0; i < n; ++i) manualHalfWidths_[i] = snapshot.manualHalfWidths_[i];
    }
    if (on.get(10)) pushEnabled_ = snapshot.pushEnabled_;
    if (on.get(11)) dragComponents_ = snapshot.dragComponents_;
    if (on.get(12)) tightenRadius_ = snapshot.tightenRadius_;
    if (on.get(13)) {
        componentGridX_ = snapshot.componentGridX_;
        componentGridY_ = snapshot.componentGridY_;
    }
}

} // namespace marrowick::interaction
