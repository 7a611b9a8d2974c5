/*
 * Merges the overlapping strokes of pen-drawn text and checks the result against the same union
 * computed by Boost.Geometry. The text is first split into runs of round-ended bands, one run per
 * pen-down stretch; a run is merged on its own and then measured for area, outlines, holes and
 * crossings. The reference works on finely flattened copies, so areas are compared with some slack
 * while the counts must be equal.
 */
#include "OutlineOracle.h"

#include "designbasics/outlines/CComplexShape.h"
#include "designbasics/outlines/CShapeInfo.h"
#include "platform/corlow/CTextManager.h"
#include "platform/corlow/DesignStyles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stroke text as the exchange plug-in unites it: every pen stroke a band of
// the line width with round ends, the strokes of one pen-down run merged
// together. Many short strokes meet at small angles, their round ends lie on
// one circle, and a stroke's end pokes into the stroke after next.
std::vector<std::vector<CBoundaryShape>> PenRuns(const char* text, int height, int width, int angle) {
    const CTextStyle style("stroke", height, width);
    CTextManager manager(nullptr, CString(text), &style, CPoint(1000000, 2000000), CAngle(angle), false, 0, 0,
                         false);
    std::vector<std::vector<CBoundaryShape>> runs;
    CTextString string;
    for (bool more = manager.FirstString(string); more; more = manager.NextString(string)) {
        CStrokePoint point;
        CPoint previous;
        for (bool p = manager.FirstStringStrokePoint(point); p; p = manager.NextStringStrokePoint(point)) {
            // A pen-up point opens a new run and draws nothing; a pen-down point adds the band
            // from the point before it. Points up, down, down give one run of two strokes, and two
            // pen-up points in a row leave an empty run, which the test skips. The first point of
            // the text has to be pen-up, since runs.back() needs a run to exist.
            if (!point.penDown) {
                runs.emplace_back();
            } else {
                CBoundaryShape stroke = CSegment(previous, point.point).MakeShape(width);
                if (!stroke.IsEmpty()) runs.back().push_back(stroke);
            }
            previous = point.point;
        }
    }
    return runs;
}

// Looks at the outer outline alone; arcs in cut-outs do not count.
bool HasArcs(const CShape& shape) {
    POSITION pos = nullptr;
    for (const CSegment* s = shape.FirstSegment(pos); s; s = shape.NextSegment(pos))
        if (s->IsArc()) return true;
    return false;
}

struct StrokeCase {
    const char* name;
    const char* text;
    int height;
    int width;
    // In units of which 18000000 make a half turn, so 3000000 is 30 degrees.
    int angle;
};

class StrokeTextMerge : public ::testing::TestWithParam<StrokeCase> {};

TEST_P(StrokeTextMerge, TracesEveryRunWithItsArcsLikeTheOracle) {
    const StrokeCase& c = GetParam();
    for (const std::vector<CBoundaryShape>& run : PenRuns(c.text, c.height, c.width, c.angle)) {
        if (run.empty()) continue;
        SCOPED_TRACE(std::to_string(run.size()) + " strokes from" + oracle::Describe(run.front()));
        CShapeInfo::AllocateShapeInfoWs();
        CComplexShape shape;
        for (const CBoundaryShape& stroke : run) shape.AddBoundary(stroke);
        const int count = shape.Merge();
        CShapeInfo::FreeShapeInfoWs();
        EXPECT_EQ(shape.LastTraceReport().failed, 0);
        EXPECT_EQ(shape.LastTraceReport().groupsRedone, 0);
        const oracle::Measure got = oracle::Of(shape);
        const oracle::Measure want = oracle::Of(oracle::Expected(run, {}));
        // The slack is a strip 8 wide along the whole boundary: a perimeter of 100000 allows
        // 800001.
        EXPECT_NEAR(got.area, want.area, oracle::kTolerance * want.perimeter + 1.0);
        EXPECT_EQ(got.outlines, want.outlines);
        EXPECT_EQ(got.holes, want.holes);
        // Of leaves out outlines with an area of 10 or less, so a sliver counted by Merge shows up
        // here as a mismatch.
        EXPECT_EQ(count, got.outlines);
        EXPECT_EQ(oracle::Soundness(shape), "");
        POSITION pos = nullptr;
        for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos))
            EXPECT_TRUE(HasArcs(*b)) << oracle::Describe(*b);
        if (HasFailure()) break;
    }
}

// A board's reference designators (1 mm high, 0.15 mm pen), the characters
// whose merge used to fail, and a turned, larger line.
INSTANTIATE_TEST_SUITE_P(Cases, StrokeTextMerge,
                         ::testing::Values(StrokeCase{"Six", "6", 100000, 15000, 0},
                                           StrokeCase{"Eight", "8", 100000, 15000, 0},
                                           StrokeCase{"Zero", "0", 100000, 15000, 0},
                                           StrokeCase{"S", "S", 100000, 15000, 0},
                                           StrokeCase{"At", "@", 100000, 15000, 0},
                                           StrokeCase{"TurnedDesignator", "R1234567890", 150000, 20000, 3000000},
                                           StrokeCase{"Alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz&%$#?",
                                                      100000, 15000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
