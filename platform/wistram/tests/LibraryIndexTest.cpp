/*
 * Checks the library index with its iterator, the file finder and the text comparison. The index
 * keeps items in the order given by positions and holds attributes by column number, while the
 * finder returns sorted paths that match a pattern. Both are walked with a first and a next call
 * until nothing comes back.
 */
#include "platform/testing/ScratchFolder.h"
#include "platform/wistram/CFileFinder.h"
#include "platform/wistram/CLibraryIndex.h"
#include "platform/wistram/StringCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const CLibraryIndex& index) {
    std::vector<std::string> names;
    CLibraryIterator it(index);
    for (CLibraryItem* item = it.FirstItem(); item; item = it.NextItem()) names.push_back(item->GetName().str());
    return names;
}

TEST(LibraryIndex, AddsAfterThePositionAndKeepsDuplicates) {
    CLibraryIndex index;
    EXPECT_EQ(index.AddAttribute("LibraryPath"), 0);
    POSITION pos = nullptr;
    // Add moves pos to the new item, so the next Add with the same pos places "A" right behind
    // "B".
    index.Add(pos, "B")->SetAttribute(0, "lib1");
    index.Add(pos, "A");
    POSITION front = nullptr;
    index.Add(front, "C"); // a null position adds at the end
    index.Add(pos, "A");   // after the second item, a name already there
    EXPECT_EQ(Names(index), (std::vector<std::string>{"B", "A", "A", "C"}));
    EXPECT_EQ(index.GetCount(), 4);

    EXPECT_EQ(index.AddAttribute("NumOfPins"), 1);
    CLibraryIterator it(index);
    CLibraryItem* first = it.FirstItem();
    // Filled beforehand, to show that a successful read of an empty attribute clears the output.
    CString value("x");
    EXPECT_TRUE(first->GetAttribute(1, value));
    EXPECT_EQ(value.str(), "") << "an attribute added later is empty on the items there";
    EXPECT_EQ(first->GetAttribute(0).str(), "lib1");
    // Only columns 0 and 1 exist, so column 2 is reported as false.
    EXPECT_FALSE(first->GetAttribute(2, value));
    EXPECT_EQ(index.FindAttribute("numofpins"), 1);
    EXPECT_EQ(index.FindAttribute("Other"), -1);
    index.ClearList();
    EXPECT_TRUE(Names(index).empty());
}

TEST(FileFinder, ExtensionsWithoutRegardToCaseInNameOrder) {
    ScratchFolder folder;
    for (const char* name : {"b.STP", "a.stp", "c.step", "d.txt"}) ScratchFolder::WriteFile(folder / name, "");
    ScratchFolder::WriteFile(folder / "below/e.stp", "");
    std::vector<std::string> found;
    CFileFinder finder(CString(folder / "*.stp"), true, false);
    for (CString file = finder.FirstFile(); !file.IsEmpty(); file = finder.NextFile()) found.push_back(file.str());
    EXPECT_EQ(found, (std::vector<std::string>{folder / "a.stp", folder / "b.STP"}));
    CFileFinder deep(CString(folder / "*.stp"), true, true);
    // The last argument includes the folders below, which adds "below/e.stp" to the two files
    // above.
    EXPECT_EQ(deep.GetCount(), 3);
    CFileFinder none(CString(folder / "missing/*.stp"), true, false);
    EXPECT_TRUE(none.FirstFile().IsEmpty());
}

TEST(StringCompare, NumbersCaseAndStability) {
    struct Case {
        const char* a;
        const char* b;
        bool caseSensitive, numbers, stable;
        int sign;
    };
    // As numbers 2 comes before 10, as characters "2" comes after "1". With stable set, texts that
    // would tie are told apart by their characters, so "r2" follows "R2"; without it they compare
    // as equal, like "R02" and "R2".
    const Case cases[] = {
        {"R2", "R10", false, true, true, -1},
        {"R2", "R10", false, false, true, 1},
        {"r2", "R2", false, true, false, 0},
        {"r2", "R2", false, true, true, 1},
        {"R02", "R2", false, true, false, 0},
        {"U1A", "U1", false, true, true, 1},
        {"a", "B", true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int r = StringCompare(c.a, c.b, c.caseSensitive, c.numbers, c.stable);
        // Reduces the result to -1, 0 or 1, since only its sign is compared.
        EXPECT_EQ((r > 0) - (r < 0), c.sign);
    }
}

} // namespace
