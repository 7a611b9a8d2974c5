#pragma once

#include "platform/pellan/CBox.h"

#include <cstddef>
#include <memory>
#include <vector>

// A fixed set of boxes, numbered in the order given, indexed for the
// searches the outline operations repeat per outline: which boxes meet a box,
// which first holds a point. Answers are by number, so they never depend on
// where anything lies in memory. Internal to the library.
class BoxIndex {
public:
    explicit BoxIndex(const std::vector<CBox>& boxes);
    ~BoxIndex();
    BoxIndex(BoxIndex&&) noexcept;
    BoxIndex(const BoxIndex&) = delete;
    BoxIndex& operator=(const BoxIndex&) = delete;

    // The numbers from `from` on of the boxes that meet box (touching
    // counts, as in CBox::Covers; an empty box meets nothing), ascending.
    void Meeting(const CBox& box, std::size_t from, std::vector<std::size_t>& out) const;
    // The lowest number of a box that holds p (edges included); the number
    // of boxes when none does.
    std::size_t FirstHolding(const CPoint& p) const;

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
    std::size_t m_count;
};

// A fixed set of boxes, numbered in the order given, bucketed on a grid for
// the one search the merge asks per graph vertex: which boxes hold a point.
// The same answers as BoxIndex::Meeting with the point's box, ascending; a
// grid cell holds the few boxes of a layer's copper near it where the tree
// was descended through every overlapping branch. Internal to the library.
class PointGrid {
public:
    explicit PointGrid(const std::vector<CBox>& boxes);

    // The numbers of the boxes that hold p, edges included, ascending.
    void Holding(const CPoint& p, std::vector<std::size_t>& out) const;

private:
    std::vector<CBox> m_boxes;
    long long m_left = 0, m_bottom = 0, m_cell = 1;
    long long m_columns = 0, m_rows = 0;
    // Per cell (row by row) the boxes meeting it, ascending: the cell's
    // entries run from m_start[c] to m_start[c + 1].
    std::vector<std::size_t> m_start;
    std::vector<std::size_t> m_entries;
    // Boxes over too many cells to be entered in each: asked every time.
    std::vector<std::size_t> m_large;
};
