// Building the nets of the net list records, and handing its via types,
// via rules, net classes and class pairs to the rule installer.

#include "router/designfile/NetListScope.h"

#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/board/output/Locale.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/ReadTarget.h"
#include "router/designfile/RuleInstaller.h"
#include "router/geometry/IntegerMath.h"

#include <cmath>

namespace marrowick::designfile {

namespace {

std::int32_t roundToBoard(double value) { return geometry::IntegerMath::roundSaturating(value); }

// The library's via padstacks: those the structure names, in its order.
std::vector<PadstackPtr> viaPadstacks(const DesignBuildContext& context) {
    std::vector<PadstackPtr> list;
    // Without via names in the structure or without padstacks the list is empty, which is not
    // treated as an error.
    if (!context.records.viaNames || !context.padstacks) return list;
    for (const std::string& name : *context.records.viaNames) {
        // A name that has no padstack is left out without a message.
        if (PadstackPtr padstack = context.padstacks->find(name)) list.push_back(std::move(padstack));
    }
    return list;
}

} // namespace

// Each net record is matched by name and subnet with the nets that exist already. A missing net is
// made, then the fixed type and the widths are applied.
void NetListScope::createNets(DesignBuildContext& context) {
    board::RuleBook& rules = *context.rules;
    const board::Locale locale = board::Locale::english();
    for (const NetCreation& creation : context.records.netList.nets) {
        // One call both looks the net up and reserves its place. The null pointer is only a
        // placeholder, filled just below when the key was new; a repeated key reuses the first
        // net.
        const auto [entry, added] = context.nets.try_emplace({creation.key.name, creation.key.subnet}, nullptr);
        if (added) {
            entry->second = rules.netTable().addNet(creation.key.name, creation.key.subnet,
                                                    context.fileLayers.isPowerLayerName(creation.key.name),
                                                    !creation.fixed);
        }
        board::Net* net = entry->second;
        // A net with neither rules nor the fixed type has nothing more to apply and keeps its
        // present class.
        if (!net || (creation.rules.empty() && !creation.fixed)) continue;
        // Needed for nets that were in the map before this record, as those did not get the flag
        // through addNet.
        net->setRoutable(!creation.fixed);
        for (const RuleEntry& rule : creation.rules) {
            const auto* width = std::get_if<WidthRule>(&rule);
            if (!width) {
                context.report(creation.line, "only width rules apply to a net; a clearance rule of net '" +
                                                  creation.key.name + "' is ignored");
                continue;
            }
            // The file gives full widths and the board keeps half widths: a width of 0.25 at a
            // scale of 1000 becomes 125.
            const std::int32_t halfWidth = roundToBoard(width->width * context.coordinateMap.scale / 2.0);
            const board::NetClassPtr defaults = rules.defaultNetClass();
            // Looks for a class with this half width that otherwise has the clearance class and
            // via policy of the default class. Nets of equal width can so share one class, and a
            // new one is appended only when none matches.
            board::NetClassPtr netClass =
                rules.netClasses().findMatching(halfWidth, defaults->clearanceClass(), defaults->viaPolicy().get());
            if (!netClass) netClass = rules.appendNetClassLikeDefault(locale);
            netClass->setHalfWidthAllLayers(halfWidth);
            // With several width rules in one entry, the last one determines the class the net
            // ends up with.
            net->setNetClass(std::move(netClass));
        }
    }
}

// Collects what the installer needs into a target and then passes the records on in a set order.
// The callbacks hold the context by reference, so they must not be used after it is gone.
void NetListScope::installRules(DesignBuildContext& context) {
    RuleInstallTarget target(*context.rules, *context.layers, context.fileLayers);
    target.scale = context.coordinateMap.scale;
    target.quote = context.records.formatOptions.quoteChar;
    target.viaAttachAllowed = context.records.viaAttachAllowed;
    target.viaPadstacks = viaPadstacks(context);
    target.findPadstack = [&context](const std::string& name) {
        return context.padstacks ? context.padstacks->find(name) : nullptr;
    };
    target.addViaPadstack = [&context](const PadstackPtr& padstack) { context.target.addViaPadstack(padstack); };
    target.netsNamed = [&context](const std::string& name) { return context.netsNamed(name, 0); };
    target.report = [&context](long line, std::string_view text) { context.report(line, text); };
    // The target is moved into the installer, so its fields have to be filled in before this line.
    RuleInstaller installer(std::move(target));
    // Via types come before the via rules that list them by name, and class pairs come last
    // because they refer to net classes by name.
    installer.installViaTypes(context.records.netList.viaTypes);
    installer.installViaRules(context.records.netList.viaRules);
    for (const NetClassRecord& record : context.records.netList.netClasses) installer.installNetClass(record);
    installer.resolveViaTypeClasses();
    for (const NetClassPairRecord& record : context.records.netList.classPairs) installer.installClassPair(record);
}

} // namespace marrowick::designfile
