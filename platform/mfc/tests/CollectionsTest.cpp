#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/TypedPtrCollections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Walk(const CStringList& list) {
    std::vector<std::string> items;
    for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(list.GetNext(pos).str());
    return items;
}

TEST(CList, PositionsWalkInsertAndRemove) {
    CStringList list;
    POSITION b = list.AddTail("b");
    list.AddHead("a");
    list.AddTail("d");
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
    list.GetPrev(back);
    EXPECT_EQ(back, nullptr);
    EXPECT_EQ(list.Find("zz"), nullptr);
    EXPECT_EQ(list.FindIndex(1), nullptr);
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
}

TEST(CTypedPtrList, KeepsPointersOfItsType) {
    int values[3] = {1, 2, 3};
    CTypedPtrList<CPtrList, int*> list;
    for (int& v : values) list.AddTail(&v);
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) sum += *list.GetNext(pos);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(list.GetTail(), &values[2]);
}

TEST(CArray, GrowsAndChecksIndices) {
    CStringArray array;
    array.SetSize(2);
    array.SetAt(1, "b");
    EXPECT_EQ(array.Add("c"), 2);
    array.InsertAt(0, "z");
    EXPECT_EQ(array.GetSize(), 4);
    EXPECT_EQ(array[2].str(), "b");
    array.RemoveAt(0);
    EXPECT_EQ(array.GetAt(0).str(), "");
    EXPECT_THROW(array.GetAt(3), std::out_of_range);

    CTypedPtrArray<CPtrArray, CStringArray*> rows;
    rows.SetAtGrow(2, &array);
    EXPECT_EQ(rows.GetSize(), 3);
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[2], &array);
}

} // namespace
