// Installing via types, via rules, net classes and class pairs into a
// board's rule book.

#include "router/designfile/RuleInstaller.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/core/LayerStructure.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/records/Padstack.h"
#include "router/geometry/IntegerMath.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

using board::ItemTypeRule;

// The name of the via rule made when the file names none.
constexpr std::string_view DEFAULT_VIA_RULE_NAME = "default";

// Widths and clearances go through here after toBoard, as the rule book stores them as whole board
// units.
std::int32_t roundToBoard(double value) { return geometry::IntegerMath::roundSaturating(value); }

} // namespace

// The later members are initialised from target_ and rules_, not from the moved-from parameter, so
// they must stay declared in the order target_, rules_, table_.
RuleInstaller::RuleInstaller(RuleInstallTarget target)
    : target_(std::move(target)), rules_(target_.rules), table_(rules_.clearanceTable()) {}

// The clearance class that carries the net class's own name, or a negative index when there is
// none. This need not be the class that the net class currently uses.
int RuleInstaller::ownClass(const board::NetClass& netClass) const { return table_.classIndex(netClass.name()); }

// The old policy is looked up before the new one is appended, while the name can still mean only
// the earlier one.
void RuleInstaller::replaceViaPolicy(const board::ViaPolicyPtr& policy) {
    const board::ViaPolicyPtr old = rules_.viaPolicyNamed(policy->name());
    rules_.appendViaPolicy(policy);
    if (old) retireViaPolicy(old, policy);
}

void RuleInstaller::retireViaPolicy(const board::ViaPolicyPtr& old, const board::ViaPolicyPtr& by) {
    // Without this check a policy that replaces itself would be removed from the book.
    if (old == by) return;
    rules_.removeViaPolicy(*old);
    // Classes that held the old rule would keep one the book no longer lists.
    for (const board::NetClassPtr& netClass : rules_.netClasses().classes()) {
        if (netClass->viaPolicy() == old) netClass->setViaPolicy(by);
    }
}

// Gives via types their clearance class once classes missing at installation exist, so it has to
// run after whatever creates them. A name that is still unknown leaves the via type with the
// default class.
void RuleInstaller::resolveViaTypeClasses() {
    for (const auto& [viaType, name] : unresolved_) {
        const int index = table_.classIndex(name);
        if (index >= 0) viaType->setClearanceClass(index);
    }
}

// Without records, each via padstack yields a via type with the default net class's via clearance.
// Otherwise a repeated name is reported and the first definition stays.
void RuleInstaller::installViaTypes(const std::vector<ViaTypeRecord>& records) {
    if (records.empty()) {
        createClassViaTypes(*rules_.defaultNetClass());
        return;
    }
    for (const ViaTypeRecord& record : records) installViaType(record, false);
}

bool RuleInstaller::installViaType(const ViaTypeRecord& record, bool replace) {
    PadstackPtr padstack;
    for (const PadstackPtr& via : target_.viaPadstacks) {
        if (via->name() == record.padstackName) {
            padstack = via;
            break;
        }
    }
    // A padstack not yet listed as a via padstack is looked up through the target and then added
    // to the list, so that later records and the class via types find it too.
    if (!padstack && target_.findPadstack) {
        padstack = target_.findPadstack(record.padstackName);
        if (padstack) {
            target_.viaPadstacks.push_back(padstack);
            if (target_.addViaPadstack) target_.addViaPadstack(padstack);
        }
    }
    if (!padstack) {
        report(record.line, "via type '" + record.name + "' is left out: padstack '" + record.padstackName +
                                "' not found");
        return false;
    }
    // An unknown clearance class does not reject the via type: it starts with the default class,
    // and its name is noted below for resolveViaTypeClasses.
    const int named = table_.classIndex(record.clearanceClassName);
    const int clearanceClass = named >= 0 ? named : board::RuleBook::defaultClearanceClass();
    board::ViaTypePtr viaType = rules_.viaTypes().findByName(record.name);
    if (viaType && replace) {
        // Changed in place: the via rules and vias that hold it see the change.
        viaType->setPadstack(padstack);
        viaType->setClearanceClass(clearanceClass);
        viaType->setAttachAllowed(record.attach);
    } else if (viaType) {
        report(record.line, "via type '" + record.name + "' is defined twice");
        return false;
    } else {
        viaType = std::make_shared<board::ViaType>(record.name, padstack, clearanceClass, record.attach,
                                                   rules_.sharedClearanceTable());
        rules_.viaTypes().add(viaType);
    }
    if (named < 0) unresolved_.emplace_back(std::move(viaType), record.clearanceClassName);
    return true;
}

// Makes one via type per via padstack with the net class's via clearance. Names must differ
// between classes: padstack V1 gives V1 for the default class and V1-power for a class named
// power.
void RuleInstaller::createClassViaTypes(board::NetClass& netClass) {
    const std::int32_t viaClass = netClass.itemClearanceClasses().get(ItemTypeRule::VIA);
    const bool isDefault = &netClass == rules_.defaultNetClass().get();
    for (const PadstackPtr& padstack : target_.viaPadstacks) {
        std::string name = isDefault ? padstack->name() : padstack->name() + "-" + netClass.name();
        rules_.viaTypes().add(std::make_shared<board::ViaType>(
            std::move(name), padstack, viaClass, target_.viaAttachAllowed && padstack->attachAllowed(),
            rules_.sharedClearanceTable()));
    }
}

// The first name is the rule's own, the rest are via types in order of preference as listed. The
// list must not be empty. One unknown via type rejects the whole rule, and since the policy is
// still local, the rule book stays unchanged.
bool RuleInstaller::installViaRule(const ViaRuleRecord& record) {
    auto policy = std::make_shared<board::ViaPolicy>(record.names.front());
    for (std::size_t i = 1; i < record.names.size(); ++i) {
        board::ViaTypePtr viaType = rules_.viaTypes().findByName(record.names[i]);
        if (!viaType) {
            report(record.line, "via rule '" + record.names.front() + "' is left out: via type '" + record.names[i] +
                                    "' not found");
            return false;
        }
        policy->append(std::move(viaType));
    }
    replaceViaPolicy(std::move(policy));
    return true;
}

// Needs the via types installed first, as rules refer to them by name. Records naming no via type
// are passed over, and if nothing could be installed a default rule is made from the default net
// class.
void RuleInstaller::installViaRules(const std::vector<ViaRuleRecord>& records) {
    bool installed = false;
    for (const ViaRuleRecord& record : records) {
        if (record.names.size() >= 2 && installViaRule(record)) installed = true;
    }
    if (!installed) rules_.createViaPolicyFor(std::string(DEFAULT_VIA_RULE_NAME), *rules_.defaultNetClass());
    const board::ViaPolicyPtr first = rules_.firstViaPolicy();
    // Overwrites the via rule of every class, so this has to come before installNetClass, which
    // gives a class the rule its own record names.
    for (const board::NetClassPtr& netClass : rules_.netClasses().classes()) netClass->setViaPolicy(first);
}

int RuleInstaller::layerIndex(const std::string& name, long line) const {
    const int index = target_.layers.indexOfName(name);
    if (index < 0) report(line, "layer '" + name + "' not found; its rules are ignored");
    return index;
}

// Also used for a class that exists already, which is then changed in place. The order of the
// steps matters: clearances decide which via types are made, these feed the via rule, and the
// layer restriction comes last.
void RuleInstaller::installNetClass(const NetClassRecord& record) {
    board::NetClassPtr netClass = rules_.netClasses().findByName(record.name);
    if (!netClass) netClass = rules_.obtainNetClass(record.name);
    // A class named after the net class is made by its clearance rules below.
    const auto applyClearanceClass = [&](bool last) {
        if (!record.clearanceClassName) return true;
        const int index = table_.classIndex(*record.clearanceClassName);
        if (index >= 0) {
            netClass->setClearanceClass(index);
            return true;
        }
        if (last) {
            report(record.line, "clearance class '" + *record.clearanceClassName + "' of net class '" + record.name +
                                    "' not found");
        }
        return false;
    };
    // First try, without a message: a class that is missing now may still be created by the
    // clearance rules, and is then looked up again.
    const bool clearanceClassFound = applyClearanceClass(false);
    if (record.viaRuleName) {
        if (board::ViaPolicyPtr policy = rules_.viaPolicyNamed(*record.viaRuleName)) {
            netClass->setViaPolicy(std::move(policy));
        } else {
            report(record.line, "via rule '" + *record.viaRuleName + "' of net class '" + record.name + "' not found");
        }
    }
    // The minimum is looked at only beside a positive maximum. Lengths of zero or less count as
    // not given.
    if (record.maximumLength > 0) {
        netClass->setMaxTraceLength(toBoard(record.maximumLength));
        if (record.minimumLength > 0) netClass->setMinTraceLength(toBoard(record.minimumLength));
    }
    for (const std::string& netName : record.memberNetNames) {
        for (board::Net* net : target_.netsNamed(netName)) net->setNetClass(netClass);
    }
    bool clearanceChanged = false;
    const auto applyRule = [&](const RuleEntry& rule, int layer) {
        if (const auto* clearance = std::get_if<ClearanceRule>(&rule)) {
            applyClassClearanceRule(*netClass, *clearance, layer);
            clearanceChanged = true;
        } else if (const auto* width = std::get_if<WidthRule>(&rule)) {
            // The file gives the full width, the net class keeps half of it. At ten board units
            // per file unit, a width of 25 becomes 12.5 and then 125.
            const std::int32_t halfWidth = roundToBoard(toBoard(width->width / 2.0));
            if (layer < 0) {
                netClass->setHalfWidthAllLayers(halfWidth);
            } else {
                netClass->setHalfWidth(layer, halfWidth);
            }
        }
    };
    // Rules for all layers, marked by layer -1, go first so that the layer rules after them can
    // override single layers.
    for (const RuleEntry& rule : record.rules) applyRule(rule, -1);
    for (const LayerRuleEntry& entry : record.layerRules) {
        for (const std::string& layerName : entry.layerNames) {
            const int layer = layerIndex(layerName, record.line);
            if (layer < 0) continue;
            for (const RuleEntry& rule : entry.rules) applyRule(rule, layer);
        }
    }
    // Second try, now with a message. It also comes after the rules have pointed the net class at
    // its own clearance class, so the named class wins in this case.
    if (!clearanceClassFound) applyClearanceClass(true);
    netClass->setClassSwitch(record.secondRoutingFlag);
    netClass->setPushLocked(record.firstRoutingFlag);
    bool madeViaTypes = false;
    // A via type carries a clearance class, so a class with clearances of its own needs via types
    // of its own. The default class already uses the plain ones.
    if (clearanceChanged && netClass != rules_.defaultNetClass()) {
        createClassViaTypes(*netClass);
        madeViaTypes = !target_.viaPadstacks.empty();
    }
    // Padstacks listed in the record take precedence over a rule made from all the class's via
    // types. Either way the via types made just above must exist by now.
    if (!record.viaPadstackNames.empty()) {
        createClassViaRule(record.viaPadstackNames, *netClass);
    } else if (madeViaTypes) {
        // A rule of the class's name read before (a rule set file read onto
        // its board) gives way to the one made now.
        const board::ViaPolicyPtr old = rules_.viaPolicyNamed(netClass->name());
        const board::ViaPolicyPtr made = rules_.createViaPolicyFor(netClass->name(), *netClass);
        if (old && made) retireViaPolicy(old, made);
    }
    // Comes after the width rules, because it sets the width to zero on the layers left out and a
    // later width rule would undo that.
    if (!record.usableLayerNames.empty()) restrictClassLayers(*netClass, record.usableLayerNames);
}

// The policy takes the net class's name and follows the order of the padstack names. A name that
// matches no via type adds nothing.
void RuleInstaller::createClassViaRule(const std::vector<std::string>& names, board::NetClass& netClass) {
    auto policy = std::make_shared<board::ViaPolicy>(netClass.name());
    const std::int32_t viaClass = netClass.itemClearanceClasses().get(ItemTypeRule::VIA);
    for (const std::string& name : names) {
        for (const board::ViaTypePtr& viaType : rules_.viaTypes().types()) {
            // Several via types may share a padstack, for instance V1 and V1-power; the clearance
            // class picks those that fit this net class.
            if (viaType->clearanceClass() == viaClass && viaType->getPadstack()->name() == name) {
                policy->append(viaType);
            }
        }
    }
    // Has to come before the next line, which moves the pointer away.
    replaceViaPolicy(policy);
    netClass.setViaPolicy(std::move(policy));
}

// Switches off every file layer and then switches the named ones back on, so earlier settings do
// not survive. Names that are not found are passed over.
void RuleInstaller::restrictClassLayers(board::NetClass& netClass, const std::vector<std::string>& names) {
    const FileLayerStructure& layers = target_.fileLayers;
    for (int layer = 0; layer < layers.count(); ++layer) netClass.setLayerActive(layer, false);
    for (const std::string& name : names) {
        const int layer = layers.indexOf(name);
        if (layer >= 0) netClass.setLayerActive(layer, true);
    }
    // With layers top, inner and bottom and only top and bottom named, inner ends up inactive with
    // half width 0.
    for (int layer = 0; layer < netClass.layerCount(); ++layer) {
        if (!netClass.isLayerActive(layer)) netClass.setHalfWidth(layer, 0);
    }
}

// Writes both orders of the pair to keep the table symmetric. A negative layer means all layers.
void RuleInstaller::setPair(int a, int b, std::int32_t value, int layer) {
    // A negative index comes from a class that could not be found or created; its pair is left
    // out.
    if (a < 0 || b < 0) return;
    if (layer < 0) {
        table_.setAllLayers(a, b, value);
        table_.setAllLayers(b, a, value);
    } else {
        table_.setValue(a, b, layer, value);
        table_.setValue(b, a, layer, value);
    }
}

// The first clearance rule of a net class creates a clearance class of the same name; later rules
// refine it. Without types the rule sets only the class against itself, with types only the listed
// pairs.
void RuleInstaller::applyClassClearanceRule(board::NetClass& netClass, const ClearanceRule& rule, int layer) {
    const std::int32_t value = roundToBoard(toBoard(rule.value));
    int own = ownClass(netClass);
    if (own < 0) {
        own = BoardSetupScope::createClearanceClass(netClass.name(), rules_);
        if (own < 0) {
            report(rule.line, "the clearance of net class '" + netClass.name() + "' is ignored: the clearance table is full");
            return;
        }
        // Raises the new class against all classes but never lowers a value. With a rule value of
        // 200, a pair at 150 goes to 200 and one at 300 stays. Class 0 is left alone.
        for (int i = 1; i < table_.classCount(); ++i) {
            for (int l = 0; l < table_.layerCount(); ++l) {
                const std::int32_t raised = std::max(table_.getValue(own, i, l), value);
                table_.setValue(own, i, l, raised);
                table_.setValue(i, own, l, raised);
            }
        }
        // Done only on creation, so that item classes set later by classClearanceClass are not
        // reset by the next rule.
        for (ItemTypeRule type : board::itemTypeRuleValues()) {
            if (type != ItemTypeRule::NONE) netClass.itemClearanceClasses().set(type, own);
        }
    }
    netClass.setClearanceClass(own);
    // Here the value is set exactly, even where it is below the present one.
    if (rule.types.empty()) {
        if (layer < 0) {
            table_.setAllLayers(own, own, value);
        } else {
            table_.setValue(own, own, layer, value);
        }
        return;
    }
    if (BoardSetupScope::needsStandardClasses(rule.types)) createClassStandardClasses(netClass);
    const std::string& quote = target_.quote;
    for (const std::string& type : rule.types) {
        // A type that does not split into two names is skipped without a message.
        const auto pair = Rule::splitClassPair(type, quote);
        if (!pair) continue;
        setPair(classClearanceClass(pair->first, netClass), classClearanceClass(pair->second, netClass), value, layer);
    }
}

// Maps a general clearance class name to its variant for one net class, creating it if needed: x
// for net class power becomes x-power. The default name stands for the net class's own clearance
// class.
int RuleInstaller::classClearanceClass(std::string_view typeName, board::NetClass& netClass) {
    if (typeName == board::ClearanceTable::DEFAULT_CLASS_NAME) return ownClass(netClass);
    const std::string name = std::string(typeName) + "-" + netClass.name();
    const int existing = table_.classIndex(name);
    if (existing >= 0) return existing;
    const int base = ownClass(netClass);
    const int index = BoardSetupScope::createClearanceClass(name, rules_);
    if (base < 0 || index < 0) {
        report(0, "clearance class '" + name + "' could not be made");
        return index;
    }
    // The variant starts as a copy of the net class's own clearances. Once base's column has been
    // copied, getValue(base, index) holds the base-to-base value, so a later pass over the new
    // class's own column gives it that value against itself.
    for (int i = 1; i < table_.classCount(); ++i) {
        for (int l = 0; l < table_.layerCount(); ++l) {
            const std::int32_t value = table_.getValue(base, i, l);
            table_.setValue(index, i, l, value);
            table_.setValue(i, index, l, value);
        }
    }
    const std::pair<std::string_view, ItemTypeRule> standard[] = {
        {BoardSetupScope::VIA_CLASS, ItemTypeRule::VIA},
        {BoardSetupScope::PIN_CLASS, ItemTypeRule::THROUGH_PIN},
        {BoardSetupScope::SMD_CLASS, ItemTypeRule::SURFACE_PIN},
        {BoardSetupScope::AREA_CLASS, ItemTypeRule::AREA},
    };
    // For these four names the net class's items of the matching type switch to the variant. Any
    // other name only adds a class to the table.
    for (const auto& [className, itemType] : standard) {
        if (typeName == className) netClass.itemClearanceClasses().set(itemType, index);
    }
    return index;
}

// Called for the side effect; variants that exist already are left as they are.
void RuleInstaller::createClassStandardClasses(board::NetClass& netClass) {
    for (std::string_view name : {BoardSetupScope::VIA_CLASS, BoardSetupScope::SMD_CLASS, BoardSetupScope::PIN_CLASS,
                                  BoardSetupScope::AREA_CLASS}) {
        classClearanceClass(name, netClass);
    }
}

// The first class found is paired with each later one: for A, B and C the rules go to A with B and
// A with C. Unknown names are reported and skipped, so B becomes the first if A is missing.
void RuleInstaller::installClassPair(const NetClassPairRecord& record) {
    board::NetClassPtr first;
    for (const std::string& name : record.classNames) {
        board::NetClassPtr netClass = rules_.netClasses().findByName(name);
        if (!netClass) {
            report(record.line, "net class '" + name + "' of a class pair not found");
        } else if (!first) {
            first = std::move(netClass);
        } else {
            applyClassPairRules(record, *first, *netClass);
        }
    }
}

// Entries for all layers are applied before those for single layers, so the layer values prevail.
void RuleInstaller::applyClassPairRules(const NetClassPairRecord& record, board::NetClass& a, board::NetClass& b) {
    for (const RuleEntry& rule : record.rules) {
        if (const auto* clearance = std::get_if<ClearanceRule>(&rule)) {
            applyClassPairClearanceRule(a, b, *clearance, -1);
        } else {
            report(record.line, "only clearance rules apply to a class pair; a width rule is ignored");
        }
    }
    for (const LayerRuleEntry& entry : record.layerRules) {
        for (const std::string& layerName : entry.layerNames) {
            const int layer = layerIndex(layerName, record.line);
            if (layer < 0) continue;
            for (const RuleEntry& rule : entry.rules) {
                if (const auto* clearance = std::get_if<ClearanceRule>(&rule)) {
                    applyClassPairClearanceRule(a, b, *clearance, layer);
                }
            }
        }
    }
}

void RuleInstaller::applyClassPairClearanceRule(board::NetClass& a, board::NetClass& b, const ClearanceRule& rule,
                                                int layer) {
    const std::int32_t value = roundToBoard(toBoard(rule.value));
    const auto classOf = [&](const board::NetClass& netClass) {
        const int index = ownClass(netClass);
        return index >= 0 ? index : BoardSetupScope::createClearanceClass(netClass.name(), rules_);
    };
    // Both own classes are made before any types are handled, since classClearanceClass copies its
    // variants from them.
    const int ia = classOf(a);
    const int ib = classOf(b);
    if (rule.types.empty()) {
        setPair(ia, ib, value, layer);
        return;
    }
    const std::string& quote = target_.quote;
    for (const std::string& type : rule.types) {
        const auto pair = Rule::splitClassPair(type, quote);
        if (!pair) continue;
        // A type x_y applies in both directions: x of a against y of b, and x of b against y of a.
        // For net classes P and Q these are x-P with y-Q and x-Q with y-P.
        setPair(classClearanceClass(pair->first, a), classClearanceClass(pair->second, b), value, layer);
        setPair(classClearanceClass(pair->first, b), classClearanceClass(pair->second, a), value, layer);
    }
}

} // namespace marrowick::designfile
