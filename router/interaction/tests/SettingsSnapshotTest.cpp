/*
 * Writes InteractiveSettings and the unit transformation as two sections of a snapshot, reads them
 * back and compares, then repeats the reading with damaged bytes. settingsBytes() and readBytes()
 * are the two halves and must keep the same section order. Damage must end in a SnapshotError that
 * names the place, while absent optional parts are replaced by defaults and reported to the
 * diagnostics.
 */
#include "router/interaction/SettingsSnapshot.h"

#include "router/board/tests/BoardBuilder.h"
#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/SnapshotFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace marrowick::interaction {
namespace {

using board::testing::BoardBuilder;

// Settings with every field away from its default.
void changeEverything(InteractiveSettings& s) {
    // Layer 2 is the third layer, so the board behind the settings needs at least three. Both
    // callers build it with layers(3).
    s.setCurrentLayer(2);
    s.setTightenRadius(7000);
    s.setInsertTuning(321);
    s.setComponentGridX(50);
    s.setComponentGridY(60);
    s.setManualTraceClass(2);
    s.setManualViaRuleIndex(1);
    s.setManualTraceHalfWidth(1, 444);
    s.setSelectableType(board::ItemKind::COPPER_AREAS, true);
    s.setSelectableType(board::ItemKind::VIAS, false);
    s.snapshotAttributes().set(3, false);
    s.snapshotAttributes().set(14, false);
    s.setPushEnabled(false);
    s.setDragComponents(false);
    s.setPickOnAllLayers(false);
    s.setPointRouting(true);
    s.setMoveToPinCentreFirst(false);
    s.setNeckDown(false);
    s.setManualRules(true);
    s.setHighlightObstacle(true);
    s.setWheelZoomInMove(false);
    board::RoutingJobSettings& job = s.routingJob();
    job.setViaCost(33);
    job.setSecondViaCost(7);
    job.setStartRipupCost(250);
    job.setStartPassNumber(99);
    // Takes the number to 100, beyond the 99 just set. EveryFieldComesBack expects 100, so reading
    // a snapshot must not cut it back.
    job.incrementStartPassNumber();
    job.setMaxOptimizerPasses(-1);
    job.setMaxRoutingPasses(0);
    job.setMaxFanoutPasses(3);
    job.setAngleRule(board::AngleRule::ANY_ANGLE);
    job.setFanoutOn(true);
    job.setRoutingPassesOn(false);
    job.setOptimizerOn(false);
    job.setViasAllowed(false);
    job.setHostMonitored(true);
    job.setIntermediateExport(true);
    job.setLayerActive(1, false);
    job.setPreferredHorizontal(2, true);
    job.setPreferredCost(0, 2.75);
    job.setAgainstCost(2, 0.3);
}

// Gives the file header followed by the settings section and the units section, each framed by its
// tag and length.
std::string settingsBytes(const InteractiveSettings& s, const board::UnitTransformation& units) {
    SnapshotOutput out;
    out.beginSection(SnapshotFile::SETTINGS_TAG);
    SettingsSnapshot::writeSettings(s, out);
    out.endSection();
    out.beginSection(SnapshotFile::UNITS_TAG);
    SettingsSnapshot::writeUnits(units, out);
    out.endSection();
    return out.bytes();
}

// The units are optional so that the struct can exist before they are read.
struct ReadBack {
    std::unique_ptr<InteractiveSettings> settings;
    std::optional<board::UnitTransformation> units;
};

// Reads what settingsBytes() wrote, in the same order, and fails on anything else. The log is
// handed to the new settings and does not come from the bytes.
ReadBack readBytes(const std::string& bytes, const board::BoardContainer& board, ActionLogFile* log) {
    SnapshotInput in(bytes, "board.snapshot");
    in.readHeader();
    ReadBack back;
    if (in.nextSection() != std::string(SnapshotFile::SETTINGS_TAG)) in.fail("settings expected");
    back.settings = SettingsSnapshot::readSettings(in, board, log);
    // Catches a reader that takes fewer bytes than the writer wrote, which comparing values alone
    // could miss.
    in.expectSectionEnd();
    // At the end of the data nextSection() gives no tag, which is unequal to the expected one, so
    // a file cut between the sections ends here as well.
    if (in.nextSection() != std::string(SnapshotFile::UNITS_TAG)) in.fail("units expected");
    back.units = SettingsSnapshot::readUnits(in);
    in.expectSectionEnd();
    if (in.nextSection()) in.fail("no further section expected");
    return back;
}

TEST(SettingsSnapshotTest, EveryFieldComesBack) {
    board::testing::TestBoard b = BoardBuilder().layers(3).build();
    ActionLogFile log;
    InteractiveSettings settings(b.board(), nullptr);
    changeEverything(settings);
    const board::UnitTransformation units(2.0, board::LengthUnit::INCH, 0.1, board::LengthUnit::MIL);
    const std::string bytes = settingsBytes(settings, units);
    const ReadBack back = readBytes(bytes, b.board(), &log);
    // Written again, the same bytes: every field came back.
    EXPECT_EQ(settingsBytes(*back.settings, *back.units), bytes);
    EXPECT_EQ(back.settings->routingJob(), settings.routingJob());
    EXPECT_EQ(back.settings->routingJob().getStartPassNumber(), 100);
    EXPECT_EQ(back.settings->getSelectionFilter(), settings.getSelectionFilter());
    EXPECT_EQ(back.settings->getSnapshotAttributes(), settings.getSnapshotAttributes());
    // The original had no log, so this pointer can only come from the argument of readBytes().
    EXPECT_EQ(back.settings->actionLog(), &log);
    EXPECT_FALSE(back.settings->isBusy());
    EXPECT_EQ(back.units->userUnit(), board::LengthUnit::INCH);
    EXPECT_DOUBLE_EQ(back.units->boardToUser(10000.0), units.boardToUser(10000.0));
}

TEST(SettingsSnapshotTest, MissingFilterAndSwitchesGetDefaults) {
    board::testing::TestBoard b = BoardBuilder().layers(2).build();
    InteractiveSettings settings(b.board(), nullptr);
    settings.setSelectableType(board::ItemKind::TRACES, false);
    // Away from the default, so that the true expected below proves that the default was used.
    settings.snapshotAttributes().set(0, false);
    SnapshotOutput full;
    // Written without a section frame, so the bytes are only the header and the settings body.
    SettingsSnapshot::writeSettings(settings, full);
    // An older writer: the presence flags false and nothing after them.
    std::string bytes = full.bytes().substr(SnapshotFile::HEADER_SIZE);
    // Counts back from the end of the body: 9 bytes that stay, the visibility flags with their
    // presence byte, then the item kinds with theirs. The result is the offset of the first
    // presence byte.
    const std::size_t filterAt = bytes.size() - 9 - ItemVisibilityFlags::COUNT - 1 - board::ITEM_KIND_COUNT - 1;
    // Two zero bytes stand for both presence flags, and the last 9 bytes follow unchanged. A new
    // value written near the end of the settings shifts these offsets.
    const std::string older = bytes.substr(0, filterAt) + std::string(2, '\0') + bytes.substr(bytes.size() - 9);
    // Framed by hand: header, tag, length, body.
    std::string framed = full.bytes().substr(0, SnapshotFile::HEADER_SIZE) + "SETT";
    // The length takes 8 bytes, lowest first. With the tag of 4 this makes the 12 bytes that other
    // tests add to reach a section's first value.
    for (int i = 0; i < 8; ++i) framed.push_back(static_cast<char>((older.size() >> (8 * i)) & 0xFF));
    framed += older;
    geometry::DiagnosticsCapture capture;
    SnapshotInput in(framed, "old.snapshot");
    in.readHeader();
    ASSERT_TRUE(in.nextSection());
    const auto back = SettingsSnapshot::readSettings(in, b.board(), nullptr);
    in.expectSectionEnd();
    EXPECT_EQ(back->getSelectionFilter(), board::ItemKindFilter());
    EXPECT_TRUE(back->getSnapshotAttributes().get(0));
    // One message for the filter and one for the switches.
    EXPECT_EQ(capture.count(), 2u);
}

// Damaged files: each fails with a message that names the file, the
// section and the byte offset.
TEST(SettingsSnapshotTest, DamagedFilesAreRefused) {
    board::testing::TestBoard b = BoardBuilder().layers(3).build();
    InteractiveSettings settings(b.board(), nullptr);
    const board::UnitTransformation units(1.0, board::LengthUnit::MIL, 1.0, board::LengthUnit::MIL);
    const std::string good = settingsBytes(settings, units);
    const std::size_t body = SnapshotFile::HEADER_SIZE + 12; // the first value of the settings
    // Overwrites 4 bytes of a copy, lowest byte first. The size stays the same, so the section's
    // frame remains valid and the reader gets as far as the changed value.
    auto patchInt = [&](std::size_t at, std::int32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
        return bytes;
    };
    // The manual widths' count comes after seven integers.
    const std::size_t widthCount = body + 7 * 4;
    // The last match is taken, as the units section is the last one in the file.
    const std::size_t unitsSection = good.rfind("UNIT");
    // The byte named in a message lies behind the value read: the layer at body is reported at
    // body + 4. Layer 3 is the first invalid one, since a board of three has 0 to 2. The two wrong
    // counts differ in kind: 1000000 cannot fit into the section, while 2 fits but does not match
    // the board.
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"empty", "", "section header: byte 0: not a board snapshot file"},
        {"a design text", "(pcb x)", "not a board snapshot file"},
        {"another version", patchInt(SnapshotFile::MAGIC.size(), 1), "format version 1 is not the version 2"},
        {"cut inside the header", good.substr(0, 10), "not a board snapshot file"},
        {"cut inside a section's frame", good.substr(0, SnapshotFile::HEADER_SIZE + 6), "the data ends early"},
        {"cut inside the settings", good.substr(0, body + 20), "the section is longer than the file"},
        {"cut at the section boundary", good.substr(0, unitsSection), "units expected"},
        {"a current layer beyond the board", patchInt(body, 3), "section SETT: byte " + std::to_string(body + 4) + ": the current layer is no board layer"},
        {"a count beyond the section", patchInt(widthCount, 1000000), "beyond the end of the section"},
        {"a count for another board", patchInt(widthCount, 2), "manual trace widths of 2 layers for a board of 3"},
        {"an unknown length unit", patchInt(unitsSection + 12, 9), "section UNIT: byte " + std::to_string(unitsSection + 16) + ": length unit 9 is not known"},
    };
    for (const auto& c : cases) {
        try {
            readBytes(c.bytes, b.board(), nullptr);
            // Reached only if the damaged bytes were accepted.
            ADD_FAILURE() << c.name << ": read";
        } catch (const SnapshotError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("board.snapshot: section ", 0), 0u) << c.name << ": " << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.name << ": " << what;
        }
    }
}

TEST(SettingsSnapshotTest, AFlagOtherThanZeroOrOneIsRefused) {
    SnapshotOutput out;
    out.beginSection("TEST");
    // The low byte comes first, so the byte that readBool() looks at is 2.
    out.writeInt(2);
    out.endSection();
    SnapshotInput in(out.bytes(), "x");
    in.readHeader();
    ASSERT_EQ(in.nextSection(), std::string("TEST"));
    EXPECT_THROW(in.readBool(), SnapshotError);
    // The offset stays at the flag.
    EXPECT_EQ(in.offset(), SnapshotFile::HEADER_SIZE + 12);
}

} // namespace
} // namespace marrowick::interaction

namespace marrowick::interaction {
namespace {

// Random damage to a good file: every read either succeeds or fails with a
// SnapshotError, never otherwise.
TEST(SettingsSnapshotTest, RandomDamageFailsCleanly) {
    // A fixed seed makes each run the same. It is printed so that a failure can be repeated after
    // someone changes it.
    const std::uint64_t seed = 1213;
    std::cout << "seed " << seed << '\n';
    geometry::Random random(seed);
    board::testing::TestBoard b = BoardBuilder().layers(3).build();
    InteractiveSettings settings(b.board(), nullptr);
    changeEverything(settings);
    const std::string good =
        settingsBytes(settings, board::UnitTransformation(1.0, board::LengthUnit::MIL, 1.0, board::LengthUnit::MIL));
    int failed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = good;
        // One to four bytes are replaced. A replacement may equal the old byte or be another valid
        // value, so a round that reads without error is fine.
        const int changes = 1 + static_cast<int>(random.below(4));
        for (int i = 0; i < changes; ++i)
            bytes[random.below(bytes.size())] = static_cast<char>(random.below(256));
        // One round in four, on average, is also cut, to a length from 0 to one less than the full
        // size.
        if (random.below(4) == 0) bytes.resize(random.below(bytes.size()));
        // Takes up the messages that damaged but readable data can cause, so that 3000 rounds do
        // not flood the output.
        geometry::DiagnosticsCapture quiet;
        try {
            readBytes(bytes, b.board(), nullptr);
        } catch (const SnapshotError&) {
            // Only SnapshotError is caught. Any other exception leaves the test body and makes the
            // test fail.
            ++failed;
        }
    }
    // If no round failed, the damage would not be reaching the reader and the loop would prove
    // nothing.
    EXPECT_GT(failed, 0) << "seed " << seed;
}

} // namespace
} // namespace marrowick::interaction
