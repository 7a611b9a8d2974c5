// The board snapshot: the rule book.
#include "router/board/BoardSerializer.h"

#include "router/board/BoardSerializer_tables.h"
#include "router/board/ClearanceTable.h"
#include "router/board/RuleBook.h"

#include <climits>

namespace marrowick::board {

namespace {

// The length goes first, so readValues can compare it with the size the tables call for before it
// takes the first value.
void writeValues(ItemOutputStream& out, const std::vector<std::int32_t>& values) {
    out.writeInt(static_cast<std::int64_t>(values.size()));
    for (std::int32_t value : values) out.writeInt(value);
}

// Exactly `expected` values.
std::vector<std::int32_t> readValues(ItemInputStream& in, std::size_t expected, std::string_view what) {
    const int count = in.readCount(1);
    if (static_cast<std::size_t>(count) != expected)
        in.fail(std::string(what) + ": " + std::to_string(count) + " values where " + std::to_string(expected) +
                " belong");
    // The size comes from the caller's number, which the stream's count was just compared with.
    std::vector<std::int32_t> values(expected);
    for (std::int32_t& value : values) value = in.readIntIn(INT32_MIN, INT32_MAX, what);
    return values;
}

} // namespace

// The order of the writes is the format: readRules takes the fields back in the same sequence
// without tags, so a field added or moved here has to be added or moved there too. The pools
// filled on the way stay in `tables`, and records refer to each other by their index in them.
void BoardSerializer::writeRules(const RuleBook& rules, ItemOutputStream& out, Tables& tables) {
    const ClearanceTable& clearances = rules.clearanceTable();
    out.writeInt(clearances.classCount());
    for (int i = 0; i < clearances.classCount(); ++i) out.writeText(*clearances.className(i));
    // One flat run with a slot for each pair of classes on each layer: 3 classes on 2 layers make
    // 3 * 3 * 2 = 18 values, which is the count readRules insists on.
    writeValues(out, clearances.values_);
    writeValues(out, clearances.maxPerLayer_);
    // The number of rows is not written. The reader walks the rows of a table it has built from
    // the class names, so both sides need the same row order.
    for (const auto& row : clearances.rows_) writeValues(out, row->maxPerLayer_);

    // The pools: each table's entries, then what later records still refer
    // to.
    for (const NetClassPtr& netClass : rules.netClasses().classes()) tables.netClasses.add(netClass);
    // Taken between the two loops, so it marks where the table's own entries end. With 3 classes
    // in the table and a net that still holds a removed one, `listed` is 3 and the pool has 4
    // records; the one at index 3 does not go back into the table.
    tables.netClasses.listed = static_cast<int>(tables.netClasses.records.size());
    for (int no = 1; no <= rules.netTable().count(); ++no)
        tables.netClasses.add(rules.netTable().getNet(no)->getNetClass());
    // The pools are filled from the referring side down: net classes, then policies, then via
    // types. A policy kept only by an unlisted net class is thus in its pool before the via types
    // of the pooled policies are collected.
    for (const ViaPolicyPtr& policy : rules.viaPolicies()) tables.viaPolicies.add(policy);
    tables.viaPolicies.listed = static_cast<int>(tables.viaPolicies.records.size());
    for (const NetClassPtr& netClass : tables.netClasses.records) tables.viaPolicies.add(netClass->viaPolicy());
    for (const ViaTypePtr& type : rules.viaTypes().types()) tables.viaTypes.add(type);
    tables.viaTypes.listed = static_cast<int>(tables.viaTypes.records.size());
    for (const ViaPolicyPtr& policy : tables.viaPolicies.records)
        for (const ViaTypePtr& type : policy->types()) tables.viaTypes.add(type);

    // The pools are written in the opposite order to the one they were filled in, so a record's
    // references point to records the reader already has.
    out.writeInt(static_cast<std::int64_t>(tables.viaTypes.records.size()));
    out.writeInt(tables.viaTypes.listed);
    for (const ViaTypePtr& type : tables.viaTypes.records) {
        out.writeText(type->name());
        // 0 stands for no padstack, which readPadstack accepts on this path.
        out.writeInt(type->getPadstack() ? type->getPadstack()->number() : 0);
        out.writeInt(type->clearanceClass());
        out.writeBool(type->attachAllowed());
        out.writeInt(type->number());
    }
    out.writeInt(rules.viaTypes().lastNumber_);

    out.writeInt(static_cast<std::int64_t>(tables.viaPolicies.records.size()));
    out.writeInt(tables.viaPolicies.listed);
    for (const ViaPolicyPtr& policy : tables.viaPolicies.records) {
        out.writeText(policy->name());
        out.writeInt(policy->number());
        out.writeInt(policy->count());
        // The collecting loop added the types of each pooled policy, so a type has an index here.
        // The reader refuses -1 in this place.
        for (const ViaTypePtr& type : policy->types()) out.writeInt(tables.viaTypes.indexOf(type.get()));
    }
    out.writeInt(rules.lastPolicyNumber_);

    out.writeInt(static_cast<std::int64_t>(tables.netClasses.records.size()));
    out.writeInt(tables.netClasses.listed);
    for (const NetClassPtr& netClass : tables.netClasses.records) {
        out.writeText(netClass->name());
        out.writeDouble(netClass->minTraceLength());
        out.writeDouble(netClass->maxTraceLength());
        // A net class without a policy is written as -1 and reads back as none.
        out.writeInt(tables.viaPolicies.indexOf(netClass->viaPolicy().get()));
        out.writeInt(netClass->clearanceClass());
        writeValues(out, netClass->halfWidths_);
        // No count precedes the flags. The reader takes one for each layer, so the vector must
        // have exactly that many or the fields after it shift.
        for (bool active : netClass->layerActive_) out.writeBool(active);
        for (ItemTypeRule rule : itemTypeRuleValues()) out.writeInt(netClass->itemClearanceClasses().get(rule));
        out.writeBool(netClass->pushLocked());
        out.writeBool(netClass->classSwitch());
        out.writeBool(netClass->contactSwitch());
        out.writeInt(netClass->number());
    }
    out.writeInt(rules.netClasses().lastNumber_);

    out.writeInt(rules.netTable().count());
    for (int no = 1; no <= rules.netTable().count(); ++no) {
        const Net* net = rules.netTable().getNet(no);
        // The net's own number is not written. It follows from the position, because nets are
        // written from 1 upwards and appended in that order.
        out.writeText(net->name());
        out.writeInt(net->subnetNumber());
        out.writeInt(tables.netClasses.indexOf(net->getNetClass().get()));
        out.writeBool(net->alternateCosts());
        out.writeBool(net->routable());
    }

    out.writeDouble(rules.ruleSetting());
    out.writeInt(ordinal(rules.angleRule()));
    out.writeInt(rules.minHalfWidth_);
    out.writeInt(rules.maxHalfWidth_);
    out.writeBool(rules.copperAreasAreObstacles());
    out.writeBool(rules.uncompensatedTrees());
}

// Mirrors writeRules. `tables` must already hold the layer count and the padstacks; the pools, the
// class count and the net count are filled in here. An index is checked against the pool as read
// so far, so it can't point forwards.
std::shared_ptr<RuleBook> BoardSerializer::readRules(ItemInputStream& in, const LayerStructurePtr& layers,
                                                     Tables& tables) {
    const std::size_t layerCount = static_cast<std::size_t>(tables.layerCount);
    const int classCount = in.readCount(4);
    if (classCount < 2) in.fail("a clearance table without its classes none and default");
    std::vector<std::string> names;
    for (int i = 0; i < classCount; ++i) names.push_back(in.readText());
    // Multiplied as size_t because the product outgrows int early: 50000 classes squared are
    // already 2500000000.
    const std::size_t slots = static_cast<std::size_t>(classCount) * static_cast<std::size_t>(classCount) * layerCount;
    // Read before the table is built, so the count is compared with the names first; the values
    // then replace those the constructor set.
    std::vector<std::int32_t> values = readValues(in, slots, "clearance values");
    auto clearances = std::make_shared<ClearanceTable>(names, layers);
    clearances->values_ = std::move(values);
    clearances->maxPerLayer_ = readValues(in, layerCount, "clearance maxima");
    for (const auto& row : clearances->rows_) row->maxPerLayer_ = readValues(in, layerCount, "clearance maxima");
    tables.clearanceClassCount = classCount;
    auto rules = std::make_shared<RuleBook>(layers, clearances);

    const int typeCount = in.readCount(15);
    const int listedTypes = in.readIntIn(0, typeCount, "listed via types");
    for (int i = 0; i < typeCount; ++i) {
        std::string name = in.readText();
        designfile::PadstackPtr padstack = tables.readPadstack(in, true);
        const int cls = in.readIntIn(0, classCount - 1, "clearance class");
        const bool attach = in.readBool();
        auto type = std::make_shared<ViaType>(std::move(name), std::move(padstack), cls, attach, clearances);
        type->number_ = in.readIntIn(0, INT32_MAX, "via type number");
        if (i < listedTypes) rules->viaTypes().types_.push_back(type);
        // Unlisted types enter the pool too, as policies may refer to them. Each type is a new
        // object, so `add` drops none and the pool index equals i.
        tables.viaTypes.add(type);
    }
    rules->viaTypes().lastNumber_ = in.readIntIn(0, INT32_MAX, "last via type number");

    const int policyCount = in.readCount(12);
    const int listedPolicies = in.readIntIn(0, policyCount, "listed via policies");
    for (int i = 0; i < policyCount; ++i) {
        auto policy = std::make_shared<ViaPolicy>(in.readText());
        // The range starts at EMPTY_POLICY_NUMBER rather than 0, so a policy carrying that number
        // can be read back.
        policy->number_ = in.readIntIn(ViaPolicy::EMPTY_POLICY_NUMBER, INT32_MAX, "via policy number");
        const int types = in.readCount(1);
        for (int t = 0; t < types; ++t) {
            // The reference points into the pool's vector. It stays valid because no via type is
            // added in this loop.
            const ViaTypePtr& type = tables.viaTypes.read(in, "via type");
            if (!type) in.fail("a via policy with a missing via type");
            policy->append(type);
        }
        if (i < listedPolicies) rules->viaPolicies_.push_back(policy);
        tables.viaPolicies.add(policy);
    }
    rules->lastPolicyNumber_ = in.readIntIn(0, INT32_MAX, "last via policy number");

    const int netClassCount = in.readCount(30);
    const int listedClasses = in.readIntIn(0, netClassCount, "listed net classes");
    for (int i = 0; i < netClassCount; ++i) {
        auto netClass = std::make_shared<NetClass>(in.readText(), layers, clearances);
        netClass->setMinTraceLength(readFinite(in, "trace length"));
        netClass->setMaxTraceLength(readFinite(in, "trace length"));
        // Unlike the via types of a policy, a missing policy is accepted here.
        netClass->setViaPolicy(tables.viaPolicies.read(in, "via policy"));
        netClass->setClearanceClass(in.readIntIn(0, classCount - 1, "clearance class"));
        netClass->halfWidths_ = readValues(in, layerCount, "trace half widths");
        for (std::size_t layer = 0; layer < layerCount; ++layer) netClass->layerActive_[layer] = in.readBool();
        for (ItemTypeRule rule : itemTypeRuleValues())
            netClass->itemClearanceClasses().set(rule, in.readIntIn(0, classCount - 1, "clearance class"));
        netClass->setPushLocked(in.readBool());
        netClass->setClassSwitch(in.readBool());
        netClass->setContactSwitch(in.readBool());
        netClass->number_ = in.readIntIn(0, INT32_MAX, "net class number");
        if (i < listedClasses) rules->netClasses().classes_.push_back(netClass);
        tables.netClasses.add(netClass);
    }
    rules->netClasses().lastNumber_ = in.readIntIn(0, INT32_MAX, "last net class number");

    const int netCount = in.readCount(10);
    // The limit itself is refused too: the highest count accepted is MAX_NET_NUMBER - 1.
    if (netCount >= NetTable::MAX_NET_NUMBER) in.fail("more nets than net numbers");
    NetTable& nets = rules->netTable();
    for (int i = 0; i < netCount; ++i) {
        std::string name = in.readText();
        const int subnet = in.readIntIn(INT32_MIN, INT32_MAX, "subnet number");
        NetClassPtr netClass = tables.netClasses.read(in, "net class");
        const bool alternateCosts = in.readBool();
        const bool routable = in.readBool();
        // Taken for each net after its fields are read, so the lock covers the append and not the
        // reads from the stream.
        std::lock_guard lock(nets.mutex_);
        nets.appendLocked(std::move(name), subnet, alternateCosts, routable, std::move(netClass));
    }
    tables.netCount = netCount;

    rules->setRuleSetting(readFinite(in, "the pin exit setting"));
    // The ordinal is checked against the list before it is used as an index.
    rules->setAngleRule(
        angleRuleValues()[static_cast<std::size_t>(in.readIntIn(0, angleRuleValues().size() - 1, "angle rule"))]);
    // The half widths may be any 32-bit value, negative ones included, so no order between minimum
    // and maximum is checked.
    rules->minHalfWidth_ = in.readIntIn(INT32_MIN, INT32_MAX, "half width");
    rules->maxHalfWidth_ = in.readIntIn(INT32_MIN, INT32_MAX, "half width");
    rules->setCopperAreasAreObstacles(in.readBool());
    rules->setUncompensatedTrees(in.readBool());
    return rules;
}

} // namespace marrowick::board
