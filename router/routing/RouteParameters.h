#pragma once

#include "router/board/LayerTraceCosts.h"
#include "router/board/PushLimits.h"
#include "router/routing/RouteSettings.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace marrowick::board {
class BoardContainer;
class ViaPolicy;
} // namespace marrowick::board

namespace marrowick::routing {

// The extra cost of a via from one layer to each other layer.
struct ViaCostRow {
    std::vector<int> costs;
    explicit ViaCostRow(int layerCount) : costs(static_cast<std::size_t>(layerCount > 0 ? layerCount : 0), 0) {}
};

// The layer range of one usable via type and whether it may be attached to
// an SMD pad.
struct ViaLayerSpan {
    int firstLayer = 0;
    int lastLayer = 0;
    bool attachAllowed = false;
    friend bool operator==(const ViaLayerSpan&, const ViaLayerSpan&) = default;
};

// Everything one connection search needs to know about its net: per-layer
// trace widths and active layers, the via types and costs, trace cost
// factors, rip-up settings and the limits handed to the board's push
// operations. Built afresh for every connection; only the rip-up settings,
// the fanout flags and the vias flag change after construction.
class RouteParameters {
public:
    // Trace pushing, via pushing and bend limits of the board's push
    // operations, and the tightening value of its trace insertion.
    static constexpr int TRACE_PUSH_DEPTH = 20;
    static constexpr int VIA_PUSH_DEPTH = 5;
    static constexpr int BEND_BUDGET = 5;
    static constexpr int TIGHTEN_VALUE = 500;
    static constexpr int UNUSED_LIMIT = 2147483647;
    // The frontier entries one search of the first routing pass may take
    // by default; each pass doubles it, and from LAST_BOUNDED_PASS on a
    // search is unbounded.
    static constexpr std::int64_t FIRST_PASS_SEARCH_STEPS = 20000;
    static constexpr int LAST_BOUNDED_PASS = 5;
    // A run with a deadline keeps its searches bounded there too: a hopeless
    // search of a late pass would otherwise take the time of all the
    // connections after it (kit-dev-coldfire-xilinx_5213, /PST3: 1,572 s on
    // a loaded machine). The bound doubles on with every pass up to this
    // pass's (2.56 million steps); kit-dev's ten passes route the same with
    // it as without.
    static constexpr int LAST_GROWING_PASS = 8;
    // Frontier entries a search may add per step it may take. A search
    // adds some 1 to 5 per step; one that enters a cell spanning a large
    // via-less area adds the cell's via-site tiles again every time it comes
    // in there (kit-dev-coldfire-xilinx_5213, GND in pass 4: 58 million
    // entries in 160,000 steps, 103 s for a connection that failed anyway).
    static constexpr std::int64_t FRONTIER_PUSHES_PER_STEP = 16;
    // ... per step allowed, but for at least this many steps: the first
    // steps add the start rooms' doors and tiles all at once.
    static constexpr std::int64_t MIN_FRONTIER_PUSH_STEPS = 1000;

    // The settings' via cost and trace cost factors.
    RouteParameters(const board::BoardContainer& board, int net, const RouteSettings& settings);
    // A via cost and trace cost factors of the caller's (the routing pass
    // passes the second via cost for nets with alternate costs).
    RouteParameters(const board::BoardContainer& board, int net, const RouteSettings& settings, int viaCost,
                    std::vector<board::LayerTraceCosts> layerTraceCosts);

    int layerCount() const { return layerCount_; }
    int net() const { return net_; }
    // The largest via pad radius over all layers and usable via types, at
    // least the largest trace half width.
    double maxViaRadius() const { return maxViaRadius_; }
    double viaCost() const { return viaCost_; }
    double reducedViaCost() const { return reducedViaCost_; }
    // Outside the layers: (1, 1).
    const board::LayerTraceCosts& layerTraceCosts(int layer) const;
    std::span<const board::LayerTraceCosts> allLayerTraceCosts() const { return layerTraceCosts_; }
    bool isLayerActive(int layer) const { return inRange(layer) && activeLayers_[index(layer)] != 0; }
    std::span<const char> activeLayers() const { return activeLayers_; }
    // Outside the layers: 0.
    int traceHalfWidth(int layer) const { return inRange(layer) ? traceHalfWidths_[index(layer)] : 0; }
    // The trace half width plus the clearance compensation of the trace
    // clearance class: the room a trace needs in a compensated tree.
    int compensatedHalfWidth(int layer) const { return inRange(layer) ? compensatedHalfWidths_[index(layer)] : 0; }
    double viaRadius(int layer) const { return inRange(layer) ? viaRadii_[index(layer)] : 0.0; }
    int clearanceClass() const { return clearanceClass_; }
    int viaClearanceClass() const { return viaClearanceClass_; }
    // Never null: a missing policy is the empty one.
    const std::shared_ptr<const board::ViaPolicy>& viaPolicy() const { return viaPolicy_; }
    std::span<const ViaLayerSpan> viaSpans() const { return viaSpans_; }
    int firstViaLayer() const { return firstViaLayer_; }
    int lastViaLayer() const { return lastViaLayer_; }
    int unusedLimit() const { return UNUSED_LIMIT; }
    int tightenValue() const { return tightenValue_; }
    int tracePushDepth() const { return tracePushDepth_; }
    int viaPushDepth() const { return viaPushDepth_; }
    int bendBudget() const { return bendBudget_; }
    board::PushLimits pushLimits() const { return {tracePushDepth_, viaPushDepth_, bendBudget_}; }
    // The extra cost of a via from layer from to layer to; 0 outside.
    int viaRowCost(int from, int to) const;
    std::span<const ViaCostRow> viaCostRows() const { return viaCostRows_; }
    int ripupCost() const { return ripupCost_; }
    // Whether the item is of a net whose items the search may not rip up.
    bool spares(const board::BoardItem& item) const;
    int ripupPass() const { return ripupPass_; }
    // The routing pass that routes the connection; 0 outside the passes.
    int passNumber() const { return passNumber_; }
    // The passes' searches run without bound unless the run has a deadline:
    // late passes and the last-chance pass (and outside the passes, or
    // with no first-pass bound).
    bool latePass() const;
    // The most frontier entries the search may take, by the pass number: a
    // hard connection that costs too much early gives way and is tried
    // again with more in a later pass. 0: no bound (outside the passes, and
    // in late passes of a run without a deadline).
    std::int64_t searchStepLimit() const;
    // The most frontier entries the search may add: FRONTIER_PUSHES_PER_STEP
    // times the step limit, taken as at least MIN_FRONTIER_PUSH_STEPS; 0 (no bound)
    // where the steps have none.
    std::int64_t frontierPushLimit() const;
    bool viasAllowed() const { return viasAllowed_; }
    // Some via type of the policy may be attached to SMD pads.
    bool attachAllowed() const { return attachAllowed_; }
    bool ripupAllowed() const { return ripupAllowed_; }
    bool neckDown() const { return neckDown_; }
    bool fanoutMode() const { return fanoutMode_; }
    bool noFanout() const { return noFanout_; }

    void setRipupCost(int cost) { ripupCost_ = cost; }
    void setSparedNets(std::vector<int> nets) { sparedNets_ = std::move(nets); }
    void setRipupPass(int pass) { ripupPass_ = pass; }
    void setPassNumber(int pass) { passNumber_ = pass; }
    // The pass is the last chance before the passes end.
    void setLastChancePass(bool on) { lastChancePass_ = on; }
    // The run ends at a deadline.
    void setHasDeadline(bool on) { hasDeadline_ = on; }
    // 0 or less: no bound in any pass.
    void setFirstPassSearchSteps(std::int64_t steps) { firstPassSearchSteps_ = steps; }
    void setRipupAllowed(bool allowed) { ripupAllowed_ = allowed; }
    void setFanoutMode(bool on) { fanoutMode_ = on; }
    void setNoFanout(bool on) { noFanout_ = on; }
    void setViasAllowed(bool allowed) { viasAllowed_ = allowed; }
    // Another trace half width on the layer, its clearance compensation kept.
    void setTraceHalfWidth(int layer, int halfWidth);

private:
    void initDefaults(const board::BoardContainer& board, const RouteSettings& settings,
                      std::vector<board::LayerTraceCosts> layerTraceCosts);
    void applyNetClass(int net, const board::BoardContainer& board, int viaCost);
    bool inRange(int layer) const { return layer >= 0 && layer < layerCount_; }
    static std::size_t index(int layer) { return static_cast<std::size_t>(layer); }

    int layerCount_ = 0;
    double maxViaRadius_ = 0.0;
    double viaCost_ = 0.0;
    double reducedViaCost_ = 0.0;
    std::vector<board::LayerTraceCosts> layerTraceCosts_;
    std::vector<char> activeLayers_;
    int net_ = 0;
    std::vector<int> traceHalfWidths_;
    std::vector<int> compensatedHalfWidths_;
    int clearanceClass_ = 1;
    int viaClearanceClass_ = 1;
    std::shared_ptr<const board::ViaPolicy> viaPolicy_;
    std::vector<ViaLayerSpan> viaSpans_;
    int firstViaLayer_ = 0;
    int lastViaLayer_ = 0;
    std::vector<double> viaRadii_;
    int tightenValue_ = TIGHTEN_VALUE;
    int tracePushDepth_ = TRACE_PUSH_DEPTH;
    int viaPushDepth_ = VIA_PUSH_DEPTH;
    int bendBudget_ = BEND_BUDGET;
    std::vector<ViaCostRow> viaCostRows_;
    int ripupCost_ = 1000;
    std::vector<int> sparedNets_;
    int ripupPass_ = 1;
    int passNumber_ = 0;
    bool lastChancePass_ = false;
    bool hasDeadline_ = false;
    std::int64_t firstPassSearchSteps_ = FIRST_PASS_SEARCH_STEPS;
    bool viasAllowed_ = true;
    bool attachAllowed_ = false;
    bool ripupAllowed_ = false;
    bool neckDown_ = true;
    bool fanoutMode_ = false;
    bool noFanout_ = true;
};

} // namespace marrowick::routing
