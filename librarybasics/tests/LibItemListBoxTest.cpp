/*
 * Runs the library item list box, in virtual and in string mode, through filling, filtering,
 * typing, finding, renaming, drawing and destruction, and checks what a caller or the parent
 * window can observe. Most tests get their box from Filled, which attaches it, gives it its window
 * style, stores the names under a library path and then fills it from that path. Tests that need
 * filters or another style build the box themselves and set these up before the fill. The
 * fixture's library table, parent window and key state are shared by the steps of a test, so a
 * later step sees what an earlier one left there.
 */
#include "ControlFixture.h"

#include "platform/mfc/CDC.h"
#include "platform/mfc/CInvalidArgException.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class LibItemListBoxTest : public ControlFixture {
protected:
    // A list box in virtual mode (virtualMode) or string mode, filled from
    // one library with the items.
    std::unique_ptr<FakeListBox> Filled(bool virtualMode, std::vector<std::string> items,
                                        const std::string& library = "/libs/passive.plb", bool showNames = false) {
        auto box = std::make_unique<FakeListBox>(m_libraries);
        Attach(*box);
        // LBS_NODATA is what selects virtual mode. LBS_EXTENDEDSEL lets several items be selected
        // at once, which the Shift steps of the typing test need.
        box->SubclassWindow(LBS_EXTENDEDSEL | (virtualMode ? LBS_NODATA : 0));
        // The names go into the library table before the fill, because Fill receives only the path
        // and not the names.
        m_libraries.items[library] = std::move(items);
        box->Fill(nullptr, CString(library), showNames);
        return box;
    }
    static std::string Text(CListBox& box, int index) {
        CString text;
        box.GetText(index, text);
        return text.str();
    }
    // Asks every index in rising order, so the result compares directly with a sorted list of
    // expected indexes.
    static std::vector<int> Selected(const CListBox& box) {
        std::vector<int> selected;
        for (int i = 0; i < box.GetCount(); ++i)
            if (box.GetSel(i)) selected.push_back(i);
        return selected;
    }
};

TEST_F(LibItemListBoxTest, VirtualModeKeepsNoStringsAndScrollsToTheLastOf100000) {
    auto box = Filled(true, Names(100000), "/libs/big.plb", true);
    EXPECT_TRUE(box->IsVirtualMode());
    EXPECT_EQ(box->GetCount(), 100000);
    EXPECT_EQ(box->NumOfMatchedItems(), 100000);
    // With names shown, an item reads as its name and the library's file name in braces, without
    // folder and extension: /libs/big.plb becomes {big}.
    EXPECT_EQ(Text(*box, 99999), "Item99999 {big}");
    EXPECT_EQ(box->GetItemHeight(), 16);

    // WM_VSCROLL has only 16 bits for a thumb position, at most 65535, so 99990 does not fit. The
    // position is therefore offered as scroll track information, and the message carries just the
    // scroll code.
    box->SetScrollTrackPos(99990);
    box->SendMessage(WM_VSCROLL, SB_THUMBTRACK);
    EXPECT_EQ(box->GetTopIndex(), 99990);
    box->SendMessage(WM_VSCROLL, 1 /* line down: the view's own */);
    EXPECT_EQ(box->GetTopIndex(), 99990);
}

TEST_F(LibItemListBoxTest, ShortListsLeaveThumbScrollingToTheView) {
    auto box = Filled(true, Names(100));
    // The track position offers 50, yet the top index stays 0, which shows that the box does not
    // act on the thumb itself when the list has only 100 items.
    box->SetScrollTrackPos(50);
    box->SendMessage(WM_VSCROLL, SB_THUMBPOSITION);
    EXPECT_EQ(box->GetTopIndex(), 0);
}

TEST_F(LibItemListBoxTest, PinAndNameFiltersInBothModes) {
    m_libraries.pins = {{"R1", "2"}, {"U1", "14"}, {"U2", "16"}, {"U3", "14"}};
    struct Case {
        const char* name;
        // -1 accepts any pin count. The name filter below takes wildcards and ignores case, as
        // "r*" finds R1, and an empty one accepts every name.
        int pins;
        const char* filter;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"pins 14", 14, "", {"U1", "U3"}},
        {"any pins", -1, "", {"R1", "U1", "U2", "U3"}},
        {"pins and name", 14, "*3", {"U3"}},
        {"name only", -1, "r*", {"R1"}},
    };
    for (bool virtualMode : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (virtualMode ? " virtual" : " strings"));
            auto box = std::make_unique<FakeListBox>(m_libraries);
            box->SubclassWindow(virtualMode ? LBS_NODATA : 0);
            // Both filters are set before the fill and have to hold together: U1 and U3 have 14
            // pins, but with "*3" only U3 is listed.
            box->SetNumOfPinsFilter(c.pins);
            box->SetFilter(c.filter);
            m_libraries.items["/l.plb"] = {"R1", "U1", "U2", "U3"};
            box->Fill(nullptr, "/l.plb", false);
            std::vector<std::string> listed;
            for (int i = 0; i < box->GetCount(); ++i) listed.push_back(Text(*box, i));
            EXPECT_EQ(listed, c.expected);
            // The total counts the library's items whatever the filters hide; it stays 4 even when
            // a single item is listed.
            EXPECT_EQ(box->NumOfItems(), 4);
        }
}

TEST_F(LibItemListBoxTest, StringModeChunksAndPreselectsAfterTheLastTick) {
    auto box = std::make_unique<FakeListBox>(m_libraries);
    Attach(*box);
    box->SetBackgroundFill(true);
    m_libraries.items["/l.plb"] = Names(450);
    box->Fill(nullptr, "/l.plb", false);
    // A string mode fill adds its items in portions: 199 at once, 200 more on the first tick,
    // which makes 399, and the remaining 51 on the second, which makes 450.
    EXPECT_EQ(box->GetCount(), 199);
    // The preselected item is not in the list yet, as only indexes 0 to 198 are filled. The name
    // has to be remembered, and the parent must not hear of a selection that does not exist.
    box->SetPreselectItem("Item00300");
    EXPECT_EQ(m_parent.Count(LBN_SELCHANGE), 0) << "items are pending";
    Tick();
    EXPECT_EQ(box->GetCount(), 399);
    Tick();
    EXPECT_EQ(box->GetCount(), 450);
    EXPECT_EQ(Selected(*box), std::vector<int>{300});
    EXPECT_EQ(box->GetTopIndex(), 300);
    EXPECT_EQ(m_parent.Count(LBN_SELCHANGE), 1);
}

TEST_F(LibItemListBoxTest, TypingLettersInVirtualMode) {
    auto box = Filled(true, {"Alpha", "Beta", "Bravo", "Charlie", "Bingo", "Delta"});
    struct Step {
        char letter;
        bool shift;
        // The item that GetCurSel reports after the step; the selection beside it is the whole set
        // of selected indexes.
        int caret;
        std::vector<int> selected;
    };
    // The steps build on each other, since the box is not reset between them. Items 1, 2 and 4
    // begin with B, so three plain b's go 1, 2, 4 and the fourth returns to 1. Shift with d then
    // finds 5 and selects everything from 1 to 5.
    const Step steps[] = {
        {'b', false, 1, {1}},          // first B from the top: no selection yet
        {'b', false, 2, {2}},          // the next after the selection, not item 1 again
        {'B', false, 4, {4}},          // on past Charlie
        {'b', false, 1, {1}},          // wraps to the top
        {'d', true, 5, {1, 2, 3, 4, 5}}, // Shift selects the items between
        {'c', true, 3, {1, 2, 3, 4, 5}}, // one apart: only the found one
        {'x', false, 3, {1, 2, 3, 4, 5}}, // nothing found: nothing changes
        {'a', false, 0, {0}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(1, s.letter));
        // The key state is set in each step, also to released; otherwise the Shift of the c step
        // would still be down for the x step.
        SetKeyDown(VK_SHIFT, s.shift);
        box->PreTranslateMessage(WM_CHAR, static_cast<WPARAM>(s.letter));
        EXPECT_EQ(box->GetCurSel(), s.caret);
        EXPECT_EQ(Selected(*box), s.selected);
    }
}

TEST_F(LibItemListBoxTest, TypingTheSameLetterLeavesTheFirstItem) {
    auto box = Filled(true, {"R1", "R2", "C1"});
    // Nothing is selected yet, so the search may stop at item 0. For the second r, item 0 is
    // selected and must not be mistaken for no selection, or the search would find R1 forever.
    box->PreTranslateMessage(WM_CHAR, 'r');
    EXPECT_EQ(box->GetCurSel(), 0);
    box->PreTranslateMessage(WM_CHAR, 'r');
    EXPECT_EQ(box->GetCurSel(), 1) << "a selection on item 0 searches after it";
}

TEST_F(LibItemListBoxTest, FindByLibraryFileNameOrPathAndFromAStart) {
    for (bool virtualMode : {false, true}) {
        SCOPED_TRACE(virtualMode ? "virtual" : "strings");
        auto box = std::make_unique<FakeListBox>(m_libraries);
        box->SubclassWindow(virtualMode ? LBS_NODATA : 0);
        m_libraries.items = {{"/a/passive.plb", {"R1", "R10"}}};
        box->Fill(nullptr, "/a/passive.plb", true);
        // A library may be given by its bare file name or by its full path. A full path has to
        // match completely, so the same file name in folder /b is not found.
        EXPECT_EQ(box->Find("passive", "R1", false, false, -1), 0);
        EXPECT_EQ(box->Find("/b/passive.plb", "R1", false, false, -1), -1);
        EXPECT_EQ(box->Find("/a/passive.plb", "r1", false, false, -1), 0);
        // The fourth argument asks for a prefix match and the last is the item to search after,
        // with -1 for the whole list. After item 0 the prefix R1 finds R10 at 1; after item 1 it
        // wraps round to R1 at 0.
        EXPECT_EQ(box->Find("", "R1", false, true, 0), 1) << "prefix after item 0";
        EXPECT_EQ(box->Find("", "R1", false, true, 1), 0) << "wraps";
        EXPECT_EQ(box->Find("", "R10", false, false, 1), -1) << "the base itself is not searched again";
        // This form takes the displayed text and compares both the name and the library in braces.
        // The list box message below gives the same answer in both modes and ignores case.
        EXPECT_EQ(box->Find("R10 {passive}", false, false, -1), 1);
        EXPECT_EQ(box->Find("R10 {other}", false, false, -1), -1);
        EXPECT_EQ(box->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("R10 {passive}")), 1);
        EXPECT_EQ(box->SendMessage(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("r1 {PASSIVE}")), 0);
    }
}

TEST_F(LibItemListBoxTest, RenamingKeepsTheLibraryInBothModes) {
    for (bool virtualMode : {false, true}) {
        SCOPED_TRACE(virtualMode ? "virtual" : "strings");
        auto box = Filled(virtualMode, {"R1", "R2"});
        const int redraws = box->GetRedrawCount();
        box->RenameItemInList(1, "R22");
        CString name;
        box->GetItemName(1, name);
        EXPECT_EQ(name.str(), "R22");
        EXPECT_EQ(box->GetLibraryName(1, false).str(), "/libs/passive.plb");
        EXPECT_EQ(box->GetCount(), 2);
        // The comparison works both ways: virtual mode must ask for a redraw after a rename, and
        // string mode must not raise the count.
        EXPECT_EQ(box->GetRedrawCount() > redraws, virtualMode);
    }
}

// True when the call raised the invalid-argument exception (freed here).
template <class Call>
bool RaisesInvalidArgument(Call call) {
    try {
        call();
    } catch (CInvalidArgException* e) {
        // MFC exceptions are thrown as pointers and released through Delete. An exception of
        // another type is not caught here and fails the test.
        e->Delete();
        return true;
    }
    return false;
}

TEST_F(LibItemListBoxTest, VirtualModeRefusesIndexesItDoesNotShow) {
    auto box = Filled(true, {"R1"});
    CString name("unchanged");
    // With one item, 0 is the only valid index, so 1, -1 and 5 lie just past the end, below the
    // start and far outside.
    EXPECT_TRUE(RaisesInvalidArgument([&] { box->GetItemName(1, name); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { box->GetLibraryName(-1, false); }));
    EXPECT_TRUE(RaisesInvalidArgument([&] { box->RenameItemInList(5, "X"); }));
    // Reading the displayed text does not raise: it leaves the caller's string untouched, and the
    // text length message answers LB_ERR.
    box->GetDisplayedText(3, name);
    EXPECT_EQ(name.str(), "unchanged");
    EXPECT_EQ(box->SendMessage(LB_GETTEXTLEN, 3), LB_ERR);
}

TEST_F(LibItemListBoxTest, DeselectAndPreselectNotify) {
    auto box = Filled(false, {"R1", "R2", "R3"});
    // Three items fit into the first portion of the fill, so the preselection takes effect at
    // once, without a tick.
    box->SetPreselectItem("R2");
    EXPECT_EQ(Selected(*box), std::vector<int>{1});
    EXPECT_EQ(m_parent.Count(LBN_SELCHANGE), 1);
    box->Deselect("passive", "R2");
    EXPECT_TRUE(Selected(*box).empty());
    box->Deselect("other", "R1");
    EXPECT_TRUE(Selected(*box).empty());
}

// Records the drawing calls of an item.
class RecordingDC : public CDC {
public:
    void FillSolidRect(const CRect& rect, COLORREF colour) override {
        fill = colour;
        filled = rect;
    }
    COLORREF SetTextColor(COLORREF colour) override {
        text = colour;
        return 0;
    }
    int SetBkMode(int mode) override {
        background = mode;
        return 0;
    }
    int DrawText(const CString& drawn, const CRect& rect, UINT format) override {
        // Texts are collected, while colours, rectangles and flags keep only the last call. The
        // size of the list therefore tells how many times text was drawn.
        lines.push_back(drawn.str());
        textRect = rect;
        flags = format;
        return 1;
    }
    COLORREF fill = 0, text = 0;
    int background = 0;
    UINT flags = 0;
    CRect filled, textRect;
    std::vector<std::string> lines;
};

TEST_F(LibItemListBoxTest, OwnerDrawingOfAnItem) {
    auto box = Filled(true, {"R1", "R2"}, "/libs/passive.plb", true);
    RecordingDC dc;
    DRAWITEMSTRUCT draw;
    draw.itemID = 1;
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = ODS_SELECTED;
    draw.hDC = &dc;
    draw.rcItem = CRect{0, 16, 100, 32};
    box->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(dc.lines, std::vector<std::string>{"R2 {passive}"});
    EXPECT_EQ(dc.fill, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(dc.text, GetSysColor(COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(dc.textRect.left, 2);
    // DT_NOPREFIX keeps an ampersand in an item name visible instead of turning it into an
    // underline.
    EXPECT_EQ(dc.flags, DT_NOPREFIX | DT_SINGLELINE | DT_VCENTER);
    EXPECT_EQ(dc.background, TRANSPARENT);

    draw.itemAction = 0x4; // focus only
    box->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    draw.itemID = static_cast<UINT>(-1);
    draw.itemAction = ODA_DRAWENTIRE;
    box->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // The focus change and the item number -1, which Windows uses for an empty list, must draw no
    // text, so the single line is still the one from the first message.
    EXPECT_EQ(dc.lines.size(), 1u);
}

TEST_F(LibItemListBoxTest, CompareItemOrdersNamesByNumber) {
    auto box = Filled(true, {"R10", "R2", "r2"});
    // Digits compare as numbers: 10 is greater than 2, so R10 comes after R2, while a plain text
    // comparison would put it first. Names that differ only in case are still unequal, which gives
    // them a definite order.
    EXPECT_GT(box->CompareItem(0, 1), 0);
    EXPECT_NE(box->CompareItem(1, 2), 0);
    EXPECT_EQ(box->CompareItem(1, 1), 0);
}

TEST_F(LibItemListBoxTest, DestroyStopsTheTimer) {
    auto box = Filled(true, {"R1"});
    EXPECT_TRUE(CManualTimerService::Default().IsRunning(*box, 1));
    // The fill has left timer 1 running; if it outlived the window, its ticks would reach a box
    // that has been destroyed.
    box->DestroyWindow();
    EXPECT_FALSE(CManualTimerService::Default().IsRunning(*box, 1));
}

} // namespace
