// The place entries of the placement scope, written from the board.

#include "router/designfile/ComponentScope.h"

#include "router/board/ClearanceTable.h"
#include "router/board/Component.h"
#include "router/board/ComponentPin.h"
#include "router/board/KeepoutArea.h"
#include "router/board/RouterBoard.h"
#include "router/board/RuleBook.h"
#include "router/designfile/FileCoordinates.h"
#include "router/designfile/Keyword.h"
#include "router/designfile/NumberText.h"
#include "router/designfile/WriteContext.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/IdentifierWriter.h"
#include "router/geometry/ScopedTextWriter.h"

#include <algorithm>

namespace marrowick::designfile {

namespace {

// Writes one line made of the keyword, the name and a nested clearance class entry. Both brackets
// are opened and closed here by hand, so the caller's scope is left as it was. The names go
// through the identifier writer, the keywords do not.
void writeClassEntry(KeywordId kind, std::string_view name, std::string_view className, WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.newLine();
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(kind).name());
    writer.write(" ");
    context.identifiers->write(name, writer);
    writer.write(" ");
    writer.write(geometry::ScopedTextWriter::openScopeToken);
    writer.write(Keyword::get(KeywordId::CLEARANCE_CLASS_KEYWORD).name());
    writer.write(" ");
    context.identifiers->write(className, writer);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
    writer.write(geometry::ScopedTextWriter::closeScopeToken);
}

// The default stands for the plain keepout: itemsByComponent collects just the three keepout
// types, so no other type arrives here.
KeywordId keepoutKeyword(board::ItemType type) {
    switch (type) {
    case board::ItemType::VIA_KEEPOUT:
        return KeywordId::VIA_KEEPOUT_KEYWORD;
    case board::ItemType::PLACEMENT_KEEPOUT:
        return KeywordId::PLACEMENT_KEEPOUT_KEYWORD;
    default:
        return KeywordId::KEEPOUT_KEYWORD;
    }
}

} // namespace

// Walking the board once and sorting the items by component number spares a walk over the whole
// board for each component written. A board of 3 components gives 4 entries, so the number can be
// used as the index directly.
std::vector<ComponentScope::ComponentItems> ComponentScope::itemsByComponent(const board::RouterBoard& board) {
    std::vector<ComponentItems> items(static_cast<std::size_t>(board.components().count()) + 1);
    board.forEachItem([&](const board::BoardItemPtr& item) {
        const int no = item->getComponentNo();
        // Items that belong to no component, or whose number is beyond the component count, are
        // passed over.
        if (no < 1 || static_cast<std::size_t>(no) >= items.size()) return;
        ComponentItems& own = items[static_cast<std::size_t>(no)];
        own.any = true;
        if (item->isPin()) {
            const auto& pin = static_cast<const board::ComponentPin&>(*item);
            const int index = pin.getPinIndex();
            if (index < 0) return;
            // Pins may arrive in any order, so the list grows to the highest index seen. If pin 5
            // comes first, the list gets 6 entries, and the first five hold -1 until their own
            // pins turn up.
            if (own.pinClasses.size() <= static_cast<std::size_t>(index)) {
                own.pinClasses.resize(static_cast<std::size_t>(index) + 1, -1);
            }
            own.pinClasses[static_cast<std::size_t>(index)] = pin.getClearanceClass();
        } else if (item->type() == board::ItemType::KEEPOUT || item->type() == board::ItemType::VIA_KEEPOUT ||
                   item->type() == board::ItemType::PLACEMENT_KEEPOUT) {
            // These are plain pointers without ownership, so the result must not outlive the items
            // of the board.
            own.keepouts.push_back(static_cast<const board::KeepoutArea*>(item.get()));
        }
    });
    // forEachItem walks the highest id first: keep the order of creation.
    for (ComponentItems& own : items) std::reverse(own.keepouts.begin(), own.keepouts.end());
    return items;
}

// The order within the entry is name, coordinates, side, rotation, lock, then the pin and keepout
// entries. The items must be those of this very component, taken from itemsByComponent at its
// number.
void ComponentScope::writePlace(const board::Component& component, const ComponentItems& items,
                                WriteContext& context) {
    geometry::ScopedTextWriter& writer = *context.writer;
    writer.beginScope();
    writer.write(Keyword::get(KeywordId::PLACE_KEYWORD).name());
    writer.write(" ");
    context.identifiers->write(component.name(), writer);
    // A component without a location is written with its name but no coordinates, side or
    // rotation. On building, missing coordinates again give a component without a location.
    if (const std::optional<geometry::IntegerPoint>& location = component.getLocation()) {
        const std::array<double, 2> file =
            FileCoordinates::toFilePoint(context.coordinateMap, geometry::RealPoint(location->x, location->y));
        for (double value : file) {
            writer.write(" ");
            writer.write(NumberText::real(value).view());
        }
        writer.write(" ");
        writer.write(Keyword::get(component.isOnFront() ? KeywordId::FRONT_KEYWORD : KeywordId::BACK_KEYWORD).name());
        // Real angles such as 22.5 degrees stay as they are.
        writer.write(" ");
        writer.write(NumberText::real(component.getRotation()).view());
    }
    if (component.isPositionFixed()) {
        writer.newLine();
        writer.write(geometry::ScopedTextWriter::openScopeToken);
        writer.write(Keyword::get(KeywordId::PLACE_LOCK_KEYWORD).name());
        writer.write(" ");
        writer.write(Keyword::get(KeywordId::PLACE_LOCK_VALUE_KEYWORD).name());
        writer.write(geometry::ScopedTextWriter::closeScopeToken);
    }
    // Pin names come from the package, so without one there is nothing to write an entry for. A
    // component that is not placed has no pins or keepouts made for it by placeComponent either.
    if (component.isPlaced() && component.getPackage()) {
        for (int i = 0; i < component.getPackage()->pinCount(); ++i) writePinEntry(component, i, items, context);
        writeKeepoutEntries(component, items, context);
    }
    writer.endScope();
}

void ComponentScope::writePinEntry(const board::Component& component, int pinIndex, const ComponentItems& items,
                                   WriteContext& context) {
    const PackagePin* pin = component.getPackage()->pin(pinIndex);
    if (!pin) return;
    // The list ends at the highest pin index found on the board. For a package of 8 pins whose
    // highest board pin has index 5 it holds 6 entries, so pin 7 is outside and counts as missing.
    const int clearanceClass =
        static_cast<std::size_t>(pinIndex) < items.pinClasses.size() ? items.pinClasses[pinIndex] : -1;
    if (clearanceClass < 0) {
        geometry::Diagnostics::line("component '" + component.name() + "' has no pin '" + pin->name +
                                    "' on the board: its clearance class is not written");
        return;
    }
    // The file stores classes by name, not by index, since reading looks the name up in the
    // clearance table again.
    const std::string* className = context.board->rules().clearanceTable().className(clearanceClass);
    if (!className) {
        geometry::Diagnostics::line("pin '" + pin->name + "' of component '" + component.name() +
                                    "' has a clearance class without a name: it is not written");
        return;
    }
    writeClassEntry(KeywordId::PIN_KEYWORD, pin->name, *className, context);
}

// Relies on the order of creation that itemsByComponent restores: of several items with the same
// kind and name, the first one made gives the class that is written.
void ComponentScope::writeKeepoutEntries(const board::Component& component, const ComponentItems& items,
                                         WriteContext& context) {
    const board::ClearanceTable& clearances = context.board->rules().clearanceTable();
    // One entry per name and kind: a keepout on every signal layer is one
    // item per layer.
    std::vector<std::pair<KeywordId, std::string_view>> written;
    for (const board::KeepoutArea* keepout : items.keepouts) {
        // Reading matches a keepout entry by its name, so an unnamed keepout could not be found
        // again. Class 0 is left out because keepoutClearanceClass would not accept it when the
        // file is read back.
        if (keepout->getName().empty() || keepout->getClearanceClass() == 0) continue;
        const KeywordId kind = keepoutKeyword(keepout->type());
        const std::pair<KeywordId, std::string_view> key{kind, keepout->getName()};
        // The key holds the kind as well as the name, so a via keepout and a plain keepout that
        // share a name each get their entry.
        if (std::find(written.begin(), written.end(), key) != written.end()) continue;
        const std::string* className = clearances.className(keepout->getClearanceClass());
        if (!className) {
            geometry::Diagnostics::line("a keepout of component '" + component.name() +
                                        "' has a clearance class without a name: it is not written");
            return;
        }
        written.push_back(key);
        writeClassEntry(kind, keepout->getName(), *className, context);
    }
}

} // namespace marrowick::designfile
