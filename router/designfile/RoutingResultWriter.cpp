/*
 * Writes the routing result of a board as nested bracketed text: placement, pin swaps and routes,
 * the last holding the padstacks and the wires, vias and copper areas by net. The entry point
 * write builds one Output with the board, the quoting rules, the writer, the coordinate map and
 * the file layers, and the section writers pass it down. Coordinates are divided by the map's
 * scale and rounded to integers, so they have meaning only together with the resolution entry
 * written in the same section. The items of a net come from one filter, used both to gather
 * padstacks and to write the network, which keeps the two in step. Items that cannot be expressed
 * are left out, in several cases with a diagnostic line.
 */
#include "router/designfile/RoutingResultWriter.h"

#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/CopperArea.h"
#include "router/board/Net.h"
#include "router/board/PathTrace.h"
#include "router/board/RouterBoard.h"
#include "router/board/Via.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/LexicalState.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/records/Package.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstack.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/Area.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <array>
#include <map>
#include <set>

namespace marrowick::designfile {

namespace {

using geometry::ScopedTextWriter;


// Texts of this file that the design file does not share.
constexpr std::string_view PIN_SWAP_ENTRY = "pins";
// Carries its own closing bracket, so writeLockLevel adds none after it.
constexpr std::string_view USER_LOCK_TEXT = "protect)";

// Takes a value already in result units; the rounding is the one writeWire uses to compare
// corners.
void writeInteger(ScopedTextWriter& writer, double value) {
    writer.write(NumberText::integer(FileCoordinates::round(value)).view());
}

// Blank-separated rounded coordinates of a point in result units.
void writePoint(const RoutingResultWriter::Output& out, const geometry::RealPoint& point) {
    // The map is applied to the point as a whole and the two coordinates are rounded separately
    // afterwards.
    const auto p = FileCoordinates::toFilePoint(out.map, point);
    writeInteger(out.writer, p[0]);
    out.writer.write(" ");
    writeInteger(out.writer, p[1]);
}

// The net's items that the network scope lists, in board order.
std::vector<board::BoardItemPtr> writtenItemsOfNet(const board::RouterBoard& board, int net) {
    // The filter fixes what writeNet may cast to: a trace is a PathTrace, and whatever is neither
    // trace nor via is a CopperArea. Letting another item type through here needs a case of its
    // own there.
    std::vector<board::BoardItemPtr> items;
    for (const board::BoardItemPtr& item : board.connectableItemsOfNet(net)) {
        switch (item->type()) {
        case board::ItemType::TRACE:
            // The type tag alone does not prove the class, so the cast is tested; a trace of
            // another class is left out.
            if (dynamic_cast<const board::PathTrace*>(item.get())) items.push_back(item);
            break;
        case board::ItemType::VIA:
            items.push_back(item);
            break;
        case board::ItemType::COPPER_AREA: {
            const int layer = static_cast<const board::CopperArea&>(*item).getLayer();
            // The range is tested before the layer is looked up, and areas on layers that carry no
            // signals, such as power planes, are left out.
            if (layer >= 0 && layer < board.layerCount() && board.layers().layer(layer).isSignal)
                items.push_back(item);
            break;
        }
        default:
            break;
        }
    }
    return items;
}

} // namespace

// Copies the name piece by piece and puts the result suffix wherever the design suffix occurs, not
// just at the end. A name without the design suffix comes back unchanged.
std::string RoutingResultWriter::resultName(std::string_view designFileName) {
    std::string name;
    std::size_t from = 0;
    for (std::size_t at = designFileName.find(DESIGN_SUFFIX); at != std::string_view::npos;
         at = designFileName.find(DESIGN_SUFFIX, from)) {
        name.append(designFileName.substr(from, at - from));
        name.append(RESULT_SUFFIX);
        // The search goes on behind the suffix just replaced and runs over the original name, so
        // inserted text is not searched again.
        from = at + DESIGN_SUFFIX.size();
    }
    // The tail after the last match, or the whole name if there was none.
    name.append(designFileName.substr(from));
    return name;
}

// Result coordinates are integers, so the design unit is divided into as many steps as the
// resolution says. With a scale of 100 board units per design unit and a resolution of 10, the
// result scale is 10, and a length of 250 board units becomes 25.
FileCoordinateMap RoutingResultWriter::resultMap(const board::RouterBoard& board) {
    const board::DesignContext& design = board.designContext();
    // Keeps the division below defined when the resolution is zero or negative.
    const int resolution = design.resolution() > 0 ? design.resolution() : 1;
    return {design.coordinateMap().scale / resolution, 0.0, 0.0};
}

// Returns false at once without a stream. Otherwise the outcome is what close reports at the end,
// as the section writers return nothing.
bool RoutingResultWriter::write(const board::RouterBoard& board, std::ostream* output,
                                std::string_view designFileName) {
    if (!output) return false;
    ScopedTextWriter writer(*output);
    std::string quote(board::DesignContext::DEFAULT_SOURCE_TEXT);
    // The design's own quote text is taken over if it is exactly one character and not a
    // backslash. An empty text, a longer one or a missing source entry leaves the default in
    // place.
    if (const auto& source = board.designContext().sourceInfo();
        source && source->sourceText.size() == 1 && source->sourceText != "\\")
        quote = source->sourceText;
    // Strings that force a name into quotes. The pin separator is among them because a pin
    // reference joins component and pin name with it, and an unquoted separator inside a name
    // would make the split ambiguous.
    const geometry::IdentifierWriter identifiers(
        std::vector<std::string>{std::string(ScopedTextWriter::openScopeToken),
                                 std::string(ScopedTextWriter::closeScopeToken), " ", std::string(1, PIN_SEPARATOR)},
        quote);
    // The file layers are built from the board's layers, so a board layer index can be used on
    // them directly in the writers below.
    const Output out{board, identifiers, writer, resultMap(board), FileLayerStructure::fromBoard(board.layers())};
    writeFile(out, resultName(designFileName), designFileName);
    return writer.close();
}

// Opens the outer scope and writes the sections in their fixed order. Short entries have their
// brackets written as text, while sections use beginScope and endScope; the two ways must not be
// mixed within one entry.
void RoutingResultWriter::writeFile(const Output& out, std::string_view resultName, std::string_view designFileName) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::RESULT_FILE_KEYWORD));
    out.writer.write(" ");
    out.identifiers.write(resultName, out.writer);
    out.writer.newLine();
    out.writer.write("(");
    out.writer.write(word(KeywordId::DESIGN_REFERENCE_KEYWORD));
    out.writer.write(" ");
    out.identifiers.write(designFileName, out.writer);
    out.writer.write(")");
    writePlacement(out);
    writePinSwaps(out);
    writeRoutes(out);
    out.writer.endScope();
}

// Called for the placement and again for the routes, so both sections state the unit and the steps
// per unit their integers are counted in.
void RoutingResultWriter::writeResolution(const Output& out) {
    const board::DesignContext& design = out.board.designContext();
    out.writer.newLine();
    out.writer.write("(");
    out.writer.write(word(KeywordId::RESOLUTION_KEYWORD));
    out.writer.write(" ");
    out.writer.write(board::nameText(design.unit()));
    out.writer.write(" ");
    out.writer.write(NumberText::integer(design.resolution()).view());
    out.writer.write(")");
}

// Works in three passes: collect the components that still own an item, group them by package
// number, then write the packages by rising number with their components inside.
void RoutingResultWriter::writePlacement(const Output& out) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::PLACEMENT_KEYWORD));
    writeResolution(out);
    // A component whose items were all deleted is not reported as placed.
    std::set<int> componentsOnBoard;
    out.board.forEachItem([&](const board::BoardItemPtr& item) {
        // Items with a component number of 0 or less belong to no component; numbering starts at
        // 1, as in the loop below.
        if (item->getComponentNo() > 0) componentsOnBoard.insert(item->getComponentNo());
    });
    // The components of each package in table order, found in one pass: a
    // board may have as many packages as components.
    const board::ComponentTable& components = out.board.components();
    std::map<int, std::vector<board::ComponentPtr>> byPackage;
    for (int no = 1; no <= components.count(); ++no) {
        const board::ComponentPtr component = components.get(no);
        // Leaves out empty table slots, components without a package and those with no item left
        // on the board.
        if (!component || !component->getPackage() || !componentsOnBoard.contains(no)) continue;
        byPackage[component->getPackage()->number()].push_back(component);
    }
    const auto& packages = out.board.library().packages();
    const int packageCount = packages ? packages->count() : 0;
    for (int packageNo = 1; packageNo <= packageCount; ++packageNo) {
        const auto placed = byPackage.find(packageNo);
        const PackagePtr package = packages->get(packageNo);
        // A package that no remaining component uses gets no entry.
        if (placed == byPackage.end() || !package) continue;
        bool begun = false;
        for (const board::ComponentPtr& component : placed->second) {
            // A package of another library with the same number is not this one.
            if (component->getPackage() != package) continue;
            // The scope is opened at the first component that really belongs to the package, so a
            // group whose components are all passed over leaves no empty entry behind.
            if (!begun) {
                out.writer.beginScope();
                out.writer.write(word(KeywordId::COMPONENT_KEYWORD));
                out.writer.write(" ");
                out.identifiers.write(package->name(), out.writer);
                begun = true;
            }
            writePlacedComponent(out, *component);
        }
        if (begun) out.writer.endScope();
    }
    out.writer.endScope();
}

// Writes name, position, side and rotation in that order on one line, followed by the lock entry
// for a fixed component.
void RoutingResultWriter::writePlacedComponent(const Output& out, const board::Component& component) {
    out.writer.newLine();
    out.writer.write("(");
    out.writer.write(word(KeywordId::PLACE_KEYWORD));
    out.writer.write(" ");
    out.identifiers.write(component.name(), out.writer);
    // A component without a location is written at the board's origin.
    const geometry::IntegerPoint location = component.getLocation().value_or(geometry::IntegerPoint{0, 0});
    out.writer.write(" ");
    writePoint(out, geometry::RealPoint(location));
    out.writer.write(" ");
    out.writer.write(word(component.isOnFront() ? KeywordId::FRONT_KEYWORD : KeywordId::BACK_KEYWORD));
    out.writer.write(" ");
    // A real, not whole degrees: a component turned by 22.5 degrees must come
    // back as it lies.
    out.writer.write(NumberText::real(component.getRotation()).view());
    // Nested inside the placement entry, whose bracket is closed after it. A component that may
    // move gets no lock entry.
    if (component.isPositionFixed()) {
        out.writer.newLine();
        out.writer.write("(");
        out.writer.write(word(KeywordId::PLACE_LOCK_KEYWORD));
        out.writer.write(" ");
        out.writer.write(word(KeywordId::PLACE_LOCK_VALUE_KEYWORD));
        out.writer.write(")");
    }
    out.writer.write(")");
}

void RoutingResultWriter::writePinReference(const Output& out, const board::ComponentPin& pin) {
    const board::ComponentPtr component = out.board.components().get(pin.getComponentNo());
    // The name is found through the component's package by pin index; a missing component or
    // package is treated like a missing pin.
    const PackagePin* packagePin =
        component && component->getPackage() ? component->getPackage()->pin(pin.getPinIndex()) : nullptr;
    if (!packagePin) {
        geometry::Diagnostics::line("routing result: pin " + std::to_string(pin.getPinIndex()) + " of component " +
                                    std::to_string(pin.getComponentNo()) + " not found: left out of the pin swaps");
        return;
    }
    out.identifiers.write(component->name(), out.writer);
    // The separator is a single character without a terminating zero, so the length has to be
    // given.
    out.writer.write(std::string_view(&PIN_SEPARATOR, 1));
    out.identifiers.write(packagePin->name, out.writer);
}

// The section is written even if no pin was swapped.
void RoutingResultWriter::writePinSwaps(const Output& out) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::PIN_SWAP_SCOPE_KEYWORD));
    for (const board::ComponentPinPtr& pin : out.board.allPins()) {
        const board::ComponentPinPtr partner = pin->getSwapPartner();
        // A pin that is its own partner has not been swapped. The test is per pin, so two pins
        // that name each other yield two entries, one from each side.
        if (!partner || partner->key() == pin->key()) continue;
        out.writer.newLine();
        out.writer.write("(");
        out.writer.write(PIN_SWAP_ENTRY);
        out.writer.write(" ");
        writePinReference(out, *pin);
        out.writer.write(" ");
        writePinReference(out, *partner);
        out.writer.write(")");
    }
    out.writer.endScope();
}

void RoutingResultWriter::writeFormatOptions(const Output& out) {
    // The result form: the quote character and its fixed entries are the
    // design's business, not the result's.
    out.writer.beginScope();
    out.writer.write(word(KeywordId::FORMAT_OPTIONS_KEYWORD));
    // Without source information the scope still goes out, just empty.
    if (const auto& source = out.board.designContext().sourceInfo()) {
        // Writes one keyword with one quoted value where needed; the entries with several values
        // below are spelled out by hand.
        const auto entry = [&](KeywordId keyword, const std::string& value) {
            out.writer.newLine();
            out.writer.write("(");
            out.writer.write(word(keyword));
            out.writer.write(" ");
            out.identifiers.write(value, out.writer);
            out.writer.write(")");
        };
        if (source->sourceName) entry(KeywordId::HOST_PROGRAM_KEYWORD, *source->sourceName);
        if (source->sourceNumber) entry(KeywordId::HOST_VERSION_KEYWORD, *source->sourceNumber);
        // One entry for each pair, with its names in stored order.
        for (const auto& pair : source->sourceRef) {
            out.writer.newLine();
            out.writer.write("(");
            out.writer.write(word(KeywordId::NAME_PAIR_KEYWORD));
            for (const std::string& name : pair) {
                out.writer.write(" ");
                out.identifiers.write(name, out.writer);
            }
            out.writer.write(")");
        }
        // The name must not be empty because its first character is what gets written: a name AB
        // with the number 7 gives A and 7.
        if (source->sourceExtra && !source->sourceExtra->name.empty()) {
            out.writer.newLine();
            out.writer.write("(");
            out.writer.write(word(KeywordId::NAME_NUMBER_KEYWORD));
            out.writer.write(" ");
            out.identifiers.write(source->sourceExtra->name.substr(0, 1), out.writer);
            out.writer.write(" ");
            out.writer.write(NumberText::integer(source->sourceExtra->number).view());
            out.writer.write(")");
        }
    }
    out.writer.endScope();
}

// The padstacks come before the network, so a via's padstack has been described by the time the
// via names it.
void RoutingResultWriter::writeRoutes(const Output& out) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::ROUTES_SCOPE_KEYWORD));
    writeResolution(out);
    writeFormatOptions(out);
    writeLibraryAdditions(out);
    writeNetwork(out);
    out.writer.endScope();
}

void RoutingResultWriter::writeLibraryAdditions(const Output& out) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::LIBRARY_ADDITIONS_KEYWORD));
    // The via padstacks of the design, then any other padstack that a
    // written via uses: a reader rejects a via whose padstack it cannot find.
    std::vector<PadstackPtr> padstacks = out.board.library().viaPadstackArray();
    // Padstacks are compared by name here, since the name is what a via entry refers to.
    std::set<std::string> listed;
    for (const PadstackPtr& padstack : padstacks) listed.insert(padstack->name());
    // A set of numbers, so a padstack used by many vias, or by a via met under several nets, is
    // added once. Vias with the padstacks 7, 4 and 7 give 4 and 7, written in that order after the
    // design's own.
    std::set<int> extra;
    const int netCount = out.board.rules().netTable().count();
    for (int net = 1; net <= netCount; ++net) {
        // Uses the same filter as writeNet, so the vias looked at are those the network section
        // writes.
        for (const board::BoardItemPtr& item : writtenItemsOfNet(out.board, net)) {
            if (item->type() != board::ItemType::VIA) continue;
            const PadstackPtr padstack = static_cast<const board::Via&>(*item).getPadstack();
            if (padstack && !listed.contains(padstack->name())) extra.insert(padstack->number());
        }
    }
    const auto& library = out.board.library().padstacks();
    for (int number : extra) {
        if (PadstackPtr padstack = library ? library->get(number) : nullptr) padstacks.push_back(padstack);
    }
    for (const PadstackPtr& padstack : padstacks)
        if (padstack) writePadstack(out, *padstack);
    out.writer.endScope();
}

// Finds the first and last layer with a shape before writing, so that a padstack without any shape
// can be left out without a trace in the file. Shapes on layers 1 and 3 give first 1 and last 3,
// and the gap at layer 2 is passed over in the second loop.
void RoutingResultWriter::writePadstack(const Output& out, const Padstack& padstack) {
    // The smaller count keeps the index valid both for the padstack and for the board's file
    // layers.
    const int layerCount = std::min(out.board.layerCount(), padstack.layerCount());
    int first = -1;
    int last = -1;
    for (int layer = 0; layer < layerCount; ++layer) {
        if (!padstack.shape(layer)) continue;
        if (first < 0) first = layer;
        last = layer;
    }
    if (first < 0) {
        geometry::Diagnostics::line("routing result: padstack " + padstack.name() +
                                    " has no shape on any layer: left out");
        return;
    }
    out.writer.beginScope();
    out.writer.write(word(KeywordId::PADSTACK_KEYWORD));
    out.writer.write(" ");
    out.identifiers.write(padstack.name(), out.writer);
    for (int layer = first; layer <= last; ++layer) {
        const geometry::ConvexOutlinePtr shape = padstack.shape(layer);
        if (!shape) continue;
        const FileShapePtr fileShape = FileCoordinates::toFileShape(out.map, *shape, out.fileLayers.layer(layer));
        // Tested before the scope is opened, so a shape that has no file form leaves no empty pad
        // entry.
        if (!fileShape) continue;
        out.writer.beginScope();
        out.writer.write(word(KeywordId::PAD_SHAPE_KEYWORD));
        fileShape->writeIntegers(out.identifiers, out.writer);
        out.writer.endScope();
    }
    // Written just for the exception; a padstack that allows attaching gets no entry.
    if (!padstack.attachAllowed()) {
        out.writer.newLine();
        out.writer.write("(");
        out.writer.write(word(KeywordId::ATTACH_KEYWORD));
        out.writer.write(" ");
        out.writer.write(word(KeywordId::OFF_KEYWORD));
        out.writer.write(")");
    }
    out.writer.endScope();
}

void RoutingResultWriter::writeNetwork(const Output& out) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::NETWORK_SCOPE_KEYWORD));
    const int netCount = out.board.rules().netTable().count();
    // Net numbers run from 1 up to and including the count.
    for (int net = 1; net <= netCount; ++net) writeNet(out, net);
    out.writer.endScope();
}

void RoutingResultWriter::writeNet(const Output& out, int netNumber) {
    const std::vector<board::BoardItemPtr> items = writtenItemsOfNet(out.board, netNumber);
    // Checked before the scope is opened, so a net without anything to list does not appear.
    if (items.empty()) return;
    out.writer.beginScope();
    out.writer.write(word(KeywordId::NET_ENTRY_KEYWORD));
    out.writer.write(" ");
    if (const board::Net* net = out.board.rules().netTable().getNet(netNumber)) {
        out.identifiers.write(net->name(), out.writer);
    } else {
        geometry::Diagnostics::line("routing result: net " + std::to_string(netNumber) + " not found");
    }
    for (const board::BoardItemPtr& item : items) {
        // The casts are unchecked and rest on the filter in writtenItemsOfNet; the default case
        // can only meet copper areas.
        switch (item->type()) {
        case board::ItemType::TRACE:
            writeWire(out, static_cast<const board::PathTrace&>(*item));
            break;
        case board::ItemType::VIA:
            writeVia(out, static_cast<const board::Via&>(*item));
            break;
        default:
            // An area of several nets is listed under each: say once that it is left out.
            if (item->netCount() == 1 || item->getNet(0) == netNumber)
                writeArea(out, static_cast<const board::CopperArea&>(*item));
            break;
        }
    }
    out.writer.endScope();
}

void RoutingResultWriter::writeWire(const Output& out, const board::PathTrace& trace) {
    // Corners that meet after rounding are written once; a wire left with a
    // single point would be no wire to the reader, so it is left out.
    std::vector<std::array<std::int32_t, 2>> points;
    // Comparison is made on the rounded values. Corners at 10.2 5.1, 10.4 4.9 and 20 5 become 10 5
    // and 20 5, since the second falls on the first. Only neighbours are compared, so a path that
    // returns to an earlier point keeps it.
    for (const geometry::RealPoint& corner : trace.getPolyline()->floatCorners()) {
        const auto p = FileCoordinates::toFilePoint(out.map, corner);
        const std::array<std::int32_t, 2> rounded{FileCoordinates::round(p[0]), FileCoordinates::round(p[1])};
        if (points.empty() || points.back() != rounded) points.push_back(rounded);
    }
    if (points.size() < 2) return;
    // The board stores half the width, the file the whole. A half width of 50 at a scale of 10
    // gives 10 result units.
    const double width = 2.0 * trace.getHalfWidth() / out.map.scale;
    out.writer.beginScope();
    out.writer.write(word(KeywordId::WIRE_KEYWORD));
    out.writer.beginScope();
    out.writer.write(word(KeywordId::PATH_KEYWORD));
    out.writer.write(" ");
    out.identifiers.write(out.board.layers().layer(trace.getLayer()).name, out.writer);
    out.writer.write(" ");
    writeInteger(out.writer, width);
    for (const auto& point : points) {
        out.writer.newLine();
        out.writer.write(NumberText::integer(point[0]).view());
        out.writer.write(" ");
        out.writer.write(NumberText::integer(point[1]).view());
    }
    // Closes the path alone; the lock level that follows belongs to the wire around it.
    out.writer.endScope();
    writeLockLevel(out, board::ordinal(trace.getLockLevel()));
    out.writer.endScope();
}

void RoutingResultWriter::writeVia(const Output& out, const board::Via& via) {
    out.writer.beginScope();
    out.writer.write(word(KeywordId::VIA_KEYWORD));
    out.writer.write(" ");
    const PadstackPtr padstack = via.getPadstack();
    // A via without a padstack hands the identifier writer an empty optional in place of a name.
    out.identifiers.write(padstack ? std::optional<std::string_view>(padstack->name()) : std::nullopt, out.writer);
    out.writer.write(" ");
    writePoint(out, geometry::RealPoint(via.getCentre()));
    writeLockLevel(out, board::ordinal(via.getLockLevel()));
    out.writer.endScope();
}

// Writes the outline first and then the holes as windows in it, inside one wire entry. Unlike
// traces and vias, an area gets no lock level.
void RoutingResultWriter::writeArea(const Output& out, const board::CopperArea& area) {
    if (area.netCount() != 1) {
        geometry::Diagnostics::line("routing result: a copper area with " + std::to_string(area.netCount()) +
                                    " nets is left out: one net expected");
        return;
    }
    const geometry::AreaPtr shape = area.getArea();
    if (!shape) return;
    // Looked up once, as the outline and its holes lie on the same layer.
    const FileLayerPtr layer = out.fileLayers.layer(area.getLayer());
    out.writer.beginScope();
    out.writer.write(word(KeywordId::WIRE_KEYWORD));
    if (const geometry::ShapePtr border = shape->border()) {
        if (const FileShapePtr fileShape = FileCoordinates::toFileShape(out.map, *border, layer))
            fileShape->writeIntegers(out.identifiers, out.writer);
    }
    for (const geometry::ShapePtr& hole : shape->holes()) {
        // Missing holes, and those without a file form, are passed over; the rest of the area is
        // still written.
        if (!hole) continue;
        if (const FileShapePtr fileShape = FileCoordinates::toFileShape(out.map, *hole, layer))
            fileShape->writeAsWindow(out.identifiers, out.writer);
    }
    out.writer.endScope();
}

// Levels are compared by ordinal, so the result depends on their order in the enumeration. Below
// the user lock nothing is written, the system lock has its own keyword, and any other level from
// the user lock upwards is written as the user lock.
void RoutingResultWriter::writeLockLevel(const Output& out, int lockOrdinal) {
    if (lockOrdinal < board::ordinal(board::LockLevel::USER_LOCKED)) return;
    out.writer.newLine();
    out.writer.write("(");
    out.writer.write(word(KeywordId::TYPE_KEYWORD));
    out.writer.write(" ");
    if (lockOrdinal == board::ordinal(board::LockLevel::SYSTEM_LOCKED)) {
        out.writer.write(word(KeywordId::LOCK_SYSTEM_KEYWORD));
        out.writer.write(")");
    } else {
        out.writer.write(USER_LOCK_TEXT);
    }
}

} // namespace marrowick::designfile
