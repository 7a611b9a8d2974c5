#include "tools/boardtool/BoardStats.h"

#include "router/designfile/DesignTextFile.h"
#include "router/board/Trace.h"
#include "router/designfile/BoardReadTarget.h"
#include "router/designfile/records/Packages.h"
#include "router/designfile/records/Padstacks.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/PolygonalShape.h"
#include "tools/boardtool/JsonWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>

namespace marrowick::tools {

namespace {

// Passes every diagnostic line to a stream and keeps the last one.
class MessageRelay {
public:
    explicit MessageRelay(std::ostream& out) : out_(out) {
        previous_ = geometry::Diagnostics::exchangeSink([this](std::string_view line) {
            out_ << line << '\n';
            last_.assign(line);
        });
    }
    ~MessageRelay() { geometry::Diagnostics::exchangeSink(std::move(previous_)); }
    MessageRelay(const MessageRelay&) = delete;
    MessageRelay& operator=(const MessageRelay&) = delete;

    const std::string& last() const { return last_; }

private:
    std::ostream& out_;
    std::string last_;
    geometry::Diagnostics::Sink previous_;
};

std::string failure(const std::string& message) {
    return JsonWriter().field("ok", false).field("error", message).text();
}

} // namespace

bool BoardStats::run(const std::string& path, std::string& json, std::ostream& messages) {
    std::ifstream input(path, std::ios::binary);
    if (!input) {
        json = failure(path + ": cannot open: " + std::strerror(errno));
        return false;
    }
    return run(input, path, json, messages);
}

bool BoardStats::run(std::istream& input, const std::string& name, std::string& json, std::ostream& messages) {
    designfile::BoardReadTarget target;
    designfile::DesignReadResult result;
    std::string lastMessage;
    {
        MessageRelay relay(messages);
        result = designfile::DesignTextFile::read(input, name, target);
        lastMessage = relay.last();
    }
    if (result != designfile::DesignReadResult::READ_OK || !target.board()) {
        json = failure(lastMessage.empty() ? name + ": " + std::string(designfile::name(result)) : lastMessage);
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
