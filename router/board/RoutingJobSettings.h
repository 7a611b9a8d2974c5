#pragma once

#include "router/board/AngleRule.h"
#include "router/board/LayerTraceCosts.h"
#include "router/board/core/LayerStructure.h"
#include "router/geometry/AxisBox.h"

#include <vector>

namespace marrowick::board {

// What one run of the automatic router reads: which stages run and how many
// passes each may take, the pass to start with, via and rip-up costs, the
// angle rule, and per board layer whether the router may use it, its
// preferred direction and two trace cost factors.
//
// A plain value: the design reader fills one from the file, the board
// controller keeps one with its settings, and the routing engine reads it at
// the start of a run and raises the start pass number as passes complete.
// The four per-layer arrays always have the board's layer count as length;
// a per-layer call outside them prints a line and is ignored (getters give
// false or 0.0).
class RoutingJobSettings {
public:
    static constexpr int DEFAULT_VIA_COST = 50;
    static constexpr int DEFAULT_SECOND_VIA_COST = 5;
    static constexpr int DEFAULT_START_RIPUP_COST = 100;
    static constexpr int DEFAULT_MAX_OPTIMIZER_PASSES = 5;
    static constexpr int DEFAULT_MAX_ROUTING_PASSES = 10;
    static constexpr int DEFAULT_MAX_FANOUT_PASSES = 5;
    static constexpr int MAX_START_PASS_NUMBER = 99;
    static constexpr double MIN_TRACE_COST = 0.1;

    // The defaults with no layers.
    RoutingJobSettings() = default;
    // The defaults for a board: every signal layer active, preferred
    // directions alternating over the signal layers (the first one across
    // the board's longer side), against costs from the board box's aspect
    // ratio, and higher costs on the outer layers of boards with more than
    // two signal layers.
    RoutingJobSettings(const geometry::AxisBox& boardBox, const LayerStructure& layers);

    // Resizes the four per-layer arrays to n layers of (inactive, vertical,
    // 0.0, 0.0).
    void setLayerCount(int n);
    int layerCount() const { return static_cast<int>(layerActive_.size()); }

    int getViaCost() const { return viaCost_; }
    int getSecondViaCost() const { return secondViaCost_; }
    int getStartRipupCost() const { return startRipupCost_; }
    int getStartPassNumber() const { return startPassNumber_; }
    int getMaxOptimizerPasses() const { return maxOptimizerPasses_; }
    int getMaxRoutingPasses() const { return maxRoutingPasses_; }
    int getMaxFanoutPasses() const { return maxFanoutPasses_; }
    AngleRule getAngleRule() const { return angleRule_; }
    bool isFanoutOn() const { return fanoutOn_; }
    bool isRoutingPassesOn() const { return routingPassesOn_; }
    bool isOptimizerOn() const { return optimizerOn_; }
    bool isViasAllowed() const { return viasAllowed_; }
    bool isHostMonitored() const { return hostMonitored_; }
    bool isIntermediateExport() const { return intermediateExport_; }

    bool isLayerActive(int layer) const;
    bool isPreferredHorizontal(int layer) const;
    double getPreferredCost(int layer) const;
    double getAgainstCost(int layer) const;
    // The cost factor of horizontal (vertical) traces on the layer: the
    // preferred cost when that is the layer's preferred direction, else the
    // against cost.
    double getHorizontalCost(int layer) const;
    double getVerticalCost(int layer) const;
    // One entry per layer: (horizontal cost, vertical cost).
    std::vector<LayerTraceCosts> getLayerTraceCosts() const;

    // Costs below 1 become 1.
    void setViaCost(int cost);
    void setSecondViaCost(int cost);
    void setStartRipupCost(int cost);
    // Clamped to 1 .. MAX_START_PASS_NUMBER.
    void setStartPassNumber(int number);
    // One more, without a bound: the routing engine counts on after a pass.
    void incrementStartPassNumber() { ++startPassNumber_; }
    void setMaxOptimizerPasses(int passes) { maxOptimizerPasses_ = passes; }
    void setMaxRoutingPasses(int passes) { maxRoutingPasses_ = passes; }
    void setMaxFanoutPasses(int passes) { maxFanoutPasses_ = passes; }
    void setAngleRule(AngleRule rule) { angleRule_ = rule; }
    void setFanoutOn(bool on) { fanoutOn_ = on; }
    void setRoutingPassesOn(bool on) { routingPassesOn_ = on; }
    void setOptimizerOn(bool on) { optimizerOn_ = on; }
    void setViasAllowed(bool on) { viasAllowed_ = on; }
    void setHostMonitored(bool on) { hostMonitored_ = on; }
    void setIntermediateExport(bool on) { intermediateExport_ = on; }

    void setLayerActive(int layer, bool active);
    void setPreferredHorizontal(int layer, bool horizontal);
    // Costs below MIN_TRACE_COST become MIN_TRACE_COST.
    void setPreferredCost(int layer, double cost);
    void setAgainstCost(int layer, double cost);

    friend bool operator==(const RoutingJobSettings&, const RoutingJobSettings&) = default;

private:
    bool layerInRange(int layer) const;

    int viaCost_ = DEFAULT_VIA_COST;
    int secondViaCost_ = DEFAULT_SECOND_VIA_COST;
    int startRipupCost_ = DEFAULT_START_RIPUP_COST;
    int startPassNumber_ = 1;
    // std::vector<bool> is avoided: the arrays are read per trace segment
    // while routing.
    std::vector<char> layerActive_;
    std::vector<char> preferredHorizontal_;
    std::vector<double> preferredCost_;
    std::vector<double> againstCost_;
    int maxOptimizerPasses_ = DEFAULT_MAX_OPTIMIZER_PASSES;
    int maxRoutingPasses_ = DEFAULT_MAX_ROUTING_PASSES;
    int maxFanoutPasses_ = DEFAULT_MAX_FANOUT_PASSES;
    AngleRule angleRule_ = AngleRule::DIAGONAL_45;
    bool fanoutOn_ = false;
    bool routingPassesOn_ = true;
    bool optimizerOn_ = true;
    bool viasAllowed_ = true;
    bool hostMonitored_ = false;
    bool intermediateExport_ = false;
};

} // namespace marrowick::board
