/*
 * Drives a list of boundary shapes through its copying, inserting, deleting and nearest-point
 * calls. A POSITION carries each walk: FirstBoundary sets it and NextBoundary moves it on. The
 * tests mostly read the list back as the left edges of the boxes, so the squares in one shape get
 * different left edges.
 */
#include "designbasics/outlines/CComplexShape.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

CBoundaryShape Square(int left, int size) {
    return CBoundaryShape(CShape(CBox(left, 0, left + size, size)));
}

// One comparison of the returned vector checks count, order and content together.
std::vector<int> Lefts(const CComplexShape& shape) {
    std::vector<int> lefts;
    POSITION pos = nullptr;
    for (CBoundaryShape* b = shape.FirstBoundary(pos); b; b = shape.NextBoundary(pos)) lefts.push_back(b->Box().left);
    return lefts;
}

TEST(ComplexShape, CopiesAreIndependentAndInOrder) {
    CComplexShape source;
    for (int left : {0, 100, 200}) source.AddBoundary(Square(left, 50));
    CComplexShape copy(source);
    EXPECT_EQ(Lefts(copy), (std::vector<int>{0, 100, 200}));
    POSITION pos = nullptr;
    EXPECT_NE(copy.FirstBoundary(pos), source.FirstBoundary(pos));
    // Both lists wrote to pos in the comparison above, so it is set to the copy's head again
    // before the delete.
    copy.FirstBoundary(pos);
    copy.DeleteBoundary(pos);
    EXPECT_EQ(Lefts(copy), (std::vector<int>{100, 200}));
    EXPECT_EQ(Lefts(source), (std::vector<int>{0, 100, 200}));

    copy = source;
    EXPECT_EQ(Lefts(copy), (std::vector<int>{0, 100, 200}));
    // Assigning a complex shape to itself keeps its boundaries.
    CComplexShape& same = copy;
    copy = same;
    EXPECT_EQ(Lefts(copy), (std::vector<int>{0, 100, 200}));
}

TEST(ComplexShape, AddingAndDeletingByPosition) {
    CComplexShape shape;
    const POSITION first = shape.AddBoundary(Square(0, 10));
    shape.AddBoundary(nullptr, Square(300, 10)); // a null position appends
    // Adding at a position inserts behind it: 0, 300 becomes 0, 100, 300, and the shape added at
    // the same position then lands between 0 and 100.
    shape.AddBoundary(first, Square(100, 10));
    shape.AddShape(first, CShape(CBox(50, 0, 60, 10)));
    // The boundary added without an argument is empty, and its box reports INT_MAX as its left
    // edge.
    shape.AddBoundary();
    EXPECT_EQ(shape.GetCount(), 5);
    EXPECT_EQ(Lefts(shape), (std::vector<int>{0, 50, 100, 300, INT_MAX}));
    POSITION pos = nullptr;
    CBoundaryShape* third = shape.FirstBoundary(pos);
    third = shape.NextBoundary(pos);
    third = shape.NextBoundary(pos);
    // After a step, pos names the boundary just returned, not the one that follows.
    EXPECT_EQ(shape.FindBoundary(third), pos);
    EXPECT_EQ(shape.ThisBoundary(pos), third);
    EXPECT_EQ(shape.ThisBoundary(nullptr), nullptr);
    CBoundaryShape stranger;
    EXPECT_EQ(shape.FindBoundary(&stranger), nullptr);
    // Consuming from the front empties it.
    while (shape.FirstBoundary(pos)) shape.DeleteBoundary(pos);
    EXPECT_EQ(shape.GetCount(), 0);
    pos = nullptr;
    EXPECT_THROW(shape.NextBoundary(pos), std::invalid_argument);
}

TEST(ComplexShape, NearPointOverAllBoundaries) {
    CComplexShape shape;
    CPoint nearest(-7, -7);
    CBoundaryShape* boundary = nullptr;
    CShape* which = nullptr;
    POSITION segment = nullptr;
    EXPECT_EQ(shape.NearPoint(CPoint(0, 0), nearest, boundary, which, segment), -1);
    // With no boundaries the result is -1 and the caller's point keeps its old value.
    EXPECT_EQ(nearest, CPoint(-7, -7));

    CBoundaryShape holed = Square(0, 1000);
    holed.AddCutout(CShape(CBox(400, 400, 600, 600)));
    shape.AddBoundary(Square(2000, 100));
    shape.AddBoundary(holed);
    // (500, 500) is the middle of the 400 to 600 cut-out, so its edge is 100 away while the outer
    // outline is 500 away.
    EXPECT_EQ(shape.NearPoint(CPoint(500, 500), nearest, boundary, which, segment), 100);
    POSITION pos = nullptr;
    shape.FirstBoundary(pos);
    EXPECT_EQ(boundary, shape.NextBoundary(pos));
    EXPECT_NE(which, static_cast<CShape*>(boundary)); // the cut-out is nearer
    EXPECT_EQ(shape.NearPoint(CPoint(1950, 50), nearest, boundary, which, segment), 50);
    EXPECT_EQ(nearest, CPoint(2000, 50));
    // Equally near: the first boundary wins.
    EXPECT_EQ(shape.NearPoint(CPoint(1500, 50), nearest, boundary, which, segment), 500);
    // x = 1500 lies 500 from the edge at 1000 and 500 from the edge at 2000; the square at 2000
    // was added first.
    EXPECT_EQ(boundary, shape.FirstBoundary(pos));
}

} // namespace
