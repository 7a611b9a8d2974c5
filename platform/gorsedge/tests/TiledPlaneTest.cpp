/*
 * Tests box searches in three ways: a few placed boxes with known answers, a visitor that stops
 * early, and 200 random queries whose results must equal those of a plain walk over 2000 boxes.
 * The plain walk uses its own meeting test, so it does not depend on the tree.
 */
#include "platform/gorsedge/CTiledPlane.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// The reference rule: the comparisons include equality, so boxes that share just an edge or a
// corner meet, and an empty box meets nothing.
bool BoxesMeet(const CBox& a, const CBox& b) {
    return !a.IsEmpty() && !b.IsEmpty() && a.left <= b.right && b.left <= a.right && a.bottom <= b.top &&
           b.bottom <= a.top;
}

} // namespace

TEST(TiledPlane, FindsTheItemsWhoseBoxesMeetInTheOrderAdded) {
    CTiledPlane plane;
    int items[4] = {};
    plane.AddItem(CBox(0, 0, 10, 10), &items[0]);
    plane.AddItem(CBox(20, 0, 30, 10), &items[1]);
    plane.AddItem(CBox(10, 10, 12, 12), &items[2]); // touches the first at a corner
    plane.AddItem(CBox(), &items[3]);               // empty: never found
    std::vector<void*> found;
    plane.FindItems(CBox(5, 5, 10, 10), found);
    EXPECT_EQ(found, (std::vector<void*>{&items[0], &items[2]}));
    // Falls between the items: the first ends at x = 10, the second starts at x = 20, and the
    // third starts at y = 10, above the query's top of 9. The earlier hits must be gone from
    // found.
    plane.FindItems(CBox(11, 0, 19, 9), found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(plane.GetCount(), 4);
    EXPECT_EQ(plane.GetItem(1), &items[1]);
}

TEST(TiledPlane, AVisitorStopsTheSearch) {
    CTiledPlane plane;
    int item = 0;
    // All 50 boxes meet the query, and they are more than the 16 a tree node holds, so the stop
    // has to work across nodes.
    for (int i = 0; i < 50; ++i) plane.AddItem(CBox(0, 0, 10, 10), &item);
    int visits = 0;
    plane.VisitItems(
        CBox(1, 1, 2, 2),
        [](void* context, void*, int) {
            ++*static_cast<int*>(context);
            return false;
        },
        &visits);
    EXPECT_EQ(visits, 1);
}

TEST(TiledPlane, AgreesWithAPlainWalkOnRandomBoxes) {
    // Fixed, so that a failure can be repeated with the same standard library and compiler.
    const unsigned seed = 20261214;
    std::printf("seed %u\n", seed);
    std::mt19937 random(seed);
    // A size of 0 is possible. Whether such a box counts is left to IsEmpty, in the plane and in
    // the plain walk alike.
    std::uniform_int_distribution<int> coord(-5000, 5000), size(0, 400);
    CTiledPlane plane;
    std::vector<CBox> boxes;
    for (int i = 0; i < 2000; ++i) {
        const int x = coord(random), y = coord(random);
        boxes.emplace_back(x, y, x + size(random), y + size(random));
        // Both lists grow in step, so the plane's number for an item is its index in boxes.
        plane.AddItem(boxes.back(), &boxes); // the pointer is not looked at
    }
    for (int q = 0; q < 200; ++q) {
        const int x = coord(random), y = coord(random);
        const CBox query(x, y, x + size(random), y + size(random));
        std::vector<int> expected, got;
        for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
            if (BoxesMeet(boxes[i], query)) expected.push_back(i);
        plane.VisitItems(
            query,
            [](void* context, void*, int index) {
                static_cast<std::vector<int>*>(context)->push_back(index);
                return true;
            },
            &got);
        // expected is built in rising order, while visits come in any order.
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got, expected) << "query " << q;
    }
}
