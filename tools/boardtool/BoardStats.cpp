/*
 * Turns a design into counts and the counts into one JSON line. The path overloads open the file
 * and hand its stream to the stream overloads; both forms of run go through count and then json. A
 * failing count has already put the failure line into the caller's string, so run just returns
 * false. The figures come from two sources: the parsed records for the wire entries, and the
 * finished board for the rest.
 */
#include "tools/boardtool/BoardStats.h"

#include "router/board/Trace.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/DesignRecords.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/PolygonalShape.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace marrowick::tools {

bool BoardStats::run(const std::string& path, std::string& json, std::ostream& messages) {
    Counts counts;
    if (!count(path, counts, json, messages)) return false;
    json = BoardStats::json(counts);
    return true;
}

bool BoardStats::run(std::istream& input, const std::string& name, std::string& json, std::ostream& messages) {
    Counts counts;
    if (!count(input, name, counts, json, messages)) return false;
    json = BoardStats::json(counts);
    return true;
}

bool BoardStats::count(const std::string& path, Counts& counts, std::string& json, std::ostream& messages) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        json = DesignLoad::failure(path + ": cannot open: " + std::strerror(errno));
        return false;
    }
    return count(input, path, counts, json, messages);
}

// Leaves the caller's counts untouched when the read fails, since they are reset after a
// successful load. On success it is json that stays untouched, and run fills it.
bool BoardStats::count(std::istream& input, const std::string& name, Counts& counts, std::string& json,
                       std::ostream& messages) {
    designfile::BoardReadTarget target;
    designfile::DesignRecords records;
    std::string error;
    // The records are requested because the board alone cannot tell how many wire entries the file
    // had.
    if (!DesignLoad::load(input, name, target, error, messages, &records)) {
        json = DesignLoad::failure(error);
        return false;
    }
    counts = Counts{};
    counts.wireEntries = static_cast<std::int64_t>(records.wiring.wires.size());
    // board() can be dereferenced from here on: load returns true only when the target holds a
    // board.
    counts.coordinateMap = target.board()->designContext().coordinateMap();
    BoardCounts& of = counts.board;
    const board::RouterBoard& board = *target.board();
    board.forEachItem([&](const board::BoardItemPtr& item) {
        switch (item->type()) {
        case board::ItemType::BOARD_OUTLINE:
            // The box starts as EMPTY and grows with each outline item, so several outlines give
            // one box round them all, and a board without an outline keeps EMPTY.
            of.outlineBox = of.outlineBox.unionWith(item->boundingBox());
            break;
        case board::ItemType::KEEPOUT:
        case board::ItemType::VIA_KEEPOUT:
        case board::ItemType::PLACEMENT_KEEPOUT:
            ++of.keepouts;
            break;
        case board::ItemType::TRACE:
            ++of.traces;
            break;
        // Pins and vias pass through here uncounted, because their numbers are taken from allPins
        // and allVias below.
        default:
            break;
        }
    });
    const designfile::PartLibrary& library = board.library();
    of.layers = board.layerCount();
    of.components = board.components().count();
    of.pins = static_cast<std::int64_t>(board.allPins().size());
    of.nets = board.rules().netTable().count();
    // A library may lack either table; a missing one counts as 0 instead of being dereferenced.
    of.padstacks = library.padstacks() ? library.padstacks()->count() : 0;
    of.packages = library.packages() ? library.packages()->count() : 0;
    of.vias = static_cast<std::int64_t>(board.allVias().size());
    return true;
}

std::string BoardStats::json(const Counts& counts) {
    const BoardCounts& of = counts.board;
    const geometry::AxisBox& box = of.outlineBox;
    // The fields appear in the order of these calls. The box is written as low x, low y, high x,
    // high y, and the map's three numbers get six decimals, so a scale of 0.5 reads 0.500000.
    return JsonWriter()
        .field("ok", true)
        .field("layers", of.layers)
        .field("keepouts", of.keepouts)
        .field("bounding_box", {box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y})
        .field("components", of.components)
        .field("pins", of.pins)
        .field("nets", of.nets)
        .field("padstacks", of.padstacks)
        .field("packages", of.packages)
        .field("wires", counts.wireEntries)
        .field("traces", of.traces)
        .field("vias", of.vias)
        .field("scale", counts.coordinateMap.scale, 6)
        .field("offset_x", counts.coordinateMap.offsetX, 6)
        .field("offset_y", counts.coordinateMap.offsetY, 6)
        .text();
}

} // namespace marrowick::tools
