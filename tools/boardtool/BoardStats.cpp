#include "tools/boardtool/BoardStats.h"

#include "router/designfile/DesignTextFile.h"
#include "router/designfile/HeadlessReadTarget.h"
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
    designfile::HeadlessReadTarget target;
    designfile::DesignReadResult result;
    std::string lastMessage;
    {
        MessageRelay relay(messages);
        result = designfile::DesignTextFile::read(input, name, target);
        lastMessage = relay.last();
    }
    if (result != designfile::DesignReadResult::READ_OK) {
        json = failure(lastMessage.empty() ? name + ": " + std::string(designfile::name(result)) : lastMessage);
        return false;
    }
    const designfile::BoardCreation& board = *target.board();
    geometry::AxisBox box = geometry::AxisBox::EMPTY;
    for (const geometry::PolygonalShapePtr& shape : board.outlineShapes) box = box.unionWith(shape->boundingBox());
    json = JsonWriter()
               .field("ok", true)
               .field("layers", board.layers->layerCount())
               .field("keepouts", static_cast<std::int64_t>(target.keepouts().size()))
               .field("bounding_box", {box.lowerLeft().x, box.lowerLeft().y, box.upperRight().x, box.upperRight().y})
               .text();
    return true;
}

} // namespace marrowick::tools
