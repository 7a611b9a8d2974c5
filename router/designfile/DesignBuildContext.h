#pragma once

#include "router/board/BoardObserver.h"
#include "router/board/DiagnosticsLevel.h"
#include "router/board/ItemIdSource.h"
#include "router/board/core/LayerStructure.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/FileLayerStructure.h"
#include "router/designfile/ItemLockLevel.h"
#include "router/designfile/KeepoutKind.h"
#include "router/designfile/records/FileCoordinateMap.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/ShapeFwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marrowick::board {
class Net;
class RuleBook;
} // namespace marrowick::board

namespace marrowick::designfile {

class ReadTarget;

// The state of building a board from the records of a whole design file.
// Lives for one read, after the file was read.
class DesignBuildContext {
public:
    DesignBuildContext(const DesignRecords& records, ReadTarget& target,
                       std::shared_ptr<board::BoardObserver> observer,
                       std::shared_ptr<board::ItemIdSource> idSource, board::DiagnosticsLevel diagnosticsLevel)
        : records(records), target(target), observer(std::move(observer)), idSource(std::move(idSource)),
          diagnosticsLevel(diagnosticsLevel) {}

    DesignBuildContext(const DesignBuildContext&) = delete;
    DesignBuildContext& operator=(const DesignBuildContext&) = delete;

    const DesignRecords& records;
    ReadTarget& target;
    std::shared_ptr<board::BoardObserver> observer;
    std::shared_ptr<board::ItemIdSource> idSource;
    board::DiagnosticsLevel diagnosticsLevel;

    // Set when the board is created.
    FileCoordinateMap coordinateMap;
    FileLayerStructure fileLayers;
    board::LayerStructurePtr layers;
    std::shared_ptr<board::RuleBook> rules;
    geometry::AxisBox boardBox;
    std::vector<geometry::PolygonalShapePtr> outlineShapes;
    // Cleared when the board is not built for want of a usable outline.
    bool outlineUsable = true;

    // The board nets made so far, by name and subnet (a net table lookup by
    // name walks every net).
    std::map<std::pair<std::string, std::int32_t>, board::Net*> nets;
    // The nets made of that name and subnet, or of every subnet for subnet
    // 0 or less, in net number order.
    std::vector<board::Net*> netsNamed(const std::string& name, std::int32_t subnet) const;

    // The library made from the library scopes (empty collections without
    // one); null before the library is built.
    std::shared_ptr<Padstacks> padstacks;
    std::shared_ptr<Packages> packages;

    // The components made, by name (the first of a name), with the package
    // of the side they lie on.
    struct PlacedComponent {
        int number = 0;
        PackagePtr package;
    };
    std::map<std::string, PlacedComponent> componentsByName;

    // The area items of the structure, planned before the board is made.
    struct PlannedArea {
        bool copper = false;
        KeepoutKind kind = KeepoutKind::KEEPOUT;
        geometry::AreaPtr area;
        int layer = 0;
        int clearanceClass = 0;
        std::optional<std::string> name;
        ItemLockLevel lock = ItemLockLevel::SYSTEM_LOCKED;
        std::vector<std::int32_t> nets;
        bool obstacle = false;
    };
    std::vector<PlannedArea> plannedAreas;

    // Every copper area made, for the plane detection.
    struct CopperAreaRecord {
        int handle = 0;
        int layer = 0;
        geometry::AreaPtr area;
        std::vector<std::int32_t> nets;
        ItemLockLevel lock = ItemLockLevel::NOT_LOCKED;
    };
    std::vector<CopperAreaRecord> copperAreas;
    // Per board layer: a trace was made on it.
    std::vector<char> layerHasTrace;

    // One message line "file:line: text"; line 0 names the file alone.
    void report(long line, std::string_view text) const { reportAt(records.sourceName, line, text); }
    static void reportAt(std::string_view sourceName, long line, std::string_view text);
};

} // namespace marrowick::designfile
