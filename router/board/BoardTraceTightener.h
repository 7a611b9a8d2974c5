#pragma once

#include "router/board/ItemCollections.h"
#include "router/board/LayerTraceCosts.h"
#include "router/board/TightenOptions.h"
#include "router/board/TraceTightener.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/Line.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/OctagonBox.h"
#include "router/geometry/RealPoint.h"
#include "router/geometry/TimeBudget.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace marrowick::board {

class PathTrace;
class RouterBoard;
class StopHandle;

// Pulls traces tight: shortens and straightens their centre lines while every
// new segment keeps the clearance of the trace's class from everything else.
// One tightener serves one run (a changed area of the board, or one trace);
// the board's angle rule chooses the kind (create). The base holds the run's
// parameters, the run over a changed area, the replacement of a trace by its
// tightened copy, and two line steps shared by the fixed-direction kinds.
//
// Every polyline step returns its argument itself when it changes nothing,
// so that the pass loops end on an identity test.
class BoardTraceTightener : public TraceTightener {
public:
    // A tightening loop that keeps finding changes stops after this many
    // passes (a trace replaced again and again, a pass loop of a kind).
    static constexpr int MAX_PASSES = 100;
    // The line-moving search never steps finer than this.
    static constexpr int MIN_ACCURACY = 100;

    // The tightener of the board's angle rule for a run of the options;
    // the accuracy is raised to MIN_ACCURACY.
    static std::unique_ptr<BoardTraceTightener> create(RouterBoard& board, const TightenOptions& options);
    ~BoardTraceTightener() override;
    BoardTraceTightener(const BoardTraceTightener&) = delete;
    BoardTraceTightener& operator=(const BoardTraceTightener&) = delete;

    // A path trace of the board tightened on its own (its nets as the
    // filter when keepNets), no clip: replaced by tightened copies
    // (tighten), or through its own tightening rules (tightenForNets). Both
    // false for a trace that is not on the board.
    static bool tightenPathTrace(RouterBoard& board, PathTrace& trace, int accuracy, const StopHandle* stopSource,
                                 int timeLimitMs, bool keepNets);
    static bool tightenPathTraceForNets(RouterBoard& board, PathTrace& trace, int accuracy,
                                        const StopHandle* stopSource, int timeLimitMs, bool keepNets);

    // ---- the run's parameters
    RouterBoard& board() const { return *board_; }
    int accuracy() const { return accuracy_; }
    const std::optional<geometry::OctagonBox>& clip() const { return clip_; }
    bool hasTimeBudget() const { return timeBudget_.has_value(); }
    // Work steps taken so far: items offered in the area run and segment
    // placements tested.
    std::int64_t steps() const { return steps_; }
    // The stop handle asks for a stop, or the time budget or the step limit
    // is used up (a warning at the WARNINGS level).
    bool isStopRequested();

    // ---- the run over the board's open changed area
    // Sweeps over every layer's changed octagon until a sweep changes
    // nothing (at most MAX_PASSES sweeps): traces are tightened, and with layerTraceCosts (not empty)
    // vias are moved to better places. Nothing without an open changed area.
    void tightenRegion(LayerTraceCostList layerTraceCosts);

    // ---- one trace
    // TraceTightener: stores the trace's data (the half width as its tree
    // shapes have it) and tightens the polyline.
    std::span<const int> netFilter() const override { return netFilter_; }
    geometry::LineChainPtr tighten(const geometry::LineChainPtr& polyline, int layer, int halfWidth,
                                   std::span<const int> nets, int clearanceClass, const ItemSet& ignoreItems) override;
    // Replaces the trace by tightened copies (tightenAndReplace).
    bool tightenTrace(PathTrace& trace);
    // The trace is replaced by its tightened copy while tightenOnce finds a
    // change; false for a push-locked trace. The trace may have left the
    // board afterwards.
    static bool tightenAndReplace(BoardTraceTightener& tightener, PathTrace& trace);
    // One step at the trace's ends (start first), tiny lines removed; null
    // when neither end improves or the trace is not on the board.
    static geometry::LineChainPtr tightenOnce(BoardTraceTightener& tightener, PathTrace& trace);

    // ---- polyline steps
    virtual geometry::LineChainPtr tightenPolyline(const geometry::LineChainPtr& polyline) = 0;
    // A new place for line i between its neighbours, pulled towards the
    // nearer of the two corners beyond them; none when it cannot move. The
    // free-angle kind may adjust further lines of the array.
    virtual std::optional<geometry::Line> moveLine(std::vector<geometry::Line>& lines, int i);
    // The first line that moveLine can move, moved.
    virtual geometry::LineChainPtr moveFirstMovableLine(const geometry::LineChainPtr& polyline);
    // Drops lines whose segments are too short to matter.
    geometry::LineChainPtr removeTinyLines(const geometry::LineChainPtr& polyline);
    // A better course for the trace at its last (first) corner where other
    // traces continue it; null when there is none.
    virtual geometry::LineChainPtr improveEnd(const PathTrace& trace) = 0;
    virtual geometry::LineChainPtr improveStart(const PathTrace& trace) = 0;
    // Some trace on the keep layer runs through the keep point.
    bool keepPointOnTrace() const;

    // ---- the trace in work (set by tighten, tightenTrace and the steps' callers)
    void setTraceData(int layer, int halfWidth, std::span<const int> nets, int clearanceClass);
    // none: the clearance tests ignore nothing (and do not refuse other pins).
    void setIgnoreItems(std::optional<ItemSet> items) { ignoreItems_ = std::move(items); }
    int layer() const { return layer_; }
    int halfWidth() const { return halfWidth_; }

protected:
    BoardTraceTightener(RouterBoard& board, const TightenOptions& options);

    // The placement test: segment k of the chain widened by the half width
    // could lie on the layer for the nets and class, ignoring ignoreItems.
    bool canPlaceSegment(const geometry::LineChain& chain, int segment) const;
    // Inside the clip (always without one).
    bool insideClip(const geometry::RealPoint& point) const;
    // Every corner of before that does not lie inside the clip is a corner
    // of after too: a step never moves what lies outside its clip.
    bool keepsCornersOutsideClip(const geometry::LineChain& before, const geometry::LineChain& after) const;
    // after, or before when after moved a corner outside the clip.
    const geometry::LineChainPtr& keepClip(const geometry::LineChainPtr& before,
                                           const geometry::LineChainPtr& after) const {
        return keepsCornersOutsideClip(*before, *after) ? after : before;
    }
    // Records the point on the trace's layer in the open changed area.
    void markChanged(const geometry::RealPoint& point) const;
    // The better course of the trace at its last corner (its first when
    // atStart) where other traces continue it: the sharp end cut off against
    // the continuing trace's line, or the last inner line moved against that
    // line. Null when no contact fits or one may not be changed. shortEnds:
    // a last segment shorter than a few units from an end off the grid is
    // dropped first.
    geometry::LineChainPtr improveAtJunction(const PathTrace& trace, bool atStart, bool shortEnds);
    // The argument of moveLine that moves line lineIndex of an array.
    virtual int moveLineArgument(int lineIndex) const { return lineIndex; }
    const std::vector<int>& nets() const { return nets_; }
    int clearanceClass() const { return clearanceClass_; }

private:
    // Offers one item of the area run to the tightening; whether it changed.
    bool tightenItem(const BoardItemPtr& item, LayerTraceCostList layerTraceCosts, bool& skipLayer);
    // The trace's own data, for the placement tests while it is replaced.
    void loadTrace(const PathTrace& trace);

    RouterBoard* board_;
    std::optional<ItemSet> ignoreItems_;
    const StopHandle* stopSource_;
    std::vector<int> netFilter_;
    int layer_ = 0;
    int halfWidth_ = 0;
    std::vector<int> nets_;
    int clearanceClass_ = 0;
    std::optional<geometry::OctagonBox> clip_;
    int accuracy_;
    std::optional<geometry::TimeBudget> timeBudget_;
    std::int64_t stepLimit_;
    // Counted in const placement tests too.
    mutable std::int64_t steps_ = 0;
    std::optional<TightenOptions::KeptPoint> keep_;
    bool timeOutReported_ = false;
};

} // namespace marrowick::board
