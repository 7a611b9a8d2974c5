/*
 * Checks which spacing or differential pair gap applies at a point when general rules and rules of
 * named areas compete. A table case builds a fresh board, adds general and area records, and asks
 * for the answer at a point inside one area, inside both or outside them. An area that answers
 * takes precedence over the general rule, even with a smaller value, and among several answering
 * areas the larger value holds. Whether a pair is allowed follows another order: there the last
 * area holding the point decides.
 */
#include "designbasics/rules/AreaRules.h"

#include "RulesFixtures.h"

#include <gtest/gtest.h>

using rules_fixture::RulesBoard;

namespace {

// Two areas on every layer overlapping at (75, 75); a general track rule
// of 8 for class Fast.
struct SpacingBoard : RulesBoard {
    CNetClass* fast = items.AddNetClass("Fast");
    CArea* areaA = Area("A", 0, 0, 100, 100);
    CArea* areaB = Area("B", 50, 50, 150, 150);

    // The members above are initialized before this body runs, so the rule can already refer to
    // the class Fast.
    SpacingBoard() { items.SpacingRules().AddRule(Rule(8)); }
    CSpacingRule Rule(long spacing) {
        CSpacingRule r;
        r.first = r.second = kTrackItem;
        r.firstNetClass = fast;
        r.spacing = spacing;
        return r;
    }
    long At(int x, int y, CLayer* layer) {
        return GetSpacingAtPoint(&design, kTrackItem, fast, kTrackItem, fast, CPoint(x, y), layer);
    }
};

TEST(AreaRules, SpacingAtPoint) {
    struct Case {
        const char* name;
        // A negative value adds no rule for that area. With 4 in A and a general rule of 8, the
        // point (10, 10) gets 4: the general rule is a fallback, not a lower limit.
        long inA, inB;
        CPoint point;
        long expected;
    } const cases[] = {
        {"two areas with 10 and 12: the larger", 10, 12, CPoint(75, 75), 12},
        {"the other way round", 12, 10, CPoint(75, 75), 12},
        {"only A holds the point", 10, 12, CPoint(10, 10), 10},
        {"an area without a rule: the general spacing", -1, -1, CPoint(10, 10), 8},
        {"one area answers, the other has no rule", -1, 12, CPoint(75, 75), 12},
        {"outside every area", 10, 12, CPoint(500, 500), 8},
        {"an area smaller than the general rule still holds", 4, -1, CPoint(10, 10), 4},
    };
    for (const Case& c : cases) {
        // A new board for each case keeps the area rules of one case from adding up in the next.
        SpacingBoard b;
        if (c.inA >= 0) b.items.SpacingRules().AddAreaRule(b.Rule(c.inA), "A", "");
        if (c.inB >= 0) b.items.SpacingRules().AddAreaRule(b.Rule(c.inB), "B", "");
        EXPECT_EQ(b.At(c.point.x, c.point.y, b.top), c.expected) << c.name;
    }
}

TEST(AreaRules, SpacingFollowsTheAreasLayers) {
    SpacingBoard b;
    b.items.SpacingRules().AddAreaRule(b.Rule(12), "A", "");
    b.areaA->SetLayer(b.bottom);
    EXPECT_EQ(b.At(10, 10, b.top), 8) << "the area stands on another layer";
    EXPECT_EQ(b.At(10, 10, b.bottom), 12);
    EXPECT_EQ(b.At(10, 10, nullptr), 12) << "no layer given: every area counts";
    // With neither rules nor areas the answer is -1, so callers must tell that from a real
    // spacing.
    CDesign bare;
    EXPECT_EQ(GetSpacingAtPoint(&bare, kTrackItem, nullptr, kTrackItem, nullptr, CPoint(), nullptr), -1);
}

struct PairBoard : RulesBoard {
    CNet* a = Net("A+");
    CNet* b = Net("A-");
    CDifferentialPair* pair = items.AddDifferentialPair(a, b);
    CArea* areaA = Area("A", 0, 0, 100, 100);
    CArea* areaB = Area("B", 50, 50, 150, 150);

    // An empty area name makes the record general, and key 3 is the key that stands for any layer.
    // A record of another key counts only on the layer of that key.
    void Gap(long gap, const char* area = "", int key = 3) {
        CDifferentialGap record;
        record.gap = gap;
        record.areaName = area;
        record.layerKey = key;
        pair->AddGap(record);
    }
};

TEST(AreaRules, DiffPairGapAtPoint) {
    struct Case {
        const char* name;
        // A gap of -2 forbids the pair. When measuring, such a record is skipped: with -2 in A and
        // 12 in B the point (75, 75) gets 12, and with -2 in both it falls back to the general 10.
        long general, inA, inB; // -3: no record
        CPoint point;
        long expected;
    } const cases[] = {
        {"all rules general: the worst gap", 10, -3, -3, CPoint(75, 75), 10},
        {"two areas: the larger gap", 10, 14, 12, CPoint(75, 75), 14},
        {"an area gap smaller than the general one holds", 10, 6, -3, CPoint(10, 10), 6},
        {"outside the areas: the general gap", 10, 14, 12, CPoint(500, 500), 10},
        {"-2 in an area is passed over", 10, -2, 12, CPoint(75, 75), 12},
        {"every area answers -2: the general gap", 10, -2, -2, CPoint(75, 75), 10},
        {"no general record and no area gap: -1", -3, -2, -3, CPoint(10, 10), -1},
    };
    for (const Case& c : cases) {
        PairBoard b;
        if (c.general != -3) b.Gap(c.general);
        if (c.inA != -3) b.Gap(c.inA, "A");
        if (c.inB != -3) b.Gap(c.inB, "B");
        EXPECT_EQ(GetDiffPairGapAtPoint(&b.design, b.pair, c.point, b.top), c.expected) << c.name;
    }
    // The record of key 2 reaches inner1 but not top, which still gets the general 10.
    PairBoard layered;
    layered.Gap(10);
    layered.Gap(16, "", 2);
    EXPECT_EQ(GetDiffPairGapAtPoint(&layered.design, layered.pair, CPoint(), layered.inner1), 16)
        << "a record of the layer's key";
    EXPECT_EQ(GetDiffPairGapAtPoint(&layered.design, layered.pair, CPoint(), layered.top), 10);
}

TEST(AreaRules, DiffPairAllowedAtPoint) {
    struct Case {
        const char* name;
        // Both areas hold (75, 75), and B comes after A, so B decides: -2 then 12 allows, 12 then
        // -2 forbids. An area without a record also decides, and allows the pair although the
        // general record is -2.
        long general, inA, inB;
        CPoint point;
        long allowed;
    } const cases[] = {
        {"the first area forbids, the second allows: allowed", 10, -2, 12, CPoint(75, 75), 1},
        {"the last area holding the point forbids", 10, 12, -2, CPoint(75, 75), 0},
        {"outside the areas the general rule forbids", -2, 12, 12, CPoint(500, 500), 0},
        {"outside the areas, allowed", 10, -2, -2, CPoint(500, 500), 1},
        {"an area without a record allows", -2, -3, -3, CPoint(10, 10), 1},
    };
    for (const Case& c : cases) {
        PairBoard b;
        if (c.general != -3) b.Gap(c.general);
        if (c.inA != -3) b.Gap(c.inA, "A");
        if (c.inB != -3) b.Gap(c.inB, "B");
        EXPECT_EQ(GetDiffPairAllowedAtPoint(&b.design, b.pair, c.point, b.top), c.allowed) << c.name;
    }
}

TEST(AreaRules, NoTrackRules) {
    PairBoard b;
    EXPECT_FALSE(DiffPairHasNoTrackRules(b.pair)) << "no gap records";
    b.Gap(10);
    EXPECT_FALSE(DiffPairHasNoTrackRules(b.pair));
    // One forbidding record is enough, even one limited to an area and beside a usable general
    // gap.
    b.Gap(-2, "A");
    EXPECT_TRUE(DiffPairHasNoTrackRules(b.pair));
}

} // namespace
