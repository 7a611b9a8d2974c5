/*
 * Follows a log back from text to board. The first tests cut text into tokens with the scanner,
 * the next read keywords, integers and points through ActionLogFile, and the rest run whole logs
 * through a controller that has a small board loaded. A replay can turn out three ways, and the
 * tests keep them apart: it is refused and gives no outcome, it ends early at text or values it
 * cannot use, or it runs on past a command that merely failed. Messages carry the log's name and
 * usually a line, so their exact text is compared too.
 */
#include "router/interaction/ActionLogFile.h"
#include "router/interaction/ActionLogScanner.h"
#include "router/interaction/BoardController.h"

#include "router/board/RuleBook.h"
#include "router/geometry/Random.h"
#include "router/interaction/InteractiveSettings.h"
#include "router/interaction/tests/ControllerFixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace marrowick::interaction {
namespace {

using testing::boardText;
using testing::ControllerFixture;
using Kind = LogToken::Kind;

// Collects the tokens up to the end of the text. An ERROR token is kept as the last one, so a test
// can look at it, and nothing after it is scanned. The END token is not part of the result.
std::vector<LogToken> scan(std::string_view text) {
    ActionLogScanner scanner(text);
    std::vector<LogToken> tokens;
    for (LogToken t = scanner.next(); t.kind != Kind::END; t = scanner.next()) {
        tokens.push_back(t);
        if (t.kind == Kind::ERROR) break;
    }
    return tokens;
}

TEST(ActionLogScannerTest, TokenTable) {
    const struct {
        const char* text;
        Kind kind;
        const char* tokenText;
    } cases[] = {
        {"select_at", Kind::NAME, "select_at"},
        {"  undo\n", Kind::NAME, "undo"},
        {"-5", Kind::INTEGER, "-5"},
        {"+7", Kind::INTEGER, "+7"},
        {"2147483647", Kind::INTEGER, "2147483647"},
        {"-2147483648", Kind::INTEGER, "-2147483648"},
        {"12500.0", Kind::REAL, "12500.0"},
        {"1.0e+20", Kind::REAL, "1.0e+20"},
        {"-3.0e-09", Kind::REAL, "-3.0e-09"},
        {".5", Kind::REAL, ".5"},
        // Beyond 32 bits, a character no rule takes, a lone sign.
        {"2147483648", Kind::ERROR, "2147483648"},
        {"-99999999999", Kind::ERROR, "-99999999999"},
        {"#", Kind::ERROR, "#"},
        {"\xc3\xa4", Kind::ERROR, "\xc3"},
        {"- 5", Kind::ERROR, "-"},
        {"1e999", Kind::ERROR, "1e999"},
    };
    // Just the first token is compared. For an error its text shows how much was taken: a number
    // out of range is reported whole, while the two-byte character gives its first byte and "- 5"
    // gives the sign alone. 2147483647 is still an integer, and one more is an error instead of
    // wrapping round.
    for (const auto& c : cases) {
        const std::vector<LogToken> tokens = scan(c.text);
        ASSERT_FALSE(tokens.empty()) << c.text;
        EXPECT_EQ(tokens[0].kind, c.kind) << c.text;
        EXPECT_EQ(tokens[0].text, c.tokenText) << c.text;
    }
    // The point separator and line ends are skipped; lines are counted.
    ActionLogScanner scanner("select_at\n1.5,-2.0\n");
    EXPECT_EQ(scanner.next().line, 1);
    const LogToken x = scanner.next();
    const LogToken y = scanner.next();
    EXPECT_EQ(x.real, 1.5);
    EXPECT_EQ(y.real, -2.0);
    // Lines count from 1, and both coordinates of a point carry the line they share.
    EXPECT_EQ(y.line, 2);
    EXPECT_EQ(scanner.next().kind, Kind::END);
}

// Every point the writer writes reads back exactly.
TEST(ActionLogScannerTest, PointsReadBackExactly) {
    const std::uint64_t seed = 20261214;
    std::cout << "seed " << seed << '\n';
    geometry::Random random(seed);
    for (int i = 0; i < 2000; ++i) {
        double v[2];
        for (double& value : v) {
            // Any finite double within the board's range, board points and
            // their fractions.
            const double raw = std::bit_cast<double>(random.next());
            value = std::isfinite(raw) && std::fabs(raw) < 2.0e9 ? raw : static_cast<double>(random.below(4000000)) / 7.0;
        }
        const std::string text = "select_at\n" + ActionLogFile::pointText({v[0], v[1]}) + "\n";
        ActionLogFile log;
        std::istringstream in(text);
        ASSERT_TRUE(log.startRead(in, "p.log"));
        EXPECT_EQ(log.readKeyword(), LoggedAction::SELECT_AT);
        const std::optional<geometry::RealPoint> p = log.readPoint();
        ASSERT_TRUE(p) << text << " seed " << seed;
        EXPECT_EQ(p->x, v[0]) << text << " seed " << seed;
        EXPECT_EQ(p->y, v[1]) << text << " seed " << seed;
    }
}

TEST(ActionLogFileReadTest, RecordsAndTheirFailures) {
    geometry::DiagnosticsCapture capture;
    ActionLogFile log;
    std::istringstream in("rule_pair\n2\nselect_at\n1.0\nundo\n7\nzoom_region\nbogus\n");
    ASSERT_TRUE(log.startRead(in, "r.log"));
    EXPECT_EQ(log.readKeyword(), LoggedAction::RULE_PAIR);
    EXPECT_EQ(log.readInt(), 2);
    // A missing integer reads -1 and leaves the keyword for the next read.
    EXPECT_EQ(log.readInt(), -1);
    EXPECT_EQ(log.readKeyword(), LoggedAction::SELECT_AT);
    // A point with one number before a keyword: the number is dropped.
    EXPECT_FALSE(log.readPoint());
    EXPECT_EQ(log.readKeyword(), LoggedAction::UNDO);
    // An integer where a keyword should be: a message, given back.
    EXPECT_FALSE(log.readKeyword());
    EXPECT_EQ(log.readInt(), 7);
    EXPECT_EQ(log.readKeyword(), LoggedAction::ZOOM_REGION);
    EXPECT_FALSE(log.readKeyword());
    // An unknown keyword and the end of the log both read as no keyword. reachedEnd tells them
    // apart, and it turns true when a read has actually met the end, not when the last item was
    // taken.
    EXPECT_FALSE(log.reachedEnd());
    EXPECT_FALSE(log.readKeyword());
    EXPECT_TRUE(log.reachedEnd());
    const std::vector<std::string> lines = capture.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "r.log:3: an integer is expected instead of \"select_at\"");
    EXPECT_EQ(lines[1], "r.log:5: a point with one coordinate is dropped");
    EXPECT_EQ(lines[2], "r.log:6: a keyword is expected instead of \"7\"");
    EXPECT_EQ(lines[3], "r.log:8: unknown keyword \"bogus\"");
}

// ---- replay on a board

struct ReplayFixture : ControllerFixture {
    // Uses EXPECT because a fatal ASSERT returns from the function, which a constructor does not
    // allow.
    ReplayFixture() { EXPECT_EQ(read(boardText(testing::WIRES_A_B)), designfile::DesignReadResult::READ_OK); }

    // Replays the text under the name "t.log" and waits for the end. The capture lives just for
    // this call, so replayMessages holds this replay's lines and nothing from earlier steps. A
    // refused replay fails the test here and yields a default outcome, so callers need no check of
    // their own.
    ReplayOutcome replay(const std::string& text) {
        geometry::DiagnosticsCapture capture;
        std::optional<ReplayOutcome> outcome =
            controller.replayActionLogAndWait(std::make_unique<std::istringstream>(text), "t.log");
        replayMessages = capture.lines();
        EXPECT_TRUE(outcome);
        EXPECT_FALSE(controller.isBusy());
        return outcome.value_or(ReplayOutcome{});
    }
    // The whole board as design text, so that comparing two strings compares two board states.
    std::string design() {
        std::ostringstream out;
        controller.writeDesign(&out, "test");
        return out.str();
    }

    std::vector<std::string> replayMessages;
};

TEST(ActionLogReplayTest, UndoUndoGoesBackTwoLevels) {
    ReplayFixture f;
    const std::string original = f.design();
    f.controller.generateSnapshot();
    f.controller.selectItems(f.controller.pickItems({100000.0, 200000.0}));
    f.controller.deleteSelection();
    const std::string afterFirst = f.design();
    f.controller.selectItems(f.controller.pickItems({200000.0, 200000.0}));
    f.controller.deleteSelection();
    // Shows that the second deletion really changed the board. Without this a replay that went
    // back one level could pass for one that went back two.
    ASSERT_NE(f.design(), afterFirst);
    const StatePtr mode = f.controller.getState();
    const ReplayOutcome outcome = f.replay("undo\nundo\n");
    EXPECT_EQ(outcome.replayed, 2);
    EXPECT_FALSE(outcome.endedEarly);
    EXPECT_EQ(f.design(), original);
    // Undo changes the board and leaves the mode alone: the very same state object is still
    // current.
    EXPECT_EQ(f.controller.getState(), mode);
}

TEST(ActionLogReplayTest, EndsAndFailures) {
    const struct {
        const char* name;
        const char* log;
        // Counts the records whose keyword was known, failed ones included. In "snapshot,
        // frobnicate, undo" that is 1: the unknown word does not count and undo is not reached.
        int replayed;
        // Counts known keywords that could not be carried out, whether the replay went on or not.
        // An unknown keyword or an unreadable character in keyword position leaves it at 0.
        int failed;
        // True when the rest of the log was given up. Bad text and out-of-range values do that,
        // because the log can no longer be relied on; a command that finds nothing to work on does
        // not.
        bool endedEarly;
        const char* message; // the first message line
    } cases[] = {
        {"an unknown keyword ends the replay", "snapshot\nfrobnicate\nundo\n", 1, 0, true,
         "t.log:2: unknown keyword \"frobnicate\""},
        {"a keyword that fails only prints a line", "delete_selection\nsnapshot\n", 2, 1, false,
         "t.log:1: delete_selection: no items are selected"},
        {"an unreadable character ends it", "snapshot\n$\nundo\n", 1, 0, true, "t.log:2: unreadable text \"$\""},
        {"an integer beyond 32 bits ends it", "manual_trace_class\n4294967296\nundo\n", 1, 1, true,
         "t.log:2: unreadable text \"4294967296\""},
        {"a layer out of range ends it", "rule_pair\n9\n100\nsnapshot\n", 1, 1, true,
         "t.log:3: rule_pair: layer 9 out of range"},
        {"a manual width layer out of range ends it", "manual_trace_width\n-1\n100\n", 1, 1, true,
         "t.log:3: manual_trace_width: layer -1 out of range"},
        {"an angle ordinal out of range ends it", "snap_angle\n3\nsnapshot\n", 1, 1, true,
         "t.log:2: snap_angle: angle rule 3 out of range"},
        {"an item kind out of range ends it", "selectable_type\n10\n1\n", 1, 1, true,
         "t.log:3: selectable_type: item kind 10 out of range"},
        {"a point beyond the board's range ends it", "center_view\n1.0e+12,0.0\n", 1, 1, true,
         "t.log:2: a point lies beyond the board's coordinate range"},
        {"a rotation without a move only prints a line", "rotate\n1\nsnapshot\n", 2, 1, false,
         "t.log:2: rotate: no items are being moved"},
        {"a route on empty board only prints a line", "route_start\n1.0,1.0\ncomplete\n", 2, 1, false,
         "t.log:2: route_start: no state opens at the start point"},
        {"a move without a selection only prints a line", "move_start\n1.0,1.0\nsnapshot\n", 2, 1, false,
         "t.log:2: move_start: no items are selected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayFixture f;
        const ReplayOutcome outcome = f.replay(c.log);
        EXPECT_EQ(outcome.replayed, c.replayed);
        EXPECT_EQ(outcome.failed, c.failed);
        EXPECT_EQ(outcome.endedEarly, c.endedEarly);
        ASSERT_FALSE(f.replayMessages.empty());
        EXPECT_EQ(f.replayMessages[0], c.message);
        // However the log ended, the controller is back in a mode, from which a further replay can
        // start.
        EXPECT_TRUE(f.controller.getState()->isModeState());
    }
}

TEST(ActionLogReplayTest, SettingsAndLayerAsRecorded) {
    ReplayFixture recorded;
    recorded.startLog();
    recorded.controller.selectLayer(-5);
    recorded.controller.getSettings()->setPushEnabled(false);
    recorded.controller.setSnapAngle(board::AngleRule::ORTHOGONAL_90);
    recorded.controller.setDefaultTraceHalfWidth(2, 321);
    recorded.controller.getSettings()->setDragComponents(false);
    recorded.controller.setSelectableItemType(board::ItemKind::VIAS, false);
    recorded.controller.selectLayer(99);
    recorded.controller.selectLayer(-5);
    const std::string log = recorded.logText();

    ReplayFixture f;
    // Layer 0 is where a newly read board starts, so the replay begins on layer 2. Otherwise the
    // check for layer 0 would pass even if no layer record were replayed.
    f.controller.setCurrentLayer(2);
    const ReplayOutcome outcome = f.replay(log);
    EXPECT_EQ(outcome.failed, 0);
    EXPECT_FALSE(outcome.endedEarly);
    // selectLayer (-5) worked on layer 0: so does its replay.
    EXPECT_EQ(f.controller.getSettings()->getCurrentLayer(), 0);
    EXPECT_FALSE(f.controller.getSettings()->isPushEnabled());
    EXPECT_FALSE(f.controller.getSettings()->isDragComponents());
    EXPECT_FALSE(f.controller.getSettings()->getSelectionFilter().isSet(board::ItemKind::VIAS));
    EXPECT_EQ(f.board().rules().angleRule(), board::AngleRule::ORTHOGONAL_90);
    EXPECT_EQ(f.board().rules().defaultHalfWidth(2), 321);
}

// A replay of the log being written reads it as it stood when the replay
// began: the records the replay writes again are not fed back to it.
TEST(ActionLogReplayTest, ReplayingTheLogBeingWrittenEnds) {
    ReplayFixture f;
    // The process id keeps test runs that go on at the same time from sharing a file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("iact-replay-" + std::to_string(::getpid()) + ".log");
    ASSERT_TRUE(f.controller.actionLog().startWriteFile(path.string()));
    f.controller.getSettings()->setPushEnabled(false);
    f.controller.getSettings()->setPushEnabled(true);
    // An empty log replays without adding a record, as the four records compared at the end show.
    const ReplayOutcome outcome = f.replay(std::string());
    (void)outcome;
    auto in = std::make_unique<std::ifstream>(path, std::ios::binary);
    const std::optional<ReplayOutcome> again = f.controller.replayActionLogAndWait(std::move(in), path.string());
    ASSERT_TRUE(again);
    // The replayed setters log their own calls, so the file grows by two records during the
    // replay. Had the reader followed the growing file, it would have found those as well and
    // never caught up.
    EXPECT_EQ(again->replayed, 2);
    EXPECT_FALSE(again->endedEarly);
    f.controller.stopActionLog();
    std::ifstream written(path, std::ios::binary);
    std::ostringstream text;
    text << written.rdbuf();
    EXPECT_EQ(text.str(), "push_option\n0\npush_option\n1\npush_option\n0\npush_option\n1\n");
    std::filesystem::remove(path);
}

TEST(ActionLogReplayTest, ALogThatCannotBeOpened) {
    ReplayFixture f;
    geometry::DiagnosticsCapture capture;
    const std::optional<ReplayOutcome> outcome = f.controller.replayActionLogAndWait(
        std::make_unique<std::ifstream>("/nonexistent/folder/x.log"), "/nonexistent/folder/x.log");
    // A file that did not open still gives an outcome, with opened false. An empty optional is
    // kept for a replay that was refused and did not begin.
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->opened);
    EXPECT_TRUE(outcome->endedEarly);
    EXPECT_FALSE(f.controller.isBusy());
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"/nonexistent/folder/x.log: the action log cannot be read"});
}

TEST(ActionLogReplayTest, RefusedOutsideAModeAndWhileBusy) {
    ReplayFixture f;
    f.controller.selectItems(f.controller.pickItems({100000.0, 200000.0}));
    ASSERT_FALSE(f.controller.getState()->isModeState());
    EXPECT_FALSE(f.controller.replayActionLogAndWait(std::make_unique<std::istringstream>("undo\n"), "t.log"));
    // Brings the controller back to a mode, so that the second refusal can come from the busy flag
    // alone.
    f.controller.cancelState();
    f.controller.setBusy(true);
    EXPECT_FALSE(f.controller.replayActionLogAndWait(std::make_unique<std::istringstream>("undo\n"), "t.log"));
    f.controller.setBusy(false);
}

} // namespace
} // namespace marrowick::interaction
