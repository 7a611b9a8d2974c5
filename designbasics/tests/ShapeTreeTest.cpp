/*
 * Checks that a tree of boundaries flattens into outlines with holes, either by even-odd nesting
 * depth or by the sign and deletion records kept for each boundary. TreeFixture holds named boxes,
 * builds a fresh tree for each flattening and turns the two resulting levels into sorted text. The
 * random test works out its expected text from the known depths alone, without asking the tree, so
 * the two results are independent. Signs must be set on the boundaries before the flattening that
 * reads them.
 */
#include "designbasics/outlines/CShapeInfo.h"
#include "designbasics/tests/ShapeInfoSlot.h"
#include "designbasics/outlines/CShapeTree.h"
#include "platform/corlow/CBoundaryShape.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// Boundaries with names, added to a tree, and the flattened result as text:
// "A(B C) D" for outline A with holes B and C, and outline D; dropped
// boundaries are left out.
class TreeFixture {
public:
    // The returned pointer also serves as the key into the names. It stays valid as more boxes are
    // added, because the vector moves only the owning pointers, not the boundaries.
    CBoundaryShape* Box(const std::string& name, const CBox& box) {
        m_shapes.push_back(std::make_unique<CBoundaryShape>(CShape(box)));
        m_names[m_shapes.back().get()] = name;
        return m_shapes.back().get();
    }
    // Boundaries go into the tree in the order of the Box calls, so a test chooses the insertion
    // order by the order of its boxes. The tree is local and the boundaries outlive it.
    std::string Flatten(bool useRecords) {
        CShapeTree tree;
        tree.SetUseShapeInfo(useRecords);
        for (auto& s : m_shapes) tree.Add(s.get());
        tree.Flatten();
        std::vector<std::string> outlines;
        const CTreeNode* root = tree.Tree();
        // GetNextChild returns the current child and moves the position on, so the continue below
        // cannot stall the loop.
        for (POSITION p = root->GetFirstChildPosition(); p;) {
            const CTreeNode* node = root->GetNextChild(p);
            CBoundaryShape* b = CShapeTree::BoundaryOf(node);
            // A dropped boundary may still be a node here; its record tells. Skipping it also
            // skips whatever hangs below it.
            if (CShapeInfo::IsDeleted(CShapeInfo::GetShapeInfo(b))) continue;
            std::string text = m_names[b];
            std::vector<std::string> holes;
            for (POSITION q = node->GetFirstChildPosition(); q;) {
                const CTreeNode* hole = node->GetNextChild(q);
                // The text has room for two levels only. A deeper child would vanish from it
                // unnoticed, so it is reported here.
                EXPECT_EQ(hole->GetChildCount(), 0) << "a hole with children";
                holes.push_back(m_names[CShapeTree::BoundaryOf(hole)]);
            }
            std::sort(holes.begin(), holes.end());
            if (!holes.empty()) {
                text += "(";
                for (std::size_t i = 0; i < holes.size(); ++i) text += (i ? " " : "") + holes[i];
                text += ")";
            }
            outlines.push_back(text);
        }
        // Sorted as whole texts, holes included: "b1(b2)" comes before "b10" since '(' sorts
        // before '0'. The random test must build and sort its expectation the same way.
        std::sort(outlines.begin(), outlines.end());
        std::string all;
        for (std::size_t i = 0; i < outlines.size(); ++i) all += (i ? " " : "") + outlines[i];
        return all;
    }

private:
    std::vector<std::unique_ptr<CBoundaryShape>> m_shapes;
    std::map<const CBoundaryShape*, std::string> m_names;
};

// A holds B and B holds C, so their depths are 0, 1 and 2: by even-odd A is an outline, B its hole
// and C an outline again. By records the sign decides: a positive box within positive ground or a
// negative one within a hole adds nothing and is dropped.
TEST(ShapeTree, NestedBoundariesByEvenOddAndByRecords) {
    HeldSlot slot;
    struct Case {
        const char* name;
        bool useRecords;
        const char* negative; // names of negative boundaries
        const char* flattened;
    } const cases[] = {
        {"even-odd, three nested", false, "", "A(B) C"},
        {"records, none negative: covered ones dropped", true, "", "A"},
        {"records, middle negative: a hole", true, "B", "A(B) C"},
        {"records, negative inside negative", true, "BC", "A(B)"},
    };
    for (const Case& c : cases) {
        TreeFixture fixture;
        CBoundaryShape* a = fixture.Box("A", CBox(0, 0, 1000, 1000));
        CBoundaryShape* b = fixture.Box("B", CBox(100, 100, 900, 900));
        CBoundaryShape* cc = fixture.Box("C", CBox(200, 200, 800, 800));
        const std::string negative = c.negative;
        // The first element spells out its pair type so that the braces after it can convert to
        // the same type. Boxes not listed keep their default sign, which counts as positive.
        for (auto [name, shape] : {std::pair{'A', a}, {'B', b}, {'C', cc}})
            if (negative.find(name) != std::string::npos) CShapeInfo::SetPositive(shape, false);
        EXPECT_EQ(fixture.Flatten(c.useRecords), c.flattened) << c.name;
    }
}

TEST(ShapeTree, ABoundaryAddedAroundOthersTakesThemBelowIt) {
    // The inner ones first: the outer one must gather them.
    TreeFixture fixture;
    fixture.Box("C", CBox(200, 200, 300, 300));
    fixture.Box("D", CBox(600, 600, 700, 700));
    // B must take C, already in the tree, and leave D beside it. A then takes B and D but not E,
    // which puts C at depth 2 and makes it an outline of its own.
    fixture.Box("B", CBox(100, 100, 400, 400));
    fixture.Box("E", CBox(2000, 0, 2100, 100));
    fixture.Box("A", CBox(0, 0, 1000, 1000));
    EXPECT_EQ(fixture.Flatten(false), "A(B D) C E");
}

// Random trees of boxes nested inside each other; each box's depth is the
// number of boxes that hold it.
struct RandomBoxes {
    // The three vectors run in parallel: index i is one box, its depth and the index of the box
    // around it, -1 at the top level.
    std::vector<CBox> boxes;
    std::vector<int> depth;
    std::vector<int> parent;

    // Goes depth first and records a box before its contents, so a parent's index is lower than
    // those of its children. Depths run from 0 to 4.
    void Fill(std::mt19937& rng, const CBox& area, int level, int up) {
        if (level > 4) return;
        std::uniform_int_distribution<int> count(0, level == 0 ? 4 : 3);
        const int n = count(rng);
        // Side by side in vertical strips of the area.
        const long long w = area.Width() / std::max(n, 1);
        for (int i = 0; i < n; ++i) {
            // A tenth of the strip stays free on either side, so siblings never touch. With an
            // area 1000000 wide and n = 4, strips are 250000 wide and box 1 runs from 275000 to
            // 475000.
            const int left = static_cast<int>(area.left + i * w + w / 10);
            const int right = static_cast<int>(area.left + (i + 1) * w - w / 10);
            const int h = static_cast<int>(area.Height() / 10);
            // Boxes too small are left out with all they would hold. Those kept clear the area
            // around them by at least 4 units on each side, so nesting is strict.
            if (right - left < 40 || h < 4) continue;
            const CBox box(left, area.bottom + h, right, area.top - h);
            boxes.push_back(box);
            depth.push_back(level);
            parent.push_back(up);
            Fill(rng, box, level + 1, static_cast<int>(boxes.size()) - 1);
        }
    }
};

TEST(ShapeTree, RandomNestingFlattensByEvenOddAndBySigns) {
    const unsigned seed = 7031;
    std::mt19937 rng(seed);
    HeldSlot slot;
    // One generator runs through all rounds, so a single round can be replayed only by running
    // those before it.
    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " round " + std::to_string(round));
        RandomBoxes random;
        random.Fill(rng, CBox(0, 0, 1000000, 1000000), 0, -1);
        for (const bool signs : {false, true}) {
            TreeFixture fixture;
            std::vector<CBoundaryShape*> shapes;
            for (std::size_t i = 0; i < random.boxes.size(); ++i) {
                shapes.push_back(fixture.Box("b" + std::to_string(i), random.boxes[i]));
                // Signs alternating with depth describe the same region.
                if (signs && random.depth[i] % 2 == 1) CShapeInfo::SetPositive(shapes.back(), false);
            }
            // Expected: even depths are outlines, odd ones holes of their parent.
            std::map<int, std::vector<std::string>> holes;
            // The parent of an odd depth has an even one, so each hole lands at an outline. Boxes
            // at depth 2 or 4 are not listed under anything.
            for (std::size_t i = 0; i < random.boxes.size(); ++i)
                if (random.depth[i] % 2 == 1) holes[random.parent[i]].push_back("b" + std::to_string(i));
            std::vector<std::string> outlines;
            for (std::size_t i = 0; i < random.boxes.size(); ++i) {
                if (random.depth[i] % 2 == 1) continue;
                std::string text = "b" + std::to_string(i);
                auto& h = holes[static_cast<int>(i)];
                std::sort(h.begin(), h.end());
                if (!h.empty()) {
                    text += "(";
                    for (std::size_t k = 0; k < h.size(); ++k) text += (k ? " " : "") + h[k];
                    text += ")";
                }
                outlines.push_back(text);
            }
            std::sort(outlines.begin(), outlines.end());
            std::string expected;
            for (std::size_t i = 0; i < outlines.size(); ++i) expected += (i ? " " : "") + outlines[i];
            EXPECT_EQ(fixture.Flatten(signs), expected) << (signs ? "signs" : "even-odd");
        }
    }
}

} // namespace
