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
