/*
 * Checks small services used by dialogs: the stack of help topics, the shortening of long paths,
 * the recognition of web addresses and the combo box. Each is driven directly, without a window on
 * the screen, and the combo box receives its wheel messages as plain calls.
 */
#include "platform/wistram/CFilePath.h"
#include "platform/wistram/CHelpContext.h"
#include "platform/wistram/CSmartComboBox.h"
#include "platform/wistram/CSmartComboBoxOG.h"
#include "platform/wistram/HostShell.h"

#include <gtest/gtest.h>

namespace {

TEST(HelpContext, PushedTopicsNestAndPopBack) {
    // The stack is static and may already hold topics, so the end is compared with this depth and
    // not with zero.
    const int depth = CHelpContext::Depth();
    CHelpContext::Push(435);
    CHelpContext::Push(12);
    EXPECT_EQ(CHelpContext::Current(), 12u);
    CHelpContext::Pop();
    EXPECT_EQ(CHelpContext::Current(), 435u);
    CHelpContext::Pop();
    EXPECT_EQ(CHelpContext::Depth(), depth);
}

TEST(FilePathSqueeze, LongPathsLoseMiddleFoldersFirst) {
    struct Case {
        const char* path;
        int squeeze;
        const char* squeezed;
    };
    // A limit of 0 leaves the path whole. At 30 the result has 28 characters, and keeping
    // "Vendor\" too would make 35. The root and the file name stay even when they exceed the
    // limit, as with 10.
    const Case cases[] = {
        {"C:\\Lib\\a.lib", 1, "C:\\Lib\\a.lib"},
        {"C:\\Libraries\\Vendor\\Passive\\resistors.lib", 0, "C:\\Libraries\\Vendor\\Passive\\resistors.lib"},
        {"C:\\Libraries\\Vendor\\Passive\\resistors.lib", 30, "C:\\...\\Passive\\resistors.lib"},
        {"/data/libraries/vendor/passive/resistors.lib", 32, "/.../passive/resistors.lib"},
        {"/data/libraries/vendor/passive/resistors.lib", 10, "/.../resistors.lib"},
        {"resistors-of-a-very-long-name.lib", 5, "resistors-of-a-very-long-name.lib"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFilePath::Squeeze(c.path, c.squeeze, nullptr).str(), c.squeezed) << c.path << " " << c.squeeze;
}

TEST(WebAddresses, PrefixesWithoutRegardToCase) {
    for (const char* address : {"http://a", "HTTPS://a", "ftp://a", "mailto:x@y", "www.example.com"})
        EXPECT_TRUE(CWebAccess::IsOneOfURLPrefixes(address)) << address;
    for (const char* other : {"", "docs/a.pdf", "/tmp/a.pdf", "C:\\a.pdf", "httpx://a"})
        EXPECT_FALSE(CWebAccess::IsOneOfURLPrefixes(other)) << other;
}

TEST(SmartComboBox, SortKeepsDataAndSelectionWithEachText) {
    CSmartComboBox combo;
    // The first letter serves as item data, so a text parted from its data by sorting is noticed.
    for (const char* text : {"beta", "Alpha", "gamma"}) combo.AddComboEntry(text, static_cast<DWORD_PTR>(text[0]));
    combo.SetSelected(0);
    combo.Sort();
    CString text;
    combo.GetLBText(0, text);
    EXPECT_EQ(text.str(), "Alpha");
    EXPECT_EQ(combo.GetItemData(0), static_cast<DWORD_PTR>('A'));
    EXPECT_EQ(combo.GetCurSel(), 1) << "beta stays selected";
    EXPECT_FALSE(combo.IsSorting());

    // One wheel notch is 120 and negative values go down the list: two notches from entry 1 would
    // lead to 3, past the last entry.
    EXPECT_TRUE(combo.OnMouseWheel(0, -240, 0, 0));
    EXPECT_EQ(combo.GetCurSel(), 2) << "two notches down, stopping at the end";
    combo.OnMouseWheel(0, 120, 0, 0);
    EXPECT_EQ(combo.GetCurSel(), 1);

    CClosedSmartComboBoxOG cell;
    cell.AddComboEntry("x", 7);
    EXPECT_EQ(cell.GetComboWindow(), &cell);
    cell.Reset();
    EXPECT_EQ(cell.GetCount(), 0);
}

} // namespace
