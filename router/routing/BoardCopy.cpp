/*
 * Records a board as a list of typed fields in memory and replays that list into new boards. take
 * runs the board serializer against a writer that appends one field per call; build runs it
 * against a reader that hands the fields back in the same order and checks each one's type. The
 * list is shared and constant once taken, and each build has its own reader with its own position.
 * Clock and pours travel beside the list, and build puts them on the board after the items exist.
 */
#include "router/routing/BoardCopy.h"

#include "router/board/BoardSerializer.h"
#include "router/board/CopperArea.h"
#include "router/board/ItemInputStream.h"
#include "router/board/ItemOutputStream.h"
#include "router/board/RouterBoard.h"
#include "router/geometry/Area.h"
#include "router/geometry/AxisBox.h"
#include "router/geometry/OctagonBox.h"

#include <stdexcept>
#include <utility>

namespace marrowick::routing {

namespace {

using Field = BoardCopy::Field;

// The writing side: every field appended as it is.
class CopyFieldWriter final : public board::ItemOutputStream {
public:
    explicit CopyFieldWriter(std::vector<Field>& fields) : fields_(fields) {}

    void beginItem(std::string_view className) override { fields_.emplace_back(BoardCopy::ItemStart{std::string(className)}); }
    // The argument's type picks the variant alternative, and the reader asks for that same
    // alternative. A 3 written here can be read by readInt but not by readDouble, as nothing
    // converts between them.
    void writeInt(std::int64_t value) override { fields_.emplace_back(value); }
    void writeDouble(double value) override { fields_.emplace_back(value); }
    void writeBool(bool value) override { fields_.emplace_back(value); }
    // The view's characters are copied, because the field outlives this call.
    void writeText(std::string_view text) override { fields_.emplace_back(std::string(text)); }
    void writeInts(std::span<const int> values) override {
        fields_.emplace_back(std::vector<int>(values.begin(), values.end()));
    }
    void writePoint(const geometry::Point& point) override { fields_.emplace_back(point); }
    void writeVector(const geometry::Vector& vector) override { fields_.emplace_back(vector); }
    void writeLines(std::span<const geometry::Line> lines) override {
        fields_.emplace_back(std::vector<geometry::Line>(lines.begin(), lines.end()));
    }
    void writeArea(const geometry::Area* area) override {
        // A null area still takes up a field, so the reader returns a null pointer here and the
        // fields after it stay in step.
        if (area == nullptr) {
            fields_.emplace_back(geometry::AreaPtr{});
            return;
        }
        // Areas are immutable: the copy shares them. Boxes that live outside
        // a shared pointer are copied.
        if (geometry::AreaPtr shared = area->weak_from_this().lock()) {
            // The lock gives null when no shared pointer owns the area. Sharing its bare address
            // would then leave the copy dependent on the lifetime of the object that holds it,
            // hence the copies in the next branches.
            fields_.emplace_back(std::move(shared));
        } else if (const auto* box = dynamic_cast<const geometry::AxisBox*>(area)) {
            fields_.emplace_back(geometry::AreaPtr(std::make_shared<const geometry::AxisBox>(*box)));
        } else if (const auto* octagon = dynamic_cast<const geometry::OctagonBox*>(area)) {
            fields_.emplace_back(geometry::AreaPtr(std::make_shared<const geometry::OctagonBox>(*octagon)));
        } else {
            // No field is appended here, so the list is one short and cannot be read back; the
            // flag stays set for the rest of the writing.
            failed_ = true;
        }
    }
    void endItem() override { fields_.emplace_back(BoardCopy::ItemEnd{}); }
    bool failed() const override { return failed_; }

private:
    std::vector<Field>& fields_;
    bool failed_ = false;
};

// The reading side: the fields in order, each of the kind asked for.
class CopyFieldReader final : public board::ItemInputStream {
public:
    explicit CopyFieldReader(const std::vector<Field>& fields) : fields_(fields) {}

    std::string beginItem() override { return next<BoardCopy::ItemStart>("an item").className; }
    std::int64_t readInt() override { return next<std::int64_t>("a number"); }
    double readDouble() override { return next<double>("a real number"); }
    bool readBool() override { return next<bool>("a truth value"); }
    std::string readText() override { return next<std::string>("a text"); }
    std::vector<int> readInts() override { return next<std::vector<int>>("a list of numbers"); }
    geometry::Point readPoint() override { return next<geometry::Point>("a point"); }
    geometry::Vector readVector() override { return next<geometry::Vector>("a vector"); }
    std::vector<geometry::Line> readLines() override { return next<std::vector<geometry::Line>>("a list of lines"); }
    geometry::AreaPtr readArea() override { return next<geometry::AreaPtr>("an area"); }
    void endItem() override { next<BoardCopy::ItemEnd>("the end of an item"); }
    // The element size hint is ignored. readInt has already moved position_ past the count, so the
    // difference is what follows it: with 10 fields and the count at index 3, position_ is 4 and a
    // count of 7 fails while 6 passes. This keeps a wrong count from driving a loop or an
    // allocation beyond the data.
    int readCount(std::size_t) override {
        const std::int64_t count = readInt();
        if (count < 0 || count > static_cast<std::int64_t>(fields_.size() - position_))
            fail("a count of " + std::to_string(count) + " beyond the fields left");
        return static_cast<int>(count);
    }
    [[noreturn]] void fail(std::string_view what) const override {
        throw std::runtime_error("board copy, field " + std::to_string(position_) + ": " + std::string(what));
    }

private:
    template <class T>
    const T& next(const char* what) {
        // Both tests come before position_ moves, so the message from fail names the field that
        // did not fit.
        if (position_ >= fields_.size()) fail(std::string(what) + " past the last field");
        const T* value = std::get_if<T>(&fields_[position_]);
        if (value == nullptr) fail(std::string(what) + " expected");
        ++position_;
        return *value;
    }

    const std::vector<Field>& fields_;
    std::size_t position_ = 0;
};

} // namespace

std::optional<BoardCopy> BoardCopy::take(const board::RouterBoard& board) {
    auto fields = std::make_shared<std::vector<Field>>();
    CopyFieldWriter writer(*fields);
    // On failure the partly filled list is dropped with the local pointer and no copy is returned.
    if (!board::BoardSerializer::write(board, writer)) return std::nullopt;
    BoardCopy copy;
    copy.fields_ = std::move(fields);
    // Only the address is kept, so the clock must outlive this copy and every call of build on it.
    copy.clock_ = &board.clock();
    // Pours are kept under the area's id, since a built board has area objects of its own and
    // pointers to the original's would not find them.
    for (const auto& area : board.copperAreas())
        if (area->isPouredApart()) copy.pours_.emplace_back(area->getId(), area->poured());
    return copy;
}

std::shared_ptr<board::RouterBoard> BoardCopy::build(board::DiagnosticsLevel level) const {
    // A default constructed BoardCopy has no field list. A list that does not match what the
    // serializer asks for ends in the reader's runtime_error instead.
    if (!fields_) throw std::logic_error("BoardCopy: nothing taken");
    CopyFieldReader reader(*fields_);
    std::shared_ptr<board::RouterBoard> board = board::BoardSerializer::read(reader, nullptr, nullptr, level);
    board->setClock(*clock_);
    // This has to follow the read, which creates the items. An id that is missing or belongs to
    // another kind of item is skipped, and the check also makes the cast below valid.
    for (const auto& [id, poured] : pours_)
        if (const board::BoardItemPtr item = board->getItemById(id); item && item->isCopperArea())
            static_cast<board::CopperArea&>(*item).adoptPoured(poured);
    return board;
}

} // namespace marrowick::routing
