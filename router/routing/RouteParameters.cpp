/*
 * Turns the board's rules and the user's settings into the per-layer figures one connection search
 * reads. Construction has two steps whose order matters: initDefaults sizes every per-layer array
 * and loads the settings, then applyNetClass writes the net's widths, clearances and via data into
 * those arrays by layer index. The search bounds are not stored but worked out on each call from
 * the pass number and flags given through the setters, so those must be set before a bound is
 * asked for.
 */
#include "router/routing/RouteParameters.h"

#include "router/board/BoardContainer.h"
#include "router/board/BoardItem.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/ConvexOutline.h"

#include <algorithm>

namespace marrowick::routing {

namespace {

// Handed out by reference for layers out of range, so it must live as long as the program, not on
// a stack.
const board::LayerTraceCosts UNIT_COSTS{1.0, 1.0};

// The policy of nets the board does not know: the default net class's, or
// the first policy of the rule book, or the empty one.
std::shared_ptr<const board::ViaPolicy> defaultViaPolicy(board::RuleBook& rules) {
    if (rules.netClasses().count() > 0) {
        // A default class without a policy falls through to the rule book's first one.
        if (const board::ViaPolicyPtr& policy = rules.defaultNetClass()->viaPolicy()) return policy;
    }
    if (board::ViaPolicyPtr policy = rules.firstViaPolicy()) return policy;
    return board::ViaPolicy::empty();
}

// The trace half width of the net on the layer: net 1 stands in for a net
// the board does not know (or a number of 0 or less), and the default net
// class for a board without net 1.
int traceHalfWidthOf(board::RuleBook& rules, int net, bool netKnown, int layer) {
    const int lookupNet = netKnown ? net : 1;
    if (rules.netTable().getNet(lookupNet) != nullptr) return rules.netHalfWidth(lookupNet, layer);
    return rules.defaultHalfWidth(layer);
}

} // namespace

RouteParameters::RouteParameters(const board::BoardContainer& board, int net, const RouteSettings& settings)
    : RouteParameters(board, net, settings, settings.viaCost, settings.layerTraceCosts) {}

RouteParameters::RouteParameters(const board::BoardContainer& board, int net, const RouteSettings& settings,
                                 int viaCost, std::vector<board::LayerTraceCosts> layerTraceCosts) {
    initDefaults(board, settings, std::move(layerTraceCosts));
    applyNetClass(net, board, viaCost);
}

void RouteParameters::initDefaults(const board::BoardContainer& board, const RouteSettings& settings,
                                   std::vector<board::LayerTraceCosts> layerTraceCosts) {
    // A negative count would turn into a huge size in the cast below.
    layerCount_ = std::max(board.layerCount(), 0);
    const auto n = static_cast<std::size_t>(layerCount_);
    traceHalfWidths_.assign(n, 0);
    compensatedHalfWidths_.assign(n, 0);
    activeLayers_.assign(n, 0);
    viaRadii_.assign(n, 0.0);
    viasAllowed_ = settings.viasAllowed;
    // A square table of zeros, one row per layer, so viaRowCost needs only its range check before
    // indexing.
    viaCostRows_.assign(n, ViaCostRow(layerCount_));
    // Flags for layers beyond the board are ignored.
    for (std::size_t i = 0; i < n && i < settings.layerActive.size(); ++i)
        activeLayers_[i] = settings.layerActive[i] != 0 ? 1 : 0;
    fanoutMode_ = false;
    noFanout_ = true;
    neckDown_ = settings.neckDown;
    tightenValue_ = TIGHTEN_VALUE;
    tracePushDepth_ = TRACE_PUSH_DEPTH;
    viaPushDepth_ = VIA_PUSH_DEPTH;
    bendBudget_ = BEND_BUDGET;
    // A short cost array is filled up with neutral factors.
    layerTraceCosts_ = std::move(layerTraceCosts);
    // A longer array is cut off here too, so its size matches the layer count.
    layerTraceCosts_.resize(n, UNIT_COSTS);
    firstViaLayer_ = 0;
    attachAllowed_ = false;
    lastViaLayer_ = layerCount_;
    ripupCost_ = 1000;
    ripupPass_ = 1;
    ripupAllowed_ = false;
}

void RouteParameters::applyNetClass(int net, const board::BoardContainer& board, int viaCost) {
    board::RuleBook& rules = board.rules();
    net_ = net;
    const board::Net* boardNet = net > 0 ? rules.netTable().getNet(net) : nullptr;
    const board::NetClass* netClass = boardNet != nullptr ? boardNet->getNetClass().get() : nullptr;
    if (netClass != nullptr) {
        clearanceClass_ = netClass->clearanceClass();
        viaPolicy_ = netClass->viaPolicy();
    } else {
        clearanceClass_ = 1;
        viaPolicy_ = defaultViaPolicy(rules);
    }
    // A net class may come without a policy; types() below and the callers of viaPolicy() count on
    // a non-null one.
    if (!viaPolicy_) viaPolicy_ = board::ViaPolicy::empty();

    const board::ClearanceTable& clearances = rules.clearanceTable();
    for (int i = 0; i < layerCount_; ++i) {
        const auto k = index(i);
        traceHalfWidths_[k] = traceHalfWidthOf(rules, net, boardNet != nullptr, i);
        compensatedHalfWidths_[k] = traceHalfWidths_[k] + clearances.compensationValue(clearanceClass_, i);
        // The class can only switch a layer off: one that the settings left inactive stays so even
        // if the class allows it.
        if (netClass != nullptr && !netClass->isLayerActive(i)) activeLayers_[k] = 0;
    }

    const std::vector<board::ViaTypePtr>& types = viaPolicy_->types();
    // The first via type alone decides the clearance class, with 1 for an empty policy or a null
    // first entry.
    viaClearanceClass_ = types.empty() || !types.front() ? 1 : types.front()->clearanceClass();
    viaSpans_.clear();
    for (const board::ViaTypePtr& type : types) {
        if (!type) continue;
        if (type->attachAllowed()) attachAllowed_ = true;
        const designfile::PadstackPtr& padstack = type->getPadstack();
        if (!padstack) continue;
        for (int j = padstack->firstLayer(); j <= padstack->lastLayer(); ++j) {
            // Layers outside the board add no radius, but the span stored below keeps the
            // padstack's own range unclipped.
            if (!inRange(j)) continue;
            geometry::ConvexOutlinePtr shape = padstack->shape(j);
            // Extents of 600 and 800 from two via types on a layer leave a radius of 400; a layer
            // without a shape adds 0.
            const double r = shape ? 0.5 * shape->maxExtent() : 0.0;
            viaRadii_[index(j)] = std::max(viaRadii_[index(j)], r);
        }
        viaSpans_.push_back({padstack->firstLayer(), padstack->lastLayer(), type->attachAllowed()});
    }

    for (int i = 0; i < layerCount_; ++i) {
        const auto k = index(i);
        // Layers without a via pad get the trace half width, so a half width of 125 and no pad
        // give 125. The maximum is taken after this, which keeps it at least the widest half
        // width.
        viaRadii_[k] = std::max(viaRadii_[k], static_cast<double>(traceHalfWidths_[k]));
        maxViaRadius_ = std::max(maxViaRadius_, viaRadii_[k]);
    }
    // The cost grows with via size: a largest radius of 400 and a cost of 50 give 20000, reduced
    // to 16000. The floor of 1 keeps the cost from vanishing when all radii are 0.
    viaCost_ = std::max(maxViaRadius_, 1.0) * viaCost;
    reducedViaCost_ = viaCost_ * 0.8;
}

void RouteParameters::setTraceHalfWidth(int layer, int halfWidth) {
    if (!inRange(layer)) return;
    const auto k = index(layer);
    // Needs the old half width, so it comes before the overwrite: 100 with 130 compensated, set to
    // 80, gives 110.
    compensatedHalfWidths_[k] += halfWidth - traceHalfWidths_[k];
    traceHalfWidths_[k] = halfWidth;
}

bool RouteParameters::latePass() const {
    return firstPassSearchSteps_ <= 0 || passNumber_ <= 0 || lastChancePass_ || passNumber_ >= LAST_BOUNDED_PASS;
}

std::int64_t RouteParameters::searchStepLimit() const {
    if (firstPassSearchSteps_ <= 0 || passNumber_ <= 0) return 0;
    if (latePass() && !hasDeadline_) return 0;
    // With the default 20000 steps, pass 1 gets 20000, pass 4 160000, and pass 8 or later 2560000.
    // The checks above keep the shift between 0 and 7.
    return firstPassSearchSteps_ << (std::min(passNumber_, LAST_GROWING_PASS) - 1);
}

std::int64_t RouteParameters::frontierPushLimit() const {
    const std::int64_t steps = searchStepLimit();
    // A limit of 20000 steps allows 320000 entries; one of 200 is counted as 1000 and allows
    // 16000.
    return steps > 0 ? FRONTIER_PUSHES_PER_STEP * std::max(steps, MIN_FRONTIER_PUSH_STEPS) : 0;
}

bool RouteParameters::spares(const board::BoardItem& item) const {
    return std::any_of(sparedNets_.begin(), sparedNets_.end(), [&](int net) { return item.containsNet(net); });
}

const board::LayerTraceCosts& RouteParameters::layerTraceCosts(int layer) const {
    return inRange(layer) ? layerTraceCosts_[index(layer)] : UNIT_COSTS;
}

int RouteParameters::viaRowCost(int from, int to) const {
    if (!inRange(from) || !inRange(to)) return 0;
    return viaCostRows_[index(from)].costs[index(to)];
}

} // namespace marrowick::routing
