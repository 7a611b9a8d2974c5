#pragma once

#include "router/designfile/PlacementRecords.h"
#include "router/designfile/records/Package.h"

#include <map>
#include <optional>
#include <string>

namespace marrowick::board {
class Component;
class KeepoutArea;
class RouterBoard;
} // namespace marrowick::board

namespace marrowick::designfile {

class DesignBuildContext;
class Keyword;
class ReadContext;
class TokenSource;
struct WriteContext;

// One component entry of the placement scope: a package name and the place
// entries of the components of that package. Reading collects the entries;
// the components are made after the whole file was read, once the library
// and the nets exist.
class ComponentScope {
public:
    // After the keyword: appends the list to the records; false (the read
    // fails) when the entry has no package name or the input ends inside it.
    static bool readScope(const Keyword& keyword, ReadContext& context);
    static std::optional<ComponentPlacementList> readComponentList(TokenSource& tokens);
    // After the place keyword, up to the entry's closing bracket; none (after
    // a message, the rest of the entry consumed) when the entry is malformed.
    // The end of the input also gives none, with endOfInput set.
    static std::optional<ComponentPlacement> readPlace(TokenSource& tokens, bool& endOfInput);
    // A pin or keepout entry after its keyword: the name and its clearance
    // class; none (after a message) when either is missing.
    static std::optional<ClearanceClassEntry> readItemEntry(TokenSource& tokens);
    // The lock option after its keyword: true when the lock value is among
    // its values.
    static std::optional<bool> readLockOption(TokenSource& tokens);

    // Makes every component of the placement records, with its pins,
    // keepouts and body outline.
    static void placeComponents(DesignBuildContext& context);
    // front and back: the two side variants of the placement's package
    // (either may stand for both); the component is left out without both.
    static void placeComponent(const ComponentPlacement& placement, const std::string& packageName,
                               PackagePtr front, PackagePtr back, DesignBuildContext& context);

    // The board items of one component, found in one pass over the board
    // for all components.
    struct ComponentItems {
        bool any = false;
        // By package pin index: the clearance class of the pin; -1 without pin.
        std::vector<int> pinClasses;
        // The keepouts of every kind, in board order.
        std::vector<const board::KeepoutArea*> keepouts;
    };
    // Index k for component number k (index 0 unused).
    static std::vector<ComponentItems> itemsByComponent(const board::RouterBoard& board);

    // The place entry of one component of the board.
    static void writePlace(const board::Component& component, const ComponentItems& items, WriteContext& context);
    static void writePinEntry(const board::Component& component, int pinIndex, const ComponentItems& items,
                              WriteContext& context);
    static void writeKeepoutEntries(const board::Component& component, const ComponentItems& items,
                                    WriteContext& context);
};

} // namespace marrowick::designfile
