/*
 * Checks when the trace diagnostics speak up and how the diagnostics levels are ordered and named.
 * The survey class below stands in for a board, so the trace check runs on a plain list of flags
 * and its printed lines are compared word for word. The remaining tests cover the decision whether
 * to check at all, and the mapping between a level, its position and its name.
 */
#include "router/board/BoardDiagnostics.h"

#include "router/geometry/Diagnostics.h"

#include <gtest/gtest.h>

#include <vector>

namespace marrowick::board {
namespace {

using geometry::DiagnosticsCapture;

// A board reporting a fixed list of path traces.
class Traces final : public PathTraceSurvey {
public:
    explicit Traces(std::vector<bool> octilinear) : octilinear_(std::move(octilinear)) {}
    // Passes one flag for each trace in list order, true for an octilinear one. The check sees
    // nothing else of a trace.
    void forEachPathTrace(const std::function<void(bool)>& visit) const override {
        for (bool o : octilinear_) visit(o);
    }

private:
    std::vector<bool> octilinear_;
};

TEST(BoardDiagnostics, CheckTracesPrintsOnlyForTwoOrMoreStrayTraces) {
    struct Case {
        const char* name;
        std::vector<bool> traces;
        std::vector<std::string> lines;
    };
    // The threshold lies between one and two stray traces. The first three rows expect no output
    // at all, not a line with a count of 0 or 1.
    const Case cases[] = {
        {"no traces", {}, {}},
        {"all octilinear", {true, true, true}, {}},
        {"one stray trace", {true, false, true}, {}},
        {"two stray traces", {false, true, false}, {"after routing: 2 traces are not octilinear"}},
        {"three", {false, false, false}, {"after routing: 3 traces are not octilinear"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each row keeps the lines of one case out of the next.
        DiagnosticsCapture capture;
        BoardDiagnostics::checkTraces("after routing:", Traces(c.traces));
        EXPECT_EQ(capture.lines(), c.lines);
    }
}

TEST(BoardDiagnostics, TheWorkerChecksOnlyDiagonalBoardsAboveQuiet) {
    for (DiagnosticsLevel level : diagnosticsLevelValues())
        for (AngleRule rule : angleRuleValues())
            EXPECT_EQ(BoardDiagnostics::wantsTraceCheck(level, rule),
                      level != DiagnosticsLevel::QUIET && rule == AngleRule::DIAGONAL_45)
                << name(level) << " " << name(rule);
}

TEST(DiagnosticsLevel, FourOrderedLevelsFoundByName) {
    auto values = diagnosticsLevelValues();
    // Fatal on a mismatch, because the loop below indexes four elements.
    ASSERT_EQ(values.size(), 4u);
    const DiagnosticsLevel expected[] = {DiagnosticsLevel::QUIET, DiagnosticsLevel::BASIC, DiagnosticsLevel::WARNINGS,
                                         DiagnosticsLevel::VERBOSE};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(values[static_cast<std::size_t>(i)], expected[i]);
        EXPECT_EQ(ordinal(values[static_cast<std::size_t>(i)]), i);
        EXPECT_EQ(diagnosticsLevelFromName(name(expected[i])), expected[i]);
    }
    EXPECT_TRUE(atLeast(DiagnosticsLevel::VERBOSE, DiagnosticsLevel::WARNINGS));
    // The comparison is inclusive: a level is at least itself.
    EXPECT_TRUE(atLeast(DiagnosticsLevel::WARNINGS, DiagnosticsLevel::WARNINGS));
    EXPECT_FALSE(atLeast(DiagnosticsLevel::BASIC, DiagnosticsLevel::WARNINGS));
    // Names are matched with their case, and an unknown one throws instead of falling back to a
    // default level.
    EXPECT_THROW(diagnosticsLevelFromName("quiet"), std::invalid_argument);
}

} // namespace
} // namespace marrowick::board
