/*
 * Keeps the net classes, via types, via policies and clearance table of a board in step with each
 * other. New net classes take their rules from the default class, which is created on demand when
 * there is none. Net classes, their per-item-type entries and via types refer to a clearance class
 * by number, so replacing, checking or removing one has to visit all three. Via policies are
 * numbered when they are appended, and the first one supplies the default via size.
 */
#include "router/board/RuleBook.h"

#include "router/geometry/ConvexOutline.h"
#include "router/geometry/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace marrowick::board {

namespace {

// The size measure of a pad: its largest extent, the diameter of a round
// pad; 0 where the padstack has no pad.
double padSize(const designfile::Padstack& padstack, int layer) {
    geometry::ConvexOutlinePtr shape = padstack.shape(layer);
    return shape ? shape->maxExtent() : 0.0;
}

// The larger of two doubles where a NaN operand wins, so that a broken pad
// size is not hidden by the other one.
double maxNanWins(double a, double b) {
    // std::max alone depends on the order of its operands: with 3 first and NaN second it returns
    // 3.
    if (std::isnan(a)) return a;
    if (std::isnan(b)) return b;
    return std::max(a, b);
}

void makeDefaultClass(NetClass& netClass) {
    netClass.setHalfWidthAllLayers(RuleBook::DEFAULT_NET_CLASS_HALF_WIDTH);
    netClass.setClearanceClass(RuleBook::defaultClearanceClass());
}

// A new class takes the clearance class and the layer-0 half width (on every
// layer) of its source, and the given via policy.
void copyRules(NetClass& target, const NetClass& source, ViaPolicyPtr policy) {
    target.setClearanceClass(source.clearanceClass());
    target.setViaPolicy(std::move(policy));
    target.setHalfWidthAllLayers(source.halfWidth(0));
}

} // namespace

RuleBook::RuleBook(LayerStructurePtr layers, std::shared_ptr<ClearanceTable> clearanceTable)
    : clearanceTable_(std::move(clearanceTable)), netTable_(*this), layers_(std::move(layers)) {}

NetClassPtr RuleBook::obtainNetClass(std::string_view name) {
    if (NetClassPtr found = netClasses_.findByName(name)) return found;
    NetClassPtr source = defaultNetClass();
    // Asking for the default class by name on an empty table creates it.
    if (source->name() == name) return source;
    NetClassPtr netClass = netClasses_.add(std::string(name), layers_, clearanceTable_);
    // The per-item-type clearance classes are copied only here; the other methods that make a
    // class leave them as NetClass sets them up.
    netClass->itemClearanceClasses() = source->itemClearanceClasses();
    copyRules(*netClass, *source, source->viaPolicy());
    return netClass;
}

// Takes the via policy of the default class, whereas appendNetClass takes the first policy of the
// rule book.
NetClassPtr RuleBook::appendNetClassLikeDefault(const Locale& locale) {
    NetClassPtr source = defaultNetClass();
    NetClassPtr netClass = netClasses_.appendNew(locale, clearanceTable_, layers_);
    copyRules(*netClass, *source, source->viaPolicy());
    return netClass;
}

// Redirects the references and leaves the table alone. Afterwards no net class or via type uses
// the old number, which is what clearanceClassRemovable asks for.
void RuleBook::replaceClearanceClassInRules(std::int32_t from, std::int32_t to) {
    for (const NetClassPtr& netClass : netClasses_.classes()) {
        if (netClass->clearanceClass() == from) netClass->setClearanceClass(to);
        ItemClearanceClasses& itemClasses = netClass->itemClearanceClasses();
        for (ItemTypeRule rule : itemTypeRuleValues())
            if (itemClasses.get(rule) == from) itemClasses.set(rule, to);
    }
    for (const ViaTypePtr& viaType : viaTypes_.types())
        if (viaType->clearanceClass() == from) viaType->setClearanceClass(to);
}

// Adds the class without looking for an existing one; defaultNetClass is the call that reuses the
// first class.
NetClassPtr RuleBook::createDefaultNetClass() {
    NetClassPtr netClass = netClasses_.add(std::string(DEFAULT_NET_CLASS_NAME), layers_, clearanceTable_);
    makeDefaultClass(*netClass);
    return netClass;
}

// Fills a policy with one via type per layer span, the one with the smallest pad on its first
// layer, among those of the net class's via clearance class. Of two types spanning layers 0 to 3
// with pads of 600 and 500, the second replaces the first. Without any via types the result is
// null and the net class keeps its policy; if none matches, an empty policy is still registered
// and assigned.
ViaPolicyPtr RuleBook::createViaPolicyFor(std::string policyName, NetClass& netClass) {
    if (viaTypes_.count() == 0) return nullptr;
    auto policy = std::make_shared<ViaPolicy>(std::move(policyName));
    const std::int32_t viaClass = netClass.itemClearanceClasses().get(ItemTypeRule::VIA);
    for (const ViaTypePtr& viaType : viaTypes_.types()) {
        if (viaType->clearanceClass() != viaClass || !viaType->getPadstack()) continue;
        const designfile::Padstack& padstack = *viaType->getPadstack();
        ViaTypePtr held = policy->findByLayerSpan(padstack.firstLayer(), padstack.lastLayer());
        if (!held) {
            policy->append(viaType);
            continue;
        }
        // The held type has a padstack, because types without one were skipped before they could
        // enter the policy.
        const designfile::Padstack& heldPadstack = *held->getPadstack();
        // Ties keep the earlier via type.
        if (padSize(padstack, padstack.firstLayer()) < padSize(heldPadstack, heldPadstack.firstLayer())) {
            // The replacement goes to the end, so the policy's order can differ from that of the
            // via types.
            policy->remove(*held);
            policy->append(viaType);
        }
    }
    appendViaPolicy(policy);
    netClass.setViaPolicy(policy);
    return policy;
}

// Can add a class to the table, so methods that only read must not call it.
NetClassPtr RuleBook::defaultNetClass() {
    return netClasses_.firstOrCreate([this] {
        auto netClass = std::make_shared<NetClass>(std::string(DEFAULT_NET_CLASS_NAME), layers_, clearanceTable_);
        makeDefaultClass(*netClass);
        return netClass;
    });
}

double RuleBook::defaultViaSize() const {
    // The count is checked before entry 0 is read, as a registered policy may be empty.
    if (viaPolicies_.empty() || viaPolicies_.front()->count() == 0) return 0.0;
    const ViaTypePtr& viaType = viaPolicies_.front()->get(0);
    if (!viaType->getPadstack()) return 0.0;
    const designfile::Padstack& padstack = *viaType->getPadstack();
    // Pads of 600 on the first layer and 700 on the last give 700.
    return maxNanWins(padSize(padstack, padstack.firstLayer()), padSize(padstack, padstack.lastLayer()));
}

NetClassPtr RuleBook::addNetClass(std::string name) {
    // The default class is fetched before the new one is added; on an empty table the new class
    // would otherwise come first and serve as the default itself.
    NetClassPtr source = defaultNetClass();
    NetClassPtr netClass = netClasses_.add(std::move(name), layers_, clearanceTable_);
    copyRules(*netClass, *source, firstViaPolicy());
    return netClass;
}

NetClassPtr RuleBook::appendNetClass(const Locale& locale) {
    NetClassPtr source = defaultNetClass();
    NetClassPtr netClass = netClasses_.appendNew(locale, clearanceTable_, layers_);
    copyRules(*netClass, *source, firstViaPolicy());
    return netClass;
}

std::int32_t RuleBook::netHalfWidth(std::int32_t netNo, int layer) const {
    const Net* net = netTable_.getNet(netNo);
    // An unknown net and a net without a class both give 0, so 0 here means that no width is
    // known.
    if (!net || !net->getNetClass()) return 0;
    return net->getNetClass()->halfWidth(layer);
}

ViaPolicyPtr RuleBook::viaPolicyNamed(std::string_view name) const {
    for (const ViaPolicyPtr& policy : viaPolicies_)
        if (policy->name() == name) return policy;
    return nullptr;
}

// Must hold before removeClearanceClassFromRules is called. With 4 classes in the table only 2 and
// 3 can qualify, and then only if no net class, per-item-type entry or via type uses them.
bool RuleBook::clearanceClassRemovable(std::int32_t classNo) const {
    // Classes 0 and 1 are part of every table.
    if (classNo <= defaultClearanceClass() || classNo >= clearanceTable_->classCount()) return false;
    for (const NetClassPtr& netClass : netClasses_.classes()) {
        if (netClass->clearanceClass() == classNo) return false;
        for (ItemTypeRule rule : itemTypeRuleValues())
            if (netClass->itemClearanceClasses().get(rule) == classNo) return false;
    }
    for (const ViaTypePtr& viaType : viaTypes_.types())
        if (viaType->clearanceClass() == classNo) return false;
    return true;
}

void RuleBook::removeClearanceClassFromRules(std::int32_t classNo) {
    for (const NetClassPtr& netClass : netClasses_.classes()) {
        // Numbers above the removed one move down: after removing 2, a 3 becomes 2 and a 4 becomes
        // 3. A reference equal to 2 would stay and then mean the former class 3, which is why the
        // class must be unused.
        if (netClass->clearanceClass() > classNo) netClass->setClearanceClass(netClass->clearanceClass() - 1);
        ItemClearanceClasses& itemClasses = netClass->itemClearanceClasses();
        for (ItemTypeRule rule : itemTypeRuleValues())
            if (itemClasses.get(rule) > classNo) itemClasses.set(rule, itemClasses.get(rule) - 1);
    }
    for (const ViaTypePtr& viaType : viaTypes_.types())
        if (viaType->clearanceClass() > classNo) viaType->setClearanceClass(viaType->clearanceClass() - 1);
    // Dropped last, so that the numbers being rewritten still fit the table.
    clearanceTable_->removeClass(classNo);
}

// The range only grows: setting a smaller width later does not lower the maximum.
void RuleBook::widenHalfWidthRange(std::int32_t halfWidth) {
    minHalfWidth_ = std::min(minHalfWidth_, halfWidth);
    maxHalfWidth_ = std::max(maxHalfWidth_, halfWidth);
}

void RuleBook::setDefaultHalfWidth(int layer, std::int32_t halfWidth) {
    defaultNetClass()->setHalfWidth(layer, halfWidth);
    widenHalfWidthRange(halfWidth);
}

void RuleBook::setDefaultHalfWidthAllLayers(std::int32_t halfWidth) {
    // Refused before the default class is fetched, so a bad value neither creates a class nor
    // widens the range.
    if (halfWidth <= 0) {
        geometry::Diagnostics::line("RuleBook.setDefaultHalfWidthAllLayers: half width " + std::to_string(halfWidth) +
                                    " is not positive");
        return;
    }
    defaultNetClass()->setHalfWidthAllLayers(halfWidth);
    widenHalfWidthRange(halfWidth);
}

bool RuleBook::isLayerDependentWidth(std::int32_t netNo) const {
    const Net* net = netTable_.getNet(netNo);
    if (!net || !net->getNetClass()) return false;
    const NetClass& netClass = *net->getNetClass();
    // Comparing each layer with layer 0 is enough, since any difference between two layers shows
    // up against it. Widths 100, 100, 150 give true.
    for (int layer = 1; layer < netClass.layerCount(); ++layer)
        if (netClass.halfWidth(layer) != netClass.halfWidth(0)) return true;
    return false;
}

void RuleBook::appendViaPolicy(ViaPolicyPtr policy) {
    if (!policy) return;
    // A number of 0 marks a policy that has none yet. One that already has a number keeps it, so a
    // removed policy can be appended again under the same number.
    if (policy->number_ == 0) policy->number_ = ++lastPolicyNumber_;
    viaPolicies_.push_back(std::move(policy));
}

// Matches the object itself, not its name. The counter is not lowered, so the number is not handed
// out again, and net classes are left with the policy they refer to.
bool RuleBook::removeViaPolicy(const ViaPolicy& policy) {
    auto it = std::find_if(viaPolicies_.begin(), viaPolicies_.end(),
                           [&](const ViaPolicyPtr& p) { return p.get() == &policy; });
    if (it == viaPolicies_.end()) return false;
    viaPolicies_.erase(it);
    return true;
}

std::shared_ptr<const ViaPolicy> RuleBook::findViaPolicyByNumber(int number) const {
    // Answered before the search, so the empty policy is found without being registered in the
    // list.
    if (number == ViaPolicy::EMPTY_POLICY_NUMBER) return ViaPolicy::empty();
    for (const ViaPolicyPtr& policy : viaPolicies_)
        if (policy->number() == number) return policy;
    return nullptr;
}

} // namespace marrowick::board
