// Writing the routed wires scope from the board.

#include "router/designfile/RoutedWiresScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/CopperArea.h"
#include "router/board/Net.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/board/Via.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/FilePath.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/Rule.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Area.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>
#include <tuple>

namespace marrowick::designfile {

namespace {

using K = KeywordId;


// Writes the board's traces, vias and copper areas as a wiring scope that the scope's reader can
// take back. Traces and vias are sorted by their content and copper areas by id, then each goes to
// the writer for its kind, which converts it to file units and adds net and clearance class
// through common helpers. All output goes to the one text writer in the context, so every opened
// scope must be closed before the next item begins. An item that cannot be written is turned away
// before its scope is opened, so no half entry gets into the text.
ItemLockLevel lockOf(board::LockLevel level) {
    switch (level) {
    case board::LockLevel::NOT_LOCKED:
        return ItemLockLevel::NOT_LOCKED;
    case board::LockLevel::PUSH_LOCKED:
        return ItemLockLevel::PUSH_LOCKED;
    case board::LockLevel::USER_LOCKED:
        return ItemLockLevel::USER_LOCKED;
    case board::LockLevel::SYSTEM_LOCKED:
        return ItemLockLevel::SYSTEM_LOCKED;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so that a
    // compiler can warn when a new level is not handled.
    return ItemLockLevel::NOT_LOCKED;
}

// Null for an item without nets; the count is tested first because getNet(0) needs an entry. The
// callers treat null differently: a trace is left out, a via is written without a net entry.
const board::Net* firstNet(const board::BoardItem& item, const board::RuleBook& rules) {
    if (item.netCount() == 0) return nullptr;
    return rules.netTable().getNet(item.getNet(0));
}

void writeClearanceClass(const board::BoardItem& item, WriteContext& context) {
    // Without a name no entry is written, and on reading the item gets the clearance class that
    // its net class gives for its kind.
    if (const std::string* name = context.rules->clearanceTable().className(item.getClearanceClass())) {
        Rule::writeClearanceClass(*name, *context.writer, *context.identifiers);
    }
}

void writeTrace(const board::PathTrace& trace, const FileLayerStructure& layers, WriteContext& context) {
    const board::Net* net = firstNet(trace, *context.rules);
    if (!net) {
        geometry::Diagnostics::line("a trace without a net is not written");
        return;
    }
    const auto& corners = trace.getPolyline()->floatCorners();
    // A trace shorter than a board unit reads back as a point and is dropped
    // with a warning; it joins nothing its ends do not already touch.
    const geometry::IntegerPoint first = FileCoordinates::round(corners.front());
    // Compares rounded corners: (10.2, 5.1) and (9.8, 4.9) both become (10, 5), so a trace between
    // them is left out.
    if (std::all_of(corners.begin(), corners.end(),
                    [&](const geometry::RealPoint& c) { return FileCoordinates::round(c) == first; })) {
        return;
    }
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::WIRE_KEYWORD));
    std::vector<double> coordinates;
    coordinates.reserve(corners.size() * 2);
    // Two numbers per corner, x before y, so three corners give six. buildWire takes them apart in
    // the same pairs.
    for (const geometry::RealPoint& corner : corners) {
        const std::array<double, 2> point = FileCoordinates::toFilePoint(context.coordinateMap, corner);
        coordinates.push_back(point[0]);
        coordinates.push_back(point[1]);
    }
    // The file holds the full width, so the half width is doubled here and halved again by
    // buildWire. At a scale of 10, a half width of 5 is written as 1 and read back as 1 / 2 * 10 =
    // 5.
    const double width = FileCoordinates::toFileDistance(context.coordinateMap, 2.0 * trace.getHalfWidth());
    // Written by its corners in each case, so a trace that was read from a polygon path comes out
    // as a plain path.
    FilePath(layers.layer(trace.getLayer()), width, std::move(coordinates)).write(*context.identifiers, writer);
    RoutedWiresScope::writeNetEntry(*context.identifiers, writer, *net);
    writeClearanceClass(trace, context);
    RoutedWiresScope::writeLockLevel(lockOf(trace.getLockLevel()), writer);
    writer.endScope();
}

void writeVia(const board::Via& via, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::VIA_KEYWORD));
    writer.write(" ");
    // Name, x and y have to come before the bracketed entries, in this order, because readVia
    // takes them by position.
    context.identifiers->write(via.getPadstack()->name(), writer);
    const std::array<double, 2> centre =
        FileCoordinates::toFilePoint(context.coordinateMap, geometry::RealPoint(via.getCentre()));
    for (double value : centre) {
        writer.write(" ");
        writer.write(NumberText::real(value).view());
    }
    // A via without a net is still written; with no net entry it reads back as a via without nets.
    if (const board::Net* net = firstNet(via, *context.rules)) {
        RoutedWiresScope::writeNetEntry(*context.identifiers, writer, *net);
    }
    writeClearanceClass(via, context);
    RoutedWiresScope::writeLockLevel(lockOf(via.getLockLevel()), writer);
    writer.endScope();
}

void writeArea(const board::CopperArea& area, const FileLayerStructure& layers, WriteContext& context) {
    // The entry has room for one net, so an area with several is turned away rather than written
    // with only the first.
    const board::Net* net = area.netCount() == 1 ? firstNet(area, *context.rules) : nullptr;
    if (!net) {
        geometry::Diagnostics::line("a copper area without exactly one net is not written");
        return;
    }
    const geometry::AreaPtr shape = area.getArea();
    const FileLayerPtr& layer = layers.layer(area.getLayer());
    FileShapePtr border = FileCoordinates::toFileShape(context.coordinateMap, *shape->border(), layer);
    // Has to be tested before beginScope, or an opened wire entry would be left without a shape.
    if (!border) return;
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(word(K::WIRE_KEYWORD));
    border->write(*context.identifiers, writer);
    // The holes follow the border within the same wire entry, and readWire gathers them behind it
    // in the record's area.
    for (const geometry::ShapePtr& hole : shape->holes()) {
        if (FileShapePtr fileHole = FileCoordinates::toFileShape(context.coordinateMap, *hole, layer)) {
            fileHole->writeAsWindow(*context.identifiers, writer);
        }
    }
    RoutedWiresScope::writeNetEntry(*context.identifiers, writer, *net);
    writeClearanceClass(area, context);
    writer.endScope();
}

} // namespace

void RoutedWiresScope::write(WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    const board::RouterBoard& board = *context.board;
    writer.beginScope();
    writer.write(word(K::ROUTED_WIRES_KEYWORD));
    // Built once from the board's layers, so that a board layer index finds its file layer for
    // each trace and area.
    const FileLayerStructure layers = FileLayerStructure::fromBoard(*context.layers);
    // In an order of their own, not of the item ids, which depend on how the
    // traces were made and joined: a board read back writes the same text.
    std::vector<const board::PathTrace*> traces;
    for (const auto& trace : board.allTraces()) {
        if (const auto* path = dynamic_cast<const board::PathTrace*>(trace.get())) {
            // These pointers own nothing; they rely on the board keeping its traces until the
            // writing is done.
            traces.push_back(path);
        } else {
            geometry::Diagnostics::line("a trace that is no path trace is not written");
        }
    }
    std::sort(traces.begin(), traces.end(), [](const board::PathTrace* a, const board::PathTrace* b) {
        // Net number first, with 0 for a trace without nets, then layer, then half width: net 1 on
        // layer 3 comes before net 2 on layer 0.
        const auto key = [](const board::PathTrace* t) {
            return std::make_tuple(t->netCount() > 0 ? t->getNet(0) : 0, t->getLayer(), t->getHalfWidth());
        };
        if (key(a) != key(b)) return key(a) < key(b);
        const auto& ca = a->getPolyline()->floatCorners();
        const auto& cb = b->getPolyline()->floatCorners();
        // Traces with equal keys are ordered by their corners, x before y. If one corner list is
        // the beginning of the other, the shorter comes first. Two equal lists compare as false
        // both ways, which std::sort requires.
        return std::lexicographical_compare(ca.begin(), ca.end(), cb.begin(), cb.end(),
                                            [](const geometry::RealPoint& p, const geometry::RealPoint& q) {
                                                return std::tie(p.x, p.y) < std::tie(q.x, q.y);
                                            });
    });
    for (const board::PathTrace* trace : traces) writeTrace(*trace, layers, context);
    // A list of its own, so the sorting does not disturb the board's order.
    std::vector<board::ViaPtr> vias = board.allVias();
    std::sort(vias.begin(), vias.end(), [](const board::ViaPtr& a, const board::ViaPtr& b) {
        const geometry::IntegerPoint ca = a->getCentre();
        const geometry::IntegerPoint cb = b->getCentre();
        // Net, centre and padstack name decide, in that order. The name only matters for vias of
        // one net at the same point.
        return std::make_tuple(a->netCount() > 0 ? a->getNet(0) : 0, ca.x, ca.y, a->getPadstack()->name()) <
               std::make_tuple(b->netCount() > 0 ? b->getNet(0) : 0, cb.x, cb.y, b->getPadstack()->name());
    });
    for (const board::ViaPtr& via : vias) writeVia(*via, context);
    for (const auto& area : boardCopperAreas(board)) {
        if (!area->isPlane() && context.layers->layer(area->getLayer()).isSignal) writeArea(*area, layers, context);
    }
    writer.endScope();
}

// Component number 0 marks an area that belongs to no component.
std::vector<std::shared_ptr<board::CopperArea>> RoutedWiresScope::boardCopperAreas(const board::RouterBoard& board) {
    std::vector<std::shared_ptr<board::CopperArea>> areas;
    for (auto& area : board.copperAreas())
        if (area->getComponentNo() == 0) areas.push_back(std::move(area));
    // In the order they were made (the board lists its items newest first),
    // so that a board read back writes them in the same order.
    std::sort(areas.begin(), areas.end(), [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    return areas;
}

void RoutedWiresScope::writeNetEntry(const geometry::IdentifierWriter& identifiers, geometry::ScopedTextWriter& writer,
                                     const board::Net& net) {
    writer.newLine();
    // The brackets are written as bare tokens instead of through beginScope and endScope, so the
    // opening and the closing one must be kept in pairs within this function.
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(word(K::NET_ENTRY_KEYWORD));
    writer.write(" ");
    identifiers.write(net.name(), writer);
    writer.write(" ");
    // Written even when it is 0, so the reader always finds an integer after the name: net GND
    // with subnet 1 gives "GND 1" and reads back as the same pair.
    writer.write(NumberText::integer(net.subnetNumber()).view());
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

void RoutedWiresScope::writeLockLevel(ItemLockLevel lock, geometry::ScopedTextWriter& writer) {
    // Leaves before the bracket is opened, so an unlocked item has no lock entry and the word for
    // no lock is read but never written here.
    if (lock == ItemLockLevel::NOT_LOCKED) return;
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(word(K::TYPE_KEYWORD));
    writer.write(" ");
    // A user lock is written with a word of its own, which reads back as a
    // user lock (any word that is no other lock word does).
    switch (lock) {
    case ItemLockLevel::PUSH_LOCKED:
        writer.write(word(K::LOCK_PUSH_KEYWORD));
        break;
    case ItemLockLevel::SYSTEM_LOCKED:
        writer.write(word(K::LOCK_SYSTEM_KEYWORD));
        break;
    // Stands for the user lock, as NOT_LOCKED has already returned above.
    default:
        writer.write(USER_LOCK_WORD);
        break;
    }
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

} // namespace marrowick::designfile
