#include "router/board/output/DrawingContext.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SnapshotFile.h"
#include "router/interaction/tests/ControllerFixture.h"
#include "router/interaction/tests/GoldenRecording.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace marrowick::interaction {
namespace {

namespace fs = std::filesystem;
using testing::ControllerFixture;

SnapshotReadResult readInto(ControllerFixture& f, const std::string& bytes) {
    std::istringstream in(bytes);
    return f.controller.readSnapshot(&in, "board.snapshot", nullptr, nullptr, board::DiagnosticsLevel::QUIET);
}

std::string designText(ControllerFixture& f) {
    std::ostringstream text;
    EXPECT_TRUE(f.controller.writeDesign(&text, "test"));
    return text.str();
}

// The offsets at which the sections of a snapshot begin, the end of the file
// last.
std::vector<std::size_t> sectionStarts(const std::string& bytes) {
    std::vector<std::size_t> starts;
    std::size_t at = SnapshotFile::HEADER_SIZE;
    while (at < bytes.size()) {
        starts.push_back(at);
        std::uint64_t length = 0;
        for (int i = 7; i >= 0; --i)
            length = length << 8 | static_cast<unsigned char>(bytes[at + SnapshotFile::TAG_SIZE + static_cast<std::size_t>(i)]);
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
    for (const auto& [name, text] : designs) {
        SCOPED_TRACE(name);
        ControllerFixture saved;
        ASSERT_EQ(saved.read(text), designfile::DesignReadResult::READ_OK);
        const std::optional<std::string> bytes = saved.controller.snapshotBytes("test");
        ASSERT_TRUE(bytes);
        ControllerFixture restored;
        const SnapshotReadResult result = readInto(restored, *bytes);
        ASSERT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.windowSections.empty());
        EXPECT_EQ(result.designName, "test");
        EXPECT_EQ(restored.controller.snapshotBytes("test"), bytes);
        EXPECT_EQ(designText(restored), designText(saved));
        EXPECT_EQ(restored.board().itemCount(), saved.board().itemCount());
    }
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
    EXPECT_EQ(settings.actionLog(), &restored.controller.actionLog());
    EXPECT_FALSE(settings.isBusy());
    const board::DrawingContext& context = *restored.controller.getDrawingContext();
    EXPECT_EQ(context.getRawLayerFactor(1), 0.0);
    EXPECT_EQ(context.getItemColours().getColour(0, board::ItemColorColumn::TRACES), board::Colour(1, 2, 3));
    EXPECT_EQ(restored.fields.layer(), "Layer Mid");
}

// Sections the window appends come back unread, with their offset.
TEST(BoardSnapshotTest, WindowSectionsAreHandedBack) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    const fs::path path = fs::temp_directory_path() / ("board_snapshot_window-" + std::to_string(::getpid()) + ".snapshot");
    ASSERT_TRUE(saved.controller.writeSnapshotFile(path.string(), "test", [](SnapshotOutput& out) {
        out.beginSection("WNDW");
        out.writeInt(42);
        out.endSection();
    }));
    const std::string bytes = testing::readFile(path);
    fs::remove(path);
    ControllerFixture restored;
    const SnapshotReadResult result = readInto(restored, bytes);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.windowSections, bytes.substr(result.windowOffset));
    EXPECT_EQ(result.windowSections.substr(0, 4), "WNDW");
    EXPECT_EQ(*saved.controller.snapshotBytes("test"), bytes.substr(0, result.windowOffset));
}

// A damaged or foreign file fails with a message naming the file, the
// section and the byte offset, and the controller keeps the board it had.
TEST(BoardSnapshotTest, DamagedFilesAreRefused) {
    geometry::DiagnosticsCapture capture;
    ControllerFixture saved;
    ASSERT_EQ(saved.read(testing::boardText(testing::WIRES_A_B)), designfile::DesignReadResult::READ_OK);
    const std::string good = *saved.controller.snapshotBytes("test");
    const std::vector<std::size_t> starts = sectionStarts(good);
    ASSERT_EQ(starts.size(), 5u);
    auto cut = [&](std::size_t at) { return good.substr(0, at); };
    auto patched = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    // A padstack that the pins refer to renamed: the pins refer to none.
    std::string missingPadstack = good;
    const std::size_t padstack = missingPadstack.find("(padstack round");
    ASSERT_NE(padstack, std::string::npos);
    missingPadstack[padstack + 14] = 'X';
    // The board's design text (after the design name "test") with a broken
    // first keyword.
    const std::size_t textStart = starts[0] + SnapshotFile::TAG_SIZE + 8 + 4 + 4 + 4;
    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "section header: byte 0: not a board snapshot file"},
        {"a design text", testing::boardText(), "not a board snapshot file"},
        {"wrong magic", patched(0, 'X'), "not a board snapshot file"},
        {"another version", patched(SnapshotFile::MAGIC.size(), 2), "format version 2 is not the version 1"},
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
        {"a board text that does not read", patched(textStart + 1, 'x'), "does not read"},
        {"a text length beyond the file", patched(textStart - 1, 0x7F), "section BORD: byte"},
        {"a reference to a missing padstack", missingPadstack, "does not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerFixture f;
        ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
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

TEST(BoardSnapshotTest, ANullStreamOrABusyControllerReadsNothing) {
    ControllerFixture f;
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(f.controller.readSnapshot(nullptr, "x", nullptr, nullptr, board::DiagnosticsLevel::QUIET).ok);
    ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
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
    EXPECT_FALSE(f.controller.writeSnapshotFile("unused.snapshot", "test")) << "no board yet";
    ASSERT_EQ(f.read(testing::boardText()), designfile::DesignReadResult::READ_OK);
    const fs::path folder = fs::temp_directory_path() / ("board_snapshot_write_test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);

    // A folder that does not exist.
    EXPECT_FALSE(f.controller.writeSnapshotFile((folder / "missing" / "b.snapshot").string(), "test"));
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
    EXPECT_FALSE(f.controller.snapshotBytes("test"));
    f.controller.setBusy(false);
    EXPECT_EQ(testing::readFile(path), "old");

    EXPECT_TRUE(f.controller.writeSnapshotFile(path.string(), "test"));
    EXPECT_EQ(testing::readFile(path), *f.controller.snapshotBytes("test"));
    // No temporary file is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++entries;
    EXPECT_EQ(entries, 2);
    fs::remove_all(folder);
}

} // namespace
} // namespace marrowick::interaction
