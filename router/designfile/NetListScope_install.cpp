// Building the nets, via types, via rules, net classes and class pairs of
// the net list records into the board's rule book.

#include "router/designfile/NetListScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/board/output/Locale.h"
#include "router/designfile/BoardSetupScope.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/ReadTarget.h"
#include "router/geometry/IntegerMath.h"

#include <cmath>

namespace marrowick::designfile {

namespace {

using board::ItemTypeRule;

// The name of the via rule made when the file names none.
constexpr std::string_view DEFAULT_VIA_RULE_NAME = "default";

std::int32_t roundToBoard(double value) { return geometry::IntegerMath::roundSaturating(value); }

// The library's via padstacks: those the structure names, in its order.
std::vector<PadstackPtr> viaPadstacks(const DesignBuildContext& context) {
    std::vector<PadstackPtr> list;
    if (!context.records.viaNames || !context.padstacks) return list;
    for (const std::string& name : *context.records.viaNames) {
        if (PadstackPtr padstack = context.padstacks->find(name)) list.push_back(std::move(padstack));
    }
    return list;
}

class RuleInstaller {
public:
    explicit RuleInstaller(DesignBuildContext& context)
        : context_(context), rules_(*context.rules), table_(rules_.clearanceTable()),
          viaPadstacks_(viaPadstacks(context)) {}

    void installViaTypes();
    void installViaRules();
    void installNetClass(const NetClassRecord& record);
    void installClassPair(const NetClassPairRecord& record);
    // Via types naming a clearance class that a net class made later get it
    // now (a written design names the classes of its net classes).
    void resolveViaTypeClasses();

private:
    void report(long line, std::string_view text) const { context_.report(line, text); }
    double toBoard(double fileValue) const { return fileValue * context_.coordinateMap.scale; }
    bool installViaRule(const ViaRuleRecord& record);
    void createClassViaTypes(board::NetClass& netClass);
    void createClassViaRule(const std::vector<std::string>& names, board::NetClass& netClass);
    void restrictClassLayers(board::NetClass& netClass, const std::vector<std::string>& names);
    void applyClassClearanceRule(board::NetClass& netClass, const ClearanceRule& rule, int layer);
    void applyClassPairClearanceRule(board::NetClass& a, board::NetClass& b, const ClearanceRule& rule, int layer);
    void applyClassPairRules(const NetClassPairRecord& record, board::NetClass& a, board::NetClass& b);
    int classClearanceClass(std::string_view typeName, board::NetClass& netClass);
    void createClassStandardClasses(board::NetClass& netClass);
    void setPair(int a, int b, std::int32_t value, int layer);
    int layerIndex(const std::string& name, long line) const;
    int ownClass(const board::NetClass& netClass) const { return table_.classIndex(netClass.name()); }

    DesignBuildContext& context_;
    board::RuleBook& rules_;
    board::ClearanceTable& table_;
    std::vector<PadstackPtr> viaPadstacks_;
    std::vector<std::pair<board::ViaTypePtr, std::string>> unresolved_;
};

void RuleInstaller::resolveViaTypeClasses() {
    for (const auto& [viaType, name] : unresolved_) {
        const int index = table_.classIndex(name);
        if (index >= 0) viaType->setClearanceClass(index);
    }
}

void RuleInstaller::installViaTypes() {
    const NetListData& data = context_.records.netList;
    if (data.viaTypes.empty()) {
        createClassViaTypes(*rules_.defaultNetClass());
        return;
    }
    for (const ViaTypeRecord& record : data.viaTypes) {
        PadstackPtr padstack;
        for (const PadstackPtr& via : viaPadstacks_) {
            if (via->name() == record.padstackName) {
                padstack = via;
                break;
            }
        }
        if (!padstack && context_.padstacks) {
            padstack = context_.padstacks->find(record.padstackName);
            if (padstack) {
                viaPadstacks_.push_back(padstack);
                context_.target.addViaPadstack(padstack);
            }
        }
        if (!padstack) {
            report(record.line, "via type '" + record.name + "' is left out: padstack '" + record.padstackName +
                                    "' not found");
            continue;
        }
        int clearanceClass = table_.classIndex(record.clearanceClassName);
        if (clearanceClass < 0) clearanceClass = board::RuleBook::defaultClearanceClass();
        auto viaType = std::make_shared<board::ViaType>(record.name, padstack, clearanceClass, record.attach,
                                                        rules_.sharedClearanceTable());
        if (!rules_.viaTypes().add(viaType)) {
            report(record.line, "via type '" + record.name + "' is defined twice");
        } else if (table_.classIndex(record.clearanceClassName) < 0) {
            unresolved_.emplace_back(std::move(viaType), record.clearanceClassName);
        }
    }
}

void RuleInstaller::createClassViaTypes(board::NetClass& netClass) {
    const std::int32_t viaClass = netClass.itemClearanceClasses().get(ItemTypeRule::VIA);
    const bool isDefault = &netClass == rules_.defaultNetClass().get();
    for (const PadstackPtr& padstack : viaPadstacks_) {
        std::string name = isDefault ? padstack->name() : padstack->name() + "-" + netClass.name();
        rules_.viaTypes().add(std::make_shared<board::ViaType>(
            std::move(name), padstack, viaClass, context_.records.viaAttachAllowed && padstack->attachAllowed(),
            rules_.sharedClearanceTable()));
    }
}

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
    if (board::ViaPolicyPtr old = rules_.viaPolicyNamed(policy->name())) rules_.removeViaPolicy(*old);
    rules_.appendViaPolicy(std::move(policy));
    return true;
}

void RuleInstaller::installViaRules() {
    bool installed = false;
    for (const ViaRuleRecord& record : context_.records.netList.viaRules) {
        if (record.names.size() >= 2 && installViaRule(record)) installed = true;
    }
    if (!installed) rules_.createViaPolicyFor(std::string(DEFAULT_VIA_RULE_NAME), *rules_.defaultNetClass());
    const board::ViaPolicyPtr first = rules_.firstViaPolicy();
    for (const board::NetClassPtr& netClass : rules_.netClasses().classes()) netClass->setViaPolicy(first);
}

int RuleInstaller::layerIndex(const std::string& name, long line) const {
    const int index = context_.layers->indexOfName(name);
    if (index < 0) report(line, "layer '" + name + "' not found; its rules are ignored");
    return index;
}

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
    const bool clearanceClassFound = applyClearanceClass(false);
    if (record.viaRuleName) {
        if (board::ViaPolicyPtr policy = rules_.viaPolicyNamed(*record.viaRuleName)) {
            netClass->setViaPolicy(std::move(policy));
        } else {
            report(record.line, "via rule '" + *record.viaRuleName + "' of net class '" + record.name + "' not found");
        }
    }
    if (record.maximumLength > 0) {
        netClass->setMaxTraceLength(toBoard(record.maximumLength));
        if (record.minimumLength > 0) netClass->setMinTraceLength(toBoard(record.minimumLength));
    }
    for (const std::string& netName : record.memberNetNames) {
        for (board::Net* net : context_.netsNamed(netName, 0)) net->setNetClass(netClass);
    }
    bool clearanceChanged = false;
    const auto applyRule = [&](const RuleEntry& rule, int layer) {
        if (const auto* clearance = std::get_if<ClearanceRule>(&rule)) {
            applyClassClearanceRule(*netClass, *clearance, layer);
            clearanceChanged = true;
        } else if (const auto* width = std::get_if<WidthRule>(&rule)) {
            const std::int32_t halfWidth = roundToBoard(toBoard(width->width / 2.0));
            if (layer < 0) {
                netClass->setHalfWidthAllLayers(halfWidth);
            } else {
                netClass->setHalfWidth(layer, halfWidth);
            }
        }
    };
    for (const RuleEntry& rule : record.rules) applyRule(rule, -1);
    for (const LayerRuleEntry& entry : record.layerRules) {
        for (const std::string& layerName : entry.layerNames) {
            const int layer = layerIndex(layerName, record.line);
            if (layer < 0) continue;
            for (const RuleEntry& rule : entry.rules) applyRule(rule, layer);
        }
    }
    if (!clearanceClassFound) applyClearanceClass(true);
    netClass->setClassSwitch(record.secondRoutingFlag);
    netClass->setPushLocked(record.firstRoutingFlag);
    bool madeViaTypes = false;
    if (clearanceChanged && netClass != rules_.defaultNetClass()) {
        createClassViaTypes(*netClass);
        madeViaTypes = !viaPadstacks_.empty();
    }
    if (!record.viaPadstackNames.empty()) {
        createClassViaRule(record.viaPadstackNames, *netClass);
    } else if (madeViaTypes) {
        rules_.createViaPolicyFor(netClass->name(), *netClass);
    }
    if (!record.usableLayerNames.empty()) restrictClassLayers(*netClass, record.usableLayerNames);
}

void RuleInstaller::createClassViaRule(const std::vector<std::string>& names, board::NetClass& netClass) {
    auto policy = std::make_shared<board::ViaPolicy>(netClass.name());
    const std::int32_t viaClass = netClass.itemClearanceClasses().get(ItemTypeRule::VIA);
    for (const std::string& name : names) {
        for (const board::ViaTypePtr& viaType : rules_.viaTypes().types()) {
            if (viaType->clearanceClass() == viaClass && viaType->getPadstack()->name() == name) {
                policy->append(viaType);
            }
        }
    }
    if (board::ViaPolicyPtr old = rules_.viaPolicyNamed(policy->name())) rules_.removeViaPolicy(*old);
    rules_.appendViaPolicy(policy);
    netClass.setViaPolicy(std::move(policy));
}

void RuleInstaller::restrictClassLayers(board::NetClass& netClass, const std::vector<std::string>& names) {
    const FileLayerStructure& layers = context_.fileLayers;
    for (int layer = 0; layer < layers.count(); ++layer) netClass.setLayerActive(layer, false);
    for (const std::string& name : names) {
        const int layer = layers.indexOf(name);
        if (layer >= 0) netClass.setLayerActive(layer, true);
    }
    for (int layer = 0; layer < netClass.layerCount(); ++layer) {
        if (!netClass.isLayerActive(layer)) netClass.setHalfWidth(layer, 0);
    }
}

void RuleInstaller::setPair(int a, int b, std::int32_t value, int layer) {
    if (a < 0 || b < 0) return;
    if (layer < 0) {
        table_.setAllLayers(a, b, value);
        table_.setAllLayers(b, a, value);
    } else {
        table_.setValue(a, b, layer, value);
        table_.setValue(b, a, layer, value);
    }
}

void RuleInstaller::applyClassClearanceRule(board::NetClass& netClass, const ClearanceRule& rule, int layer) {
    const std::int32_t value = roundToBoard(toBoard(rule.value));
    int own = ownClass(netClass);
    if (own < 0) {
        own = BoardSetupScope::createClearanceClass(netClass.name(), rules_);
        if (own < 0) {
            report(rule.line, "the clearance of net class '" + netClass.name() + "' is ignored: the clearance table is full");
            return;
        }
        for (int i = 1; i < table_.classCount(); ++i) {
            for (int l = 0; l < table_.layerCount(); ++l) {
                const std::int32_t raised = std::max(table_.getValue(own, i, l), value);
                table_.setValue(own, i, l, raised);
                table_.setValue(i, own, l, raised);
            }
        }
        for (ItemTypeRule type : board::itemTypeRuleValues()) {
            if (type != ItemTypeRule::NONE) netClass.itemClearanceClasses().set(type, own);
        }
    }
    netClass.setClearanceClass(own);
    if (rule.types.empty()) {
        if (layer < 0) {
            table_.setAllLayers(own, own, value);
        } else {
            table_.setValue(own, own, layer, value);
        }
        return;
    }
    if (BoardSetupScope::needsStandardClasses(rule.types)) createClassStandardClasses(netClass);
    const std::string& quote = context_.records.formatOptions.quoteChar;
    for (const std::string& type : rule.types) {
        const auto pair = Rule::splitClassPair(type, quote);
        if (!pair) continue;
        setPair(classClearanceClass(pair->first, netClass), classClearanceClass(pair->second, netClass), value, layer);
    }
}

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
    for (const auto& [className, itemType] : standard) {
        if (typeName == className) netClass.itemClearanceClasses().set(itemType, index);
    }
    return index;
}

void RuleInstaller::createClassStandardClasses(board::NetClass& netClass) {
    for (std::string_view name : {BoardSetupScope::VIA_CLASS, BoardSetupScope::SMD_CLASS, BoardSetupScope::PIN_CLASS,
                                  BoardSetupScope::AREA_CLASS}) {
        classClearanceClass(name, netClass);
    }
}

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
    const int ia = classOf(a);
    const int ib = classOf(b);
    if (rule.types.empty()) {
        setPair(ia, ib, value, layer);
        return;
    }
    const std::string& quote = context_.records.formatOptions.quoteChar;
    for (const std::string& type : rule.types) {
        const auto pair = Rule::splitClassPair(type, quote);
        if (!pair) continue;
        setPair(classClearanceClass(pair->first, a), classClearanceClass(pair->second, b), value, layer);
        setPair(classClearanceClass(pair->first, b), classClearanceClass(pair->second, a), value, layer);
    }
}

} // namespace

void NetListScope::createNets(DesignBuildContext& context) {
    board::RuleBook& rules = *context.rules;
    const board::Locale locale = board::Locale::english();
    for (const NetCreation& creation : context.records.netList.nets) {
        const auto [entry, added] = context.nets.try_emplace({creation.key.name, creation.key.subnet}, nullptr);
        if (added) {
            entry->second = rules.netTable().addNet(creation.key.name, creation.key.subnet,
                                                    context.fileLayers.isPowerLayerName(creation.key.name),
                                                    !creation.fixed);
        }
        board::Net* net = entry->second;
        if (!net || (creation.rules.empty() && !creation.fixed)) continue;
        net->setRoutable(!creation.fixed);
        for (const RuleEntry& rule : creation.rules) {
            const auto* width = std::get_if<WidthRule>(&rule);
            if (!width) {
                context.report(creation.line, "only width rules apply to a net; a clearance rule of net '" +
                                                  creation.key.name + "' is ignored");
                continue;
            }
            const std::int32_t halfWidth = roundToBoard(width->width * context.coordinateMap.scale / 2.0);
            const board::NetClassPtr defaults = rules.defaultNetClass();
            board::NetClassPtr netClass =
                rules.netClasses().findMatching(halfWidth, defaults->clearanceClass(), defaults->viaPolicy().get());
            if (!netClass) netClass = rules.appendNetClassLikeDefault(locale);
            netClass->setHalfWidthAllLayers(halfWidth);
            net->setNetClass(std::move(netClass));
        }
    }
}

void NetListScope::installRules(DesignBuildContext& context) {
    RuleInstaller installer(context);
    installer.installViaTypes();
    installer.installViaRules();
    for (const NetClassRecord& record : context.records.netList.netClasses) installer.installNetClass(record);
    installer.resolveViaTypeClasses();
    for (const NetClassPairRecord& record : context.records.netList.classPairs) installer.installClassPair(record);
}

} // namespace marrowick::designfile
