#pragma once

#include "router/board/AngleRule.h"
#include "router/board/ClearanceTable.h"
#include "router/board/ItemTypeRule.h"
#include "router/board/NetClassTable.h"
#include "router/board/NetTable.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaTypeTable.h"
#include "router/board/core/LayerStructure.h"

#include <concepts>
#include <iterator>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace marrowick::board {

// An item whose clearance class the rule book may renumber: board items.
// setClearanceClass keeps the item's entries in the board's search trees in
// step with its class; setClearanceClassRaw only stores the class.
template <class T>
concept ClearanceClassHolder = requires(T& item, int cls) {
    { item.getClearanceClass() } -> std::convertible_to<int>;
    item.setClearanceClass(cls);
    item.setClearanceClassRaw(cls);
};

// A range of pointers (raw or shared) to such items.
template <class R>
concept ClearanceClassHolders = requires(R& range) {
    { *std::begin(range) };
    requires ClearanceClassHolder<std::remove_cvref_t<decltype(**std::begin(range))>>;
};

// The board's set of rules: clearance table, nets and net classes, via types
// and via policies, the allowed trace angles and a few board-wide settings.
// The board holds exactly one; everything that tests clearances or routes
// reads its rules here.
class RuleBook {
public:
    // The name of the net class createDefaultNetClass makes.
    static constexpr std::string_view DEFAULT_NET_CLASS_NAME = "default";
    // Trace half width of that class on every layer.
    static constexpr std::int32_t DEFAULT_NET_CLASS_HALF_WIDTH = 1500;

    RuleBook(LayerStructurePtr layers, std::shared_ptr<ClearanceTable> clearanceTable);
    RuleBook(const RuleBook&) = delete;
    RuleBook& operator=(const RuleBook&) = delete;

    // The class that asks for no clearance, and the default class.
    static constexpr std::int32_t noClearanceClass() { return 0; }
    static constexpr std::int32_t defaultClearanceClass() { return 1; }

    // The class of that name; else a new class with the default class's
    // item-kind clearance classes, via policy, clearance class and layer-0
    // half width (on every layer).
    NetClassPtr obtainNetClass(std::string_view name);
    // A class with a generated name and the default class's via policy,
    // clearance class and layer-0 half width (on every layer).
    NetClassPtr appendNetClassLikeDefault(const Locale& locale);
    // Every item, net class (class and item-kind entries, NONE included) and
    // via type of class from gets class to. The items take their new class
    // through setClearanceClass: an item on a board leaves and re-enters the
    // board's compensated search trees, whose shapes depend on its class.
    // For all items of a board: BoardContainer::replaceClearanceClass.
    template <ClearanceClassHolders Items>
    void replaceClearanceClass(std::int32_t from, std::int32_t to, Items&& items) {
        for (auto&& item : items)
            if (item->getClearanceClass() == from) item->setClearanceClass(to);
        replaceClearanceClassInRules(from, to);
    }
    // Appends the class DEFAULT_NET_CLASS_NAME: half width 1500 on every
    // layer, clearance class 1.
    NetClassPtr createDefaultNetClass();
    // Builds a policy of that name from the via types of the class's via
    // clearance class, one per layer span (the smallest pad wins, the first on
    // a tie), appends it and gives it to the class. Null and no change when
    // there are no via types.
    ViaPolicyPtr createViaPolicyFor(std::string policyName, NetClass& netClass);
    // The class at index 0, created first when there is none.
    NetClassPtr defaultNetClass();
    std::int32_t defaultHalfWidth(int layer) { return defaultNetClass()->halfWidth(layer); }
    // The larger pad size (on its first and last layer) of the first via type
    // of the first policy; 0 without one.
    double defaultViaSize() const;
    ViaPolicyPtr firstViaPolicy() const { return viaPolicies_.empty() ? nullptr : viaPolicies_.front(); }
    // Copper areas on signal layers keep traces and vias of other nets away
    // (false at first: they are no obstacles).
    bool copperAreasAreObstacles() const { return copperAreasAreObstacles_; }
    // Largest and smallest trace half width ever set through the rule book.
    std::int32_t maxHalfWidth() const { return maxHalfWidth_; }
    std::int32_t minHalfWidth() const { return minHalfWidth_; }
    // Appends a class of that name with the default class's clearance class
    // and layer-0 half width (on every layer) and the first via policy.
    NetClassPtr addNetClass(std::string name);
    // As addNetClass with a generated name.
    NetClassPtr appendNetClass(const Locale& locale);
    // The extra clearance kept at pin exits (board units).
    double ruleSetting() const { return ruleSetting_; }
    // True: the board keeps only its default search tree, no trees compensated
    // per clearance class.
    bool uncompensatedTrees() const { return uncompensatedTrees_; }
    AngleRule angleRule() const { return angleRule_; }
    // The half width on the layer of the class of net netNo; 0 for an unknown
    // net.
    std::int32_t netHalfWidth(std::int32_t netNo, int layer) const;
    // Exact name; null when none.
    ViaPolicyPtr viaPolicyNamed(std::string_view name) const;
    // Refuses (false, no change) a class still used by an item, a net class,
    // an item-kind entry or a via type, and the classes 0 and 1 that every
    // table keeps; otherwise renumbers the higher classes down and removes it.
    // The classes move under the board's compensated search trees, which are
    // kept per class: for a board's items use
    // BoardContainer::removeClearanceClass, which builds them again.
    template <ClearanceClassHolders Items>
    bool removeClearanceClass(std::int32_t classNo, Items&& items) {
        if (!clearanceClassRemovable(classNo)) return false;
        for (auto&& item : items)
            if (item->getClearanceClass() == classNo) return false;
        for (auto&& item : items) {
            const int cls = item->getClearanceClass();
            if (cls > classNo) item->setClearanceClassRaw(cls - 1);
        }
        removeClearanceClassFromRules(classNo);
        return true;
    }
    // Sets the default class's half width on one layer and widens the
    // minimum and maximum to it.
    void setDefaultHalfWidth(int layer, std::int32_t halfWidth);
    // On every layer; a width of 0 or less prints a warning and changes
    // nothing.
    void setDefaultHalfWidthAllLayers(std::int32_t halfWidth);
    void setCopperAreasAreObstacles(bool on) { copperAreasAreObstacles_ = on; }
    void setRuleSetting(double value) { ruleSetting_ = value; }
    void setUncompensatedTrees(bool on) { uncompensatedTrees_ = on; }
    void setAngleRule(AngleRule rule) { angleRule_ = rule; }
    // The half width of net netNo's class on some layer 1..n-1 differs from
    // layer 0.
    bool isLayerDependentWidth(std::int32_t netNo) const;

    // The default class's clearance class per item kind.
    std::int32_t defaultItemClearanceClass(ItemTypeRule rule) { return defaultNetClass()->itemClearanceClasses().get(rule); }
    void setDefaultItemClearanceClass(ItemTypeRule rule, std::int32_t cls) {
        defaultNetClass()->itemClearanceClasses().set(rule, cls);
    }
    // Every item kind from TRACE up.
    void setDefaultItemClearanceClasses(std::int32_t cls) { defaultNetClass()->itemClearanceClasses().setAll(cls); }

    // The via policies in order; the first is the default policy.
    const std::vector<ViaPolicyPtr>& viaPolicies() const { return viaPolicies_; }
    int viaPolicyCount() const { return static_cast<int>(viaPolicies_.size()); }
    // Appends the policy and numbers it when it has no number yet.
    void appendViaPolicy(ViaPolicyPtr policy);
    // False when the policy is not in the list. Classes keep using it.
    bool removeViaPolicy(const ViaPolicy& policy);
    // The policy numbered so, ViaPolicy::empty() for its number; null when
    // none is.
    std::shared_ptr<const ViaPolicy> findViaPolicyByNumber(int number) const;

    ClearanceTable& clearanceTable() { return *clearanceTable_; }
    const ClearanceTable& clearanceTable() const { return *clearanceTable_; }
    const std::shared_ptr<ClearanceTable>& sharedClearanceTable() const { return clearanceTable_; }
    NetTable& netTable() { return netTable_; }
    const NetTable& netTable() const { return netTable_; }
    NetClassTable& netClasses() { return netClasses_; }
    const NetClassTable& netClasses() const { return netClasses_; }
    ViaTypeTable& viaTypes() { return viaTypes_; }
    const ViaTypeTable& viaTypes() const { return viaTypes_; }
    const LayerStructurePtr& layers() const { return layers_; }
    int layerCount() const { return layers_->layerCount(); }

private:
    friend class BoardSerializer;
    void widenHalfWidthRange(std::int32_t halfWidth);
    void replaceClearanceClassInRules(std::int32_t from, std::int32_t to);
    bool clearanceClassRemovable(std::int32_t classNo) const;
    void removeClearanceClassFromRules(std::int32_t classNo);

    std::shared_ptr<ClearanceTable> clearanceTable_;
    double ruleSetting_ = 0.0;
    NetTable netTable_;
    AngleRule angleRule_ = AngleRule::DIAGONAL_45;
    LayerStructurePtr layers_;
    ViaTypeTable viaTypes_;
    std::vector<ViaPolicyPtr> viaPolicies_;
    int lastPolicyNumber_ = 0;
    NetClassTable netClasses_;
    std::int32_t minHalfWidth_ = 100000;
    std::int32_t maxHalfWidth_ = 100;
    bool copperAreasAreObstacles_ = false;
    bool uncompensatedTrees_ = false;
};

} // namespace marrowick::board
