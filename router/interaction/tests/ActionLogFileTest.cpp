/*
 * Pins the text that an action log is made of: the name of each action, the form of numbers and
 * points, and the one-item-per-line layout. The writing tests hand the log a string stream or a
 * temporary file, write a few records and compare the exact text. Diagnostics are captured
 * alongside, because a log that is off stays silent while a lost value or a broken stream must
 * give a message. The stream belongs to the log once writing starts, so a test keeps a plain
 * pointer to look at the text.
 */
#include "router/interaction/ActionLogFile.h"

#include "router/geometry/Diagnostics.h"
#include "router/geometry/Random.h"
#include "router/interaction/tests/GoldenRecording.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

namespace marrowick::interaction {
namespace {

TEST(LoggedActionTest, NamesAreTheConstantsInLowerCase) {
    std::set<std::string_view> names;
    for (int i = 0; i < LOGGED_ACTION_COUNT; ++i) {
        const auto action = static_cast<LoggedAction>(i);
        const std::string_view name = logName(action);
        names.insert(name);
        EXPECT_EQ(loggedActionFromName(name), action) << name;
        for (const char c : name) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << name;
    }
    // Pins both facts at once: there are 53 actions, and no two share a name. Adding an action
    // means changing this number.
    EXPECT_EQ(names.size(), 53u);
    // The first, a middle and the last entry of the table, and names other
    // programs' logs already hold.
    EXPECT_EQ(logName(LoggedAction::UNDO), "undo");
    EXPECT_EQ(logName(LoggedAction::SELECT_AT), "select_at");
    EXPECT_EQ(logName(LoggedAction::COPPER_AREAS_IGNORED), "copper_areas_ignored");
    EXPECT_EQ(logName(LoggedAction::ZOOM_REGION), "zoom_region");
    EXPECT_FALSE(loggedActionFromName("UNDO"));
    EXPECT_FALSE(loggedActionFromName(""));
    EXPECT_TRUE(isStateEnd(LoggedAction::COMPLETE));
    EXPECT_TRUE(isStateEnd(LoggedAction::CANCEL));
    EXPECT_FALSE(isStateEnd(LoggedAction::UNDO));
    EXPECT_TRUE(opensState(LoggedAction::ROUTE_START));
    EXPECT_FALSE(opensState(LoggedAction::SELECT_AT));
}

TEST(ActionLogFileTest, CoordinatesCarryADecimalPoint) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {12500.0, "12500.0"}, {-0.5, "-0.5"},   {0.0, "0.0"},        {0.1, "0.1"},
        {1.25e7, "12500000.0"}, {1e20, "1.0e+20"}, {1.25e20, "1.25e+20"}, {-3e-9, "-3.0e-09"},
    };
    // 12500000 keeps plain digits while 1e20 turns to exponent form, and even then the mantissa
    // gets its ".0". The point is what marks the number as a real when the log is scanned, since
    // bare digits read as an integer.
    for (const auto& c : cases) EXPECT_EQ(ActionLogFile::coordinateText(c.value), c.text) << c.value;
    EXPECT_EQ(ActionLogFile::pointText({12500.0, -7.25}), "12500.0,-7.25");
}

TEST(ActionLogFileTest, CoordinatesReadBackExactly) {
    const std::uint64_t seed = 20261213;
    std::cout << "seed " << seed << '\n';
    geometry::Random random(seed);
    for (int i = 0; i < 2000; ++i) {
        const double magnitude = std::pow(10.0, static_cast<int>(random.below(19)) - 6);
        // Subtracting 0.5 gives values of both signs, and the shifted exponent above mixes tiny
        // fractions with large coordinates.
        const double value = (random.nextDouble() - 0.5) * magnitude;
        const std::string text = ActionLogFile::coordinateText(value);
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text << " seed " << seed;
    }
}

TEST(ActionLogFileTest, RecordsOnePerLine) {
    ActionLogFile log;
    auto stream = std::make_unique<std::ostringstream>();
    // Taken before the move, which leaves the unique pointer empty. It may be used while the log
    // still holds the stream, so the text is compared before closeWrite.
    std::ostringstream* text = stream.get();
    ASSERT_TRUE(log.startWrite(std::move(stream)));
    log.writeKeyword(LoggedAction::UNDO);
    log.writeKeywordInt(LoggedAction::SELECT_LAYER, -5);
    log.writeKeywordBoolean(LoggedAction::PUSH_OPTION, false);
    log.writeKeywordPoint(LoggedAction::SELECT_AT, geometry::RealPoint(12500.0, 3.5));
    log.writeKeywordIntInt(LoggedAction::RULE_PAIR, 1, 250);
    log.writeInt(7);
    log.writePoint(geometry::RealPoint(-1.0, 2.0));
    // An integer pair takes two lines after its keyword, but a point takes one, with a comma
    // between its coordinates. A boolean is written as 0 or 1.
    EXPECT_EQ(text->str(), "undo\nselect_layer\n-5\npush_option\n0\nselect_at\n12500.0,3.5\nrule_pair\n1\n250\n7\n"
                           "-1.0,2.0\n");
    log.closeWrite();
    EXPECT_FALSE(log.isWriting());
}

TEST(ActionLogFileTest, NothingIsWrittenWhileOff) {
    ActionLogFile log;
    EXPECT_FALSE(log.startWrite(nullptr));
    EXPECT_FALSE(log.isWriting());
    geometry::DiagnosticsCapture capture;
    log.writeKeyword(LoggedAction::UNDO);
    log.writePoint(std::nullopt);
    // The missing point above would give a message if the log were on, so the off check has to
    // come first.
    EXPECT_EQ(capture.count(), 0u);
}

TEST(ActionLogFileTest, AMissingPointIsReportedNotWritten) {
    ActionLogFile log;
    auto stream = std::make_unique<std::ostringstream>();
    std::ostringstream* text = stream.get();
    log.startWrite(std::move(stream));
    geometry::DiagnosticsCapture capture;
    log.writeKeywordPoint(LoggedAction::CENTER_VIEW, std::nullopt);
    log.writePoint(geometry::RealPoint(std::nan(""), 0.0));
    // The keyword is already out when its point turns out to be missing, so it stays in the log
    // without a parameter. The NaN point leaves no text either; each of the two gives one message.
    EXPECT_EQ(text->str(), "center_view\n");
    EXPECT_EQ(capture.count(), 2u);
}

TEST(ActionLogFileTest, EveryRecordReachesTheFileAtOnce) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "interaction_action_log_test.log";
    ActionLogFile log;
    ASSERT_TRUE(log.startWriteFile(path.string()));
    log.writeKeywordInt(LoggedAction::SELECT_LAYER, 2);
    // Still open: a crash now keeps what was logged.
    EXPECT_EQ(testing::readFile(path), "select_layer\n2\n");
    log.writeKeyword(LoggedAction::REDO);
    EXPECT_EQ(testing::readFile(path), "select_layer\n2\nredo\n");
    log.closeWrite();
    std::filesystem::remove(path);
}

TEST(ActionLogFileTest, AFileThatCannotBeOpenedIsReported) {
    ActionLogFile log;
    geometry::DiagnosticsCapture capture;
    EXPECT_FALSE(log.startWriteFile("/nonexistent-folder/x.log"));
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_NE(capture.lines()[0].find("/nonexistent-folder/x.log"), std::string::npos);
    EXPECT_FALSE(log.isWriting());
}

TEST(ActionLogFileTest, AFailingStreamStopsTheLogWithAMessage) {
    ActionLogFile log;
    auto stream = std::make_unique<std::ostringstream>();
    std::ostringstream* text = stream.get();
    log.startWrite(std::move(stream));
    text->setstate(std::ios::badbit);
    geometry::DiagnosticsCapture capture;
    log.writeKeyword(LoggedAction::UNDO);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_FALSE(log.isWriting());
    // The failed write has switched the log off, so this one takes the silent path and the count
    // stays at 1 instead of growing with each record.
    log.writeKeyword(LoggedAction::REDO);
    EXPECT_EQ(capture.count(), 1u);
}

} // namespace
} // namespace marrowick::interaction
