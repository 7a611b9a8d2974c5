// Building the routed wires records into board items, after the nets,
// rules and pins exist.

#include "router/designfile/RoutedWiresScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Net.h"
#include "router/board/NetClass.h"
#include "router/board/RuleBook.h"
#include "router/designfile/DesignBuildContext.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/ReadTarget.h"
#include "router/geometry/IntegerMath.h"
#include "router/geometry/LineChain.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

namespace marrowick::designfile {

namespace {

using board::ItemTypeRule;

// Turns wire and via records into traces, copper areas and vias on the target board. Coordinates
// are scaled and rounded to board units, and nets, clearance classes and layers are looked up in
// tables that must be filled beforehand. One builder serves one build call and gathers the vias
// made so far and the traces without a net. Wires come first, then vias, then nets taken from
// contacts, then the normalising of traces, since the last two steps need the items in place. A
// wire that cannot be made is reported and skipped, but an unknown via padstack stops the build.
class WiringBuilder {
public:
    explicit WiringBuilder(DesignBuildContext& context) : context_(context), rules_(*context.rules) {}

    void buildWire(const WireRecord& wire);
    bool buildVia(const ViaRecord& via);
    // Traces made without a net take one from what they touch, once every
    // wire and via is on the board (a via may come after the wire).
    void assignNetsFromContacts() const {
        for (int handle : netless_) context_.target.assignNetFromContacts(handle);
    }

private:
    void report(long line, std::string_view text) const { context_.report(line, text); }
    // With a scale of 10, the file value 2.54 becomes 25.4 and is rounded to 25.
    std::int32_t toBoard(double fileValue) const {
        return geometry::IntegerMath::roundSaturating(fileValue * context_.coordinateMap.scale);
    }
    geometry::IntegerPoint toBoardPoint(double x, double y) const { return {toBoard(x), toBoard(y)}; }
    // The nets of a reference in net table order, and the net class whose
    // rules the item takes (the last matching net's).
    std::vector<std::int32_t> netsOf(const std::optional<NetReference>& reference, board::NetClassPtr& netClass) const;
    std::optional<int> namedClass(const std::optional<std::string>& name) const;

    DesignBuildContext& context_;
    board::RuleBook& rules_;
    // The vias made so far, for the duplicate test: centre, layers, nets.
    std::set<std::tuple<std::int32_t, std::int32_t, int, int, std::vector<std::int32_t>>> vias_;
    std::vector<int> netless_;
};

std::vector<std::int32_t> WiringBuilder::netsOf(const std::optional<NetReference>& reference,
                                                board::NetClassPtr& netClass) const {
    // Set before the first return because the callers use the class without testing it. It remains
    // when there is no reference, no matching net, or no class on the matching nets.
    netClass = rules_.defaultNetClass();
    std::vector<std::int32_t> nets;
    if (!reference) return nets;
    const std::vector<board::Net*> matching = context_.netsNamed(reference->name, reference->subnet);
    for (const board::Net* net : matching) {
        nets.push_back(net->netNumber());
        if (net->getNetClass()) netClass = net->getNetClass();
    }
    return nets;
}

// An unknown name gives none just like a missing one, so the callers fall back to the net class's
// clearance class for that kind of item.
std::optional<int> WiringBuilder::namedClass(const std::optional<std::string>& name) const {
    if (!name) return std::nullopt;
    const int index = rules_.clearanceTable().classIndex(*name);
    if (index < 0) return std::nullopt;
    return index;
}

void WiringBuilder::buildWire(const WireRecord& wire) {
    board::NetClassPtr netClass;
    std::vector<std::int32_t> nets = netsOf(wire.net, netClass);
    // Needs a path or a non-empty area in the record; readWire returns no wire without one of
    // them.
    const FileShape& shape = wire.path ? *wire.path : *wire.area.front();
    const int layer = context_.fileLayers.boardLayerOf(shape.layer());
    // Also guards the index into layerHasTrace further down: with four layers only 0 to 3 pass.
    if (layer < 0 || layer >= context_.layers->layerCount()) {
        report(wire.line, "wire on layer '" + shape.layer().name + "' left out: a wire needs a single board layer");
        return;
    }
    // Noted now because the net list is moved away when the trace is made.
    const bool hadNets = !nets.empty();
    int handle = 0;
    if (!wire.path) {
        const int clearanceClass =
            namedClass(wire.clearanceClass).value_or(netClass->itemClearanceClasses().get(ItemTypeRule::AREA));
        geometry::AreaPtr area = FileShape::toBoardArea(context_.coordinateMap, wire.area);
        if (!area) {
            report(wire.line, "copper area of a wire left out: its border is no area");
            return;
        }
        // The net list is moved into the new item, and the entry in copperAreas needs one of its
        // own.
        std::vector<std::int32_t> areaNets = nets;
        handle = context_.target.createCopperArea(area, layer, std::move(nets), clearanceClass, wire.lock, false);
        if (handle > 0) context_.copperAreas.push_back({handle, layer, std::move(area), std::move(areaNets), wire.lock});
        return;
    }
    // The cast holds because readWire fills the path only from the FilePath and FilePolygonPath
    // readers.
    const auto& path = static_cast<const FilePathBase&>(*wire.path);
    const int clearanceClass =
        namedClass(wire.clearanceClass).value_or(netClass->itemClearanceClasses().get(ItemTypeRule::TRACE));
    // The file gives the full width, which is halved before rounding: 0.5 at a scale of 10 gives
    // 2.5 before rounding, not half of a rounded 5.
    const std::int32_t halfWidth = toBoard(path.width() / 2.0);
    const std::vector<double>& numbers = path.coordinates();
    geometry::LineChainPtr polyline;
    if (dynamic_cast<const FilePolygonPath*>(wire.path.get())) {
        std::vector<geometry::Line> lines;
        // Each line takes four numbers, two points of x and y, so eight numbers give two lines. An
        // incomplete group at the end is ignored.
        for (std::size_t i = 0; i + 3 < numbers.size(); i += 4) {
            lines.emplace_back(toBoardPoint(numbers[i], numbers[i + 1]), toBoardPoint(numbers[i + 2], numbers[i + 3]));
        }
        polyline = geometry::LineChain::create(std::move(lines));
    } else {
        std::vector<geometry::IntegerPoint> corners;
        corners.reserve(numbers.size() / 2);
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
            const geometry::IntegerPoint corner = toBoardPoint(numbers[i], numbers[i + 1]);
            // The corner is tested as a box of no size. One corner outside drops the whole wire,
            // not just the segment there.
            if (!geometry::AxisBox(corner.x, corner.y, corner.x, corner.y).isContainedIn(context_.boardBox)) {
                report(wire.line, "wire left out: a corner lies outside the board");
                return;
            }
            corners.push_back(corner);
        }
        // A path through one point has no chain (the chain would warn).
        if (std::all_of(corners.begin(), corners.end(), [&](const auto& c) { return c == corners.front(); })) {
            // Rounding can cause this: at a scale of 10, x values of 1.01 and 1.02 both become 10.
            // An empty corner list ends here too, as all_of is true for an empty range.
            report(wire.line, "wire left out: its path has no length");
            return;
        }
        polyline = geometry::LineChain::create(std::span<const geometry::IntegerPoint>(corners));
    }
    // Also covers the polygon path, whose lines have not gone through the corner test above.
    if (!polyline || polyline->lineCount() < 3) {
        report(wire.line, "wire left out: its path has no length");
        return;
    }
    handle = context_.target.createTrace(std::move(polyline), layer, halfWidth, std::move(nets), clearanceClass,
                                         wire.lock);
    if (handle > 0) {
        context_.layerHasTrace[static_cast<std::size_t>(layer)] = true;
        // A wire whose net name matched nothing counts as netless too, and so takes its net from
        // its contacts.
        if (!hadNets) netless_.push_back(handle);
    }
}

bool WiringBuilder::buildVia(const ViaRecord& via) {
    // A missing padstack library is treated like a padstack that is not found.
    PadstackPtr padstack = context_.padstacks ? context_.padstacks->find(via.padstackName) : nullptr;
    if (!padstack) {
        report(via.line, "via padstack '" + via.padstackName + "' not found in the library");
        return false;
    }
    board::NetClassPtr netClass;
    std::vector<std::int32_t> nets = netsOf(via.net, netClass);
    if (via.net && nets.empty()) report(via.line, "net '" + via.net->name + "' of a via not found; the via has no net");
    const int clearanceClass =
        namedClass(via.clearanceClass).value_or(netClass->itemClearanceClasses().get(ItemTypeRule::VIA));
    const geometry::IntegerPoint centre = toBoardPoint(via.x, via.y);
    // Sorted in a copy, so that the order of the nets does not matter to the duplicate test while
    // the via keeps the original order.
    std::vector<std::int32_t> sortedNets = nets;
    std::sort(sortedNets.begin(), sortedNets.end());
    if (!vias_.emplace(centre.x, centre.y, padstack->firstLayer(), padstack->lastLayer(), std::move(sortedNets)).second) {
        report(via.line, "via at (" + std::to_string(centre.x) + ", " + std::to_string(centre.y) +
                             ") is there already and is not made twice");
        // A duplicate is only skipped; returning false would stop the whole build.
        return true;
    }
    // Must be worked out before the next line moves the padstack away. The file's setting and the
    // padstack both have to allow it.
    const bool attach = context_.records.viaAttachAllowed && padstack->attachAllowed();
    context_.target.createVia(std::move(padstack), centre, std::move(nets), clearanceClass, via.lock, attach);
    return true;
}

} // namespace

bool RoutedWiresScope::build(DesignBuildContext& context) {
    WiringBuilder builder(context);
    // Only grows the list, so marks set earlier are kept; buildWire writes to it by layer index.
    if (context.layerHasTrace.size() < static_cast<std::size_t>(context.layers->layerCount())) {
        context.layerHasTrace.resize(static_cast<std::size_t>(context.layers->layerCount()), false);
    }
    for (const WireRecord& wire : context.records.wiring.wires) builder.buildWire(wire);
    for (const ViaRecord& via : context.records.wiring.vias) {
        // Leaves before the two closing steps, so after a failure the items made so far have no
        // nets from contacts and are not normalised.
        if (!builder.buildVia(via)) return false;
    }
    builder.assignNetsFromContacts();
    context.target.normalizeTraces();
    return true;
}

} // namespace marrowick::designfile
