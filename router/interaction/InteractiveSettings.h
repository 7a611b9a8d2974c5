#pragma once

#include "router/board/ItemKind.h"
#include "router/board/ItemKindFilter.h"
#include "router/board/RoutingJobSettings.h"
#include "router/interaction/ItemVisibilityFlags.h"

#include <atomic>
#include <climits>
#include <vector>

namespace marrowick::board {
class BoardContainer;
}

namespace marrowick::interaction {

class ActionLogFile;

// The user's choices for the interactive work on one board: the current
// layer, the manual trace rules, the options of interactive routing, picking
// and selection, the routing-job settings of the automatic router and the
// switches of the view snapshots.
//
// Most setters write an action-log record, so that a replay sets the same
// values. While the controller is busy (a worker thread owns the board)
// every setter but setBusy and setActionLog changes nothing and logs
// nothing.
//
// Threads: written on the event thread (and the replay thread), read by the
// worker threads; the busy flag keeps the event thread from changing values
// while a worker runs, so only the flag itself is atomic.
class InteractiveSettings {
public:
    static constexpr int DEFAULT_TIGHTEN_RADIUS = INT_MAX;
    static constexpr int DEFAULT_INSERT_TUNING = 500;
    static constexpr int DEFAULT_MANUAL_HALF_WIDTH = 1000;

    // The defaults for the board: manual half widths of 1000 on every layer,
    // routing-job settings from the board box and layers.
    InteractiveSettings(const board::BoardContainer& board, ActionLogFile* actionLog);
    // Copies every value; the copy logs into the same log.
    InteractiveSettings(const InteractiveSettings& other);
    InteractiveSettings& operator=(const InteractiveSettings&) = delete;

    // ---- getters
    int getCurrentLayer() const { return currentLayer_; }
    int getTightenRadius() const { return tightenRadius_; }
    int getInsertTuning() const { return insertTuning_; }
    int getComponentGridX() const { return componentGridX_; }
    int getComponentGridY() const { return componentGridY_; }
    int getManualTraceClass() const { return manualTraceClass_; }
    int getManualViaRuleIndex() const { return manualViaRuleIndex_; }
    // A layer outside the table prints a line and gives 0.
    int getManualHalfWidth(int layer) const;
    int manualHalfWidthCount() const { return static_cast<int>(manualHalfWidths_.size()); }
    board::RoutingJobSettings& routingJob() { return routingJob_; }
    const board::RoutingJobSettings& routingJob() const { return routingJob_; }
    const board::ItemKindFilter& getSelectionFilter() const { return selectionFilter_; }
    const ItemVisibilityFlags& getSnapshotAttributes() const { return snapshotAttributes_; }
    ItemVisibilityFlags& snapshotAttributes() { return snapshotAttributes_; }
    ActionLogFile* actionLog() const { return actionLog_; }
    bool isPushEnabled() const { return pushEnabled_; }
    bool isDragComponents() const { return dragComponents_; }
    bool isPickOnAllLayers() const { return pickOnAllLayers_; }
    bool isPointRouting() const { return pointRouting_; }
    bool isMoveToPinCentreFirst() const { return moveToPinCentreFirst_; }
    bool isNeckDown() const { return neckDown_; }
    bool isManualRules() const { return manualRules_; }
    bool isHighlightObstacle() const { return highlightObstacle_; }
    bool isWheelZoomInMove() const { return wheelZoomInMove_; }
    bool isBusy() const { return busy_.load(std::memory_order_acquire); }

    // ---- setters: nothing while busy; the logged ones name their record
    // Not logged (the controller logs the layer it was asked for) and not
    // guarded: the controller keeps the current layer in step with the view.
    void setCurrentLayer(int layer);
    void setTightenRadius(int value);      // TIGHTEN_RADIUS_VALUE
    void setInsertTuning(int value);       // INSERT_TUNING_VALUE
    void setComponentGridX(int value);     // not logged
    void setComponentGridY(int value);     // not logged
    void setManualTraceClass(int value);   // MANUAL_TRACE_CLASS
    void setManualViaRuleIndex(int value); // not logged
    // A valid layer only; MANUAL_TRACE_WIDTH with the layer and the width.
    void setManualTraceHalfWidth(int layer, int halfWidth);
    // Every layer at once, not logged (the widths of the design's rules).
    void setManualHalfWidths(std::vector<int> halfWidths);
    void setSelectionFilter(const board::ItemKindFilter& filter); // not logged
    // SELECTABLE_TYPE with the kind's ordinal and the flag.
    void setSelectableType(board::ItemKind kind, bool on);
    void setPushEnabled(bool on);          // PUSH_OPTION
    void setDragComponents(bool on);       // DRAG_COMPONENTS_OPTION
    void setPickOnAllLayers(bool on);      // SELECT_ALL_LAYERS
    void setPointRouting(bool on);         // POINT_ROUTING_OPTION
    void setMoveToPinCentreFirst(bool on); // not logged
    void setNeckDown(bool on);             // not logged
    void setManualRules(bool on);          // MANUAL_RULES
    void setHighlightObstacle(bool on);    // not logged
    // Only a change is stored and logged (WHEEL_ZOOM_OPTION).
    void setWheelZoomInMove(bool on);
    void setRoutingJob(const board::RoutingJobSettings& settings); // not logged

    // Always.
    void setBusy(bool busy) { busy_.store(busy, std::memory_order_release); }
    // While an action log is replayed the setters work although the
    // controller is busy: the replay sets the values it reads.
    void setReplaying(bool replaying) { replaying_.store(replaying, std::memory_order_release); }
    // The parts of a view snapshot's settings that its switches (snapshot's
    // own) name, written directly: nothing is logged, busy is not asked.
    void restoreViewParts(const InteractiveSettings& snapshot);
    void setActionLog(ActionLogFile* actionLog) { actionLog_ = actionLog; }

private:
    bool idle() const { return !isBusy() || replaying_.load(std::memory_order_acquire); }

    int currentLayer_ = 0;
    int tightenRadius_ = DEFAULT_TIGHTEN_RADIUS;
    int insertTuning_ = DEFAULT_INSERT_TUNING;
    int componentGridX_ = 0;
    int componentGridY_ = 0;
    int manualTraceClass_ = 1;
    int manualViaRuleIndex_ = 0;
    std::vector<int> manualHalfWidths_;
    board::RoutingJobSettings routingJob_;
    board::ItemKindFilter selectionFilter_;
    ItemVisibilityFlags snapshotAttributes_;
    ActionLogFile* actionLog_;
    bool pushEnabled_ = true;
    bool dragComponents_ = true;
    bool pickOnAllLayers_ = true;
    bool pointRouting_ = false;
    bool moveToPinCentreFirst_ = true;
    bool neckDown_ = true;
    bool manualRules_ = false;
    bool highlightObstacle_ = false;
    bool wheelZoomInMove_ = true;
    std::atomic<bool> busy_{false};
    std::atomic<bool> replaying_{false};
};

} // namespace marrowick::interaction
