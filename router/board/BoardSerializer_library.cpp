// The board snapshot: the part library and the components.
#include "router/board/BoardSerializer.h"

#include "router/board/BoardSerializer_tables.h"
#include "router/board/ComponentTable.h"
#include "router/board/RouterBoard.h"
#include "router/designfile/records/PartLibrary.h"
#include "router/designfile/records/PartSwapGroups.h"
#include "router/geometry/ConvexOutline.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Shape.h"

#include <climits>

namespace marrowick::board {

namespace {

using designfile::PackageOutline;
using designfile::PackagePtr;
using designfile::PadstackPtr;

// The count goes first, then name, area and layer for each outline, as readOutlines expects them.
void writeOutlines(ItemOutputStream& out, const std::vector<PackageOutline>& outlines) {
    out.writeInt(static_cast<std::int64_t>(outlines.size()));
    for (const PackageOutline& outline : outlines) {
        out.writeText(outline.name);
        out.writeArea(outline.area.get());
        out.writeInt(outline.layer);
    }
}

std::vector<PackageOutline> readOutlines(ItemInputStream& in, int layerCount) {
    std::vector<PackageOutline> outlines;
    const int count = in.readCount(6);
    for (int i = 0; i < count; ++i) {
        std::string name = in.readText();
        geometry::AreaPtr area = in.readArea();
        if (!area) in.fail("a package outline without area");
        // Accepts -1 as well as the board's layers: with 4 layers, -1 to 3 pass. The layer may be
        // read inside the call because it is the only read there.
        outlines.emplace_back(std::move(name), std::move(area), in.readIntIn(-1, layerCount - 1, "layer"));
    }
    return outlines;
}

// The number of the record, checked to be the library's own.
template <class Collection, class Ptr>
bool libraryNumber(const Collection* collection, const Ptr& record, std::string_view what, int& number) {
    // A missing record is no error: it gives number 0, which the reader takes as none. Real
    // numbers therefore have to start at 1.
    number = 0;
    if (!record) return true;
    // Compares the record itself, so one from another library fails even if its number exists
    // here; so does a record when the board has no such collection.
    if (!collection || collection->get(record->number()) != record) {
        geometry::Diagnostics::line("board snapshot: " + std::string(what) + " " + record->name() +
                                    " is not in the board's library");
        return false;
    }
    number = record->number();
    return true;
}

} // namespace

// Writes padstacks, packages, via padstacks and part swap groups, in that order, because packages
// and via padstacks refer to padstacks by number. False may come after part of this has been
// written.
bool BoardSerializer::writeLibrary(const designfile::PartLibrary& library, ItemOutputStream& out) {
    const designfile::Padstacks* padstacks = library.padstacks().get();
    // The flag keeps a library without a padstack collection apart from one whose collection is
    // empty.
    out.writeBool(padstacks != nullptr);
    if (padstacks) {
        // The numbers themselves are not written. The reader adds the records in this order, so
        // references hold only if all() lists them by number.
        const std::vector<PadstackPtr> all = padstacks->all();
        out.writeInt(static_cast<std::int64_t>(all.size()));
        for (const PadstackPtr& padstack : all) {
            out.writeText(padstack->name());
            out.writeBool(padstack->attachAllowed());
            out.writeBool(padstack->layersFixed());
            // The reader takes exactly this many shapes, so layerCount() has to equal the size of
            // shapes(). A layer without copper still writes its null shape, which keeps the later
            // ones on their layers.
            out.writeInt(padstack->layerCount());
            for (const geometry::ConvexOutlinePtr& shape : padstack->shapes()) out.writeArea(shape.get());
        }
    }
    const designfile::Packages* packages = library.packages().get();
    out.writeBool(packages != nullptr);
    if (packages) {
        const std::vector<PackagePtr> all = packages->all();
        out.writeInt(static_cast<std::int64_t>(all.size()));
        for (const PackagePtr& package : all) {
            out.writeText(package->name());
            out.writeInt(package->pinCount());
            for (const designfile::PackagePin& pin : package->pins()) {
                out.writeText(pin.name);
                out.writeInt(pin.padstackNumber);
                out.writeInt(pin.relativePosition.x);
                out.writeInt(pin.relativePosition.y);
                out.writeDouble(pin.rotation);
            }
            // No outline and an empty outline are different states, hence a flag before the count.
            out.writeBool(package->outline().has_value());
            if (package->outline()) {
                out.writeInt(static_cast<std::int64_t>(package->outline()->size()));
                for (const geometry::ShapePtr& shape : *package->outline()) out.writeArea(shape.get());
            }
            // The three lists look alike in the stream, and only their order tells them apart.
            writeOutlines(out, package->keepouts());
            writeOutlines(out, package->viaKeepouts());
            writeOutlines(out, package->placementKeepouts());
            out.writeBool(package->isFront());
        }
    }
    out.writeBool(library.hasViaPadstackList());
    if (library.hasViaPadstackList()) {
        // Via padstacks are written as numbers into the padstack list above, so a padstack from
        // elsewhere ends the write.
        const std::vector<PadstackPtr> vias = library.viaPadstackArray();
        out.writeInt(static_cast<std::int64_t>(vias.size()));
        for (const PadstackPtr& padstack : vias) {
            int number = 0;
            if (!libraryNumber(padstacks, padstack, "via padstack", number)) return false;
            out.writeInt(number);
        }
    }
    const std::vector<designfile::PartSwapGroupPtr> groups = library.partSwapGroups()->all();
    out.writeInt(static_cast<std::int64_t>(groups.size()));
    for (const designfile::PartSwapGroupPtr& group : groups) {
        out.writeText(group->name());
        out.writeInt(group->pinCount());
        for (const designfile::OrderedIntEntry& pin : group->pins()) {
            out.writeInt(pin.pinIndex);
            out.writeText(pin.pinName);
            out.writeText(pin.gateName);
            out.writeInt(pin.gateSwapCode);
            out.writeText(pin.gatePinName);
            out.writeInt(pin.gatePinSwapCode);
        }
    }
    return !out.failed();
}

// Collects the library in LibraryParts because the board is not built yet; installLibrary hands it
// over later. The collections also go into the tables, where later parts look up their padstack
// and package numbers.
BoardSerializer::LibraryParts BoardSerializer::readLibrary(ItemInputStream& in, const LayerStructurePtr& layers,
                                                           Tables& tables) {
    LibraryParts parts;
    if (in.readBool()) {
        parts.padstacks = std::make_shared<designfile::Padstacks>(layers);
        const int count = in.readCount(7);
        for (int i = 0; i < count; ++i) {
            std::string name = in.readText();
            const bool attachAllowed = in.readBool();
            const bool layersFixed = in.readBool();
            // A padstack may have fewer shapes than the board has layers, but not more: on a
            // 2-layer board, 0 to 2 pass.
            const int shapeCount = in.readIntIn(0, tables.layerCount, "padstack layer count");
            std::vector<geometry::ConvexOutlinePtr> shapes;
            for (int layer = 0; layer < shapeCount; ++layer) {
                geometry::AreaPtr area = in.readArea();
                auto shape = std::dynamic_pointer_cast<const geometry::ConvexOutline>(area);
                // Only an area that is present but not convex fails. A null one is stored as a
                // null shape, so that the index in the list remains the layer.
                if (area && !shape) in.fail("a padstack shape that is not convex");
                shapes.push_back(std::move(shape));
            }
            parts.padstacks->add(std::move(name), std::move(shapes), attachAllowed, layersFixed);
        }
    }
    tables.padstacks = parts.padstacks;
    // Without a padstack collection the count is 0, which leaves 0 as the only padstack number a
    // package pin can have.
    const int padstackCount = parts.padstacks ? parts.padstacks->count() : 0;
    if (in.readBool()) {
        parts.packages = std::make_shared<designfile::Packages>(parts.padstacks);
        const int count = in.readCount(8);
        for (int i = 0; i < count; ++i) {
            std::string name = in.readText();
            const int pinCount = in.readCount(10);
            std::vector<designfile::PackagePin> pins;
            pins.reserve(static_cast<std::size_t>(pinCount));
            for (int p = 0; p < pinCount; ++p) {
                designfile::PackagePin pin;
                pin.name = in.readText();
                // Runs up to the count itself because padstacks are numbered from 1: with 3
                // padstacks, 0 to 3 pass.
                pin.padstackNumber = in.readIntIn(0, padstackCount, "padstack number");
                pin.relativePosition.x = in.readIntIn(INT32_MIN, INT32_MAX, "pin position");
                pin.relativePosition.y = in.readIntIn(INT32_MIN, INT32_MAX, "pin position");
                pin.rotation = readFinite(in, "pin rotation");
                pins.push_back(std::move(pin));
            }
            std::optional<std::vector<geometry::ShapePtr>> outline;
            if (in.readBool()) {
                outline.emplace();
                const int shapes = in.readCount(1);
                for (int s = 0; s < shapes; ++s) {
                    auto shape = std::dynamic_pointer_cast<const geometry::Shape>(in.readArea());
                    // Unlike a padstack layer, a null entry fails here too.
                    if (!shape) in.fail("a package outline that is no shape");
                    outline->push_back(std::move(shape));
                }
            }
            // Read into variables one after another, because as arguments of add the three lists
            // could be read in any order.
            std::vector<PackageOutline> keepouts = readOutlines(in, tables.layerCount);
            std::vector<PackageOutline> viaKeepouts = readOutlines(in, tables.layerCount);
            std::vector<PackageOutline> placementKeepouts = readOutlines(in, tables.layerCount);
            // The side flag is the package's last field and the only read in this call.
            parts.packages->add(std::move(name), std::move(pins), std::move(outline), std::move(keepouts),
                                std::move(viaKeepouts), std::move(placementKeepouts), in.readBool());
        }
    }
    tables.packages = parts.packages;
    if (in.readBool()) {
        // Created even for a count of 0, so that an empty via padstack list is still installed as
        // a list.
        parts.viaPadstacks.emplace();
        const int count = in.readCount(1);
        for (int i = 0; i < count; ++i) parts.viaPadstacks->push_back(tables.readPadstack(in, false));
    }
    const int groups = in.readCount(5);
    for (int i = 0; i < groups; ++i) {
        std::string name = in.readText();
        const int pinCount = in.readCount(6);
        std::vector<designfile::OrderedIntEntry> pins;
        for (int p = 0; p < pinCount; ++p) {
            designfile::OrderedIntEntry pin;
            // Pin indexes and swap codes may be any int; they are not checked against the
            // packages.
            pin.pinIndex = in.readIntIn(INT32_MIN, INT32_MAX, "pin index");
            pin.pinName = in.readText();
            pin.gateName = in.readText();
            pin.gateSwapCode = in.readIntIn(INT32_MIN, INT32_MAX, "gate swap code");
            pin.gatePinName = in.readText();
            pin.gatePinSwapCode = in.readIntIn(INT32_MIN, INT32_MAX, "gate pin swap code");
            pins.push_back(std::move(pin));
        }
        parts.swapGroups.emplace_back(std::move(name), std::move(pins));
    }
    // readComponents uses this as the upper bound for a component's part number.
    tables.swapGroupCount = groups;
    return parts;
}

// Takes the parts by value, since it moves their contents out. A part that was absent from the
// snapshot is not set, and the library keeps what it has.
void BoardSerializer::installLibrary(designfile::PartLibrary& library, LibraryParts parts) {
    if (parts.padstacks) library.setPadstacks(std::move(parts.padstacks));
    if (parts.packages) library.setPackages(std::move(parts.packages));
    if (parts.viaPadstacks) library.setViaPadstacks(std::move(*parts.viaPadstacks));
    // Added in the order read, because components refer to the groups by number.
    for (auto& [name, pins] : parts.swapGroups) library.partSwapGroups()->add(std::move(name), std::move(pins));
}

// Component numbers are not written either: they follow from the order, running from 1 to count
// without gaps.
bool BoardSerializer::writeComponents(const ComponentTable& components, const designfile::PartLibrary& library,
                                      ItemOutputStream& out) {
    out.writeBool(components.isMirrorAfterRotation());
    out.writeInt(components.count());
    for (int no = 1; no <= components.count(); ++no) {
        const ComponentPtr component = components.get(no);
        out.writeText(component->name());
        out.writeBool(component->isPlaced());
        // An unplaced component has no location to write; the flag tells the reader whether two
        // coordinates follow.
        if (component->isPlaced()) {
            out.writeInt(component->getLocation()->x);
            out.writeInt(component->getLocation()->y);
        }
        out.writeDouble(component->getRotation());
        out.writeBool(component->isOnFront());
        // The front package goes first, then the back one, each as 0 when the component has none.
        for (const PackagePtr& package : {component->packageFront(), component->packageBack()}) {
            int number = 0;
            if (!libraryNumber(library.packages().get(), package, "package", number)) return false;
            out.writeInt(number);
        }
        out.writeBool(component->isPositionFixed());
        int part = 0;
        if (!libraryNumber(library.partSwapGroups().get(), component->getLibraryPart(), "part", part)) return false;
        out.writeInt(part);
    }
    return !out.failed();
}

// Needs the library installed and the tables filled by readLibrary: packages come from the tables,
// part swap groups from the board. Components are added in stream order, which gives them back the
// numbers that items use.
void BoardSerializer::readComponents(ItemInputStream& in, RouterBoard& board, const Tables& tables) {
    ComponentTable& components = board.components();
    components.setMirrorAfterRotation(in.readBool());
    const int count = in.readCount(12);
    for (int i = 0; i < count; ++i) {
        std::string name = in.readText();
        std::optional<geometry::IntegerPoint> location;
        if (in.readBool()) {
            // x has its own variable, and y then completes the point. For an unplaced component
            // the location stays empty.
            const int x = in.readIntIn(INT32_MIN, INT32_MAX, "component location");
            location = geometry::IntegerPoint{x, in.readIntIn(INT32_MIN, INT32_MAX, "component location")};
        }
        const double rotation = readFinite(in, "component rotation");
        const bool onFront = in.readBool();
        // Separate statements keep front before back; as arguments of add, the two reads could
        // change places.
        PackagePtr front = tables.readPackage(in);
        PackagePtr back = tables.readPackage(in);
        const bool fixed = in.readBool();
        const int part = in.readIntIn(0, tables.swapGroupCount, "part swap group");
        std::shared_ptr<Component> component =
            components.add(std::move(name), location, rotation, onFront, std::move(front), std::move(back), fixed);
        // Number 0 means no part. The upper bound above makes sure that any other number names a
        // group already in the library.
        if (part > 0) component->setLibraryPart(board.library().partSwapGroups()->get(part));
    }
}

} // namespace marrowick::board
