/*
 * Tests that a board controller's state can be saved as snapshot bytes and brought back by another
 * controller. The round-trip tests load a design text into one fixture, take its snapshot, read
 * that into a second fixture and compare bytes, design text and state the text does not carry. The
 * failure tests damage a good snapshot by cutting it, patching bytes or writing its board section
 * again through a stream that swaps chosen fields, and then require an error and an untouched
 * board. The damage helpers depend on the file layout: a fixed header, then sections that each
 * start with a tag and an eight-byte length. The remaining tests cover sections appended by a
 * callback, null streams, the busy flag and writes to disk that must leave the target as it was.
 */
#include "router/board/BoardSerializer.h"
#include "router/board/CopperArea.h"
#include "router/board/Net.h"
#include "router/board/RouterBoard.h"
#include "router/board/SearchTreeSet.h"
#include "router/board/output/DrawingContext.h"
#include "router/geometry/Random.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/SnapshotItemOutput.h"
#include "router/interaction/tests/ControllerFixture.h"
#include "router/interaction/tests/GoldenRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace marrowick::interaction {
namespace {

namespace fs = std::filesystem;
using testing::ControllerFixture;

// The name passed here is the prefix that the damage tests look for in error messages,
// "board.snapshot: section ", so the two must change together.
SnapshotReadResult readInto(ControllerFixture& f, const std::string& bytes) {
    std::istringstream in(bytes);
    return f.controller.readSnapshot(&in, "board.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET);
}

// A failed write is recorded as a test failure but does not stop the caller, which still gets
// whatever text had been written by then.
std::string designText(ControllerFixture& f) {
    std::ostringstream text;
    EXPECT_TRUE(f.controller.writeDesign(&text, "test"));
    return text.str();
}

// A board with every item kind, lock level and area shape, a net class, a
// part swap group, a plane and a component on the back.
constexpr std::string_view RICH_BOARD =
    "(pcb rich\n(resolution um 10)\n(unit um)\n"
    "(structure (layer Top (type signal)) (layer Inner (type power) (use_net GND)) (layer Bottom (type signal))\n"
    "  (boundary (rect pcb 0 0 100000 50000)) (via V1)\n"
    "  (plane GND (rect Inner 1000 1000 90000 40000) (window (rect Inner 5000 5000 8000 8000)))\n"
    "  (keepout k1 (rect Top 40000 40000 42000 42000))\n"
    "  (via_keepout (circle Bottom 2000 50000 40000))\n"
    "  (place_keepout (polygon Top 0 60000 30000 64000 30000 62000 34000))\n"
    "  (rule (width 250) (clearance 200)))\n"
    "(library\n"
    "  (image RES (outline (rect signal -1000 -500 11000 500)) (keepout (rect Top 4000 -200 6000 200))\n"
    "    (pin round 1 0 0) (pin square 2 10000 0))\n"
    "  (padstack round (shape (circle Top 1000 0 0)) (shape (circle Bottom 1000 0 0)) (attach off))\n"
    "  (padstack square (shape (rect Top -500 -500 500 500)) (shape (rect Bottom -500 -500 500 500)))\n"
    "  (padstack V1 (shape (circle signal 600))))\n"
    "(placement (component RES (place R1 10000 10000 front 0) (place R2 10000 30000 back 90)\n"
    "  (place R3 60000 10000 front 0)))\n"
    "(part_library (logical_part_mapping gates (component R1 R2))\n"
    "  (logical_part gates (pin 1 0 g 1 a 2) (pin 2 0 g 1 b 0)))\n"
    "(network (net A (pins R1-1 R2-1)) (net B (pins R1-2 R2-2)) (net C (pins R3-1 R3-2)) (net GND)\n"
    "  (class K A (rule (width 300) (clearance 250))))\n"
    "(wiring\n"
    "  (wire (path Top 250 10000 10000 10000 30000) (net A) (type fix))\n"
    "  (wire (path Bottom 250 20000 10000 20000 20000) (net B) (type protect))\n"
    "  (wire (path Bottom 250 20000 20000 20000 30000) (net B) (type shove_fixed))\n"
    "  (wire (path Top 250 60000 10000 65000 10000) (net C))\n"
    "  (wire (rect Top 70000 20000 80000 30000) (window (rect Top 72000 22000 74000 24000)) (net GND))\n"
    "  (via V1 20000 20000 (net B) (type fix))\n"
    "  (via V1 65000 10000 (net C)))\n"
    ")\n";

// The board's field writer with one call replaced: replace answers true
// when it wrote something else in place of the call (the class name or the
// index of the call within the current item).
class TamperingOutput final : public board::ItemOutputStream {
public:
    using Replace = std::function<bool(SnapshotOutput&, std::string_view className, int call)>;
    // Both the replacement callback and the regular item writer write to the same output, so
    // replaced and regular fields land in the order of the calls. The output is held by reference
    // and must outlive this object.
    TamperingOutput(SnapshotOutput& out, Replace replace) : out_(out), items_(out), replace_(std::move(replace)) {}

    // The callback is asked first with call number -1, which stands for the class name itself. The
    // name is remembered and the count reset even when the callback writes the class code, so the
    // item's fields are still numbered from 0.
    void beginItem(std::string_view className) override {
        className_ = className;
        call_ = 0;
        if (!replace_(out_, className_, -1)) items_.beginItem(className);
    }
    void writeInt(std::int64_t v) override {
        if (!tampered()) items_.writeInt(v);
    }
    void writeDouble(double v) override {
        if (!tampered()) items_.writeDouble(v);
    }
    void writeBool(bool v) override {
        if (!tampered()) items_.writeBool(v);
    }
    void writeText(std::string_view v) override {
        if (!tampered()) items_.writeText(v);
    }
    // A list counts as one call however many values it holds. A replacement therefore has to
    // supply the count as well as the values: {1, 55} stands for a list of one entry, 55.
    void writeInts(std::span<const int> v) override {
        if (!tampered()) items_.writeInts(v);
    }
    void writePoint(const geometry::Point& v) override {
        if (!tampered()) items_.writePoint(v);
    }
    void writeVector(const geometry::Vector& v) override {
        if (!tampered()) items_.writeVector(v);
    }
    void writeLines(std::span<const geometry::Line> v) override {
        if (!tampered()) items_.writeLines(v);
    }
    void writeArea(const geometry::Area* v) override {
        if (!tampered()) items_.writeArea(v);
    }
    // With the name cleared, anything written between items passes through unchanged and is not
    // counted.
    void endItem() override { className_.clear(); }
    bool failed() const override { return items_.failed(); }

private:
    // The name test comes first, so outside an item neither the callback runs nor the counter
    // moves. The counter is raised after its value is passed on, which makes the first field of an
    // item call 0, and it is raised whether or not the field was replaced.
    bool tampered() { return !className_.empty() && replace_(out_, className_, call_++); }

    SnapshotOutput& out_;
    SnapshotItemOutput items_;
    Replace replace_;
    // Empty while no item is open; tampered() relies on this.
    std::string className_;
    int call_ = 0;
};

// The offsets at which the sections of a snapshot begin, the end of the file
// last.
std::vector<std::size_t> sectionStarts(const std::string& bytes) {
    // Expects a well-formed snapshot, as the length bytes are read without a bounds check. For a
    // file with four sections the result has five entries, so section i spans starts[i] up to
    // starts[i + 1].
    std::vector<std::size_t> starts;
    std::size_t at = SnapshotFile::HEADER_SIZE;
    while (at < bytes.size()) {
        starts.push_back(at);
        std::uint64_t length = 0;
        // The length is stored with its lowest byte first, so the loop runs from the last byte
        // down. Bytes 2C 01 followed by six zeros give 1 and then 1 * 256 + 44 = 300. The cast to
        // unsigned char keeps bytes of 0x80 and above from being sign-extended into the higher
        // bits.
        for (int i = 7; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(bytes[at + SnapshotFile::TAG_SIZE + static_cast<std::size_t>(i)]);
        // The stored length covers the content alone, so the tag and the eight length bytes are
        // added to reach the next section.
        at += SnapshotFile::TAG_SIZE + 8 + length;
    }
    starts.push_back(bytes.size());
    return starts;
}

// Written, read and written again: the same bytes, and the same design text,
// on every example board and on the test board with wires.
TEST(BoardSnapshotTest, WriteReadWriteGivesTheSameBytes) {
    geometry::DiagnosticsCapture capture;
    const char* files[] = {"ecc83-pp.dsn", "ecc83-pp-routed.dsn", "sonde_xilinx.dsn", "complex_hierarchy.dsn",
                           "test_pads_inside_pads.dsn"};
    std::vector<std::pair<std::string, std::string>> designs;
    for (const char* file : files) designs.emplace_back(file, testing::readFile(fs::path(DESIGN_DATA_DIR) / file));
    designs.emplace_back("builder board", testing::boardText(testing::WIRES_A_B));
    designs.emplace_back("rich board", std::string(RICH_BOARD));
    for (const auto& [name, text] : designs) {
        SCOPED_TRACE(name);
        ControllerFixture saved;
        ASSERT_EQ(saved.read(text), designfile::DesignReadResult::READ_OK) << ::testing::PrintToString(saved.messages);
        const std::optional<std::string> bytes = saved.controller.snapshotBytes("test");
        ASSERT_TRUE(bytes);
        // A second controller that has never read a design, so whatever it shows afterwards must
        // have come from the snapshot.
        ControllerFixture restored;
        const SnapshotReadResult result = readInto(restored, *bytes);
        ASSERT_TRUE(result.ok) << result.error;
        // snapshotBytes appends no sections of its own beyond the controller's, so nothing may be
        // left over for the window.
        EXPECT_TRUE(result.windowSections.empty());
        EXPECT_EQ(result.designName, "test");
        EXPECT_EQ(restored.controller.snapshotBytes("test"), bytes);
        // Equal bytes alone would not reveal a field that the snapshot writer leaves out, since it
        // would be absent both times. The design text is produced by another writer and shows such
        // a loss.
        EXPECT_EQ(designText(restored), designText(saved));
        EXPECT_EQ(restored.board().itemCount(), saved.board().itemCount());
        EXPECT_TRUE(restored.board().indexesAgreeWithStore());
        // The id counter is compared as well as the items, because it decides which ids are given
        // out after the restore.
        EXPECT_EQ(restored.board().designContext().idSource().lastId(),
                  saved.board().designContext().idSource().lastId());
    }
}

// What the design text does not hold comes back too: the lock levels set
// by hand, a copper area poured apart, a removed net class that a net keeps,
// and the search-tree switch.
TEST(BoardSnapshotTest, StateBeyondTheDesignTextComesBack) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(std::string(RICH_BOARD)), designfile::DesignReadResult::READ_OK);
    board::RouterBoard& b = saved.board();
    std::map<int, board::LockLevel> locks;
    int level = 0;
    b.forEachItem([&](const board::BoardItemPtr& item) {
        // System-locked items are passed over before the counter moves, so they neither change nor
        // use up a turn in the cycle.
        if (item->getLockLevel() == board::LockLevel::SYSTEM_LOCKED) return;
        // Cycles through the first three lock levels: the items changed get entries 0, 1, 2, then
        // 0 again for the fourth, since 3 % 3 = 0.
        item->setLockLevel(board::lockLevelValues()[static_cast<std::size_t>(level++ % 3)]);
        // Records the level the item reports after the change rather than the one requested, so
        // the later comparison is between saved and restored state only.
        locks[item->getId()] = item->getLockLevel();
    });
    for (const auto& area : b.copperAreas()) area->setPouredApart(true);
    board::NetClassPtr removed = b.rules().netClasses().findByName("K");
    ASSERT_TRUE(removed);
    // Net A was put in class K by the design, and it keeps its reference after the class leaves
    // the table. The snapshot must therefore carry a class that can be reached only through a net.
    ASSERT_TRUE(b.rules().netClasses().remove(*removed));
    saved.controller.setSearchTreeFlag(true);
    const std::string bytes = *saved.controller.snapshotBytes("test");

    ControllerFixture restored;
    const SnapshotReadResult result = readInto(restored, bytes);
    ASSERT_TRUE(result.ok) << result.error;
    board::RouterBoard& r = restored.board();
    for (const auto& [id, lock] : locks) EXPECT_EQ(r.getItemById(id)->getLockLevel(), lock) << id;
    // Without this check the loop below would pass on a board that had lost its copper areas.
    ASSERT_FALSE(r.copperAreas().empty());
    for (const auto& area : r.copperAreas()) EXPECT_TRUE(area->isPouredApart());
    EXPECT_FALSE(r.rules().netClasses().findByName("K"));
    const std::vector<board::Net*> named = r.rules().netTable().netsNamed("A");
    // Exactly one net must carry the name; the check also guards the call to front() that follows.
    ASSERT_EQ(named.size(), 1u);
    const board::Net* a = named.front();
    // The class must be absent from the restored table and still be attached to the net, which is
    // the same split state the saved board was in.
    ASSERT_TRUE(a->getNetClass());
    EXPECT_EQ(a->getNetClass()->name(), "K");
    EXPECT_TRUE(r.searchTrees().isDefaultTreeCompensated());
    EXPECT_EQ(restored.controller.snapshotBytes("test"), bytes);
}

// What the user changed comes back: the user unit, hidden layers, colours,
// snapshot switches, the current layer; the action log is the controller's
// and the settings are not busy.
TEST(BoardSnapshotTest, SettingsUnitsAndViewComeBack) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    saved.controller.setUserUnit(board::LengthUnit::MIL);
    saved.controller.changeLayer(2);
    // The hidden layer is 1 while the current layer is 2, so the two settings cannot be mistaken
    // for each other in the checks below.
    saved.controller.setLayerVisibility(1, 0.0);
    saved.controller.getDrawingContext()->getItemColours().setColour(0, board::ItemColorColumn::TRACES,
                                                                     board::Colour(1, 2, 3));
    saved.controller.getSettings()->snapshotAttributes().set(1, false);
    const std::optional<std::string> bytes = saved.controller.snapshotBytes("test");
    ASSERT_TRUE(bytes);

    ControllerFixture restored;
    const SnapshotReadResult result = readInto(restored, *bytes);
    ASSERT_TRUE(result.ok) << result.error;
    const InteractiveSettings& settings = *restored.controller.getSettings();
    EXPECT_EQ(restored.controller.getUnitTransformation()->userUnit(), board::LengthUnit::MIL);
    EXPECT_EQ(settings.getCurrentLayer(), 2);
    EXPECT_FALSE(settings.getSnapshotAttributes().get(1));
    // Compares addresses: the restored settings have to point at the log of the controller that
    // read them, as a pointer into the saving controller would be of no use here.
    EXPECT_EQ(settings.actionLog(), &restored.controller.actionLog());
    EXPECT_FALSE(settings.isBusy());
    const board::DrawingContext& context = *restored.controller.getDrawingContext();
    EXPECT_EQ(context.getRawLayerFactor(1), 0.0);
    EXPECT_EQ(context.getItemColours().getColour(0, board::ItemColorColumn::TRACES), board::Colour(1, 2, 3));
    // The display fields must follow the restored layer too, not just the settings object behind
    // them.
    EXPECT_EQ(restored.fields.layer(), "Layer Mid");
}

// Sections the window appends come back unread, with their offset.
TEST(BoardSnapshotTest, WindowSectionsAreHandedBack) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    // The process id in the name keeps test processes running at the same time from writing to the
    // same file.
    const fs::path path = fs::temp_directory_path() / ("board_snapshot_window-" + std::to_string(::getpid()) + ".snapshot");
    // The callback receives the output that already holds the controller's sections, so WNDW ends
    // up behind them.
    ASSERT_TRUE(saved.controller.writeSnapshotFile(path.string(), "test", [](SnapshotOutput& out) {
        out.beginSection("WNDW");
        out.writeInt(42);
        out.endSection();
    }));
    const std::string bytes = testing::readFile(path);
    // The file is removed as soon as its content is in memory, before any later assertion can end
    // the test early.
    fs::remove(path);
    ControllerFixture restored;
    const SnapshotReadResult result = readInto(restored, bytes);
    ASSERT_TRUE(result.ok) << result.error;
    // The returned text runs from the offset to the end of the file and still includes the tag and
    // length, so the caller can parse it as sections.
    EXPECT_EQ(result.windowSections, bytes.substr(result.windowOffset));
    EXPECT_EQ(result.windowSections.substr(0, 4), "WNDW");
    // Appending sections must not alter what comes before them: the part up to the offset equals a
    // snapshot taken without a callback.
    EXPECT_EQ(*saved.controller.snapshotBytes("test"), bytes.substr(0, result.windowOffset));
}

// A damaged or foreign file fails with a message naming the file, the
// section and the byte offset, and the controller keeps the board it had.
TEST(BoardSnapshotTest, DamagedFilesAreRefused) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(std::string(RICH_BOARD)), designfile::DesignReadResult::READ_OK);
    const std::string good = *saved.controller.snapshotBytes("test");
    const std::vector<std::size_t> starts = sectionStarts(good);
    // Four sections, board, settings, unit transformation and drawing context, plus the end of the
    // file. The helpers and the case table index up to starts[4], so a different count has to stop
    // the test here.
    ASSERT_EQ(starts.size(), 5u);
    auto cut = [&](std::size_t at) { return good.substr(0, at); };
    auto patched = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // The board section written again with one field replaced; the other
    // sections as they were.
    auto tampered = [&](const TamperingOutput::Replace& replace) {
        // This output supplies the file header as well as the board section, which is why only the
        // part of the good file from starts[1] onwards is added at the end.
        SnapshotOutput out;
        out.beginSection(SnapshotFile::BOARD_TAG);
        out.writeText("test");
        TamperingOutput items(out, replace);
        EXPECT_TRUE(board::BoardSerializer::write(saved.board(), items));
        // Closing the section after the replacement lets its stored length match the altered
        // content. The reader thus gets past the framing and has to detect the bad field itself.
        out.endSection();
        return out.bytes() + good.substr(starts[1]);
    };
    // The call of the item class replaced by the varints (-1: the class
    // code, as one byte).
    auto replaced = [&](std::string_view className, int call, std::vector<std::int64_t> values) {
        return tampered([=](SnapshotOutput& out, std::string_view name, int at) {
            // Answering false lets the regular writer proceed. The match is by class and call
            // number, so the field is replaced in each item of that class, not just in the first.
            if (name != className || at != call) return false;
            for (std::int64_t value : values) call < 0 ? out.writeByte(static_cast<std::uint8_t>(value))
                                                      : out.writeVarint(value);
            return true;
        });
    };
    // Traces write id, nets, clearance class, component, lock level, layer,
    // half width and lines; vias their padstack after the lock level.
    const std::string unknownClass = replaced("PathTrace", -1, {99});
    // Counting from 0, a via writes id, nets, clearance class, component and lock level as calls 0
    // to 4, which makes the padstack call 5.
    const std::string missingPadstack = replaced("Via", 5, {77});
    // Call 7 is the list of lines. Only a count is written in its place, with no lines behind it,
    // so the reader has to compare the count with the bytes that remain.
    const std::string countBeyond = replaced("PathTrace", 7, {1000000});
    const std::string unknownNet = replaced("PathTrace", 1, {1, 55});
    // The board has three layers, numbered 0 to 2, so 9 lies outside the range quoted in the
    // expected message.
    const std::string badLayer = replaced("PathTrace", 5, {9});
    const std::string badLock = replaced("PathTrace", 4, {7});
    // Each message is a fragment that must occur somewhere in the error. The cuts at a section
    // start leave whole sections and test for a missing one, while the cuts a few bytes earlier
    // leave a section whose stored length runs past the end of the file.
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "section header: byte 0: not a board snapshot file"},
        {"a design text", testing::boardText(), "not a board snapshot file"},
        {"wrong magic", patched(0, 'X'), "not a board snapshot file"},
        {"another version", patched(SnapshotFile::MAGIC.size(), 1), "format version 1 is not the version 2"},
        {"no sections", cut(SnapshotFile::HEADER_SIZE), "the board section is missing"},
        {"cut after the board", cut(starts[1]), "the settings section is missing"},
        {"cut after the settings", cut(starts[2]), "the unit transformation section is missing"},
        {"cut after the units", cut(starts[3]), "the drawing context section is missing"},
        {"cut inside the board", cut(starts[1] - 10), "section BORD"},
        {"cut inside the settings", cut(starts[2] - 3), "section SETT"},
        {"cut inside the units", cut(starts[3] - 3), "section UNIT"},
        {"cut inside the drawing context", cut(starts[4] - 3), "section DRAW"},
        {"sections out of order", good.substr(0, SnapshotFile::HEADER_SIZE) + good.substr(starts[1]),
         "the board section is missing"},
        {"a text length beyond the file", patched(starts[0] + SnapshotFile::TAG_SIZE + 8 + 3, 0x7F),
         "section BORD: byte"},
        {"an unknown item class", unknownClass, "unknown class code 99"},
        {"a reference to a missing padstack", missingPadstack, "padstack number 77 is outside"},
        {"a count beyond the file", countBeyond, "a count of 1000000 beyond the end of the section"},
        {"a net the board lacks", unknownNet, "net 55 is not one of the board's nets"},
        {"a layer the board lacks", badLayer, "layer 9 is outside 0 .. 2"},
        {"an unknown lock level", badLock, "lock level 7 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new controller for each case, so a case that wrongly replaced the board could not
        // affect the next one.
        ControllerFixture f;
        ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
        // The board, settings and drawing context are compared by address afterwards: a refused
        // read must leave the very same objects in place, not equal copies.
        board::RouterBoard* before = f.controller.getBoard();
        InteractiveSettings* settingsBefore = f.controller.getSettings();
        board::DrawingContext* contextBefore = f.controller.getDrawingContext();
        const SnapshotReadResult result = readInto(f, c.bytes);
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.error.find("board.snapshot: section "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(": byte "), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
        EXPECT_EQ(f.controller.getBoard(), before);
        EXPECT_EQ(f.controller.getSettings(), settingsBefore);
        EXPECT_EQ(f.controller.getDrawingContext(), contextBefore);
    }
}

// Random damage inside the board section of the rich board: every read
// either fails with a message and leaves the controller's board, or gives a
// board whose snapshot reads back.
TEST(BoardSnapshotTest, RandomDamageToTheBoardFailsCleanly) {
    // A fixed seed repeats the same damage on each run. When changing it to explore other damage,
    // the printed seed and the round number are enough to repeat a failure.
    const std::uint64_t seed = 2026;
    std::cout << "seed " << seed << '\n';
    geometry::Random random(seed);
    geometry::DiagnosticsCapture quiet;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(std::string(RICH_BOARD)), designfile::DesignReadResult::READ_OK);
    const std::string good = *saved.controller.snapshotBytes("test");
    const std::vector<std::size_t> starts = sectionStarts(good);
    const std::size_t boardBytes = starts[1] - starts[0];
    // The same controller serves all rounds. Once a damaged snapshot has been accepted, its board
    // is the one that later failures must preserve, which is why the pointer is taken again in
    // each round.
    ControllerFixture f;
    ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    int failed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string bytes = good;
        // One to three bytes are overwritten. The positions cover the whole section including its
        // tag and length, and a byte may be hit twice or receive the value it already had, so a
        // round can end up without real damage.
        const int changes = 1 + static_cast<int>(random.below(3));
        for (int i = 0; i < changes; ++i)
            bytes[starts[0] + random.below(boardBytes)] = static_cast<char>(random.below(256));
        board::RouterBoard* before = f.controller.getBoard();
        const SnapshotReadResult result = readInto(f, bytes);
        if (!result.ok) {
            ++failed;
            EXPECT_NE(result.error.find("board.snapshot: section "), std::string::npos) << "seed " << seed;
            EXPECT_EQ(f.controller.getBoard(), before) << "seed " << seed;
            continue;
        }
        // Some damage, such as a changed coordinate, can still give a valid board. What is asked
        // of an accepted board is that it can be written and read again, not that it equals the
        // original.
        const std::optional<std::string> again = f.controller.snapshotBytes("test");
        ASSERT_TRUE(again) << "seed " << seed << " round " << round;
        ControllerFixture reread;
        EXPECT_TRUE(readInto(reread, *again).ok) << "seed " << seed << " round " << round;
    }
    // Guards against a run in which no damage was noticed, where the checks on refusal would never
    // have been reached.
    EXPECT_GT(failed, 0) << "seed " << seed;
}

TEST(BoardSnapshotTest, ANullStreamOrABusyControllerReadsNothing) {
    ControllerFixture f;
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(f.controller.readSnapshot(nullptr, "x", nullptr, nullptr, board::DiagnosticsLevel::QUIET).ok);
    ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    // The bytes are a good snapshot of this controller's own board, which leaves the busy flag as
    // the only reason for the refusal below.
    const std::string bytes = *f.controller.snapshotBytes("test");
    board::RouterBoard* before = f.controller.getBoard();
    f.controller.setBusy(true);
    const SnapshotReadResult result = readInto(f, bytes);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("busy"), std::string::npos);
    EXPECT_EQ(f.controller.getBoard(), before);
    f.controller.setBusy(false);
}

// A write that fails returns false and keeps what was there; a busy
// controller does not write, as a worker is changing the board.
TEST(BoardSnapshotTest, FailedOrBusyWritesKeepTheOldFile) {
    ControllerFixture f;
    geometry::DiagnosticsCapture capture;
    // With no design read yet there is no board to write, and the call has to report that by
    // returning false.
    EXPECT_FALSE(f.controller.writeSnapshotFile("unused.snapshot", "test")) << "no board yet";
    ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    const fs::path folder = fs::temp_directory_path() / ("board_snapshot_write_test-" + std::to_string(::getpid()));
    // Clears anything left under the same name, since the entry count at the end depends on
    // starting with an empty folder.
    fs::remove_all(folder);
    fs::create_directories(folder);

    // A folder that does not exist.
    EXPECT_FALSE(f.controller.writeSnapshotFile((folder / "missing" / "b.snapshot").string(), "test"));
    // The writer must not create the missing parent folder on its way to failing.
    EXPECT_FALSE(fs::exists(folder / "missing"));

    // A target that is a folder with content cannot be replaced.
    fs::create_directories(folder / "taken" / "inner");
    EXPECT_FALSE(f.controller.writeSnapshotFile((folder / "taken").string(), "test"));
    EXPECT_TRUE(fs::is_directory(folder / "taken" / "inner"));

    // Busy: the old file stays as it was.
    const fs::path path = folder / "b.snapshot";
    { std::ofstream(path) << "old"; }
    f.controller.setBusy(true);
    EXPECT_FALSE(f.controller.writeSnapshotFile(path.string(), "test"));
    // Taking the bytes in memory is refused as well, with an empty optional, so the flag guards
    // both ways of saving.
    EXPECT_FALSE(f.controller.snapshotBytes("test"));
    f.controller.setBusy(false);
    EXPECT_EQ(testing::readFile(path), "old");

    // The same path and board succeed once the flag is cleared, which shows that the flag alone
    // caused the earlier refusal.
    EXPECT_TRUE(f.controller.writeSnapshotFile(path.string(), "test"));
    EXPECT_EQ(testing::readFile(path), *f.controller.snapshotBytes("test"));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    // The two entries are the folder "taken" and the file "b.snapshot". The iteration does not
    // descend into subfolders, so "inner" is not counted.
    EXPECT_EQ(entries, 2);
    fs::remove_all(folder);
}

} // namespace
} // namespace marrowick::interaction
