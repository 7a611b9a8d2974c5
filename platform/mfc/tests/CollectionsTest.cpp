/*
 * Tests the list, array and typed pointer collections. Small fixed examples pin down how positions
 * and indices behave at the ends. A long run of pseudo-random operations then compares CList with
 * std::list, and Counted tracks how many items are alive, so that a leaked or doubly destroyed
 * item shows at the step that caused it. The same counter checks that a copy that throws leaves
 * nothing behind.
 */
#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/TypedPtrCollections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const CStringList& list) {
    std::vector<std::string> items;
    // GetNext answers the item and moves pos on; after the tail pos is null and the walk ends.
    for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos).str());
    return items;
}

TEST(CList, PositionsWalkInsertAndRemove) {
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail("d");
    // The position b is still good after items were added on both sides of it; it ends with the
    // RemoveAt below.
    list.InsertAfter(b, "c");
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(list.GetCount(), 4);

    list.RemoveAt(b);
    EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(list.RemoveTail().str(), "d");
    EXPECT_EQ(list.RemoveHead().str(), "a");
    EXPECT_EQ(list.GetHead().str(), "c");
    EXPECT_EQ(list.GetTail().str(), "c");

    POSITION back = list.GetTailPosition();
    // The one item left is head and tail at once, so a step back leaves the list and gives null.
    list.GetPrev(back);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.FindIndex(1), nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

// A value that counts its live copies and can be told to fail its next
// copy.
struct Counted {
    // Constructors add one and the destructor takes one away; assignment leaves it alone, as no
    // object comes or goes.
    static inline int live = 0;
    static inline bool failNextCopy = false;
    int value;
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) {
        if (failNextCopy) {
            // Cleared before the throw, so that exactly one copy fails. The throw comes before
            // live is raised, because no destructor runs for an object whose constructor threw.
            failNextCopy = false;
            throw std::runtime_error("copy failed");
        }
        ++live;
    }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
    bool operator==(const Counted& other) const { return value == other.value; }
};

TEST(CList, ReusedNodesKeepOrderValuesAndLifetimes) {
    // Inserts and removals at both ends and in the middle, emptying the list
    // now and then, against a standard list: nodes come back from the free
    // chain and new blocks, and every item lives exactly as long as it is in
    // the list.
    {
        CList<Counted> list;
        std::list<int> model;
        std::vector<POSITION> positions;
        // A fixed start makes every run take the same steps, so a failing step number can be
        // reproduced. The unsigned arithmetic wraps by definition.
        std::uint32_t state = 12345;
        const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
        for (int step = 0; step < 4000; ++step) {
            const std::uint32_t r = next();
            const int value = static_cast<int>(r >> 8);
            // Five of the eight actions add an item and three remove one, so the list tends to
            // grow between the clearings. On an empty list actions 4 to 7 do nothing.
            const std::uint32_t action = (r >> 4) % 8;
            // True at steps 996, 1993, 2990 and 3987, so the final walks see at most the twelve
            // items that later steps can add.
            if (step % 997 == 996) {
                list.RemoveAll();
                model.clear();
            } else if (action < 2) {
                list.AddTail(Counted(value));
                model.push_back(value);
            } else if (action < 4) {
                list.AddHead(Counted(value));
                model.push_front(value);
            } else if (action == 4 && !model.empty()) {
                // After the k-th item.
                const int k = static_cast<int>(next() % model.size());
                list.InsertAfter(list.FindIndex(k), Counted(value));
                // std::list inserts before the iterator, so k + 1 matches InsertAfter: with k = 0
                // the new item becomes the second.
                model.insert(std::next(model.begin(), k + 1), value);
            } else if (action == 5 && !model.empty()) {
                const int k = static_cast<int>(next() % model.size());
                list.RemoveAt(list.FindIndex(k));
                model.erase(std::next(model.begin(), k));
            } else if (action == 6 && !model.empty()) {
                EXPECT_EQ(list.RemoveHead().value, model.front());
                model.pop_front();
            } else if (action == 7 && !model.empty()) {
                EXPECT_EQ(list.RemoveTail().value, model.back());
                model.pop_back();
            }
            ASSERT_EQ(list.GetCount(), static_cast<int>(model.size())) << "step " << step;
            // The temporary passed to an insert is gone by now, so only items in the list are
            // counted.
            ASSERT_EQ(Counted::live, list.GetCount()) << "step " << step;
        }
        std::vector<int> walked, backwards;
        for (POSITION pos = list.GetHeadPosition(); pos;) walked.push_back(list.GetNext(pos).value);
        for (POSITION pos = list.GetTailPosition(); pos;) backwards.push_back(list.GetPrev(pos).value);
        EXPECT_EQ(walked, std::vector<int>(model.begin(), model.end()));
        EXPECT_EQ(backwards, std::vector<int>(model.rbegin(), model.rend()));
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(CList, FailedCopyLeavesTheListAsItWas) {
    // Into an empty list (its first block just made) and into one with
    // items: the list is unchanged, usable, and frees everything.
    for (const int items : {0, 3}) {
        SCOPED_TRACE(items);
        {
            CList<Counted> list;
            for (int i = 0; i < items; ++i) list.AddTail(Counted(i));
            // Set only after the list is filled. Counted(99) is built from an int and is no copy,
            // so the failure strikes the copy made for the list.
            Counted::failNextCopy = true;
            EXPECT_THROW(list.AddTail(Counted(99)), std::runtime_error);
            EXPECT_EQ(list.GetCount(), items);
            EXPECT_EQ(Counted::live, items);
            list.AddHead(Counted(-1));
            EXPECT_EQ(list.GetHead().value, -1);
            EXPECT_EQ(list.GetCount(), items + 1);
        }
        EXPECT_EQ(Counted::live, 0);
    }
}

TEST(CTypedPtrList, KeepsPointersOfItsType) {
    int values[3] = {1, 2, 3};
    CTypedPtrList<CPtrList, int*> list;
    for (int& v : values) list.AddTail(&v);
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) sum += *list.GetNext(pos);
    EXPECT_EQ(sum, 6);
    // Compares addresses: the list holds the pointers themselves, not copies of the numbers.
    EXPECT_EQ(list.GetTail(), &values[2]);
}

TEST(CArray, GrowsAndChecksIndices) {
    CStringArray array;
    array.SetSize(2);
    array.SetAt(1, "b");
    EXPECT_EQ(array.Add("c"), 2);
    array.InsertAt(0, "z");
    EXPECT_EQ(array.GetSize(), 4);
    // The array is now "z", "", "b", "c"; once "z" is removed, the last valid index is 2 and
    // GetAt(3) throws.
    EXPECT_EQ(array[2].str(), "b");
    array.RemoveAt(0);
    EXPECT_EQ(array.GetAt(0).str(), "");
    EXPECT_THROW(array.GetAt(3), std::out_of_range);

    CTypedPtrArray<CPtrArray, CStringArray*> rows;
    // Setting index 2 of an empty array makes it three long, and the skipped slot checked below
    // reads as null.
    rows.SetAtGrow(2, &array);
    EXPECT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[2], &array);
}

} // namespace
