// Finding parts and symbols in the enabled libraries, the version checks
// and new libraries, on fixture library files.

#include "LibraryUseFixture.h"

#include "librarybasics/libraries/LibraryLookups.h"
#include "platform/bexhale/CMEFileDialog.h"
#include "platform/corlow/CDesign.h"
#include "platform/corlow/CPart.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/LibraryDesigns.h"
#include "platform/wistram/CBusyCursor.h"


namespace {

// The libraries overlap on purpose. SHARED, SO8 and A4 each exist in both folders with different
// versions, so the version found tells which file a lookup used. Changing a number here changes
// the meaning of several tests below.
class LibraryLookups : public LibraryUseFixture {
protected:
    void SetUp() override {
        LibraryUseFixture::SetUp();
        Library("libs/a/first.plb", "parts", {Part("R0805", 3), Part("SHARED", 1)});
        Library("libs/b/second.plb", "parts", {Part("C0603", 1), Part("SHARED", 2)});
        Library("libs/a/foot.psl", "pcb-symbols", {Symbol("SO8", 4, 8)});
        Library("libs/b/foot2.psl", "pcb-symbols", {Symbol("DIP8", 1, 8), Symbol("SO8", 9, 8)});
        Library("libs/a/gates.ssl", "scm-symbols", {Symbol("NAND", 2), Symbol("POWER", 5)});
        // These entries are written out in full because they need a type: the first A4 has type 3
        // and version 7, the one in libs/b type 4 and version 8.
        Library("libs/a/frames.sdl", "scm-doc-symbols",
                {Json{{"name", "A4"}, {"version", 7}, {"type", 3}}, Json{{"name", "A3"}, {"version", 1}, {"type", 4}}});
        Library("libs/b/frames2.sdl", "scm-doc-symbols", {Json{{"name", "A4"}, {"version", 8}, {"type", 4}}});
    }
};

// The first call copies the part into the design and reports it as added; the second returns the
// same pointer and reports false. Names match without regard to case, since "shared" finds SHARED.
// Callers with no interest in the flag may pass null.
TEST_F(LibraryLookups, GetPartTakesTheEarlierLibraryAndThenTheDesignsOwnCopy) {
    CScmDesign design;
    bool added = true;
    CPart* part = GetPart(&design, "shared", &added);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(added);
    EXPECT_EQ(part->GetVersion(), 1) << "libs/a comes first in the folder list";
    EXPECT_EQ(design.FindPart("SHARED"), part);
    EXPECT_EQ(GetPart(&design, "SHARED", &added), part);
    EXPECT_FALSE(added);
    EXPECT_NE(GetPart(&design, "C0603", nullptr), nullptr);
}

TEST_F(LibraryLookups, DisabledAndUnreadableLibrariesArePassedOver) {
    CLibraryInfo::EnableFile(CString(Path("libs/a/first.plb")), false);
    // libs/a is searched before libs/b, so the lookup has to get past this broken file to reach
    // SHARED in second.plb, version 2. R0805 exists only in the disabled library and so counts as
    // not found.
    ScratchFolder::WriteFile(Path("libs/a/broken.plb"), "{ not json");
    CScmDesign design;
    CPart* part = GetPart(&design, "SHARED", nullptr);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->GetVersion(), 2);
    EXPECT_EQ(GetPart(&design, "R0805", nullptr), nullptr);
    EXPECT_EQ(CAppError::m_LastError, 18722u);
}

// A missing part and a missing configuration give different error numbers, so a caller can tell
// them apart although both return null.
TEST_F(LibraryLookups, EachMissLeavesItsMessage) {
    struct Case {
        const char* name;
        bool noLibraries;
        UINT id;
        const char* text;
    };
    const Case cases[] = {
        {"unknown part", false, 18722, "Part \"NOPE\" not found."},
        {"no part libraries", true, 18716, "No libraries defined for Parts."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The emptied folder list is not restored inside the loop, so rows that need libraries
        // have to stand before this one.
        if (c.noLibraries) StoreFolders("Libraries\\Directories", {});
        // The last error is shared state; without clearing it, a row could pass on the message of
        // the row before.
        CAppError::ClearLastError();
        CScmDesign design;
        EXPECT_EQ(GetPart(&design, "NOPE", nullptr), nullptr);
        EXPECT_EQ(CAppError::m_LastError, c.id);
        EXPECT_EQ(LastError(), c.text);
    }
}

TEST_F(LibraryLookups, NameSearchesLookInTheDesignThenTheLibraries) {
    CScmDesign design;
    // No library holds this name, so a hit can come only from the design itself.
    design.NewSymbol("LOCAL");
    EXPECT_TRUE(FindPartName(&design, "r0805"));
    EXPECT_FALSE(FindPartName(&design, "NOPE"));
    EXPECT_TRUE(FindSymbolName(&design, "LOCAL", RUNTIME_CLASS(CScmSymbolLibrary)));
    EXPECT_TRUE(FindSymbolName(&design, "nand", RUNTIME_CLASS(CScmSymbolLibrary)));
    // SO8 exists in footprint libraries alone. The class passed in limits which libraries are
    // searched.
    EXPECT_FALSE(FindSymbolName(&design, "SO8", RUNTIME_CLASS(CScmSymbolLibrary)));
    // The old text shows that the file name is written on success and emptied on a miss, so a
    // caller cannot go on with the result of an earlier search.
    CString file = "stale";
    EXPECT_TRUE(FindSymbolName("SO8", RUNTIME_CLASS(CPcbSymbolLibrary), file));
    EXPECT_EQ(file.str(), Path("libs/a/foot.psl"));
    EXPECT_FALSE(FindSymbolName("NOPE", RUNTIME_CLASS(CPcbSymbolLibrary), file));
    EXPECT_TRUE(file.IsEmpty());
    // The busy cursor was shown and is gone again.
    EXPECT_EQ(CBusyCursor::GetBusyCount(), 0);
}

// Both settings must give the same answers, including the order of libraries and the disregard of
// case. SO8 is in both footprint files, and the earlier one, foot.psl, has to win with the index
// as well.
TEST_F(LibraryLookups, FindSymbolWithAndWithoutTheNameIndex) {
    for (int speedup : {0, 1}) {
        SCOPED_TRACE(speedup);
        CLibraryList::m_IsSpeedupEnabled = speedup;
        CString file = "stale";
        // No list counts as a miss and still empties the file name.
        EXPECT_FALSE(FindSymbol("SO8", nullptr, file));
        EXPECT_TRUE(file.IsEmpty());
        CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
        EXPECT_TRUE(FindSymbol("so8", list, file));
        EXPECT_EQ(file.str(), Path("libs/a/foot.psl"));
        EXPECT_TRUE(FindSymbol("DIP8", list, file));
        EXPECT_EQ(file.str(), Path("libs/b/foot2.psl"));
        EXPECT_FALSE(FindSymbol("QFP", list, file));
        EXPECT_TRUE(file.IsEmpty());
    }
}

// The miss comes first, so an index may already exist when foot2.psl is rewritten. The same list
// pointer is used again without a getter call, which means the search itself has to notice the
// changed file.
TEST_F(LibraryLookups, TheNameIndexFollowsChangedFiles) {
    CLibraryList::m_IsSpeedupEnabled = 1;
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    CString file;
    EXPECT_FALSE(FindSymbol("QFP", list, file));
    Library("libs/b/foot2.psl", "pcb-symbols", {Symbol("QFP", 1), Symbol("DIP8", 1)});
    EXPECT_TRUE(FindSymbol("QFP", list, file));
    EXPECT_EQ(file.str(), Path("libs/b/foot2.psl"));
}

TEST_F(LibraryLookups, TheSpeedupSettingDecidesOnce) {
    CAppRegistry("Libraries").SetValue("LibraryIndex", 0);
    CLibraryList::CheckSpeedupEnabled();
    EXPECT_EQ(CLibraryList::m_IsSpeedupEnabled, 0);
    CAppRegistry("Libraries").SetValue("LibraryIndex", 1);
    // The stored value is read again on this call, so the switch goes from 0 to 1 without a
    // restart.
    CLibraryList::CheckSpeedupEnabled();
    EXPECT_EQ(CLibraryList::m_IsSpeedupEnabled, 1);
}

// True means a difference was found. GetPart loads version 3, which agrees with the library;
// setting the design's copy to 2 makes them differ. The empty symbol name leaves the symbol out of
// the check.
TEST_F(LibraryLookups, PartVersionCheck) {
    CPcbDesign design;
    GetPart(&design, "R0805", nullptr);
    EXPECT_FALSE(CheckPartAndSymbolVersions(&design, "R0805", ""));
    design.FindPart("R0805")->SetVersion(2);
    EXPECT_TRUE(CheckPartAndSymbolVersions(&design, "R0805", ""));
    EXPECT_EQ(CAppError::m_LastError, 18724u);
    EXPECT_NE(LastError().find("Design already has part \"R0805\" but with a different version\nto the part"),
              std::string::npos);
    // Parts no library holds and an empty part list give false.
    EXPECT_FALSE(CheckPartAndSymbolVersions(&design, "NOPE", ""));
}

TEST_F(LibraryLookups, FootprintVersionCheckOnABoard) {
    CPcbDesign design;
    GetPart(&design, "R0805", nullptr);
    CSymbol* so8 = design.LoadSymbol("SO8", CString(Path("libs/a/foot.psl")), false);
    ASSERT_NE(so8, nullptr);
    EXPECT_FALSE(CheckPartAndSymbolVersions(&design, "R0805", "SO8"));
    // The design's copy now equals the SO8 of foot2.psl but not version 4 of foot.psl. The check
    // compares with the first library that holds the symbol, so a match further on does not count.
    so8->SetVersion(9); // the version of the later library's copy
    CAppError::ClearLastError();
    EXPECT_TRUE(CheckPartAndSymbolVersions(&design, "R0805", "SO8"));
    EXPECT_EQ(CAppError::m_LastError, 18725u);
    EXPECT_NE(LastError().find("symbol \"SO8\""), std::string::npos);
}

// On a schematic the symbols to compare come from the gates of the part. Four gates name NAND and
// one names POWER, so there are two different symbols to look up.
TEST_F(LibraryLookups, FourGatesOnOneSymbolAreCheckedOnce) {
    Library("libs/a/quad.plb", "parts",
            {Json{{"name", "7400"},
                  {"version", 1},
                  {"gates", {{{"symbol", "NAND"}}, {{"symbol", "NAND"}}, {{"symbol", "NAND"}}, {{"symbol", "NAND"}},
                             {{"symbol", "POWER"}}}}}});
    CScmDesign design;
    GetPart(&design, "7400", nullptr);
    design.NewSymbol("NAND")->SetVersion(2);
    design.NewSymbol("POWER")->SetVersion(5);
    // The counter runs on over the whole program, so the test takes the difference before and
    // after the call.
    const long before = CSymbolLibrary::GetReadCount();
    EXPECT_FALSE(CheckPartAndSymbolVersions(&design, "7400", ""));
    EXPECT_EQ(CSymbolLibrary::GetReadCount() - before, 2) << "NAND once, POWER once";
    // The library holds version 5. POWER is the last gate, so the check has to go on past the
    // matching NAND gates to report it.
    design.FindSymbol("POWER")->SetVersion(4);
    EXPECT_TRUE(CheckPartAndSymbolVersions(&design, "7400", "ignored"));
    EXPECT_NE(LastError().find("\"POWER\""), std::string::npos);
}

// The two type arguments filter the library entries, and -1 for both means no filter. With 4 and 5
// the type 3 copy is skipped and version 8 in frames2.sdl equals the design's; without a filter
// version 7 is met first and differs. A null design, an empty name and a symbol the design lacks
// all give false.
TEST_F(LibraryLookups, DocSymbolVersionCheckTakesOnlyTheWantedTypes) {
    CScmDesign design;
    CSymbol* a4 = design.NewSymbol("A4", 4);
    a4->SetDocSymbol(true);
    a4->SetVersion(8);
    // The first library's A4 is of type 3: passed over for types 4 and 5.
    EXPECT_FALSE(CheckDocSymbolVersion(&design, "A4", 4, 5));
    // Without types the first copy counts: version 7 differs.
    EXPECT_TRUE(CheckDocSymbolVersion(&design, "A4", -1, -1));
    EXPECT_EQ(CAppError::m_LastError, 18725u);
    EXPECT_FALSE(CheckDocSymbolVersion(nullptr, "A4", -1, -1));
    EXPECT_FALSE(CheckDocSymbolVersion(&design, "", -1, -1));
    EXPECT_FALSE(CheckDocSymbolVersion(&design, "A3", -1, -1)) << "the design does not hold it";
}

// True is returned only when the folder was added. A folder already listed gives false without a
// question, and so does the answer No, which must also leave the list unchanged.
TEST_F(LibraryLookups, CheckAddToDirListAsksOnlyForNewFolders) {
    EXPECT_FALSE(CheckAddToDirList(CString(m_a)));
    EXPECT_TRUE(m_messages.empty());
    const std::string fresh = Folder("libs/new");
    m_answer = IDNO;
    EXPECT_FALSE(CheckAddToDirList(CString(fresh)));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0], "New library folder '" + fresh +
                                 "'\nis not currently in the list of library folders.\n\nDo you want to add it to the "
                                 "list?");
    EXPECT_FALSE(CLibraryInfo::GetLibraryList(nullptr)->FindDir(CString(fresh), false));
    m_answer = IDYES;
    EXPECT_TRUE(CheckAddToDirList(CString(fresh)));
    // The getter reads the stored settings again, so finding the folder first shows that it was
    // saved and not just held in memory.
    EXPECT_EQ(CLibraryInfo::GetLibraryList(nullptr)->FirstDir().str(), fresh) << "added at the front and saved";
}

// The file dialog is replaced by a handler that records what it was asked and returns m_chosen. A
// test picks a file by setting m_chosen beforehand; left empty, it acts as a cancelled dialog.
class CreateLibraryTest : public LibraryLookups {
protected:
    void SetUp() override {
        LibraryLookups::SetUp();
        // The handler captures this fixture and is installed for the whole program, so the
        // previous one is kept and has to be put back before the fixture is gone.
        m_previousDialog = CMEFileDialog::SetHandler([this](const CMEFileDialog& dialog) {
            m_asked.push_back(dialog.GetFilter().str() + " " + dialog.GetDefaultExtension().str() + " " +
                              dialog.GetFileName().str());
            return CString(m_chosen);
        });
    }
    void TearDown() override {
        // The dialog is restored before the inherited clean-up, the reverse of the set-up order.
        CMEFileDialog::SetHandler(m_previousDialog);
        LibraryLookups::TearDown();
    }
    std::string m_chosen;
    std::vector<std::string> m_asked;
    CMEFileDialog::Handler m_previousDialog;
};

TEST_F(CreateLibraryTest, ACancelGivesEmpty) {
    EXPECT_TRUE(CreateLibrary(RUNTIME_CLASS(CPartLibrary), "mine").IsEmpty());
    ASSERT_EQ(m_asked.size(), 1u);
    // The recorded text is the filter, the default extension and the suggested name, joined by
    // spaces. The filter pairs the shown text with the pattern "*.plb" and ends in a bar, and the
    // default extension comes without its dot.
    EXPECT_EQ(m_asked[0], "Part Libraries (*.plb)|*.plb| plb mine");
}

// The chosen file is an existing footprint library with a .psl name, but the class asked for is a
// schematic one. The written kind must follow the class and not the extension or the old content,
// and the old entries must be gone.
TEST_F(CreateLibraryTest, AnExistingFileIsReplacedByAnEmptyLibraryOfTheClass) {
    m_chosen = Path("libs/b/foot2.psl");
    m_answer = IDYES;
    EXPECT_EQ(CreateLibrary(RUNTIME_CLASS(CScmSymbolLibrary), "x").str(), m_chosen);
    std::string error;
    auto file = CLibraryContent::Load(m_chosen, error);
    // The load result is checked before it is used, and the reason for a failure is printed.
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->GetKind(), LibraryKind::kScmSymbols) << "the kind asked for, not always a footprint library";
    EXPECT_TRUE(file->Entries().empty());
    EXPECT_TRUE(m_messages.empty()) << "its folder is in the list already";
}

// The file lies outside the stored folders, so creating it leads to the same question as
// CheckAddToDirList. The one recorded message is that question, and Yes puts the folder in the
// list.
TEST_F(CreateLibraryTest, ANewFolderIsOfferedForTheList) {
    m_chosen = Path("elsewhere/parts.plb");
    Folder("elsewhere");
    m_answer = IDYES;
    EXPECT_EQ(CreateLibrary(RUNTIME_CLASS(CPartLibrary), "parts").str(), m_chosen);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_TRUE(CLibraryInfo::GetLibraryList(nullptr)->FindDir(CString(Path("elsewhere")), false));
}

TEST_F(CreateLibraryTest, AFailedCreationKeepsTheOldLibraryAndSaysSo) {
    // A file name so long that no temporary name beside it fits: the new
    // library cannot be written, whoever runs the test.
    m_chosen = Library("libs/a/" + std::string(246, 'p') + ".plb", "parts", {Part("KEEP")});
    const std::string before = ScratchFolder::ReadFile(m_chosen);
    EXPECT_TRUE(CreateLibrary(RUNTIME_CLASS(CPartLibrary), "first").IsEmpty());
    // The content is compared as a whole, so a failure must come before the old file is touched.
    // The caller gets an empty name and the user one message.
    EXPECT_EQ(ScratchFolder::ReadFile(m_chosen), before);
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_NE(m_messages[0].find("The library '" + m_chosen + "' could not be created:\n"), std::string::npos);
}

} // namespace
