// Writing the net list scope from the board: nets with their pins, via
// types, via rules and net classes.

#include "router/designfile/NetListScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/ViaPolicy.h"
#include "router/board/ViaType.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/Rule.h"
#include "router/designfile/WriteContext.h"
#include "router/designfile/records/Package.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>
#include <map>
#include <set>

namespace marrowick::designfile {

namespace {

using K = KeywordId;


// Writes one pin on its own line as component name, separator and pin name. The pin itself gives
// only a component number and a pin index, so both names are looked up here. When either is
// missing, a message is logged and the pin is left out, while the rest of the net is still
// written.
void writePin(const board::ComponentPin& pin, const board::RouterBoard& board, WriteContext& context) {
    const board::ComponentPtr component = board.components().get(pin.getComponentNo());
    const PackagePin* packagePin =
        component && component->getPackage() ? component->getPackage()->pin(pin.getPinIndex()) : nullptr;
    if (!packagePin) {
        geometry::Diagnostics::line("a pin whose component or package pin is unknown is not written");
        return;
    }
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.newLine();
    context.identifiers->write(component->name(), writer);
    writer.write(std::string_view(&PIN_SEPARATOR, 1));
    context.identifiers->write(packagePin->name, writer);
}

// The pins of a net: the reader keeps them as a set, so they are written in
// its order, which the placement order of the board does not change.
struct NamedPin {
    // Stays empty when the names cannot be found; an empty reference sorts before every named one.
    PinRef ref;
    const board::ComponentPin* pin;
};

// Writes one net with its pins in a nested scope. The sorting happens on a local list, so the
// caller's list keeps its board order.
void writeNet(const board::Net& net, const std::vector<const board::ComponentPin*>& pins,
              const board::RouterBoard& board, WriteContext& context) {
    std::vector<NamedPin> named;
    named.reserve(pins.size());
    for (const board::ComponentPin* pin : pins) {
        const board::ComponentPtr component = board.components().get(pin->getComponentNo());
        const PackagePin* packagePin =
            component && component->getPackage() ? component->getPackage()->pin(pin->getPinIndex()) : nullptr;
        // A pin without names stays in the list, since writePin is the one that reports it and
        // leaves it out.
        named.push_back({component && packagePin ? PinRef{component->name(), packagePin->name} : PinRef{}, pin});
    }
    // Names compare as text, component first and then pin: component U10 comes before U2, and pin
    // 10 before pin 2. The sort is stable, so pins with equal references, such as several without
    // names, keep their board order.
    std::stable_sort(named.begin(), named.end(), [](const NamedPin& a, const NamedPin& b) { return a.ref < b.ref; });
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::NET_ENTRY_KEYWORD));
    writer.write(" ");
    context.identifiers->write(net.name(), writer);
    writer.write(" ");
    writer.write(NumberText::integer(net.subnetNumber()).view());
    writer.beginScope();
    writer.write(word(K::NET_PINS_KEYWORD));
    for (const NamedPin& pin : named) writePin(*pin.pin, board, context);
    writer.endScope();
    writer.endScope();
}

} // namespace

void NetListScope::writeViaTypes(WriteContext& context) {
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    for (const board::ViaTypePtr& viaType : rules.viaTypes().types()) {
        writer.beginScope();
        writer.write(word(K::VIA_KEYWORD));
        writer.newLine();
        context.identifiers->write(viaType->name(), writer);
        writer.write(" ");
        context.identifiers->write(viaType->getPadstack()->name(), writer);
        writer.write(" ");
        // The table gives null for a class number it has no name for. The default class name then
        // fills the slot, so that the attach word after it keeps its position.
        const std::string* className = rules.clearanceTable().className(viaType->clearanceClass());
        context.identifiers->write(className ? std::string_view(*className) : board::ClearanceTable::DEFAULT_CLASS_NAME,
                                   writer);
        if (viaType->attachAllowed()) {
            writer.write(" ");
            writer.write(word(K::ATTACH_KEYWORD));
        }
        writer.endScope();
    }
}

// One scope per policy, holding its name and then the names of its via types in the policy's
// order. The types themselves are described by writeViaTypes, so only their names appear here.
void NetListScope::writeViaRules(WriteContext& context) {
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    for (const board::ViaPolicyPtr& policy : rules.viaPolicies()) {
        writer.beginScope();
        writer.write(word(K::VIA_RULE_KEYWORD));
        writer.newLine();
        context.identifiers->write(policy->name(), writer);
        for (const board::ViaTypePtr& viaType : policy->types()) {
            writer.write(" ");
            context.identifiers->write(viaType->name(), writer);
        }
        writer.endScope();
    }
}

namespace {

void writeClassOptions(const board::NetClass& netClass, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::NET_CLASS_OPTIONS_KEYWORD));
    // A class uses the signal layers unless told otherwise; a usable layer
    // list makes the reader clear the widths of the other layers, so it is
    // written only where it says something.
    bool restricted = false;
    for (int layer = 0; layer < context.layers->layerCount(); ++layer) {
        // The flag turns true as soon as one layer differs from its default. With the layers
        // signal, plane, signal, the active flags true, false, true give no list, while true,
        // true, true or true, false, false do.
        restricted = restricted || netClass.isLayerActive(layer) != context.layers->layer(layer).isSignal;
    }
    if (restricted) {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(word(K::USABLE_LAYERS_KEYWORD));
        for (int layer = 0; layer < context.layers->layerCount(); ++layer) {
            if (!netClass.isLayerActive(layer)) continue;
            writer.write(" ");
            context.identifiers->write(context.layers->layer(layer).name, writer);
        }
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    const double minimum = netClass.minTraceLength();
    const double maximum = netClass.maxTraceLength();
    // A limit of zero or less counts as unset. One set limit is enough to write the pair, and the
    // other then gets a fixed value: -1.0 for the minimum, 0.0 for the maximum. With only a
    // maximum of 5000 board units, the text is -1.0 followed by the converted 5000.
    if (minimum > 0 || maximum > 0) {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(word(K::LENGTH_LIMITS_KEYWORD));
        writer.write(" ");
        writer.write(
            NumberText::real(minimum > 0 ? FileCoordinates::toFileDistance(context.coordinateMap, minimum) : -1.0).view());
        writer.write(" ");
        writer.write(
            NumberText::real(maximum > 0 ? FileCoordinates::toFileDistance(context.coordinateMap, maximum) : 0.0).view());
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    writer.endScope();
}

void writeOnOffEntry(K keyword, bool on, geometry::ScopedTextWriter& writer) {
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(word(keyword));
    writer.write(" ");
    writer.write(word(on ? K::ON_KEYWORD : K::OFF_KEYWORD));
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

} // namespace

// Finds the members of the class by walking the whole net table, so writing all classes visits
// each net number once per class.
void NetListScope::writeNetClass(const board::NetClass& netClass, WriteContext& context) {
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::NET_CLASS_KEYWORD));
    writer.write(" ");
    context.identifiers->write(netClass.name(), writer);
    int members = 0;
    std::set<std::string_view> written;
    const board::NetTable& nets = rules.netTable();
    for (int number = 1; number <= nets.count(); ++number) {
        const board::Net* net = nets.getNet(number);
        // Classes are compared by address, so another class of the same name does not lend its
        // nets. Numbers without a net are passed over.
        if (!net || net->getNetClass().get() != &netClass) continue;
        // Subnets share the name: the class lists each name once.
        if (!written.insert(net->name()).second) continue;
        // Only written names count, so skipped nets leave no gaps: 10 names give one line of 8 and
        // one of 2.
        if (members % 8 == 0) {
            writer.newLine();
        } else {
            writer.write(" ");
        }
        context.identifiers->write(net->name(), writer);
        ++members;
    }
    // Unlike a via type, a class whose clearance number has no name gets no entry at all instead
    // of the default name.
    if (const std::string* className = rules.clearanceTable().className(netClass.clearanceClass())) {
        Rule::writeClearanceClass(*className, writer, *context.identifiers);
    }
    if (netClass.viaPolicy()) {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(word(K::VIA_RULE_KEYWORD));
        writer.write(" ");
        context.identifiers->write(netClass.viaPolicy()->name(), writer);
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    Rule::writeNetClassRules(netClass, context);
    writeClassOptions(netClass, context);
    // Each flag is written in one state only: routing when it is off, the push lock when it is on.
    // The opposite state shows as a missing entry.
    if (!netClass.classSwitch()) writeOnOffEntry(K::ROUTING_FLAG_KEYWORD, false, writer);
    if (netClass.pushLocked()) writeOnOffEntry(K::LOCK_PUSH_KEYWORD, true, writer);
    writer.endScope();
}

// Groups the board's pins by net number first, then writes nets, via types, via rules and classes
// in that order, so that a name is defined before a later entry refers to it. The map holds raw
// pointers to the pins, so the pins vector must outlive it.
void NetListScope::write(WriteContext& context) {
    const board::RouterBoard& board = *context.board;
    const board::RuleBook& rules = *context.rules;
    geometry::ScopedTextWriter& writer = *context.writer;
    // The pins of each net in board order, collected in one walk.
    std::map<int, std::vector<const board::ComponentPin*>> pinsOfNet;
    const std::vector<board::ComponentPinPtr> pins = board.allPins();
    for (const board::ComponentPinPtr& pin : pins) {
        for (int net : pin->nets()) pinsOfNet[net].push_back(pin.get());
    }
    // Stands for the pins of a net that has none, so the choice in the loop binds a reference
    // instead of copying a vector. Such a net is still written, with an empty pin scope.
    static const std::vector<const board::ComponentPin*> none;
    writer.beginScope();
    writer.write(word(K::NET_LIST_KEYWORD));
    for (int number = 1; number <= rules.netTable().count(); ++number) {
        const board::Net* net = rules.netTable().getNet(number);
        if (!net) continue;
        const auto it = pinsOfNet.find(number);
        writeNet(*net, it == pinsOfNet.end() ? none : it->second, board, context);
    }
    writeViaTypes(context);
    writeViaRules(context);
    for (const board::NetClassPtr& netClass : rules.netClasses().classes()) writeNetClass(*netClass, context);
    writer.endScope();
}

} // namespace marrowick::designfile
