#pragma once

#include "router/board/DesignContext.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/core/LayerStructure.h"
#include "router/designfile/ItemLockLevel.h"
#include "router/designfile/KeepoutKind.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/designfile/records/PartSwapGroup.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/IntegerPoint.h"
#include "router/geometry/LineChain.h"
#include "router/geometry/ShapeFwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace marrowick::board {
class RuleBook;
class RoutingJobSettings;
} // namespace marrowick::board

namespace marrowick::designfile {

// What the board is made of, as the design reader hands it over.
struct BoardCreation {
    // The area of the board: the bounding box of the outline, grown by 1000
    // board units on every side.
    geometry::AxisBox boardBox;
    board::LayerStructurePtr layers;
    // The outline shapes of the board (cut-outs are separate keepouts).
    std::vector<geometry::PolygonalShapePtr> outlineShapes;
    // The clearance class the boundary entry names; none: the rule book's
    // default class for the outline.
    std::optional<std::string> outlineClearanceClass;
    std::shared_ptr<board::RuleBook> rules;
    std::shared_ptr<const board::DesignContext> designContext;
    board::DiagnosticsLevel diagnosticsLevel = board::DiagnosticsLevel::QUIET;
};

// A component as the placement asks for it.
struct ComponentCreation {
    std::string name;
    // None for an unplaced component.
    std::optional<geometry::IntegerPoint> location;
    double rotation = 0.0; // degrees
    bool onFront = true;
    PackagePtr packageFront;
    PackagePtr packageBack;
    bool positionFixed = false;
};

// Where the items of a component's package go: the component's number,
// place, turn and side.
struct ComponentPlace {
    int componentNo = 0;
    geometry::IntegerPoint location;
    double rotation = 0.0; // degrees
    bool sideChanged = false; // the component lies on the back
};

// Whoever receives the board a design read builds: the board controller in
// the program, a headless recorder in tools and tests. The reader asks for
// the board and then for its items through these calls only, after the
// whole file was read.
class ReadTarget {
public:
    virtual ~ReadTarget() = default;

    virtual bool hasBoard() const = 0;
    // Drops the board made by this read when a later step of the read
    // fails: a failed read leaves no half-built board behind.
    virtual void discardBoard() = 0;
    // Makes the board (and, in the controller, the settings and drawing
    // context that go with it); false when it could not be made.
    virtual bool createBoard(BoardCreation creation) = 0;

    // Area items on one board layer. Each returns a handle (1, 2, 3, ...)
    // for setLockLevel, or 0 when no item was made.
    virtual int createKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer, int clearanceClass,
                              std::optional<std::string> name, ItemLockLevel lock) = 0;
    virtual int createCopperArea(geometry::AreaPtr area, int layer, std::vector<std::int32_t> nets,
                                 int clearanceClass, ItemLockLevel lock, bool obstacle) = 0;
    virtual void setLockLevel(int handle, ItemLockLevel lock) = 0;
    // The copper area of the handle is a plane of the structure (written
    // back there, not among the wires).
    virtual void markPlane(int handle) = 0;

    // The part library read from the file: padstacks, packages and the via
    // padstacks (none when the structure names no vias).
    virtual void installLibrary(std::shared_ptr<Padstacks> padstacks, std::shared_ptr<Packages> packages,
                                std::optional<std::vector<PadstackPtr>> viaPadstacks) = 0;
    // Adds a component to the component table; its number (1, 2, 3, ... in
    // the order of the calls), or 0 when none was made.
    virtual int addComponent(const ComponentCreation& component) = 0;
    // The pin of a placed component at package pin index pinIndex; its place,
    // padstack and turn follow from the component. A handle, or 0.
    virtual int createPin(int componentNo, int pinIndex, std::vector<std::int32_t> nets, int clearanceClass,
                          ItemLockLevel lock) = 0;
    // A keepout of a component's package: the area is relative to the
    // component origin and placed as the component is. A handle, or 0.
    virtual int createComponentKeepout(KeepoutKind kind, geometry::AreaPtr area, int layer,
                                       const ComponentPlace& place, int clearanceClass, std::string name,
                                       ItemLockLevel lock) = 0;
    // A body outline shape of a component's package, placed likewise.
    virtual int createComponentOutline(geometry::AreaPtr area, const ComponentPlace& place, ItemLockLevel lock) = 0;
    // A part swap group into the library (numbered 1, 2, 3, ...).
    virtual PartSwapGroupPtr addPartSwapGroup(std::string name, std::vector<OrderedIntEntry> pins) = 0;
    // The swap group of a component made by addComponent.
    virtual void setComponentSwapGroup(int componentNo, PartSwapGroupPtr group) = 0;

    // A padstack that a via type names but the structure's via list does
    // not: appended to the library's via padstacks.
    virtual void addViaPadstack(PadstackPtr padstack) = 0;
    // A routed trace along the chain on one layer; a handle, or 0.
    virtual int createTrace(geometry::LineChainPtr polyline, int layer, int halfWidth, std::vector<std::int32_t> nets,
                            int clearanceClass, ItemLockLevel lock) = 0;
    // A routed via; a handle, or 0.
    virtual int createVia(PadstackPtr padstack, geometry::IntegerPoint centre, std::vector<std::int32_t> nets,
                          int clearanceClass, ItemLockLevel lock, bool attachAllowed) = 0;
    // A trace made without nets takes the net of the first item touching
    // its first or last corner that has exactly one net.
    virtual void assignNetFromContacts(int traceHandle) = 0;
    // After the routed wires: the traces of every net normalised.
    virtual void normalizeTraces() = 0;

    // The board-wide placement flag of the component table.
    virtual void setPlacementFlag(bool flag) = 0;
    // The manual per-layer trace half widths from the new rules.
    virtual void setManualTraceHalfWidths() = 0;
    // The routing-job settings of the board; null without a board.
    virtual board::RoutingJobSettings* routingJobSettings() = 0;
    // The file's router settings take the place of the board's.
    virtual void setRoutingJobSettings(const board::RoutingJobSettings& settings) = 0;
};

} // namespace marrowick::designfile
