#include "tools/boardtool/BoardStats.h"

#include "router/board/Trace.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/PolygonalShape.h"
#include "tools/boardtool/DesignLoad.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace marrowick::tools {

bool BoardStats::run(const std::string& path, std::string& json, std::ostream& messages) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        json = DesignLoad::failure(path + ": cannot open: " + std::strerror(errno));
        return false;
    }
    return run(input, path, json, messages);
}

bool BoardStats::run(std::istream& input, const std::string& name, std::string& json, std::ostream& messages) {
    designfile::BoardReadTarget target;
    std::string error;
    if (!DesignLoad::load(input, name, target, error, messages)) {
        json = DesignLoad::failure(error);
        return false;
    }
    const board::RouterBoard& board = *target.board();
    geometry::AxisBox box = geometry::AxisBox::EMPTY;
    std::int64_t keepouts = 0;
    std::int64_t wires = 0;
    board.forEachItem([&](const board::BoardItemPtr& item) {
        switch (item->type()) {
        case board::ItemType::BOARD_OUTLINE:
            box = box.unionWith(item->boundingBox());
            break;
        case board::ItemType::KEEPOUT:
        case board::ItemType::VIA_KEEPOUT:
        case board::ItemType::PLACEMENT_KEEPOUT:
            ++keepouts;
            break;
        case board::ItemType::TRACE:
            ++wires;
            break;
        default:
            break;
        }
    });
    const designfile::PartLibrary& library = board.library();
    json = JsonWriter()
               .field("ok", true)
               .field("layers", board.layerCount())
               .field("keepouts", keepouts)
               .field("bounding_box", {box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y})
               .field("components", board.components().count())
               .field("pins", static_cast<std::int64_t>(board.allPins().size()))
               .field("nets", board.rules().netTable().count())
               .field("padstacks", library.padstacks() ? library.padstacks()->count() : 0)
               .field("packages", library.packages() ? library.packages()->count() : 0)
               .field("wires", wires)
               .field("vias", static_cast<std::int64_t>(board.allVias().size()))
               .text();
    return true;
}

} // namespace marrowick::tools
