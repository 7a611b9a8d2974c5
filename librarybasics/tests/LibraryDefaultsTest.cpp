// Default files and folders, preferences, part categories and host hooks.

#include "LibraryFixture.h"

#include "platform/corlow/CDesign.h"
#include "platform/wistram/CEvt.h"

namespace {

// Adds nothing to the base class; the name of its own groups these tests in one suite, and each
// test starts from the fresh settings file made by SetUp.
class LibraryDefaults : public LibraryFixture {};

// Counts the events of this instance and records what goes to the others.
class EventLog : public CEvt::InstanceBus {
public:
    // The listener captures this, so the object has to stay where it is until the destructor has
    // removed the listener. SetInstanceBus returns the bus installed before, which is kept so that
    // it can be put back.
    EventLog() {
        m_listener = CEvt::AddListener([this](const CEvtMessage& m) {
            if (m.name == "DefaultTechnologyFileChanged") ++m_local;
            return false;
        });
        m_previous = CEvt::SetInstanceBus(this);
    }
    // Undoes the constructor in reverse order, so that neither the bus pointer nor the listener
    // refers to this object once it is gone.
    ~EventLog() override {
        CEvt::SetInstanceBus(m_previous);
        CEvt::RemoveListener(m_listener);
    }
    // Keeps a copy and reports success. Nothing is handed on to m_previous, so the recorded
    // messages end here.
    bool Deliver(const CEvtMessage& message) override {
        m_others.push_back(message);
        return true;
    }
    int Local() const { return m_local; }
    const std::vector<CEvtMessage>& Others() const { return m_others; }

private:
    // Rises just for DefaultTechnologyFileChanged; the listener ignores other names.
    int m_local = 0;
    std::vector<CEvtMessage> m_others;
    // The handle from AddListener, needed again to remove the listener.
    int m_listener;
    // Borrowed: put back by the destructor, not deleted.
    CEvt::InstanceBus* m_previous;
};

// With no default stored, the file is empty while the folder falls back to the first entry of the
// list. Once a file is stored, the folder is cut from its path, so Main.plb in C:\Libs\Parts gives
// that folder with the trailing backslash. The file does not exist on disk and is returned all the
// same.
TEST_F(LibraryDefaults, DefaultLibraryAndItsFolder) {
    StoreFolders("Libraries\\Directories", {Path("first"), Path("second")});
    EXPECT_EQ(CLibraryInfo::GetDefaultLibrary(RUNTIME_CLASS(CPartLibrary)).str(), "");
    EXPECT_EQ(CLibraryInfo::GetDefaultLibraryDir(RUNTIME_CLASS(CPartLibrary)).str(), Path("first"));
    CLibraryInfo::SetDefaultLibrary(RUNTIME_CLASS(CPartLibrary), "C:\\Libs\\Parts\\Main.plb");
    // Stored through CPartLibrary and read through CPartDesign: both classes lead to the same
    // setting.
    EXPECT_EQ(CLibraryInfo::GetDefaultLibrary(RUNTIME_CLASS(CPartDesign)).str(), "C:\\Libs\\Parts\\Main.plb");
    EXPECT_EQ(CLibraryInfo::GetDefaultLibraryDir(RUNTIME_CLASS(CPartLibrary)).str(), "C:\\Libs\\Parts\\");
    CString stored;
    EXPECT_TRUE(CAppRegistry("Libraries\\Parts").GetValue("Current Library", stored));
    // Another class keeps its own.
    EXPECT_EQ(CLibraryInfo::GetDefaultLibrary(RUNTIME_CLASS(CScmSymbolLibrary)).str(), "");
}

// The default is written through CPcbDesign, stored under CPcbTechDocument and read through
// CPcbDocument, so the three classes must keep mapping to one section. Unlike the default library,
// a technology file counts only while the folder list offers it.
TEST_F(LibraryDefaults, TechnologyDefaultsAreCheckedAgainstTheirList) {
    std::string tech = Folder("tech");
    std::string two = Touch("tech/Two.ptf");
    StoreFolders("Libraries\\Technology", {tech});
    CLibraryInfo::SetDefaultTechnology(RUNTIME_CLASS(CPcbDesign), CString(two));
    CString stored;
    EXPECT_TRUE(CAppRegistry("Libraries\\Technology\\CPcbTechDocument").GetValue("Current", stored));
    EXPECT_EQ(stored.str(), two);
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), false).str(), two);
    // A folder cut from the stored file ends in a separator; one taken from the list, as further
    // down, comes back just as it was stored.
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnologyDir(RUNTIME_CLASS(CPcbDocument)).str(), tech + "/");
    // A disabled file is no longer a default; its folder still is.
    CLibraryInfo::EnableFile(CString(two), false);
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), false).str(), "");
    // Enabled again so that the empty result at the end comes from the folder and not from the
    // file's own mark.
    CLibraryInfo::EnableFile(CString(two), true);
    // A disabled folder gives the first enabled folder instead.
    std::string other = Folder("other");
    // Puts the other folder first and leaves tech in the list, so that the next call has an entry
    // to disable.
    StoreFolders("Libraries\\Technology", {other, tech});
    CLibraryInfo::EnableFolder(CString(tech), false, CLibraryInfo::eTechnology);
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnologyDir(RUNTIME_CLASS(CPcbDocument)).str(), other);
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), false).str(), "");
}

TEST_F(LibraryDefaults, DefaultsStoredThroughAVariableKeepTheirSpelling) {
    // Has to live until the last getter has run, because the folder list and the stored default
    // are both spelled with this variable.
    ScopedVariable variable("CADDLE_TECH", Path("tech"));
    Touch("tech/Four.ptf");
    StoreFolders("Libraries\\Technology", {"%CADDLE_TECH%"});
    const CString spelled = "%CADDLE_TECH%\\Four.ptf";
    CLibraryInfo::SetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), spelled);
    // The second argument decides about expansion: false returns the text as stored, true replaces
    // the variable. Only the variable's part changes, so the backslash before Four.ptf stays
    // beside the forward slashes of the scratch path.
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), false).str(), spelled.str());
    EXPECT_EQ(CLibraryInfo::GetDefaultTechnology(RUNTIME_CLASS(CPcbDocument), true).str(),
              Path("tech") + "\\Four.ptf");
}

TEST_F(LibraryDefaults, SetDefaultTechnologyAnnouncesOnlyAChange) {
    std::string tech = Folder("tech");
    std::string two = Touch("tech/Two.ptf");
    StoreFolders("Libraries\\Technology", {tech});
    // Created before the first call, so that the step from no default to Two.ptf is counted: one
    // local event and one message for the other instances.
    EventLog events;
    CLibraryInfo::SetDefaultTechnology(RUNTIME_CLASS(CPcbSymDocument), CString(two));
    EXPECT_EQ(events.Local(), 1);
    // Stops the test here on a wrong count, since the lines below index the first message.
    ASSERT_EQ(events.Others().size(), 1u);
    // Other instances get the class by name, never an address.
    EXPECT_EQ(events.Others()[0].name.str(), "##RUNTIMECLASS##.DefaultTechnologyFileChanged");
    EXPECT_TRUE(events.Others()[0].hasText);
    EXPECT_EQ(events.Others()[0].text.str(), "CPcbSymDocument");

    // The same path in another letter case is no change.
    CString upper(two);
    upper.MakeUpper();
    CLibraryInfo::SetDefaultTechnology(RUNTIME_CLASS(CPcbSymDocument), upper);
    // CPcbSymbolLibrary shares its default with CPcbSymDocument. With a setting of its own, this
    // call would be a change from empty and raise both counts to 2.
    CLibraryInfo::SetDefaultTechnology(RUNTIME_CLASS(CPcbSymbolLibrary), CString(two));
    EXPECT_EQ(events.Local(), 1);
    EXPECT_EQ(events.Others().size(), 1u);
}

// Panel and board profiles lie in one folder and come from one list, yet each family of classes
// keeps its own default. The class that reads differs from the class that wrote, which pins the
// mapping between them.
TEST_F(LibraryDefaults, ProfilesPerClass) {
    std::string profiles = Folder("profiles");
    std::string panel = Touch("profiles/Panel.npf");
    std::string board = Touch("profiles/Board.ppf");
    StoreFolders("Libraries\\Profile", {profiles});
    CLibraryInfo::SetDefaultProfile(RUNTIME_CLASS(CPanelDocument), CString(panel));
    CLibraryInfo::SetDefaultProfile(RUNTIME_CLASS(CPcbDocument), CString(board));
    EXPECT_EQ(CLibraryInfo::GetDefaultProfile(RUNTIME_CLASS(CPanelProfileDocument), false).str(), panel);
    // Asking for expansion leaves a path without variables as it is.
    EXPECT_EQ(CLibraryInfo::GetDefaultProfile(RUNTIME_CLASS(CPcbDesign), true).str(), board);
    EXPECT_EQ(CLibraryInfo::GetDefaultProfileDir(RUNTIME_CLASS(CPcbDesign)).str(), profiles + "/");
    // The list does hold profiles, but a class with nothing stored gets an empty name and not the
    // first file found.
    EXPECT_EQ(CLibraryInfo::GetDefaultProfile(RUNTIME_CLASS(CScmDesign), false).str(), "");
}

TEST_F(LibraryDefaults, ScriptDefaultsReadBackWhereTheyAreWritten) {
    std::string scripts = Folder("scripts");
    std::string run = Touch("scripts/run.py");
    StoreFolders("Libraries\\Scripts", {scripts});
    CLibraryInfo::SetDefaultScriptFile(CString(run));
    CString stored;
    // The value sits directly in the section that also holds the folder list, with no subsection
    // for a class.
    EXPECT_TRUE(CAppRegistry("Libraries\\Scripts").GetValue("Current", stored));
    EXPECT_EQ(CLibraryInfo::GetDefaultScriptFile().str(), run);
    EXPECT_EQ(CLibraryInfo::GetDefaultScriptFileDir().str(), scripts + "/");
}

TEST_F(LibraryDefaults, MacroAndBlockDefaults) {
    std::string macros = Folder("macros");
    std::string macro = Touch("macros/Renumber.pmc");
    StoreFolders("Libraries\\Macros", {macros});
    CLibraryInfo::SetDefaultMacroFile(CString(macro));
    // The macro default goes to a subsection, while the folders stay one level up in
    // Libraries\Macros.
    EXPECT_TRUE(CAppRegistry("Libraries\\Macros\\Macro Files").HasValue("Current"));
    EXPECT_EQ(CLibraryInfo::GetDefaultMacroFile().str(), macro);
    EXPECT_EQ(CLibraryInfo::GetDefaultMacroFileDir().str(), macros + "/");

    std::string blocks = Folder("blocks");
    std::string block = Touch("blocks/Supply.sbk");
    StoreFolders("Libraries\\BlockFiles", {blocks});
    // Without a stored block the file is empty, but the folder is already the first of the list,
    // without a trailing slash.
    EXPECT_EQ(CLibraryInfo::GetDefaultBlockFile().str(), "");
    EXPECT_EQ(CLibraryInfo::GetDefaultBlockFileDir().str(), blocks);
    // Written straight to the settings, which pins the place the getter reads: block defaults are
    // kept under the class CScmTechDocument.
    CAppRegistry("Libraries\\BlockFiles\\CScmTechDocument").SetValue("Current", CString(block));
    EXPECT_EQ(CLibraryInfo::GetDefaultBlockFile().str(), block);
}

// Two folders are listed and the report lies in the second, so the folder getter must move from
// the fallback, first, to the stored file's folder, second with a slash.
TEST_F(LibraryDefaults, FormatFileDefaults) {
    std::string first = Folder("formats/first");
    std::string second = Folder("formats/second");
    std::string report = Touch("formats/second/Parts.rff");
    StoreFolders("Libraries\\FormatFiles", {first, second});
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFile(3).str(), "");
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFileDir().str(), first);
    CLibraryInfo::SetDefaultFormatFile(3, CString(report));
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFile(3).str(), report);
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFileDir().str(), second + "/");
    // A stored path in another case is still the list's file (settings from
    // the Windows world), and the option is back afterwards.
    CString upper(report);
    upper.MakeUpper();
    CLibraryInfo::SetDefaultFormatFile(3, upper);
    // The result is the stored spelling in capitals, not the spelling found in the list.
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFile(3).str(), upper.str());
    // The list is a static member, so a flag left on would carry over into later lookups and other
    // tests.
    EXPECT_FALSE(CLibraryInfo::m_FormatFileList.m_bIgnoreCase);
    // A file no longer in the list is no default.
    CLibraryInfo::SetDefaultFormatFile(3, CString(second + "/Gone.rff"));
    EXPECT_EQ(CLibraryInfo::GetDefaultFormatFile(3).str(), "");
}

TEST_F(LibraryDefaults, ColourFileDefaultsUseTheListAsItStands) {
    std::string first = Folder("colours/first");
    std::string second = Folder("colours/second");
    std::string dark = Touch("colours/second/Dark.pcl");
    StoreFolders("Libraries\\ColourFiles", {first, second});
    CLibraryInfo::SetDefaultColourFile(4, CString(dark));
    // The list has not been read yet.
    CLibraryInfo::m_ColourFileList.Init(nullptr, "Libraries\\ColourFiles", "");
    // This getter does not read the folders itself. After the Init above the list is empty, so the
    // stored file cannot be matched and the result is empty.
    EXPECT_EQ(CLibraryInfo::GetDefaultColourFile(4).str(), "");
    // The order matters: this call fills the list, and the same file query gives Dark.pcl right
    // after it.
    EXPECT_EQ(CLibraryInfo::GetDefaultColourFileDir(4).str(), second + "/");
    // The directory call read it; the file matches by name.
    EXPECT_EQ(CLibraryInfo::GetDefaultColourFile(4).str(), dark);
    CLibraryInfo::SetDefaultColourFile(4, "D:\\elsewhere\\Dark.pcl");
    // Only the file name is compared, so Dark.pcl in colours/second vouches for the path on D: and
    // that path is returned unchanged.
    EXPECT_EQ(CLibraryInfo::GetDefaultColourFile(4).str(), "D:\\elsewhere\\Dark.pcl");
    // The folder is checked on its own: D:\elsewhere is not in the list, so the first listed
    // folder is used.
    EXPECT_EQ(CLibraryInfo::GetDefaultColourFileDir(4).str(), first);
}

// File and folder follow the same stored value. Disabling the second folder takes away both: the
// model becomes empty and the folder falls back to the first.
TEST_F(LibraryDefaults, STEPModelAndItsFolderFromOneSection) {
    std::string first = Folder("models/first");
    std::string second = Folder("models/second");
    std::string model = Touch("models/second/R0805.step");
    StoreFolders("Libraries\\STEPModels", {first, second});
    EXPECT_EQ(CLibraryInfo::GetDefaultSTEPModelDir().str(), first);
    CLibraryInfo::SetDefaultSTEPModel(CString(model));
    EXPECT_EQ(CLibraryInfo::GetDefaultSTEPModel().str(), model);
    EXPECT_EQ(CLibraryInfo::GetDefaultSTEPModelDir().str(), second + "/");
    CLibraryInfo::EnableFolder(CString(second), false, CLibraryInfo::eSTEPModels);
    EXPECT_EQ(CLibraryInfo::GetDefaultSTEPModel().str(), "");
    EXPECT_EQ(CLibraryInfo::GetDefaultSTEPModelDir().str(), first);
}

TEST_F(LibraryDefaults, Preferences) {
    // The settings file is still empty here, so these are the built-in values: true and false.
    EXPECT_TRUE(CLibraryInfo::GetCloseDialogOnEdit());
    EXPECT_FALSE(CLibraryInfo::GetUseFloatingLibraryManager());
    CLibraryInfo::SetCloseDialogOnEdit(false);
    CLibraryInfo::SetUseFloatingLibraryManager(true);
    EXPECT_FALSE(CLibraryInfo::GetCloseDialogOnEdit());
    EXPECT_TRUE(CLibraryInfo::GetUseFloatingLibraryManager());
    // Starts as true so that the false checked below must have come from the settings.
    bool stored = true;
    EXPECT_TRUE(CAppRegistry("Libraries").GetValue("CloseOnEdit", stored));
    EXPECT_FALSE(stored);
}

class PartCategories : public LibraryFixture {
protected:
    // A plain copy of one category that can be written as a literal. A split of 0 means no split
    // character, and numPins is -1 where no pin count is stored.
    struct Expected {
        std::string name;
        char split;
        std::string filterName;
        std::string filter;
        int numPins;
    };
    // Copies the text out before the local list ends. The walk stops at the first null pointer,
    // and a null class gives an empty result.
    static std::vector<Expected> Read(CRuntimeClass* c) {
        CPartCategoryList list;
        CLibraryInfo::GetPartCategoryList(c, list);
        std::vector<Expected> out;
        POSITION pos = nullptr;
        for (tag_CPartCategory* x = list.First(pos); x; x = list.Next(pos))
            out.push_back({x->name.str(), x->split, x->filterName.str(), x->filter.str(), x->numPins});
        return out;
    }
    // The size check leaves just this helper when it fails, which keeps want[i] in range; the
    // calling test goes on.
    static void ExpectEqual(const std::vector<Expected>& got, const std::vector<Expected>& want) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].name, want[i].name);
            EXPECT_EQ(got[i].split, want[i].split);
            EXPECT_EQ(got[i].filterName, want[i].filterName);
            EXPECT_EQ(got[i].filter, want[i].filter);
            EXPECT_EQ(got[i].numPins, want[i].numPins);
        }
    }
};

TEST_F(PartCategories, TheOlderFormAndItsDefaults) {
    // With nothing stored there is still one category, named Category and split at a slash.
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Category", '/', "", "", -1}});
    // The older form holds a single category in two values, named after the class and after the
    // class plus Split.
    CAppRegistry older("Libraries\\PartCategory");
    older.SetValue("CPartLibrary", "Family");
    // A stored empty split is respected and gives 0; it does not bring back the slash.
    older.SetValue("CPartLibrarySplit", "");
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Family", 0, "", "", -1}});
    // Only the first character counts, so "|:" splits at the bar.
    older.SetValue("CPartLibrarySplit", "|:");
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Family", '|', "", "", -1}});
    EXPECT_TRUE(Read(nullptr).empty());
}

TEST_F(PartCategories, CountedFormsAndWhichOneWins) {
    CAppRegistry stored("Libraries\\PartCategory\\CPartLibrary");
    // Three entries are announced but Name1 is absent. Entry 1 is left out, the reading goes on to
    // entry 2, and two categories result.
    stored.SetValue("Count", 3);
    stored.SetValue("Name0", "Value");
    // Cut to its first character, the dash. Entry 2 has no split value at all and reads as 0.
    stored.SetValue("Split0", "-x");
    stored.SetValue("Name2", "Package");
    stored.SetValue("FilterName2", "Two pins");
    stored.SetValue("Filter2", "R*");
    stored.SetValue("NumPins2", 2);
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Value", '-', "", "", -1}, {"Package", 0, "Two pins", "R*", 2}});

    // The host's browser section wins, even with nothing in it.
    CAppRegistry browser("Libraries\\PartBrowserCategories\\CPartLibrary");
    browser.SetValue("Count", 1);
    browser.SetValue("Name0", "Browser");
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Browser", 0, "", "", -1}});
    browser.SetValue("Count", 0);
    EXPECT_TRUE(Read(RUNTIME_CLASS(CPartLibrary)).empty());
    // Name0 is still there, so the section still exists and still wins. The missing count reads as
    // no entries, and the three categories stored above do not come back.
    browser.DeleteValue("Count");
    EXPECT_TRUE(Read(RUNTIME_CLASS(CPartLibrary)).empty());
}

TEST_F(PartCategories, StoringSkipsNullEntriesWithoutAGap) {
    // Lies beyond the new entries, so it disappears only if storing clears the section first.
    CAppRegistry("Libraries\\PartCategory\\CPartLibrary").SetValue("Name7", "stale");
    CPartCategoryList list;
    list.AddTail(new tag_CPartCategory{"Value", '/', "", "", -1});
    list.AddTail(nullptr);
    list.AddTail(new tag_CPartCategory{"Package", 0, "Small", "0402", 2});
    CLibraryInfo::SetPartCategoryList(RUNTIME_CLASS(CPartLibrary), list);
    CAppRegistry stored("Libraries\\PartCategory\\CPartLibrary");
    CString text;
    int number = 0;
    EXPECT_TRUE(stored.GetValue("Count", number));
    // Of three list entries the null one is skipped and the rest are numbered without a gap:
    // Package, third in the list, becomes Name1.
    EXPECT_EQ(number, 2);
    EXPECT_TRUE(stored.GetValue("Name1", text));
    EXPECT_EQ(text.str(), "Package");
    // A split of 0 is written as empty text, which reads back as 0 in the round trip at the end.
    EXPECT_TRUE(stored.GetValue("Split1", text));
    EXPECT_EQ(text.str(), "");
    EXPECT_FALSE(stored.HasValue("Name7"));
    ExpectEqual(Read(RUNTIME_CLASS(CPartLibrary)), {{"Value", '/', "", "", -1}, {"Package", 0, "Small", "0402", 2}});
}

bool AddPart(CPart*, bool, bool&, CPartBody*) { return true; }
bool AddSymbol(CSymbol*, bool, bool&) { return true; }
CDesign* FindSymbol(const CString&) { return nullptr; }
CPart* FindPart(const CString&) { return nullptr; }
CPartLibrary* OpenPartLibrary() { return nullptr; }

// Needs no fixture, since the hooks are static and touch no settings. It expects them to be null
// at the start, so a test that installs one must remove it again.
TEST(LibraryHooks, InstalledAndRemoved) {
    EXPECT_EQ(CLibraryInfo::GetAddPartToLibraryProc(), nullptr);
    EXPECT_EQ(CLibraryInfo::GetAddSymbolToLibraryProc(), nullptr);
    EXPECT_EQ(CLibraryInfo::GetFindSymbolInOpenLibraryProc(), nullptr);
    EXPECT_EQ(CLibraryInfo::GetFindPartInOpenLibraryProc(), nullptr);
    EXPECT_EQ(CLibraryInfo::GetGetOpenPartLibraryProc(), nullptr);
    CLibraryInfo::SetAddPartToLibraryProc(&AddPart);
    CLibraryInfo::SetAddSymbolToLibraryProc(&AddSymbol);
    CLibraryInfo::SetFindSymbolInOpenLibraryProc(&FindSymbol);
    CLibraryInfo::SetFindPartInOpenLibraryProc(&FindPart);
    CLibraryInfo::SetGetOpenPartLibraryProc(&OpenPartLibrary);
    EXPECT_EQ(CLibraryInfo::GetAddPartToLibraryProc(), &AddPart);
    // The public member and the getter must show the same pointer.
    EXPECT_EQ(CLibraryInfo::m_AddPartToLibraryProc, &AddPart);
    EXPECT_EQ(CLibraryInfo::GetAddSymbolToLibraryProc(), &AddSymbol);
    EXPECT_EQ(CLibraryInfo::GetFindSymbolInOpenLibraryProc(), &FindSymbol);
    EXPECT_EQ(CLibraryInfo::GetFindPartInOpenLibraryProc(), &FindPart);
    EXPECT_EQ(CLibraryInfo::GetGetOpenPartLibraryProc(), &OpenPartLibrary);
    // Null uninstalls a hook. The hooks outlive the test, so they are put back to the state found
    // at the start.
    CLibraryInfo::SetAddPartToLibraryProc(nullptr);
    CLibraryInfo::SetAddSymbolToLibraryProc(nullptr);
    CLibraryInfo::SetFindSymbolInOpenLibraryProc(nullptr);
    CLibraryInfo::SetFindPartInOpenLibraryProc(nullptr);
    CLibraryInfo::SetGetOpenPartLibraryProc(nullptr);
    EXPECT_EQ(CLibraryInfo::GetAddPartToLibraryProc(), nullptr);
    EXPECT_EQ(CLibraryInfo::GetGetOpenPartLibraryProc(), nullptr);
}

} // namespace
