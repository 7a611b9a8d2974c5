/*
 * Checks when the stop rule lets routing passes go on, grants a last chance or ends them. A table
 * case feeds its passes in order to one StopRule, so a verdict depends on the passes before it. A
 * stalled pass first earns LAST_CHANCE; a stall straight after that gives END, while a pass that
 * is not stalled returns to normal. A separate test reads the counter of unchanged passes
 * directly.
 */
#include "router/routing/StopRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marrowick::routing {
namespace {

using Verdict = StopRule::Verdict;

struct Pass {
    int ripped, failed, routed;
};

struct StopCase {
    std::string name;
    std::vector<Pass> passes;
    std::vector<Verdict> verdicts; // one per pass
};

// The same triple n times in a row.
std::vector<Pass> repeated(Pass pass, int n) { return std::vector<Pass>(static_cast<std::size_t>(n), pass); }

std::vector<Verdict> goOn(int n) { return std::vector<Verdict>(static_cast<std::size_t>(n), Verdict::GO_ON); }

std::vector<Verdict> then(std::vector<Verdict> v, Verdict last) {
    v.push_back(last);
    return v;
}

class StopRuleCases : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRuleCases, VerdictAfterEveryPass) {
    const StopCase& c = GetParam();
    // The loop indexes verdicts by pass number, so a table row with lists of unequal length must
    // stop here.
    ASSERT_EQ(c.passes.size(), c.verdicts.size());
    StopRule rule;
    for (std::size_t i = 0; i < c.passes.size(); ++i) {
        const Pass& p = c.passes[i];
        EXPECT_EQ(rule.afterPass(p.ripped, p.failed, p.routed), c.verdicts[i]) << "pass " << i + 1;
        // After END no further pass is due, so the table leaves lastChancePass() open for that
        // verdict.
        if (c.verdicts[i] != Verdict::END) {
            EXPECT_EQ(rule.lastChancePass(), c.verdicts[i] == Verdict::LAST_CHANCE) << "pass " << i + 1;
        }
    }
}

// The first pass compares with the stored (0, 0, 0), so 21 passes of the
// same non-zero triple give 20 equal passes after the first: not stalled.
// The 22nd equal triple is the 21st unchanged pass in a row.
const StopCase CASES[] = {
    {"RoutedPassGoesOn", {{0, 0, 3}}, {Verdict::GO_ON}},
    {"FailedOnlyIsStalled", {{0, 2, 0}}, {Verdict::LAST_CHANCE}},
    {"FailedWithRipUpIsNotStalled", {{1, 2, 0}}, {Verdict::GO_ON}},
    {"LastChanceStallsTooEnds", {{0, 2, 0}, {0, 1, 0}}, {Verdict::LAST_CHANCE, Verdict::END}},
    {"LastChanceRoutesNormalPassesResume",
     {{0, 2, 0}, {3, 0, 2}, {0, 2, 0}},
     {Verdict::LAST_CHANCE, Verdict::GO_ON, Verdict::LAST_CHANCE}},
    {"TwentyUnchangedPassesAreNotStalled", repeated({1, 1, 1}, 21), goOn(21)},
    {"TwentyOneUnchangedPassesAreStalled", repeated({1, 1, 1}, 22), then(goOn(21), Verdict::LAST_CHANCE)},
    {"EqualRunInterruptedStartsAgain",
     [] {
         std::vector<Pass> p = repeated({1, 1, 1}, 15);
         // The 15 equal passes before this one make 14 unchanged; the changed ripped count sets
         // that back to 0. The 21 that follow reach only 20, so all 15 + 1 + 21 = 37 passes go on.
         p.push_back({2, 1, 1});
         const std::vector<Pass> more = repeated({1, 1, 1}, 21);
         p.insert(p.end(), more.begin(), more.end());
         return p;
     }(),
     goOn(37)},
    {"EqualRunAfterLastChanceEnds", repeated({1, 1, 1}, 23), then(then(goOn(21), Verdict::LAST_CHANCE), Verdict::END)},
};

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Table, StopRuleCases, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<StopCase>& info) { return info.param.name; });

TEST(StopRuleCount, CountsEqualPassesAfterTheFirst) {
    StopRule rule;
    rule.afterPass(1, 1, 1);
    EXPECT_EQ(rule.unchangedPassCount(), 0);
    rule.afterPass(1, 1, 1);
    rule.afterPass(1, 1, 1);
    EXPECT_EQ(rule.unchangedPassCount(), 2);
    // A difference in the failed count alone is enough to break the run.
    rule.afterPass(1, 0, 1);
    EXPECT_EQ(rule.unchangedPassCount(), 0);
}

} // namespace
} // namespace marrowick::routing
