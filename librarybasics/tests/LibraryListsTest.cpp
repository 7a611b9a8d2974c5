// Library lists over scratch folder trees: which files each list shows,
// enabled and disabled files and folders.

#include "LibraryFixture.h"

#include "platform/corlow/CDesign.h"

namespace {

using Strings = std::vector<std::string>;

// Each test starts from two real folders and a stored folder list. The expected files and counts
// in the tests follow from this tree: three footprint libraries in libs/a and one in libs/b make
// four. Adding a .psl file here changes many of those numbers.
class LibraryLists : public LibraryFixture {
protected:
    void SetUp() override {
        // The inherited set-up comes first, because the folder and registry helpers used next rest
        // on what it prepares.
        LibraryFixture::SetUp();
        m_a = Folder("libs/a");
        m_b = Folder("libs/b");
        // The files are created out of name order and with mixed case in one extension, so a list
        // that kept creation order or compared extensions exactly would fail.
        Touch("libs/a/zeta.psl");
        Touch("libs/a/Alpha.PSL");
        Touch("libs/a/beta.psl");
        Touch("libs/a/parts.plb");
        Touch("libs/a/readme.txt");
        // This is a folder whose name ends like a library. It must not be listed as a file.
        Folder("libs/a/inner.psl");
        // A library one level down shows that a scan does not descend into subfolders.
        Touch("libs/a/nested/deep.psl");
        Touch("libs/b/gamma.psl");
        // libs/b is stored before libs/a, the reverse of name order, so the tests can tell stored
        // order from sorted order. The third folder does not exist and must be tolerated.
        StoreFolders("Libraries\\Directories", {m_b, m_a, Path("libs/missing")});
    }
    std::string m_a;
    std::string m_b;
};

// Two orders work together: folders come as stored and files by name within each folder. That puts
// gamma.psl of libs/b ahead of Alpha.PSL of libs/a, which one sort over all the paths would not
// do.
TEST_F(LibraryLists, FoldersInStoredOrderFilesInNameOrderOfTheirKindOnly) {
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Files(list), (Strings{m_b + "/gamma.psl", m_a + "/Alpha.PSL", m_a + "/beta.psl", m_a + "/zeta.psl"}));
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPartLibrary))), Strings{m_a + "/parts.plb"});
    // Every call re-reads: a new file shows at once.
    Touch("libs/b/alpha2.psl");
    // Four files were listed before and one was added, so the getter must have scanned again to
    // reach five.
    EXPECT_EQ(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))->GetCount(), 5);
}

// GetCount counts files and GetDirCount counts folders, so the folder list reports 0 and 3, the
// missing folder included. Callers must be ready for null: GetList returns it for 0 and
// eTechnology, and for 9 as well, although GetListTypeKey falls back to "Libraries" for that same
// value.
TEST_F(LibraryLists, TheFolderListHoldsNoFilesAndUnknownClassesHaveNoList) {
    CLibraryList* folders = CLibraryInfo::GetLibraryList(nullptr);
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(folders->GetCount(), 0);
    EXPECT_EQ(folders->FirstDir().str(), m_b);
    EXPECT_EQ(folders->GetDirCount(), 3);
    EXPECT_EQ(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CSymbolLibrary)), nullptr);
    EXPECT_EQ(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbDocument)), nullptr);
    EXPECT_EQ(CLibraryInfo::GetList(0), nullptr);
    EXPECT_EQ(CLibraryInfo::GetList(CLibraryInfo::eTechnology), nullptr);
    EXPECT_EQ(CLibraryInfo::GetList(9), nullptr);
}

// The document class has an empty registry key, which leaves the section as the bare "Libraries\".
// The four files still appear, because the folders scanned are those stored under Directories and
// not under the section of the list itself.
TEST_F(LibraryLists, ADocumentClassGetsTheListOfItsLibrary) {
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymDocument));
    EXPECT_EQ(list, &CLibraryInfo::m_PcbLibraryList);
    EXPECT_EQ(list->GetSection().str(), "Libraries\\");
    EXPECT_EQ(list->GetCount(), 4);
}

// An empty configuration gives a valid list with no files, and First and FirstDir mark the end
// with an empty string. Callers can therefore loop without a special case for it.
TEST_F(LibraryLists, NoFoldersNoFilesAndNoError) {
    CAppRegistry("Libraries\\Directories").DeleteKey();
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->First().str(), "");
    EXPECT_EQ(CLibraryInfo::GetLibraryList(nullptr)->FirstDir().str(), "");
}

// The value is stored under the file's path and read as a number: anything but zero disables, so 7
// works like 1. Text that is no number leaves the file enabled, as does a missing value. The
// direct query and the folder scan are both checked, since they have to agree.
TEST_F(LibraryLists, DisabledFileValues) {
    std::string beta = m_a + "/beta.psl";
    struct Case {
        const char* name;
        const char* stored; // null: no value
        bool enabled;
    };
    const Case cases[] = {
        {"absent", nullptr, true}, {"zero", "0", true}, {"one", "1", false},
        {"other number", "7", false}, {"not a number", "yes", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAppRegistry registry("DisabledFiles");
        // The value of the row before is cleared first; otherwise the "absent" state could not be
        // told from a leftover.
        registry.DeleteKey();
        if (c.stored) registry.SetValue(CString(beta), CString(c.stored));
        EXPECT_EQ(CLibraryInfo::IsFileEnabled(CString(beta)), c.enabled);
        Strings files = Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary)));
        // Counting, instead of just finding, also catches a file listed twice.
        EXPECT_EQ(std::count(files.begin(), files.end(), beta), c.enabled ? 1 : 0);
    }
}

// The variable expands to the scratch libs folder, so the spelling with %CADDLE_LIBS% and
// backslashes names the same file as m_a plus "/zeta.psl". Disabling through one spelling and
// enabling through the other must meet in one registry value.
TEST_F(LibraryLists, EnablingAndDisablingAFileThroughEitherSpelling) {
    ScopedVariable variable("CADDLE_LIBS", Path("libs"));
    std::string expanded = m_a + "/zeta.psl";
    const CString withVariable = "%CADDLE_LIBS%\\a\\zeta.psl";

    CLibraryInfo::EnableFile(withVariable, false);
    // Stored under the expanded form, so both spellings see it.
    int value = 0;
    EXPECT_TRUE(CAppRegistry("DisabledFiles").GetValue(CString(expanded), value));
    EXPECT_EQ(value, 1);
    EXPECT_FALSE(CLibraryInfo::IsFileEnabled(CString(expanded)));
    EXPECT_FALSE(CLibraryInfo::IsFileEnabled(withVariable));
    Strings files = Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary)));
    EXPECT_EQ(std::count(files.begin(), files.end(), expanded), 0);

    CLibraryInfo::EnableFile(CString(expanded), true);
    EXPECT_TRUE(CLibraryInfo::IsFileEnabled(withVariable));
    // Enabling deletes the value and does not store a 0, so no entry stays behind for an enabled
    // file.
    EXPECT_FALSE(CAppRegistry("DisabledFiles").HasValue(CString(expanded)));

    // A value another program stored in the Windows spelling counts too, and
    // enabling takes it away.
    std::string backslashed = expanded;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    CAppRegistry("DisabledFiles").SetValue(CString(backslashed), 1);
    EXPECT_FALSE(CLibraryInfo::IsFileEnabled(CString(expanded)));
    files = Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary)));
    EXPECT_EQ(std::count(files.begin(), files.end(), expanded), 0);
    // The value stored just above uses backslashes, while this call names the file through the
    // variable. Enabling has to remove the other spellings as well, or the file would stay
    // disabled.
    CLibraryInfo::EnableFile(withVariable, true);
    EXPECT_TRUE(CLibraryInfo::IsFileEnabled(CString(expanded)));
}

// The first entry has a variable, a backslash and a trailing backslash, and still equals m_b once
// expanded and trimmed. Without that comparison gamma.psl would be listed twice. libs/a is no
// longer stored, so its files are gone.
TEST_F(LibraryLists, FoldersStoredThroughVariablesAndBackslashes) {
    ScopedVariable variable("CADDLE_LIBS", Path("libs"));
    StoreFolders("Libraries\\Directories", {"%CADDLE_LIBS%\\b\\", m_b});
    // One folder in two spellings is scanned once; files come expanded.
    EXPECT_EQ(Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))), Strings{m_b + "/gamma.psl"});
}

// The disabled state belongs to a folder and a list type together: the section name is
// "DisabledFolders_" plus the type key. A folder switched off for libraries stays enabled for
// technology files, and a trailing slash makes no difference to the lookup.
TEST_F(LibraryLists, EnableFolderBothWays) {
    const CString section = "DisabledFolders_Libraries";
    CLibraryInfo::EnableFolder(CString(m_a), false, CLibraryInfo::eLibraries);
    EXPECT_FALSE(CLibraryInfo::IsFolderEnabled(CString(m_a), CLibraryInfo::eLibraries));
    EXPECT_FALSE(CLibraryInfo::IsFolderEnabled(CString(m_a + "/"), CLibraryInfo::eLibraries));
    EXPECT_TRUE(CLibraryInfo::IsFolderEnabled(CString(m_a), CLibraryInfo::eTechnology));
    EXPECT_EQ(Files(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))), Strings{m_b + "/gamma.psl"});
    // The position is carried from one call to the next and marks the place in the folder list.
    // With libs/a disabled the walk gives libs/b, then the missing folder, which counts as
    // enabled, then an empty string as the end.
    int pos = 0;
    CLibraryList* folders = CLibraryInfo::GetLibraryList(nullptr);
    EXPECT_EQ(folders->FirstEnabledDir(pos).str(), m_b);
    EXPECT_EQ(folders->NextEnabledDir(pos).str(), Path("libs/missing"));
    EXPECT_EQ(folders->NextEnabledDir(pos).str(), "");

    // Enabling clears the typed and the older plain section.
    CAppRegistry("DisabledFolders").SetValue(CString(m_a), 1);
    CLibraryInfo::EnableFolder(CString(m_a + "/"), true, CLibraryInfo::eLibraries);
    EXPECT_TRUE(CLibraryInfo::IsFolderEnabled(CString(m_a), CLibraryInfo::eLibraries));
    EXPECT_FALSE(CAppRegistry(section).HasValue(CString(m_a)));
    EXPECT_FALSE(CAppRegistry("DisabledFolders").HasValue(CString(m_a)));
    // All four files are back, so the scan and the query agree that the folder is enabled.
    EXPECT_EQ(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))->GetCount(), 4);
}

// Two starting states are compared. With no entry in the typed section, disabling removes the old
// plain entry; with another spelling already there, that spelling is replaced and the plain entry
// stays. Code that tidied both sections in each case would fail the second half.
TEST_F(LibraryLists, DisablingAFolderNamedThroughAVariable) {
    ScopedVariable variable("CADDLE_LIBS", Path("libs"));
    const CString spelled = "%CADDLE_LIBS%\\a";
    CAppRegistry typed("DisabledFolders_Libraries");
    CAppRegistry plain("DisabledFolders");

    // An older entry of the plain section goes when the typed one had no
    // other spelling.
    plain.SetValue(CString(m_a), 1);
    CLibraryInfo::EnableFolder(spelled, false, CLibraryInfo::eLibraries);
    EXPECT_FALSE(plain.HasValue(CString(m_a)));
    EXPECT_FALSE(CLibraryInfo::IsFolderEnabled(CString(m_a), CLibraryInfo::eLibraries));
    EXPECT_FALSE(CLibraryInfo::IsFolderEnabled(spelled, CLibraryInfo::eLibraries));

    // Another spelling in the typed section is folded into one value and the
    // plain section is left alone.
    CLibraryInfo::EnableFolder(spelled, true, CLibraryInfo::eLibraries);
    // The trailing backslash makes this a different value name for the same folder. The call below
    // must leave one value behind, named by the expanded path without the backslash.
    typed.SetValue(CString(m_a + "\\"), 1);
    plain.SetValue(CString(m_a), 1);
    CLibraryInfo::EnableFolder(spelled, false, CLibraryInfo::eLibraries);
    EXPECT_FALSE(typed.HasValue(CString(m_a + "\\")));
    EXPECT_TRUE(typed.HasValue(CString(m_a)));
    EXPECT_TRUE(plain.HasValue(CString(m_a)));
    EXPECT_FALSE(CLibraryInfo::IsFolderEnabled(spelled, CLibraryInfo::eLibraries));
}

TEST_F(LibraryLists, AFolderSwitchedOffInTheListItself) {
    // The number in the value name is the place in the stored list, so Enabled0 switches off
    // libs/b. This switch sits beside the folder list and is separate from the DisabledFolders
    // sections. The folder remains in the list, so FirstDir still returns it, but its one file
    // drops out and three of the four remain.
    CAppRegistry("Libraries\\Directories").SetValue("Enabled0", 0);
    CLibraryList* list = CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary));
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->FirstDir().str(), m_b);
    EXPECT_EQ(list->FirstEnabledDir().str(), m_a);
    EXPECT_TRUE(list->FindDir(CString(m_b), false));
    // With true as second argument FindDir accepts enabled folders only, so the same folder is
    // found one line up and not here.
    EXPECT_FALSE(list->FindDir(CString(m_b), true));
}

// The choice falls between the board pair and the schematic pair of lists. No design at all gives
// the schematic pair, as GetDesignClass does for null.
TEST_F(LibraryLists, SymbolListsOfADesign) {
    CPcbDesign board;
    CScmDesign schematic;
    CPcbSymDesign footprint;
    CDesign unknown;
    // A plain CDesign says nothing about its kind. The class recorded here decides instead, so the
    // design is treated as the footprint it was read as.
    unknown.SetMissingClass(RUNTIME_CLASS(CPcbSymDesign));
    CDesign unknownSchematic;
    unknownSchematic.SetMissingClass(RUNTIME_CLASS(CScmSymDesign));
    struct Case {
        const char* name;
        CDesign* design;
        CLibraryList* symbols;
        CLibraryList* docSymbols;
    };
    const Case cases[] = {
        {"board", &board, &CLibraryInfo::m_PcbLibraryList, &CLibraryInfo::m_PcbDocLibraryList},
        {"footprint", &footprint, &CLibraryInfo::m_PcbLibraryList, &CLibraryInfo::m_PcbDocLibraryList},
        {"read as footprint", &unknown, &CLibraryInfo::m_PcbLibraryList, &CLibraryInfo::m_PcbDocLibraryList},
        {"schematic", &schematic, &CLibraryInfo::m_ScmLibraryList, &CLibraryInfo::m_ScmDocLibraryList},
        {"read as symbol", &unknownSchematic, &CLibraryInfo::m_ScmLibraryList, &CLibraryInfo::m_ScmDocLibraryList},
        {"none", nullptr, &CLibraryInfo::m_ScmLibraryList, &CLibraryInfo::m_ScmDocLibraryList},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CLibraryInfo::GetSymbolLibraryList(c.design), c.symbols) << c.name;
        EXPECT_EQ(CLibraryInfo::GetDocSymbolLibraryList(c.design), c.docSymbols) << c.name;
    }
}

// The folders come from the list passed in, while the result goes into the static list of the
// class. libs/b is not in own, so gamma.psl is missing, and zeta.psl is disabled, which leaves two
// files. The disabled check thus applies to this kind of scan too.
TEST_F(LibraryLists, RefreshLibraryListScansTheFoldersOfAnotherList) {
    CLibraryList own;
    own.InsertDir(CString(m_a), 0);
    std::string off = m_a + "/zeta.psl";
    CLibraryInfo::EnableFile(CString(off), false);
    CLibraryInfo::RefreshLibraryList(&own, RUNTIME_CLASS(CPcbSymbolLibrary));
    EXPECT_EQ(Files(&CLibraryInfo::m_PcbLibraryList), (Strings{m_a + "/Alpha.PSL", m_a + "/beta.psl"}));
    // The next getter reads the settings again.
    EXPECT_EQ(CLibraryInfo::GetLibraryList(RUNTIME_CLASS(CPcbSymbolLibrary))->GetCount(), 3);
    // An unknown class or no list changes nothing.
    CLibraryInfo::RefreshLibraryList(nullptr, RUNTIME_CLASS(CPcbSymbolLibrary));
    CLibraryInfo::RefreshLibraryList(&own, RUNTIME_CLASS(CDesign));
    // Still three, so neither call above emptied or rescanned the list.
    EXPECT_EQ(CLibraryInfo::m_PcbLibraryList.GetCount(), 3);
}

TEST_F(LibraryLists, FileKindsHaveFolderListsOfTheirOwn) {
    std::string models = Folder("models");
    Touch("models/r.stp");
    Touch("models/C.STEP");
    // The name begins with a listed extension but goes on after it. Matching by prefix would let
    // it in; the whole extension has to match.
    Touch("models/x.stpz");
    std::string scripts = Folder("scripts");
    Touch("scripts/b.js");
    Touch("scripts/a.py");
    StoreFolders("Libraries\\STEPModels", {models});
    StoreFolders("Libraries\\Scripts", {scripts});
    EXPECT_EQ(Files(CLibraryInfo::GetSTEPModelList()), (Strings{models + "/C.STEP", models + "/r.stp"}));
    // The script list has "*" as its extension, so files of different kinds appear together, in
    // name order.
    EXPECT_EQ(Files(CLibraryInfo::GetList(CLibraryInfo::eScripts)), (Strings{scripts + "/a.py", scripts + "/b.js"}));
    EXPECT_EQ(CLibraryInfo::GetList(CLibraryInfo::eMacros)->GetCount(), 0);

    // A folder disabled for STEP models drops out of the models only.
    CLibraryInfo::EnableFolder(CString(models), false, CLibraryInfo::eSTEPModels);
    EXPECT_EQ(CLibraryInfo::GetSTEPModelList()->GetCount(), 0);
    EXPECT_EQ(CLibraryInfo::GetSTEPModelList()->FirstEnabledDir().str(), "");
    CLibraryInfo::EnableFolder(CString(models), true, CLibraryInfo::eSTEPModels);

    // The refreshers rescan without reading the settings again.
    CLibraryList* list = CLibraryInfo::GetSTEPModelList();
    Touch("models/new.stp");
    CLibraryInfo::EnableFile(CString(models + "/r.stp"), false);
    CLibraryInfo::RefreshSTEPModelList();
    EXPECT_EQ(Files(list), (Strings{models + "/C.STEP", models + "/new.stp"}));
}

// All three files share one folder, so only the extension chosen by the type number keeps them
// apart. Types 4 and 5 use the same static colour list, and each call replaces the extension and
// the files of the one before.
TEST_F(LibraryLists, FormatAndColourListsTakeTheExtensionOfTheTypeAskedFor) {
    std::string formats = Folder("formats");
    Touch("formats/a.rff");
    Touch("formats/b.pcl");
    Touch("formats/c.scl");
    StoreFolders("Libraries\\FormatFiles", {formats});
    StoreFolders("Libraries\\ColourFiles", {formats});
    EXPECT_EQ(Files(CLibraryInfo::GetFormatFileList(3)), Strings{formats + "/a.rff"});
    EXPECT_EQ(Files(CLibraryInfo::GetColourFileList(4)), Strings{formats + "/b.pcl"});
    EXPECT_EQ(Files(CLibraryInfo::GetColourFileList(5)), Strings{formats + "/c.scl"});
    Touch("formats/d.scl");
    // The refresh takes no type and keeps the extension of the last getter call, which was type 5.
    // It therefore finds c.scl and d.scl; had type 4 been asked for last, only b.pcl would match.
    CLibraryInfo::RefreshColourFileList();
    EXPECT_EQ(CLibraryInfo::m_ColourFileList.GetCount(), 2);
    Touch("formats/e.rff");
    CLibraryInfo::RefreshFormatFileList();
    EXPECT_EQ(CLibraryInfo::m_FormatFileList.GetCount(), 2);
}

} // namespace
