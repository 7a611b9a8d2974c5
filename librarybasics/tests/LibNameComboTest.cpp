/*
 * Checks the combo box of library names, and the combos for technology and format files, for what
 * an entry shows, which full name and data stand behind it and how the selection moves. TreeMode
 * switches between two displays through a stored option: full paths, or folder headers with bare
 * file names below them. The option is stored before a combo is filled or told of the change.
 * Shown gives the displayed texts, GetLBText the full names, and the recording parent keeps the
 * notifications the combo sends.
 */
#include "ControlFixture.h"
#include "LibraryUseFixture.h"

#include "librarybasics/controls/CLibNameClosedCombo.h"
#include "platform/bexhale/MacroMessages.h"
#include "platform/corlow/CDesign.h"
#include "platform/mfc/CDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The drawing calls of one entry.
class EntryRecordingDC : public CDC {
public:
    void FillSolidRect(const CRect&, COLORREF colour) override { fills.push_back(colour); }
    COLORREF SetTextColor(COLORREF colour) override {
        textColour = colour;
        return 0;
    }
    int SetBkMode(int mode) override { return bkMode = mode; }
    COLORREF SetBkColor(COLORREF colour) override { return bkColour = colour; }
    int DrawText(const CString& text, const CRect& rect, UINT format) override {
        // With DT_CALCRECT the call only measures, so it is not recorded; otherwise a text that
        // was merely measured would count as drawn.
        if (!(format & DT_CALCRECT)) {
            drawn = text.str();
            left = rect.left;
        }
        return 16;
    }
    std::vector<COLORREF> fills;
    COLORREF textColour = 0, bkColour = 0;
    int bkMode = 0;
    std::string drawn;
    // Stays -1 until text is drawn, which tells an entry that was not drawn from one drawn at the
    // left edge, 0.
    int left = -1;
};

class LibNameComboTest : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        // The id comes back in the recorded notifications, where the macro test expects 1113.
        m_combo.SetDlgCtrlID(1113);
        m_combo.SetParentWnd(&m_parent);
    }
    // The stored option means the opposite of tree mode, hence the negation: tree mode stores
    // false.
    static void TreeMode(bool tree) { CAppRegistry("Folders").SetValue("ShowFolderAfterFile", !tree); }
    // The three files of two folders in tree mode.
    void FillTree() {
        TreeMode(true);
        m_combo.OnOptionsChanged();
        // Carries the folder from one call to the next, so a header is added only where the folder
        // changes. Here a and b share the first header and c gets a second one, which makes five
        // entries from three files.
        CString last;
        for (const char* file : {"C:\\Lib\\a.lib", "C:\\Lib\\b.lib", "D:\\X\\c.lib"})
            m_combo.AddTreeEntry(file, CLibNameClosedCombo::eLibraryFile, last);
    }
    std::vector<std::string> Shown() const { return ComboEntryTexts(m_combo); }
    // Sends a draw request for one entry straight to the combo and returns what a fresh recorder
    // caught. The result also depends on the dropped state, which the caller sets beforehand.
    EntryRecordingDC Draw(int index, UINT state) {
        EntryRecordingDC dc;
        DRAWITEMSTRUCT draw;
        draw.itemID = static_cast<UINT>(index);
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = state;
        draw.hDC = &dc;
        draw.rcItem = CRect{0, 0, 200, 16};
        m_combo.SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        return dc;
    }
    // Creates a part library without items and returns its full path, the text that path mode is
    // expected to show.
    std::string PartLibrary(const std::string& relative) { return Library(relative, "parts", Json::array()); }

    // Declared before the combo that points to it, so it is destroyed after the combo.
    RecordingParent m_parent;
    CLibNameClosedCombo m_combo;
};

TEST_F(LibNameComboTest, TreeModeShowsFolderHeadersThatKeysAndClosingStepOver) {
    FillTree();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"C:\\Lib\\", "a", "b", "D:\\X\\", "c"}));
    CString name;
    m_combo.GetLBText(0, name);
    EXPECT_EQ(name.str(), "") << "a header has no full name";
    // Data 0 marks a header, as it has no kind of file; a file entry carries eLibraryFile.
    EXPECT_EQ(m_combo.GetItemData(0), 0);
    m_combo.GetLBText(4, name);
    EXPECT_EQ(name.str(), "D:\\X\\c.lib");
    EXPECT_EQ(m_combo.GetItemData(4), CLibNameClosedCombo::eLibraryFile);

    m_combo.SetCurSel(2);
    // True means the combo has moved the selection itself and the key goes no further. False, as
    // for a to b below, leaves an ordinary move to the control.
    EXPECT_TRUE(m_combo.PreTranslateMessage(WM_KEYDOWN, VK_DOWN));
    EXPECT_EQ(m_combo.GetCurSel(), 4) << "down from b skips the header to c";
    m_combo.SetCurSel(1);
    // The key is swallowed although nothing moves; passed on, it would let the control step up to
    // the header at 0.
    EXPECT_TRUE(m_combo.PreTranslateMessage(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(m_combo.GetCurSel(), 1) << "up from a has nowhere to go";
    EXPECT_FALSE(m_combo.PreTranslateMessage(WM_KEYDOWN, VK_DOWN)) << "a to b moves as usual";
    m_combo.SetCurSel(4);
    EXPECT_TRUE(m_combo.PreTranslateMessage(WM_KEYDOWN, VK_UP));
    EXPECT_EQ(m_combo.GetCurSel(), 2);

    // The mouse picks a header; closing the list takes the file after it,
    // and the parent still hears of both.
    m_combo.SetCurSel(3);
    m_combo.NotifyParent(CBN_SELENDOK);
    EXPECT_EQ(m_combo.GetCurSel(), 4);
    m_combo.SetCurSel(0);
    m_combo.NotifyParent(CBN_CLOSEUP);
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    EXPECT_EQ(m_parent.Count(CBN_SELENDOK), 1);
    EXPECT_EQ(m_parent.Count(CBN_CLOSEUP), 1);
    // Selecting a header from code gives the same result as picking it with the mouse: index 3
    // ends on the file at 4.
    EXPECT_TRUE(m_combo.SetSelected(3));
    EXPECT_EQ(m_combo.GetCurSel(), 4);
}

TEST_F(LibNameComboTest, TheWheelNeverRestsOnAHeader) {
    FillTree();
    m_combo.SetCurSel(2);
    // The high word holds the wheel movement, 120 for one notch and negative towards the user. One
    // notch down from 2 would stop on the header at 3, so it goes on to 4.
    m_combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)));
    EXPECT_EQ(m_combo.GetCurSel(), 4) << "towards the user over the header";
    m_combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    EXPECT_EQ(m_combo.GetCurSel(), 2) << "away from the user over the header";
    m_combo.SetCurSel(1);
    m_combo.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120));
    EXPECT_EQ(m_combo.GetCurSel(), 1) << "the first header is no place to stop";
}

TEST_F(LibNameComboTest, TreeEntriesAreDrawnAsHeadersAndIndentedFiles) {
    FillTree();
    // The same entry is drawn differently in the open list and in the closed edit field, so the
    // list is opened first and closed again for the last two checks.
    m_combo.SetDroppedState(true);
    const EntryRecordingDC header = Draw(0, 0);
    EXPECT_EQ(header.drawn, "C:\\Lib\\");
    EXPECT_EQ(header.textColour, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(header.left, 0);
    const EntryRecordingDC file = Draw(1, 0);
    EXPECT_EQ(file.drawn, "a");
    EXPECT_EQ(file.left, CLibNameClosedCombo::kIndent);
    EXPECT_EQ(file.textColour, GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(file.bkMode, OPAQUE);
    const EntryRecordingDC selected = Draw(2, ODS_SELECTED);
    EXPECT_EQ(selected.bkColour, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(selected.textColour, GetSysColor(COLOR_HIGHLIGHTTEXT));
    // A header keeps the window background even when the draw request calls it selected.
    const EntryRecordingDC selectedHeader = Draw(3, ODS_SELECTED);
    EXPECT_EQ(selectedHeader.bkColour, GetSysColor(COLOR_WINDOW));

    m_combo.SetDroppedState(false);
    EXPECT_EQ(Draw(1, 0).left, 0) << "the edit field shows files without indent";
    EXPECT_EQ(Draw(0, 0).drawn, "") << "and headers not at all";
}

TEST_F(LibNameComboTest, FillListsEnabledFilesWithSpecialEntriesOnlyWhenThereAreFiles) {
    CLibraryList* parts = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    TreeMode(false);
    m_combo.Fill(parts, true, true, false, true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[New Library]", "[Current Design]"})) << "no files, no [All Libraries]";

    const std::string a = PartLibrary("libs/a/ic.plb"), b = PartLibrary("libs/b/passive.plb");
    PartLibrary("libs/b/off.plb");
    // A disabled file stays out of all the fills below, although its folder is still listed for
    // the enabled passive.plb.
    CLibraryInfo::EnableFile(CString(Path("libs/b/off.plb")), false);
    parts = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary));
    // The flag is set to a known value first, so the check after the fill can tell that Fill left
    // it as the caller had it.
    parts->m_bCheckExists = 0;
    m_combo.Fill(parts, true, false, false, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[All Libraries]", a, b}));
    EXPECT_EQ(m_combo.FindComboEntry(CLibNameClosedCombo::eAllLibraries), 0);
    EXPECT_EQ(parts->m_bCheckExists, 0) << "the list's enumeration flag is restored";

    TreeMode(true);
    m_combo.Fill(parts, false, false, false, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{m_a + "/", "ic", m_b + "/", "passive"}));

    // The fourth argument lists folders instead of files. They appear without the trailing slash
    // that tree headers have, and [All Folders] takes the place of [All Libraries].
    m_combo.Fill(parts, true, false, true, false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[All Folders]", m_a, m_b}));
    EXPECT_EQ(m_combo.GetItemData(1), CLibNameClosedCombo::eLibraryFolder);
}

TEST_F(LibNameComboTest, LongPathsAreShownShortenedAndReadInFull) {
    TreeMode(false);
    const std::string file = PartLibrary("libs/a/" + std::string(70, 'x') + ".plb");
    // The file name alone has 74 characters, more than the squeeze of 45. Only the folder part can
    // therefore be shortened, and the last 74 characters shown have to be the whole name.
    m_combo.SetSqueeze(45);
    m_combo.Fill(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary)), false, false, false, false);
    EXPECT_EQ(m_combo.GetSqueeze(), 45) << "the caller's squeeze survives the fill";
    ASSERT_EQ(m_combo.GetCount(), 1);
    const std::vector<std::string> shown = Shown();
    EXPECT_NE(shown[0], file);
    EXPECT_NE(shown[0].find("..."), std::string::npos);
    EXPECT_EQ(shown[0].substr(shown[0].size() - 74), std::string(70, 'x') + ".plb") << "the file name stays whole";
    m_combo.SetCurSel(0);
    CString full;
    // The window text gives back the full path, so code that reads the combo never receives the
    // shortened form.
    m_combo.GetWindowTextA(full);
    EXPECT_EQ(full.str(), file);
}

TEST_F(LibNameComboTest, FindStringExactMatchesAStoredVariableByItsExpansion) {
    ScopedVariable variable("CADDLE_NAME_LIBS", "/data/libs");
    m_combo.AddEntry("[All Libraries]", CLibNameClosedCombo::eAllLibraries);
    m_combo.AddEntry("%CADDLE_NAME_LIBS%/ic.plb", CLibNameClosedCombo::eLibraryFile);
    // The entry is stored with the variable in it. The search finds it by the expanded path and,
    // in the next check, by the stored text, both without regard to case.
    EXPECT_EQ(m_combo.FindStringExact(-1, "/data/libs/IC.plb"), 1);
    EXPECT_EQ(m_combo.FindStringExact(-1, "%caddle_name_libs%/ic.plb"), 1);
    // A start of 2 lies beyond the two entries, and the search does not go back to the matching
    // one at 1.
    EXPECT_EQ(m_combo.FindStringExact(2, "/data/libs/ic.plb"), -1);
    // A failed selection leaves nothing selected, and the value is then 0, the same as the data of
    // a header.
    EXPECT_EQ(m_combo.SelectString(-1, "/nowhere.plb"), -1);
    EXPECT_EQ(m_combo.GetCurSel(), -1);
    EXPECT_EQ(m_combo.GetValue(), 0);
}

TEST_F(LibNameComboTest, MacroValuesReadAndReplayTheFullName) {
    TreeMode(false);
    const std::string a = PartLibrary("libs/a/ic.plb"), b = PartLibrary("libs/b/passive.plb");
    m_combo.Fill(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary)), true, false, false, false);
    // Entry 0 is [All Libraries], so a is at 1 and b at 2.
    m_combo.SetCurSel(2);

    CString value;
    // The first parameter of the message points to a string that receives the full name; the
    // result 1 says that the combo answered.
    EXPECT_EQ(m_combo.SendMessage(QorMacroItemGetValue(), reinterpret_cast<WPARAM>(&value)), 1);
    EXPECT_EQ(value.str(), b);

    CString replay(a);
    EXPECT_EQ(m_combo.SendMessage(QorMacroItemSetValue(), reinterpret_cast<WPARAM>(&replay)), 1);
    EXPECT_EQ(m_combo.GetCurSel(), 1);
    CString missing("/gone/old.plb");
    m_combo.SendMessage(QorMacroItemSetValue(), reinterpret_cast<WPARAM>(&missing));
    EXPECT_EQ(m_combo.GetCurSel(), 0) << "a value not in the list selects entry 0";
    m_combo.SendMessage(QorMacroItemSetValue(), reinterpret_cast<WPARAM>(&missing));
    // Replaying a moves from 2 to 1 and the missing file moves from 1 to 0, each with one
    // notification. The second missing file finds entry 0 already selected and adds none, nor did
    // the SetCurSel at the start.
    EXPECT_EQ(m_parent.notifications,
              (std::vector<std::pair<int, UINT>>{{1113, CBN_SELENDOK}, {1113, CBN_SELENDOK}}))
        << "one notification per change, none when nothing changes";
    EXPECT_NE(QorMacroItemGetValue(), QorMacroItemSetValue());
}

TEST_F(LibNameComboTest, RecordsGoWithTheContentAndTheWindow) {
    FillTree();
    // Headers have records as well: three files and two headers make five.
    EXPECT_EQ(m_combo.GetRecordCount(), 5);
    m_combo.ResetContent();
    EXPECT_EQ(m_combo.GetRecordCount(), 0);
    EXPECT_EQ(m_combo.GetCount(), 0);
    // Filled again, because the reset has left no records whose release by DestroyWindow could be
    // seen.
    FillTree();
    m_combo.DestroyWindow();
    EXPECT_EQ(m_combo.GetRecordCount(), 0);
    EXPECT_EQ(m_combo.GetItemData(1), 0) << "no entry points to a freed record";
}

TEST_F(LibNameComboTest, TechnologyFilesWithNoneAndFormatFilesWithTheirDefault) {
    const std::string tech = Folder("tech");
    const std::string one = Touch("tech/b.ptf"), two = Touch("tech/a.ptf");
    StoreFolders("Libraries\\Technology", {tech});
    for (bool tree : {false, true}) {
        SCOPED_TRACE(tree ? "tree" : "paths");
        TreeMode(tree);
        CTechFileComboBox combo;
        combo.Fill(RUNTIME_CLASS(CPcbDesign), CTechFileComboBox::eTechnologyFile, "", true);
        // [None] and two files make three entries; tree mode needs more for its headers, so only
        // the lower bound is checked here.
        ASSERT_GE(combo.GetCount(), 3);
        EXPECT_EQ(combo.GetCurSel(), 0);
        CString none;
        // Called on the base class to get the raw text of the entry. GetString yields an empty
        // string for [None], so a caller need not know that text.
        combo.CComboBox::GetLBText(0, none);
        EXPECT_EQ(none.str(), "[None]");
        EXPECT_EQ(combo.GetString(true).str(), "");
        combo.Fill(RUNTIME_CLASS(CPcbDesign), CTechFileComboBox::eTechnologyFile, CString(one), true);
        EXPECT_EQ(combo.GetString(false).str(), one);
    }
    TreeMode(false);
    CTechFileComboBox sorted;
    sorted.Fill(RUNTIME_CLASS(CPcbDesign), CTechFileComboBox::eTechnologyFile, "", true);
    EXPECT_EQ(sorted.GetCount(), 3);
    CString first;
    sorted.GetLBText(1, first);
    // b.ptf was created first, so finding a.ptf at index 1 shows that the order comes from
    // sorting.
    EXPECT_EQ(first.str(), two) << "sorted by name with [None] kept on top";

    const std::string formats = Folder("formats");
    const std::string report = Touch("formats/a.rff");
    StoreFolders("Libraries\\FormatFiles", {formats});
    // The default is stored for type 3, the same type that the fill below asks for.
    CLibraryInfo::SetDefaultFormatFile(3, CString(report));
    CFormatFileComboBox format;
    format.Fill(3, "", true);
    EXPECT_EQ(format.GetString().str(), report) << "an empty choice takes the type's default";
}

} // namespace
